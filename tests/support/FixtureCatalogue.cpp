/*
 * Turns the row lists into Paradox table files in a temporary folder, and can spoil them on
 * request. For each table, write() takes a local copy of the schema definition, lays the values
 * out in field order, applies the requested faults to definition and rows alike so that they stay
 * matched, and hands both to writeTable(). A keyed FILES.DB in another sort order is written
 * unkeyed first and then patched by markKeyed(). damage() works on the bytes of a file already
 * written, so it must come after write(), which would replace the damaged file.
 */
#include "support/FixtureCatalogue.h"

#include "catalogue/CatalogueSchema.h"
#include "catalogue/paradox/Paradox.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace kca::test {

namespace {

QVariant blankIfEmpty(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// A keyFieldCount of 0 gives an unkeyed table, the form markKeyed() starts from.
void writeTable(const QString &path, const QVector<px::FieldDef> &fields, int keyFieldCount,
                const std::vector<QVector<QVariant>> &rows)
{
    px::Writer::Options options;
    options.keyFieldCount = keyFieldCount;
    px::Writer writer(fields, options);
    for (const QVector<QVariant> &row : rows)
        writer.addRecord(row);
    QFile::remove(path);
    writer.save(path);
}

// Header offsets of a Paradox table: file type (0 keyed, 2 unkeyed) and the number of key fields.
constexpr int kFileTypeAt = 0x04;
// A two-byte count, low byte first, which is why markKeyed() writes 1 and then 0.
constexpr int kKeyFieldsAt = 0x23;

// Marks an unkeyed table, whose records already stand in `sortOrder`, as keyed on its first field in that
// order. The writer itself only writes the ASCII order.
void markKeyed(const QString &path, const QByteArray &sortOrder)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw px::Error(QStringLiteral("cannot reopen %1").arg(path));
    QByteArray bytes = f.readAll();
    // The header size is stored low byte first: bytes 0x00 0x08 give 0 | (8 << 8) = 2048.
    const int headerSize = quint8(bytes[2]) | (quint8(bytes[3]) << 8);
    // Only the header is searched, so the same text in a record cannot match. The explicit length
    // keeps the closing zero byte in the pattern, so the name must end there.
    const qsizetype at = bytes.left(headerSize).indexOf(QByteArray("ascii\0", 6));
    // The new name overwrites the five characters of "ascii" in place, so a longer one cannot be
    // taken.
    if (at < 0 || sortOrder.size() > 5)
        throw px::Error(QStringLiteral("no sort order name in %1").arg(path));
    bytes[kFileTypeAt] = 0;
    bytes[kKeyFieldsAt] = 1;
    bytes[kKeyFieldsAt + 1] = 0;
    // Padding keeps the length unchanged and every later offset valid: "intl" becomes four letters
    // and a zero byte.
    bytes.replace(at, 5, sortOrder.leftJustified(5, '\0'));
    // readAll() left the position at the end; writing from there would append a second copy.
    f.seek(0);
    f.write(bytes);
}

} // namespace

// The folder is held by pointer and moves with the fixture. A moved-from fixture has no folder, so
// folder(), path() and write() must not be called on it.
FixtureCatalogue::FixtureCatalogue() : m_dir(std::make_unique<QTemporaryDir>()) {}
FixtureCatalogue::~FixtureCatalogue() = default;
FixtureCatalogue::FixtureCatalogue(FixtureCatalogue &&) noexcept = default;
FixtureCatalogue &FixtureCatalogue::operator=(FixtureCatalogue &&) noexcept = default;

QString FixtureCatalogue::folder() const
{
    return m_dir->path();
}

QString FixtureCatalogue::path(const QString &tableName) const
{
    return m_dir->path() + u'/' + tableName;
}

