#pragma once
// Zip archives for tests, written with libzip's writing side; and a zip whose headers declare another size than
// the data they hold, as a hostile archive would.
// Include it as "support/ZipFixture.h".
//
//     kca::test::FixtureCatalogue fx = kca::test::FixtureCatalogue::minimal();
//     auto entries = kca::test::tableEntries(fx.write(), "kca_db/");
//     entries.append({"readme.txt", "hello"});
//     QVERIFY(kca::test::writeZip(dir.filePath("kca_db.zip"), entries));
#include <QByteArray>
#include <QList>
#include <QString>

namespace kca::test {

struct ZipEntry {
    QByteArray name;    // as stored, in any form: "FILES.DB", "kca_db/files.db", "../x", "/tmp/x"
    QByteArray data;
    bool stored = false;   // true: not compressed
    QByteArray password;   // not empty: encrypted (AES-256) with it
};

// Writes `entries` in this order as a new zip at `path`. False (with a warning) when libzip refuses.
bool writeZip(const QString &path, const QList<ZipEntry> &entries);

// The five tables in `folder` as entries named `prefix` + table name, the name lower-cased when `lowerCase`.
QList<ZipEntry> tableEntries(const QString &folder, const QByteArray &prefix = QByteArray(), bool lowerCase = false);

// Rewrites the zip at `path` so that both headers of entry `name` declare `size` unpacked bytes, in zip64 form
// when the size needs it; the data stays as it is. False when the entry or the archive's end is not found.
bool declareSize(const QString &path, const QByteArray &name, quint64 size);

} // namespace kca::test
