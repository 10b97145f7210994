#pragma once
// Why a folder does or does not open as a catalogue, table by table, in words for a user. Each table is read by
// the catalogue's own reader, so a table said to be found is one the catalogue can read.
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

namespace kca {

class CatalogueCheck final {
    Q_DECLARE_TR_FUNCTIONS(kca::CatalogueCheck)
public:
    enum class State { Found, NotFound, Empty, NoPermission, CutShort, NotATable, Encrypted, Damaged, Unreadable };

    struct Table {
        QString name;                  // the table's own name, e.g. "FILES.DB"
        QString path;                  // the file looked at; empty when there is none
        State state = State::NotFound;
        QString detail;                // the reader's or the system's words, where the state alone says too little
    };

    struct Report {
        QString folder;
        QList<Table> tables;           // the five, in the order of tableNames()
        QString openError;             // every table reads, yet they do not open as a catalogue: the engine's words
        bool allRead() const;
        bool usable() const { return allRead() && openError.isEmpty(); }
    };

    // FILES.DB, SITES.DB, MIRRORS.DB, HTML.DB, DIR.DB.
    static const QStringList &tableNames();
    // The file at `path` read as the table `name`.
    static Table checkFile(const QString &name, const QString &path);
    // Each of the five tables in `folder`, found without regard to letter case; when all of them read, the
    // catalogue is opened on them as the program opens it.
    static Report checkFolder(const QString &folder);
    // "found", "not found", "cut short"...
    static QString describe(const Table &table);
};

} // namespace kca