QString FixtureCatalogue::write()
{
    // Removes the old file even when the table is to be omitted; otherwise a table from an earlier
    // write() would still be in the folder.
    auto wanted = [this](const QString &name) {
        QFile::remove(path(name));
        return !omit.contains(name, Qt::CaseInsensitive);
    };

    // FILES.DB, possibly spoiled.
    if (wanted(QStringLiteral("FILES.DB"))) {
        schema::TableDef def = schema::files();
        std::vector<QVector<QVariant>> rows;
        int number = 0;
        for (const FileRow &r : files) {
            // Counts every row, also those that bring their own fileID: blank, 7, blank is written
            // as 1, 7, 3.
            ++number;
            // Values are matched to fields by position, so this order must follow the field order
            // of schema::files().
            rows.push_back({r.fileName, r.storedInDir, blankIfEmpty(r.fileType), r.d10, r.d20, r.d30, r.c10,
                            r.category, blankIfEmpty(r.description), blankIfEmpty(r.fileVersion),
                            r.uploadDate.isValid() ? QVariant(r.uploadDate) : QVariant(), r.fileSize,
                            blankIfEmpty(r.fileTxt), r.kcaSupport, r.withSource, r.withDemo,
                            blankIfEmpty(r.condition), blankIfEmpty(r.fileURL), r.authorID,
                            blankIfEmpty(r.authorName), r.fileID.isValid() ? r.fileID : QVariant(number),
                            blankIfEmpty(r.d10a), blankIfEmpty(r.d20a), blankIfEmpty(r.d30a), blankIfEmpty(r.c10a)});
        }
        if (!filesFault.field.isEmpty()) {
            const int i = schema::indexOf(def.fields, filesFault.field);
            // A misspelt field name stops the test here instead of silently producing a table
            // without the fault.
            if (i < 0)
                throw px::Error(QStringLiteral("no FILES.DB field %1").arg(filesFault.field));
            px::FieldDef &f = def.fields[i];
            switch (filesFault.kind) {
            case FieldFault::Missing:
                // The column leaves the definition and every row together. `f` no longer refers to
                // the faulty field after this.
                def.fields.remove(i);
                for (auto &row : rows)
                    row.remove(i);
                // Without its first field the table has lost its key, so it is written unkeyed.
                if (i == 0)
                    def.keyFieldCount = 0;
                break;
            case FieldFault::WrongKind:
                // Text becomes a two-byte short and any other type becomes text(10). The values
                // are then blanked, since they were made for the old type.
                if (f.type == px::FieldType::Alpha)
                    f = {f.name, px::FieldType::Short, 2};
                else
                    f = {f.name, px::FieldType::Alpha, 10};
                for (auto &row : rows)
                    row[i] = QVariant();
                break;
            case FieldFault::WrongWidth:
                if (f.type != px::FieldType::Alpha)
                    throw px::Error(QStringLiteral("%1 has no width").arg(f.name));
                // Widening by one, say from 12 to 13, makes the width differ while the existing
                // values still fit.
                f.size += 1;
                break;
            }
        }
        for (const QString &extra : filesExtraFields) {
            def.fields.append({extra, px::FieldType::Alpha, 10});
            for (auto &row : rows)
                row.append(QVariant());
        }
        if (!filesKeyed) {
            writeTable(path(def.name), def.fields, 0, rows);
        } else if (filesSortOrder.compare(QLatin1String("ascii"), Qt::CaseInsensitive) == 0) {
            writeTable(path(def.name), def.fields, def.keyFieldCount, rows);
        } else {
            // This header is never written; it only tells compareKeys() which order to use.
            px::Header order;
            order.sortOrderName = filesSortOrder;
            order.codePage = 1252;
            // The records must stand in key order before markKeyed() declares the table keyed.
            // Rows with equal names keep the order in which they were given.
            std::stable_sort(rows.begin(), rows.end(), [&](const QVector<QVariant> &a, const QVector<QVariant> &b) {
                return px::compareKeys(a[0].toString(), b[0].toString(), order) < 0;
            });
            writeTable(path(def.name), def.fields, 0, rows);
            markKeyed(path(def.name), filesSortOrder.toLatin1());
        }
    }

    if (wanted(QStringLiteral("SITES.DB"))) {
        schema::TableDef def = schema::sites();
        std::vector<QVector<QVariant>> rows;
        for (const SiteRow &r : sites)
            rows.push_back({r.id, blankIfEmpty(r.url), blankIfEmpty(r.contactEmail), blankIfEmpty(r.name)});
        // Swaps the first two fields and their values alike, so that the key, counted from the
        // first field, falls on URL. This takes effect even while sitesKeyedOnId is still true.
        if (sitesKeyedOnUrl) {
            std::swap(def.fields[0], def.fields[1]);
            for (auto &row : rows)
                std::swap(row[0], row[1]);
        }
        // The schema's key count applies if either flag is set; with both false the table is
        // unkeyed.
        writeTable(path(def.name), def.fields, sitesKeyedOnId || sitesKeyedOnUrl ? def.keyFieldCount : 0, rows);
    }

    if (wanted(QStringLiteral("MIRRORS.DB"))) {
        const schema::TableDef def = schema::mirrors();
        std::vector<QVector<QVariant>> rows;
        for (const MirrorRow &r : mirrors)
            rows.push_back({blankIfEmpty(r.continent), blankIfEmpty(r.country), blankIfEmpty(r.providerName),
                            blankIfEmpty(r.url), blankIfEmpty(r.providerURL), blankIfEmpty(r.contactName),
                            blankIfEmpty(r.contactEMail), blankIfEmpty(r.updateFrequency),
                            r.date.isValid() ? QVariant(r.date) : QVariant()});
        writeTable(path(def.name), def.fields, def.keyFieldCount, rows);
    }

    if (wanted(QStringLiteral("HTML.DB"))) {
        schema::TableDef def = schema::html();
        std::vector<QVector<QVariant>> rows;
        for (const HtmlRow &r : html)
            rows.push_back({blankIfEmpty(r.pageTitle), blankIfEmpty(r.pageSubTitle), r.category, r.d10, r.d20,
                            r.d30, r.c10, blankIfEmpty(r.fileType)});
        // As with a missing FILES.DB field, definition and rows lose the same index, and an
        // unknown name throws.
        if (!htmlMissingColumn.isEmpty()) {
            const int i = schema::indexOf(def.fields, htmlMissingColumn);
            if (i < 0)
                throw px::Error(QStringLiteral("no HTML.DB field %1").arg(htmlMissingColumn));
            def.fields.remove(i);
            for (auto &row : rows)
                row.remove(i);
        }
        writeTable(path(def.name), def.fields, def.keyFieldCount, rows);
    }

    if (wanted(QStringLiteral("DIR.DB"))) {
        const schema::TableDef def = schema::dirs();
        std::vector<QVector<QVariant>> rows;
        for (const DirRow &r : dirs)
            rows.push_back({r.id, blankIfEmpty(r.directory)});
        writeTable(path(def.name), def.fields, def.keyFieldCount, rows);
    }
    return folder();
}

