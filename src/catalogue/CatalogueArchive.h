#pragma once
// The catalogue archive kca_db.zip as the archive publishes it: its five tables unpacked into a folder, all or
// nothing. The archive is untrusted input: only entries named as one of the five tables (any letter case, at the
// top or inside one folder) are read, no name in it chooses where anything is written, sizes are capped before and
// while reading, and the tables are moved into the folder only once all five are whole and open as a catalogue.
// The archive itself is opened read-only and never changed.
#include <QCoreApplication>
#include <QString>

namespace kca {

class CatalogueArchive final {
    Q_DECLARE_TR_FUNCTIONS(kca::CatalogueArchive)
public:
    // The archive's own name.
    static QString fileName() { return QStringLiteral("kca_db.zip"); }

    struct Limits {
        qint64 tableBytes = qint64(512) << 20;   // one table, unpacked
        qint64 totalBytes = qint64(1) << 30;     // the five together
    };

    struct Result {
        bool unpacked = false;
        QString problem;                         // what is wrong, in words for a user; empty once unpacked
    };

    // Unpacks the tables of `archive` into `folder`, replacing tables of the same names (in any letter case)
    // there. On failure the folder holds what it held before, and the result says why.
    static Result unpack(const QString &archive, const QString &folder, const Limits &limits);
    static Result unpack(const QString &archive, const QString &folder) { return unpack(archive, folder, Limits()); }

    // kca_db.zip in `folder`, found without regard to letter case; empty when there is none.
    static QString findIn(const QString &folder);
};

} // namespace kca
