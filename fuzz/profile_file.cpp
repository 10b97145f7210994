// Any bytes as the settings file: reading never fails, and a write followed by a read gives back what was written
// while every other section reads as before; erasing a section leaves the others alone; a batch of changes gives
// the file the same changes give one by one.
#include "FuzzSupport.h"
#include "settings/ProfileFile.h"

#include <QFile>
#include <QRegularExpression>

using namespace kca;

namespace {

const QString kSections[] = {QStringLiteral("Settings"), QStringLiteral("fMain"), QStringLiteral("fMain.SL_Strings"),
                             QStringLiteral("fUploadStat"), QStringLiteral("S")};
const QString kKeys[] = {QStringLiteral("Version"), QStringLiteral("URL"), QStringLiteral("Count"),
                         QStringLiteral("Item0"), QStringLiteral("NormPos"), QStringLiteral("K")};

// What a read gives back for a written value: its first line without surrounding blanks, one pair of matching
// quotes removed, cut to the longest value a read returns.
QString expectedRead(const QString &written)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    QString v = written;
    const qsizetype cut = v.indexOf(lineBreak);
    if (cut >= 0)
        v.truncate(cut);
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.left(ProfileFile::MaxValueLength);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

using Snapshot = QList<QList<std::pair<QString, QString>>>;

Snapshot snapshot(const ProfileFile &file)
{
    Snapshot s;
    for (const QString &section : kSections)
        s << file.readSection(section);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = fuzz::scratchFolder("settings");
    static const QString path = folder + QStringLiteral("/KCAExplr.INI");
    if (size == 0) {
        QFile::remove(path);
        return 0;
    }
    fuzz::writeFile(path, data, size);
    ProfileFile file(path);

    // Each read parses the whole file: one key of each section is enough to cover the reading.
    for (size_t i = 0; i < std::size(kSections); ++i)
        (void)file.readString(kSections[i], kKeys[(data[0] + i) % std::size(kKeys)], QStringLiteral("<default>"));

    // The input's last bytes choose what is written: a section, a key and a value taken from the input itself.
    const int sectionIndex = data[size - 1] % std::size(kSections);
    const int keyIndex = (data[size - 1] / 8) % std::size(kKeys);
    const size_t valueLength = qMin<size_t>(size - 1, data[0] * 8u);
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data + size - 1 - valueLength),
                                            qsizetype(valueLength));
    const QString &section = kSections[sectionIndex];
    const QString &key = kKeys[keyIndex];

    Snapshot before = snapshot(file);
    file.writeString(section, key, value);
    if (file.readString(section, key, QStringLiteral("<default>")) != expectedRead(value))
        __builtin_trap();
    Snapshot after = snapshot(file);
    // Only the written key of the written section may change.
    before.removeAt(sectionIndex);
    after.removeAt(sectionIndex);
    if (before != after)
        __builtin_trap();

    file.eraseSection(section);
    if (file.readString(section, key, QStringLiteral("<default>")) != QStringLiteral("<default>"))
        __builtin_trap();
    after = snapshot(file);
    after.removeAt(sectionIndex);
    if (before != after)
        __builtin_trap();

    // A batch of writes and erases, chosen by the input's first bytes, gives the bytes the same changes give one
    // by one.
    static const QString copyPath = folder + QStringLiteral("/COPY.INI");
    fuzz::writeFile(path, data, size);
    fuzz::writeFile(copyPath, data, size);
    ProfileFile copy(copyPath);
    ProfileFile::Batch batch(file);
    for (size_t i = 0; i < qMin<size_t>(size, 8); ++i) {
        const QString &s = kSections[data[i] % std::size(kSections)];
        const QString k = (data[i] & 0x80) ? kKeys[(data[i] / 8) % std::size(kKeys)].toLower()
                                            : kKeys[(data[i] / 8) % std::size(kKeys)];
        if (data[i] % 16 == 15) {
            batch.eraseSection(s);
            copy.eraseSection(s);
        } else {
            batch.writeString(s, k, QString::number(i));
            copy.writeString(s, k, QString::number(i));
        }
    }
    batch.commit();
    if (contents(path) != contents(copyPath))
        __builtin_trap();
    return 0;
}