// Nothing is on disk until write() is called. The default rows agree with each other: storedInDir
// and authorID are 1, as are the ids of the directory and the site.
FixtureCatalogue FixtureCatalogue::minimal()
{
    FixtureCatalogue fx;
    fx.files = {FileRow{}};
    fx.sites = {SiteRow{}};
    fx.mirrors = {MirrorRow{}};
    fx.html = {HtmlRow{}};
    fx.dirs = {DirRow{}};
    return fx;
}

void FixtureCatalogue::damage(const QString &path, Damage how)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw px::Error(QStringLiteral("cannot open %1 to damage it").arg(path));
    const qint64 size = f.size();
    // Read from the file itself, low byte first; a file of fewer than four bytes counts as having
    // no header.
    const int headerSize = [&] {
        const QByteArray b = f.read(4);
        return b.size() == 4 ? quint8(b[2]) | (quint8(b[3]) << 8) : 0;
    }();
    switch (how) {
    case Damage::Truncate:
        // Keeps the header, or at least 0x80 bytes, and a third of what follows: with a size of
        // 4096 and a header of 2048, 2048 + 682 = 2730 bytes remain.
        f.resize(qMax<qint64>(headerSize, 0x80) + (size - headerSize) / 3);
        break;
    case Damage::GarbageHeader:
        // Reading the header size moved the position, so go back to the start. The header size
        // bytes are overwritten too.
        f.seek(0);
        f.write(QByteArray(0x58, '\xA5'));
        break;
    case Damage::GarbageBlocks:
        f.seek(headerSize);
        // Bounded by what follows the header so that the file does not grow; a table with nothing
        // after its header stays unchanged.
        f.write(QByteArray(int(qMin<qint64>(size - headerSize, 64)), '\x7F'));
        break;
    }
}

} // namespace kca::test
