#include "catalogue/CatalogueArchive.h"

#include "catalogue/CatalogueCheck.h"
#include "catalogue/paradox/Paradox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace kca {

namespace {

constexpr int kTables = 5;

struct ZipDiscard {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileClose {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

struct Entry {
    zip_uint64_t index = 0;
    QByteArray folder;     // the folder part of its name; empty at the top
    qint64 size = 0;       // as the archive declares it
};

// Which of the five tables an entry's name designates, or -1: a table name in any letter case, at the top or in
// one folder that is neither empty nor a step up. Old Windows tools write backslashes between folders.
int tableOf(const char *rawName, QByteArray *folder)
{
    QByteArray name(rawName);
    name.replace('\\', '/');
    const QList<QByteArray> parts = name.split('/');
    if (parts.size() > 2)
        return -1;
    if (parts.size() == 2) {
        if (parts.first().isEmpty() || parts.first() == "." || parts.first() == "..")
            return -1;
        *folder = parts.first();
    }
    const QStringList &names = CatalogueCheck::tableNames();
    for (int t = 0; t < kTables; ++t) {
        if (parts.last().compare(names.at(t).toLatin1(), Qt::CaseInsensitive) == 0)
            return t;
    }
    return -1;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString bytes(qint64 size)
{
    return QLocale().formattedDataSize(size);
}

bool move(const QString &from, const QString &to)
{
    // Replaces `to` in one step; both lie on the folder's file system.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

QString CatalogueArchive::findIn(const QString &folder)
{
    return px::findTableFile(folder, fileName());
}

CatalogueArchive::Result CatalogueArchive::unpack(const QString &archive, const QString &folder, const Limits &limits)
{
    const QStringList &names = CatalogueCheck::tableNames();
    const QString shown = native(archive);
    auto failed = [](const QString &problem) { return Result{false, problem}; };

    if (!QFileInfo(archive).isFile())
        return failed(tr("%1 is not a file.").arg(shown));
    int openError = 0;
    // Read-only: the archive is never written, whatever happens. No consistency check of local against central
    // headers: archives whose sizes follow the data (as many writers make them) fail it, and nothing here is
    // taken from a local header; each entry's data is checked against its checksum as it is read.
    std::unique_ptr<zip_t, ZipDiscard> zip(
        zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &openError));
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        if (openError == ZIP_ER_NOZIP)
            return failed(tr("%1 is not a zip archive.").arg(shown));
        if (openError == ZIP_ER_OPEN || openError == ZIP_ER_READ || openError == ZIP_ER_SEEK)
            return failed(tr("%1 cannot be read: %2.").arg(shown, why));
        return failed(tr("%1 is damaged: %2.").arg(shown, why));
    }

    // Only entries named as a table are looked at; every other entry stays where it is.
    std::array<std::optional<Entry>, kTables> entries;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *rawName = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
        QByteArray entryFolder;
        const int t = rawName ? tableOf(rawName, &entryFolder) : -1;
        if (t < 0)
            continue;
        if (entries[t])
            return failed(tr("%1 holds %2 more than once.").arg(shown, names.at(t)));
        entries[t] = Entry{zip_uint64_t(i), entryFolder, 0};
    }
    QStringList missing;
    std::optional<QByteArray> commonFolder;
    for (int t = 0; t < kTables; ++t) {
        if (!entries[t]) {
            missing.append(names.at(t));
            continue;
        }
        if (commonFolder && *commonFolder != entries[t]->folder)
            return failed(tr("The tables in %1 lie in different folders.").arg(shown));
        commonFolder = entries[t]->folder;
    }
    if (!missing.isEmpty())
        return failed(tr("%1 does not hold %2.").arg(shown, missing.join(QLatin1String(", "))));

