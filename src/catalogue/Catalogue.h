#pragma once
// The catalogue's data sets: the four tables the program browses and the file list query, on one database.
#include "catalogue/Database.h"
#include "catalogue/Query.h"
#include "catalogue/Table.h"

namespace kca {

class Catalogue final {
public:
    explicit Catalogue(const QString &folder);
    Q_DISABLE_COPY_MOVE(Catalogue)

    // Opens the files, the sites, the categories and the mirrors in this order; the first failure (missing file,
    // damaged file, a FILES.DB field missing or of another kind or width, SITES.DB not keyed on ID, a missing
    // HTML.DB column) throws CatalogueError.
    void open();
    // Starts opening FILES.DB and SITES.DB, the tables whose blocks take long to walk, on threads of their own, for
    // open() to find them open.
    void openAhead();
    // Reads what the file lists and the authors read, FILES.DB and SITES.DB, ahead on threads of their own: the
    // first list opened finds them read (or waits for the rest of the reading).
    void prepareFileLists();

    // FILES.DB as the file lists read it, when it has been read ahead by now (TableColumns); null otherwise.
    std::shared_ptr<const TableColumns> filesAsRead();

    Database &database() { return m_database; }
    // FILES.DB, with the author's URL and Contact-EMAIL looked up in SITES.DB.
    Table &files() { return m_files; }
    // SITES.DB, keyed on ID.
    Table &sites() { return m_sites; }
    // MIRRORS.DB.
    Table &mirrors() { return m_mirrors; }
    // The category pages of HTML.DB, by a fixed statement.
    Query &categories() { return m_categories; }
    // One category's or author's files at a time; no statement of its own.
    Query &fileList() { return m_fileList; }

private:
    Database m_database;
    Table m_files;
    Table m_sites;
    Table m_mirrors;
    Query m_categories;
    Query m_fileList;
};

} // namespace kca
