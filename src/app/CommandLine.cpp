/*
 * Turns the argument list into either a catalogue path or an early end with an exit code and a
 * text to print. The constructor does it in one pass: it declares the options, composes the usage
 * text, parses, then checks help, version, the number of positional arguments and the existence of
 * the path, in that order. The first check that ends the program returns at once, so m_path is set
 * only when one existing path was given. With no argument, the path and the exit state keep their
 * defaults.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace kca {

CommandLine::CommandLine(const QStringList &arguments, const QString &workingFolder)
{
    const QString program =
        arguments.isEmpty() ? QStringLiteral("kca-explorer") : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform, -style...).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        tr("Browses the off-line catalogue of the Kestrel Component Archive: the five Paradox tables\n"
           "FILES.DB, SITES.DB, MIRRORS.DB, HTML.DB and DIR.DB in a folder, or packed in kca_db.zip."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        tr("Displays this help and exits."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           tr("Displays the version and exits."));
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    // The application object takes these itself once it is made; here they are only let through.
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet",
                             "qmljsdebugger"}) {
        // The value name makes the option take the argument after it, so "-platform offscreen
        // data" leaves only "data" as a positional argument.
        QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    for (const char *name : {"reverse", "widgetcount"}) {
        // Without a value name these are plain switches, and the argument that follows stays
        // positional.
        QCommandLineOption qtOption(QString::fromLatin1(name), QString());
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    parser.addPositionalArgument(
        QStringLiteral("FOLDER|ZIP"),
        tr("The catalogue folder, or a kca_db.zip to unpack into the catalogue folder. Without it, the working "
           "folder when it holds the tables, else the folder opened last."),
        QStringLiteral("[FOLDER|ZIP]"));

    // The parser takes the program's name from an application object, which there is none of yet.
    const QString help = parser.helpText();
    // The first line of the help text is replaced by our own; the remainder starts with the line
    // break itself, so none is added.
    const QString usage = tr("Usage: %1 [options] [FOLDER|ZIP]").arg(program) + help.mid(help.indexOf(u'\n'));
    // This only records the outcome; each use must be followed by a return.
    auto end = [this](int code, const QString &output) {
        m_exits = true;
        m_exitCode = code;
        m_output = output;
    };
    if (!parser.parse(arguments)) {
        end(2, QStringLiteral("%1: %2\n%3").arg(program, parser.errorText(), usage));
        return;
    }
    // Tested before the positional arguments are counted, so "--help a b" still ends with 0.
    if (parser.isSet(helpOption)) {
        end(0, usage);
        return;
    }
    if (parser.isSet(versionOption)) {
        end(0, QStringLiteral("%1 %2\n").arg(program, CommandLine::version()));
        return;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        end(2, QStringLiteral("%1: %2\n%3")
                   .arg(program, tr("Give one folder or archive, not %1.").arg(positional.size()), usage));
        return;
    }
    if (positional.size() == 1) {
        // An absolute argument passes through unchanged.
        const QString path = QDir(workingFolder).absoluteFilePath(positional.first());
        if (!QFileInfo::exists(path)) {
            end(2, QStringLiteral("%1: %2\n").arg(program, tr("%1: no such file or folder").arg(positional.first())));
            return;
        }
        m_path = QDir::cleanPath(path);
    }
}

QString CommandLine::version()
{
    return QStringLiteral(KCA_VERSION);
}

} // namespace kca