    // Sizes as declared, before anything is written.
    qint64 total = 0;
    for (int t = 0; t < kTables; ++t) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip.get(), entries[t]->index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return failed(tr("%1 is damaged: %2.").arg(shown, QString::fromLocal8Bit(zip_strerror(zip.get()))));
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return failed(tr("%2 in %1 is encrypted.").arg(shown, names.at(t)));
        if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0))
            return failed(tr("%2 in %1 is packed in a way this program cannot unpack.").arg(shown, names.at(t)));
        if (stat.size > zip_uint64_t(limits.tableBytes))
            return failed(tr("%2 in %1 is too large: %3, where a table may take at most %4.")
                              .arg(shown, names.at(t), bytes(qint64(qMin<zip_uint64_t>(stat.size, INT64_MAX))),
                                   bytes(limits.tableBytes)));
        entries[t]->size = qint64(stat.size);
        total += entries[t]->size;
    }
    if (total > limits.totalBytes)
        return failed(tr("The tables in %1 are too large together: %2, where a catalogue may take at most %3.")
                          .arg(shown, bytes(total), bytes(limits.totalBytes)));
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReady() && storage.bytesAvailable() < total)
        return failed(tr("There is not enough room in %1: the tables take %2, and %3 are free.")
                          .arg(native(folder), bytes(total), bytes(storage.bytesAvailable())));

    // Unpacked into a folder of our own inside the target, so that moving them into place is a rename; it goes,
    // with whatever it holds, on every path out of here.
    QTemporaryDir work(QDir(folder).filePath(QStringLiteral(".kca_db-XXXXXX")));
    if (!work.isValid())
        return failed(tr("Cannot write to %1: %2.").arg(native(folder), work.errorString()));
    std::vector<char> buffer(1 << 16);
    for (int t = 0; t < kTables; ++t) {
        QFile out(work.filePath(names.at(t)));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return failed(tr("Cannot write to %1: %2.").arg(native(folder), out.errorString()));
        std::unique_ptr<zip_file_t, ZipFileClose> in(zip_fopen_index(zip.get(), entries[t]->index, 0));
        if (!in)
            return failed(tr("%2 in %1 cannot be read: %3.")
                              .arg(shown, names.at(t), QString::fromLocal8Bit(zip_strerror(zip.get()))));
        qint64 written = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
            if (got < 0)
                return failed(tr("%2 in %1 is damaged: %3.")
                                  .arg(shown, names.at(t),
                                       QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(in.get())))));
            if (got == 0)
                break;
            // The declared size is the cap: data beyond it is never written.
            if (got > entries[t]->size - written)
                return failed(tr("%2 in %1 holds more than the %3 it declares.")
                                  .arg(shown, names.at(t), bytes(entries[t]->size)));
            if (out.write(buffer.data(), got) != got)
                return failed(tr("Cannot write to %1: %2.").arg(native(folder), out.errorString()));
            written += got;
        }
        if (written != entries[t]->size)
            return failed(tr("%2 in %1 is cut short.").arg(shown, names.at(t)));
        if (!out.flush() || out.error() != QFileDevice::NoError)
            return failed(tr("Cannot write to %1: %2.").arg(native(folder), out.errorString()));
    }

    // Whole as stored; now they must read as tables and open as the catalogue.
    const CatalogueCheck::Report report = CatalogueCheck::checkFolder(work.path());
    for (const CatalogueCheck::Table &table : report.tables) {
        if (table.state != CatalogueCheck::State::Found)
            return failed(tr("%2 in %1 cannot be used: %3.").arg(shown, table.name, CatalogueCheck::describe(table)));
    }
    if (!report.openError.isEmpty())
        return failed(tr("The tables in %1 do not open as a catalogue: %2.").arg(shown, report.openError));

    // Into place. A table already there (in whatever letter case) is moved into the work folder first, so that a
    // failed step can put everything back.
    const QString replaced = work.filePath(QStringLiteral("replaced"));
    if (!QDir().mkdir(replaced))
        return failed(tr("Cannot write to %1.").arg(native(folder)));
    struct Move {
        QString from;
        QString to;
    };
    std::vector<Move> done;
    auto undo = [&done] {
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            move(it->to, it->from);
    };
    for (const QString &name : names) {
        const QString existing = px::findTableFile(folder, name);
        if (!existing.isEmpty()) {
            const QString kept = QDir(replaced).filePath(QFileInfo(existing).fileName());
            if (!move(existing, kept)) {
                undo();
                return failed(tr("Cannot replace %1.").arg(native(existing)));
            }
            done.push_back({existing, kept});
        }
        const QString from = work.filePath(name);
        const QString to = QDir(folder).filePath(name);
        if (!move(from, to)) {
            undo();
            return failed(tr("Cannot write to %1.").arg(native(folder)));
        }
        done.push_back({from, to});
    }
    return Result{true, QString()};
}

} // namespace kca
