/*
 * Finds the browser's command line, builds an argument list from it for an address and starts it
 * detached. An address enters through open, which launches at once when m_exec is set and
 * otherwise queues it in m_waiting while xdg-settings runs as m_query. The end of that script, its
 * failure to start or its kill by m_timeout leads through queryEnded to lookupEnded, which fills
 * m_exec from findBrowserExec and launches the queue. The static methods touch no member: they
 * read desktop entries and mimeapps.list files and turn an Exec line into a Command.
 */
#include "widgets/DesktopBrowserLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <csignal>
#include <utility>

#include <sys/types.h>
#include <unistd.h>

namespace kca {

namespace {

// Browsers whose option parsing ends at "--", so an address after it is never an option.
const QStringList &dashDashBrowsers()
{
    // Compared with bare file names, case included, so a path has to be reduced to its file name
    // first.
    static const QStringList names = {
        QStringLiteral("chromium"), QStringLiteral("chromium-browser"), QStringLiteral("google-chrome"),
        QStringLiteral("google-chrome-stable"), QStringLiteral("google-chrome-beta"),
        QStringLiteral("google-chrome-unstable"), QStringLiteral("brave-browser"), QStringLiteral("microsoft-edge"),
        QStringLiteral("microsoft-edge-stable"), QStringLiteral("vivaldi"), QStringLiteral("vivaldi-stable"),
        QStringLiteral("epiphany"), QStringLiteral("epiphany-browser"),
    };
    return names;
}

// The name is tested before and after links are resolved: /usr/bin/x-www-browser leading to
// /usr/bin/chromium passes by its target.
bool endsOptionsAtDashDash(const QString &program)
{
    if (dashDashBrowsers().contains(QFileInfo(program).fileName()))
        return true;
    // x-www-browser and the like are links to the real browser.
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    // canonicalFilePath follows the whole chain of links and is empty for a file that does not
    // exist, which then counts as unknown.
    const QString target = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    return !target.isEmpty() && dashDashBrowsers().contains(QFileInfo(target).fileName());
}

// Relative entries are dropped, and the fallback is used when no absolute one is left:
// "/opt/share:share" gives "/opt/share", while "share" alone gives the fallback.
QStringList envDirs(const char *name, const QStringList &fallback)
{
    const QString value = qEnvironmentVariable(name);
    QStringList dirs;
    for (const QString &dir : value.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            dirs << dir;
    return dirs.isEmpty() ? fallback : dirs;
}

// An unset, empty or relative value gives the fallback, which is appended to the home path as it
// is and so has to begin with a slash.
QString envHome(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? value : QDir::homePath() + fallback;
}

QStringList dataDirs()
{
    // The user's folder comes first and the searches stop at their first hit, so a user's file
    // hides a system one of the same name.
    return QStringList{envHome("XDG_DATA_HOME", QStringLiteral("/.local/share"))}
        + envDirs("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}

QStringList configDirs()
{
    return QStringList{envHome("XDG_CONFIG_HOME", QStringLiteral("/.config"))}
        + envDirs("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
}

// The value of key in group of a desktop-entry style file; empty when absent.
QString readKey(const QString &path, const QString &group, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header ends the group, and a group that occurs again further down is
            // entered again.
            inGroup = line == header;
            continue;
        }
        if (!inGroup)
            continue;
        // Splits at the first equals sign, so the value may hold more of them: "Exec=env A=1 app"
        // reads as "env A=1 app".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return QString();
}

// An Exec line that starts the program by its path, quoted as the Exec rules want.
QString execForProgram(const QString &path)
{
    QString quoted = path;
    // The backslash goes first; later it would double the backslashes put before the other
    // characters. A path /opt/a$b becomes "/opt/a\$b", quotes included.
    for (const QChar special : {QLatin1Char('\\'), QLatin1Char('"'), QLatin1Char('`'), QLatin1Char('$')})
        quoted.replace(special, QString(QLatin1Char('\\')) + special);
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool usable(const QString &exec)
{
    if (exec.isEmpty())
        return false;
    // The probe address does not begin with a dash, so a line is judged by its own form and
    // program, not by the rule for dash addresses.
    const auto command = DesktopBrowserLauncher::commandFromExec(exec, QStringLiteral("about:blank"));
    return command && !QStandardPaths::findExecutable(command->program).isEmpty();
}

QString execOfDesktopId(const QString &id)
{
    const QString path = DesktopBrowserLauncher::locateDesktopFile(id);
    return path.isEmpty() ? QString() : DesktopBrowserLauncher::execOfDesktopFile(path);
}

// The command with its program's full path; none when the program cannot be found.
std::optional<DesktopBrowserLauncher::Command> resolvedCommand(const QString &exec, const QString &address)
{
    auto command = DesktopBrowserLauncher::commandFromExec(exec, address);
    if (!command)
        return std::nullopt;
    // A bare name is searched in PATH and an absolute path is kept if it is executable; otherwise
    // the result is empty.
    command->program = QStandardPaths::findExecutable(command->program);
    if (command->program.isEmpty())
        return std::nullopt;
    return command;
}

} // namespace

DesktopBrowserLauncher::DesktopBrowserLauncher(QObject *parent) : AddressLauncher(parent)
{
    m_timeout.setSingleShot(true);
    // The timeout just kills the processes; the finished signal that follows takes the usual way
    // through queryEnded.
    connect(&m_timeout, &QTimer::timeout, this, &DesktopBrowserLauncher::endQueryProcesses);
}

DesktopBrowserLauncher::~DesktopBrowserLauncher()
{
    if (m_query) {
        // Disconnected first, since the kill makes the query finish and queryEnded would then
        // launch addresses from an object being destroyed.
        m_query->disconnect(this);
        endQueryProcesses();
        // Gives the killed process up to a second to be reaped before its QProcess is deleted as a
        // child of this object.
        m_query->waitForFinished(1000);
    }
}

void DesktopBrowserLauncher::open(const QString &address)
{
    if (!m_exec.isEmpty()) {
        launch(address);
        return;
    }
    // m_query doubles as the mark of a running lookup, so an address given meanwhile joins the
    // queue without starting a second one.
    m_waiting << address;
    if (!m_query)
        startLookup();
}

void DesktopBrowserLauncher::startLookup()
{
    const QString xdgSettings = QStandardPaths::findExecutable(QStringLiteral("xdg-settings"));
    // Without the script the lookup ends within this call, and findBrowserExec goes by the files
    // and PATH.
    if (xdgSettings.isEmpty()) {
        lookupEnded(QString());
        return;
    }
    m_query = new QProcess(this);
    // A group of its own, so that the script's children can be ended with it.
    m_query->setChildProcessModifier([] { ::setpgid(0, 0); });
    // The null device gives end of file at once, so the script cannot hang waiting for input.
    m_query->setStandardInputFile(QProcess::nullDevice());
    m_query->setStandardErrorFile(QProcess::nullDevice());
    connect(m_query, &QProcess::finished, this, &DesktopBrowserLauncher::queryEnded);
    // FailedToStart is the error that no finished signal follows. Passing on others too, such as
    // the crash reported after a kill, would run queryEnded twice, the second time with m_query
    // null.
    connect(m_query, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            queryEnded();
    });
    m_query->start(xdgSettings, {QStringLiteral("get"), QStringLiteral("default-web-browser")});
    if (!m_query)
        return; // failed to start, and already ended
    // setpgid(0, 0) makes the child the leader of its group, so its process id is also the group's
    // id.
    m_queryGroup = m_query->processId();
    m_timeout.start(m_lookupTimeout);
}

void DesktopBrowserLauncher::queryEnded()
{
    m_timeout.stop();
    // Whatever the script left running goes with it.
    endQueryProcesses();
    // Cleared before lookupEnded runs, so that a noBrowser handler calling open can start a new
    // lookup.
    QProcess *query = std::exchange(m_query, nullptr);
    m_queryGroup = 0;
    QString id;
    // A query killed at the timeout has not exited normally, so whatever it had printed is dropped
    // and the id stays empty.
    if (query->exitStatus() == QProcess::NormalExit && query->exitCode() == 0)
        id = QString::fromLocal8Bit(query->readAllStandardOutput()).trimmed();
    query->disconnect(this);
    // Deleted later because this runs inside a signal of the query itself.
    query->deleteLater();
    lookupEnded(id);
}

void DesktopBrowserLauncher::endQueryProcesses()
{
    // A query that failed to start leaves the group at 0, and kill(0, ...) would signal this
    // program's own group.
    if (m_queryGroup > 0)
        ::kill(-pid_t(m_queryGroup), SIGKILL);
    if (m_query && m_query->state() != QProcess::NotRunning)
        m_query->kill();
}

void DesktopBrowserLauncher::lookupEnded(const QString &defaultDesktopId)
{
    m_exec = findBrowserExec(defaultDesktopId);
    // The queue is taken out first, as a noBrowser handler may call open and append to m_waiting
    // during the loop.
    for (const QString &address : std::exchange(m_waiting, {}))
        launch(address);
}

void DesktopBrowserLauncher::launch(const QString &address)
{
    const auto command = m_exec.isEmpty() ? std::nullopt : resolvedCommand(m_exec, address);
    if (command && QProcess::startDetached(command->program, command->arguments))
        return;
    // A browser that no longer starts is looked up again at the next command.
    if (command)
        m_exec.clear();
    // Once a failed start has cleared m_exec, the remaining addresses of a queue end here too,
    // without another try.
    emit noBrowser(address);
}

std::optional<DesktopBrowserLauncher::Command> DesktopBrowserLauncher::commandFor(const QString &address,
                                                                                  const QString &defaultDesktopId)
{
    return resolvedCommand(findBrowserExec(defaultDesktopId), address);
}

// A default that is not installed, or whose program is gone, does not end the search: the next
// source is asked.
QString DesktopBrowserLauncher::findBrowserExec(const QString &defaultDesktopId)
{
    const QString desktopDefault = defaultDesktopId.isEmpty() ? QString() : execOfDesktopId(defaultDesktopId);
    if (usable(desktopDefault))
        return desktopDefault;
    for (const QString &mimeType : {QStringLiteral("x-scheme-handler/http"), QStringLiteral("text/html")}) {
        const QString id = defaultApplicationFor(mimeType);
        const QString exec = id.isEmpty() ? QString() : execOfDesktopId(id);
        if (usable(exec))
            return exec;
    }
    for (const QString &name : {QStringLiteral("x-www-browser"), QStringLiteral("sensible-browser"),
                                QStringLiteral("xdg-open")}) {
        const QString path = QStandardPaths::findExecutable(name);
        // This line has no field code, so commandFromExec appends the address.
        if (!path.isEmpty())
            return execForProgram(path);
    }
    return QString();
}

// Three passes: split into tokens, replace or drop the field codes, then take the program off the
// front. For "chromium --incognito %u" and the address "-x" the words are chromium, --incognito
// and -x with addressAt 2, and the arguments end up as --incognito, -- and -x.
std::optional<DesktopBrowserLauncher::Command> DesktopBrowserLauncher::commandFromExec(const QString &exec,
                                                                                      const QString &address)
{
    // Split by the Exec quoting rules first; the address is put in afterwards, so nothing in it is interpreted.
    struct Token {
        QString text;
        // Set when any part of the token was quoted; a quoted "%u" is not replaced by the address.
        bool quoted = false;
    };
    QList<Token> tokens;
    Token current;
    // Kept apart from the text, so that a pair of quotes with nothing between them still yields an
    // empty token.
    bool inToken = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()
                       && QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                // Inside quotes a backslash escapes just these four characters; before any other
                // it stays as text.
                current.text += exec.at(++i);
            } else {
                current.text += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inToken)
                tokens << current;
            current = Token();
            inToken = false;
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            inToken = true;
            current.quoted = true;
        } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            current.text += exec.at(++i);
            inToken = true;
        } else {
            current.text += c;
            inToken = true;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (inToken)
        tokens << current;

    static const QStringList fileCodes = {QStringLiteral("%u"), QStringLiteral("%U"), QStringLiteral("%f"),
                                          QStringLiteral("%F")};
    QStringList words;
    qsizetype addressAt = -1;
    for (const Token &token : tokens) {
        if (!token.quoted && fileCodes.contains(token.text)) {
            // A further code is dropped, so "%u %U" yields the address once.
            if (addressAt < 0) {
                addressAt = words.size();
                words << address;
            }
            continue;
        }
        // "%%" is a percent sign; every other field code (%i %c %k and the deprecated ones) is dropped.
        QString word;
        // Tells a token that held nothing but codes, like "%i", from one that was empty to begin
        // with, like "": the first is dropped, the second stays as an empty argument.
        bool onlyCodes = !token.text.isEmpty();
        for (qsizetype i = 0; i < token.text.size(); ++i) {
            const QChar c = token.text.at(i);
            // A percent sign at the very end has no code after it and stays as text.
            if (c == QLatin1Char('%') && i + 1 < token.text.size()) {
                const QChar code = token.text.at(++i);
                if (code == QLatin1Char('%')) {
                    word += code;
                    onlyCodes = false;
                }
            } else {
                word += c;
                onlyCodes = false;
            }
        }
        if (!onlyCodes)
            words << word;
    }
    // With the address in place 0 it would be run as the program, so such a line is refused.
    if (words.isEmpty() || (addressAt == 0))
        return std::nullopt;
    if (addressAt < 0) {
        addressAt = words.size();
        words << address;
    }

    Command command;
    command.program = words.takeFirst();
    // The program has left the list, so the address moves one place down and addressAt now counts
    // in the arguments.
    --addressAt;
    if (command.program.isEmpty())
        return std::nullopt;
    if (address.startsWith(QLatin1Char('-'))) {
        if (!endsOptionsAtDashDash(command.program))
            return std::nullopt;
        words.insert(addressAt, QStringLiteral("--"));
    }
    command.arguments = words;
    return command;
}

QString DesktopBrowserLauncher::execOfDesktopFile(const QString &path)
{
    const QString raw = readKey(path, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    QString value;
    // Done in a single pass, so a result is not read again: \\s gives \s and not a space. Four
    // backslashes in the file become two here and, inside quotes, one in commandFromExec.
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= raw.size()) {
            value += c;
            continue;
        }
        const QChar next = raw.at(i + 1);
        switch (next.unicode()) {
        case 's': value += QLatin1Char(' '); ++i; break;
        case 'n': value += QLatin1Char('\n'); ++i; break;
        case 't': value += QLatin1Char('\t'); ++i; break;
        case 'r': value += QLatin1Char('\r'); ++i; break;
        case '\\': value += QLatin1Char('\\'); ++i; break;
        // i stays on the backslash, so the next round takes the following character as ordinary
        // text and \" comes out unchanged.
        default: value += c; break; // left for the Exec quoting rules
        }
    }
    return value;
}

QString DesktopBrowserLauncher::locateDesktopFile(const QString &desktopId)
{
    // An id is a bare file name, so one with a slash, a leading dot or another suffix is taken as
    // not found.
    if (!desktopId.endsWith(QLatin1String(".desktop")) || desktopId.contains(QLatin1Char('/'))
        || desktopId.startsWith(QLatin1Char('.')))
        return QString();
    for (const QString &dir : dataDirs()) {
        const QString applications = dir + QStringLiteral("/applications/");
        // "vendor-name.desktop" may also live in applications/vendor/name.desktop.
        QString nested = desktopId;
        // Tries "a-b-c.desktop", "a/b-c.desktop" and "a/b/c.desktop" in one folder before going to
        // the next. Each round uses up a dash, so the loop ends.
        for (;;) {
            const QString candidate = applications + nested;
            if (QFileInfo(candidate).isFile())
                return candidate;
            const qsizetype dash = nested.indexOf(QLatin1Char('-'));
            if (dash <= 0)
                break;
            nested[dash] = QLatin1Char('/');
        }
    }
    return QString();
}

QString DesktopBrowserLauncher::defaultApplicationFor(const QString &mimeType)
{
    QStringList files;
    QStringList desktops;
    // "ubuntu:GNOME" asks for ubuntu-mimeapps.list and then gnome-mimeapps.list, in each folder
    // ahead of the plain mimeapps.list.
    for (const QString &name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << name.toLower();
    for (const QString &dir : configDirs()) {
        for (const QString &desktop : desktops)
            files << dir + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        files << dir + QStringLiteral("/mimeapps.list");
    }
    for (const QString &dir : dataDirs()) {
        for (const QString &desktop : desktops)
            files << dir + QStringLiteral("/applications/") + desktop + QStringLiteral("-mimeapps.list");
        files << dir + QStringLiteral("/applications/mimeapps.list");
    }
    for (const QString &file : files) {
        const QString ids = readKey(file, QStringLiteral("Default Applications"), mimeType);
        for (const QString &id : ids.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // An id without a desktop file is passed over: "gone.desktop;firefox-esr.desktop"
            // gives the second when the first is not installed.
            if (!locateDesktopFile(id.trimmed()).isEmpty())
                return id.trimmed();
        }
    }
    return QString();
}

} // namespace kca
