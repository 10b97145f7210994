#include "settings/ProfileFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <vector>

namespace kca {

ProfileError::ProfileError(const QString &path)
    : std::runtime_error(QStringLiteral("Unable to write to %1").arg(path).toStdString()), m_path(path)
{
}

namespace {

// One line of the file as it was read; raw keeps its line terminator so untouched lines are written back as is.
struct Line {
    enum Kind { Other, Section, Key };
    QByteArray raw;
    Kind kind = Other;
    QString name;        // section or key name, trimmed
    QByteArray rawValue; // Key: the bytes after the first '='
    bool blank = false;
};

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A file written in a Windows code page is not valid UTF-8; Latin-1 keeps its letters readable.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

QByteArray contentOf(const QByteArray &raw)
{
    QByteArray content = raw;
    if (content.endsWith('\n'))
        content.chop(1);
    if (content.endsWith('\r'))
        content.chop(1);
    return content;
}

std::vector<Line> parse(const QByteArray &data)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        end = end < 0 ? data.size() : end + 1;
        Line line;
        line.raw = data.mid(start, end - start);
        start = end;

        const QByteArray content = contentOf(line.raw);
        const QByteArray trimmed = content.trimmed();
        line.blank = trimmed.isEmpty();
        if (trimmed.startsWith('[')) {
            line.kind = Line::Section;
            qsizetype close = trimmed.indexOf(']');
            line.name = decode(trimmed.mid(1, close < 0 ? -1 : close - 1)).trimmed();
        } else if (qsizetype eq = content.indexOf('='); eq >= 0) {
            line.kind = Line::Key;
            line.name = decode(content.left(eq)).trimmed();
            line.rawValue = content.mid(eq + 1);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString readValue(const QByteArray &rawValue)
{
    QString value = decode(rawValue).trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.left(ProfileFile::MaxValueLength);
}

// Index of the first section named section, or -1.
qsizetype findSection(const std::vector<Line> &lines, const QString &section, qsizetype from = 0)
{
    for (qsizetype i = from; i < qsizetype(lines.size()); ++i)
        if (lines[i].kind == Line::Section && sameName(lines[i].name, section))
            return i;
    return -1;
}

// One past the last line of the section opened at index s.
qsizetype sectionEnd(const std::vector<Line> &lines, qsizetype s)
{
    qsizetype i = s + 1;
    while (i < qsizetype(lines.size()) && lines[i].kind != Line::Section)
        ++i;
    return i;
}

QByteArray readAll(const QString &path, bool *exists)
{
    QFile file(path);
    *exists = file.exists();
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Lines of the file, for rewriting. The file's lines must be kept, so a file that exists but cannot be read, or
// cannot be written, is a write failure.
std::vector<Line> loadForWrite(const QString &path)
{
    QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        QFile file(path);
        if (!info.isFile() || !info.isWritable() || !file.open(QIODevice::ReadOnly))
            throw ProfileError(path);
        return parse(file.readAll());
    }
    return {};
}

QByteArray lineBreakOf(const std::vector<Line> &lines)
{
    for (const Line &line : lines)
        if (line.raw.endsWith('\n'))
            return line.raw.endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    return QByteArray("\n");
}

void store(const QString &path, const std::vector<Line> &lines)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw ProfileError(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ProfileError(path);
    QByteArray content;
    for (const Line &line : lines)
        content += line.raw;
    // The explicit flush matters: a write that fails only when close() flushes the buffer (a full disk) is not
    // seen by commit(), which would then put the cut file in place of the good one.
    if (file.write(content) != content.size() || !file.flush())
        file.cancelWriting();
    if (!file.commit())
        throw ProfileError(path);
}

} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

QString ProfileFile::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/KCAExplr.INI");
}

QString ProfileFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    bool exists = false;
    const std::vector<Line> lines = parse(readAll(m_path, &exists));
    const qsizetype s = findSection(lines, section);
    if (s < 0)
        return defaultValue;
    const qsizetype end = sectionEnd(lines, s);
    for (qsizetype i = s + 1; i < end; ++i)
        if (lines[i].kind == Line::Key && sameName(lines[i].name, key))
            return readValue(lines[i].rawValue);
    return defaultValue;
}

QList<std::pair<QString, QString>> ProfileFile::readSection(const QString &section) const
{
    bool exists = false;
    const std::vector<Line> lines = parse(readAll(m_path, &exists));
    QList<std::pair<QString, QString>> values;
    const qsizetype s = findSection(lines, section);
    if (s < 0)
        return values;
    const qsizetype end = sectionEnd(lines, s);
    for (qsizetype i = s + 1; i < end; ++i)
        if (lines[i].kind == Line::Key)
            values.append({lines[i].name, readValue(lines[i].rawValue)});
    return values;
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    std::vector<Line> lines = loadForWrite(m_path);
    const QByteArray br = lineBreakOf(lines);

    // A line break in the value would start a new key or section of the writer's choosing: keep the first line.
    QString oneLine = value;
    if (qsizetype cut = oneLine.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))); cut >= 0)
        oneLine.truncate(cut);

    Line entry;
    entry.raw = key.toUtf8() + '=' + oneLine.trimmed().toUtf8() + br;
    entry.kind = Line::Key;
    entry.name = key;

    auto terminateLast = [&](qsizetype index) {
        if (index >= 0 && !lines[index].raw.endsWith('\n'))
            lines[index].raw += br;
    };

    const qsizetype s = findSection(lines, section);
    if (s < 0) {
        terminateLast(qsizetype(lines.size()) - 1);
        if (!lines.empty() && !lines.back().blank) {
            Line blank;
            blank.raw = br;
            blank.blank = true;
            lines.push_back(blank);
        }
        Line header;
        header.raw = '[' + section.toUtf8() + ']' + br;
        header.kind = Line::Section;
        header.name = section;
        lines.push_back(header);
        lines.push_back(entry);
    } else {
        const qsizetype end = sectionEnd(lines, s);
        qsizetype found = -1;
        qsizetype lastFilled = s;
        for (qsizetype i = s + 1; i < end; ++i) {
            if (lines[i].kind == Line::Key && sameName(lines[i].name, key)) {
                found = i;
                break;
            }
            if (!lines[i].blank)
                lastFilled = i;
        }
        if (found >= 0) {
            lines[found] = entry;
        } else {
            terminateLast(lastFilled);
            lines.insert(lines.begin() + lastFilled + 1, entry);
        }
    }
    store(m_path, lines);
}

void ProfileFile::eraseSection(const QString &section)
{
    bool exists = false;
    std::vector<Line> lines = parse(readAll(m_path, &exists));
    if (findSection(lines, section) < 0)
        return;
    lines = loadForWrite(m_path);
    // Every section of that name goes, so no stale copy further down can be read afterwards.
    for (qsizetype s = findSection(lines, section); s >= 0; s = findSection(lines, section, s))
        lines.erase(lines.begin() + s, lines.begin() + sectionEnd(lines, s));
    store(m_path, lines);
}

} // namespace kca
