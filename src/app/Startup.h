#pragma once
// From the command line to a main window on a catalogue: which folder (the one given, else the working folder
// when it holds the catalogue, else the one opened last), a kca_db.zip unpacked on the way, the main window made
// anew when the user opens another catalogue from the missing-tables box, and the folder the user opened kept for
// the next start.
#include <QCoreApplication>
#include <QString>

#include <memory>

namespace kca {

class MainWindow;

class Startup final {
    Q_DECLARE_TR_FUNCTIONS(kca::Startup)
public:
    // `argument`: the FOLDER or ZIP of the command line, empty when none. `settingsPath`: the settings file.
    Startup(QString argument, QString workingFolder, QString settingsPath);
    ~Startup();
    Q_DISABLE_COPY_MOVE(Startup)

    // Makes the main window (not shown yet). A catalogue that does not open has shown the missing-tables box by
    // then, and the window asks the application to quit unless the user opened another catalogue there.
    MainWindow &run();
    MainWindow *window() const { return m_window.get(); }
    // The folder the window was made on.
    const QString &folder() const { return m_folder; }

private:
    void remember(const QString &folder) const;

    QString m_argument;
    QString m_workingFolder;
    QString m_settingsPath;
    QString m_folder;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace kca
