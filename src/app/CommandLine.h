#pragma once
// The program's command line: `kca-explorer [FOLDER|ZIP]`, --help and --version. Read before any application
// object exists, so that help, version and a wrong command line need no display.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace kca {

class CommandLine final {
    Q_DECLARE_TR_FUNCTIONS(kca::CommandLine)
public:
    // `arguments` as the program got them, the program itself first. A relative FOLDER or ZIP is taken from
    // `workingFolder`.
    CommandLine(const QStringList &arguments, const QString &workingFolder);

    // The program ends here: after --help or --version (exit code 0), or on a wrong command line (2).
    bool exits() const { return m_exits; }
    int exitCode() const { return m_exitCode; }
    // What to print before ending: on standard output for exit code 0, else on standard error.
    const QString &output() const { return m_output; }

    // The FOLDER or ZIP given, as an absolute path; empty when none was.
    const QString &path() const { return m_path; }

    static QString version();

private:
    bool m_exits = false;
    int m_exitCode = 0;
    QString m_output;
    QString m_path;
};

} // namespace kca
