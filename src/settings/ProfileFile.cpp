#include "settings/ProfileFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <utility>
#include <vector>

namespace kca {

ProfileError::ProfileError(const QString &path)
    : std::runtime_error(QCoreApplication::translate("kca::ProfileFile", "Unable to write to %1").arg(path).toStdString()), m_path(path)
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

// The section a batch wrote into last. Its first key is found by a walk that stops at the key, as a single write's
// is; from the second on, its keys are looked up by case-folded name (the first of a name), so that a long list
// written key by key costs one lookup per key, not a walk through the section.
struct SectionCache {
    QString section;   // none when empty
    qsizetype start = -1;
    bool indexed = false;
    qsizetype lastFilled = -1;   // when indexed
    QHash<QString, qsizetype> keys;
};

void writeInto(std::vector<Line> &lines, const QString &section, const QString &key, const QString &value,
               const QByteArray &br, SectionCache &cache)
{
    // A line break in the value would start a new key or section of the writer's choosing: keep the first line.
    QString oneLine = value;
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    if (qsizetype cut = oneLine.indexOf(lineBreak); cut >= 0)
        oneLine.truncate(cut);

    Line entry;
    entry.raw = key.toUtf8() + '=' + oneLine.trimmed().toUtf8() + br;
    entry.kind = Line::Key;
    entry.name = key;

    auto terminateLast = [&](qsizetype index) {
        if (index >= 0 && !lines[index].raw.endsWith('\n'))
            lines[index].raw += br;
    };

    if (cache.section.isEmpty() || !sameName(cache.section, section)) {
        cache = {section, findSection(lines, section)};
        if (cache.start < 0) {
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
            cache.start = qsizetype(lines.size()) - 2;
            return;
        }
        const qsizetype end = sectionEnd(lines, cache.start);
        qsizetype lastFilled = cache.start;
        for (qsizetype i = cache.start + 1; i < end; ++i) {
            if (lines[i].kind == Line::Key && sameName(lines[i].name, key)) {
                lines[i] = entry;
                return;
            }
            if (!lines[i].blank)
                lastFilled = i;
        }
        // A new key goes after the section's last line that is not blank.
        terminateLast(lastFilled);
        lines.insert(lines.begin() + lastFilled + 1, entry);
        return;
    }
    if (!cache.indexed) {
        cache.indexed = true;
        cache.lastFilled = cache.start;
        const qsizetype end = sectionEnd(lines, cache.start);
        for (qsizetype i = cache.start + 1; i < end; ++i) {
            if (lines[i].kind == Line::Key && !cache.keys.contains(lines[i].name.toCaseFolded()))
                cache.keys.insert(lines[i].name.toCaseFolded(), i);
            if (!lines[i].blank)
                cache.lastFilled = i;
        }
    }
    const QString folded = key.toCaseFolded();
    if (const auto found = cache.keys.constFind(folded); found != cache.keys.constEnd()) {
        lines[*found] = entry;
        return;
    }
    terminateLast(cache.lastFilled);
    lines.insert(lines.begin() + ++cache.lastFilled, entry);
    cache.keys.insert(folded, cache.lastFilled);
}

// Every section of that name goes, so no stale copy further down can be read afterwards.
void eraseFrom(std::vector<Line> &lines, const QString &section)
{
    for (qsizetype s = findSection(lines, section); s >= 0; s = findSection(lines, section, s))
        lines.erase(lines.begin() + s, lines.begin() + sectionEnd(lines, s));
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
    Batch batch(*this);
    batch.writeString(section, key, value);
    batch.commit();
}

void ProfileFile::eraseSection(const QString &section)
{
    Batch batch(*this);
    batch.eraseSection(section);
    batch.commit();
}

void ProfileFile::Batch::writeString(const QString &section, const QString &key, const QString &value)
{
    m_changes.append({section, key, value, false});
}

void ProfileFile::Batch::eraseSection(const QString &section)
{
    m_changes.append({section, QString(), QString(), true});
}

void ProfileFile::Batch::commit()
{
    const QList<Change> changes = std::exchange(m_changes, {});
    const bool writes = std::any_of(changes.begin(), changes.end(), [](const Change &c) { return !c.erase; });
    if (!writes) {
        // Erasing what is not there changes nothing, even where nothing may be written.
        bool exists = false;
        const std::vector<Line> lines = parse(readAll(m_path, &exists));
        if (std::none_of(changes.begin(), changes.end(),
                         [&](const Change &c) { return findSection(lines, c.section) >= 0; }))
            return;
    }
    std::vector<Line> lines = loadForWrite(m_path);
    SectionCache cache;
    for (const Change &change : changes) {
        if (change.erase) {
            eraseFrom(lines, change.section);
            cache = {};
        } else {
            // Taken afresh, as a write of its own would: a change can give the file its first line break.
            writeInto(lines, change.section, change.key, change.value, lineBreakOf(lines), cache);
        }
    }
    store(m_path, lines);
}

} // namespace kca
