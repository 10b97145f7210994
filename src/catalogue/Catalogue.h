#pragma once
// The catalogue's data components, as the main window owns them.
#include "catalogue/Database.h"
#include "catalogue/Query.h"
#include "catalogue/Table.h"

namespace kca {

class Catalogue {
public:
    explicit Catalogue(const QString &folder);
    // Opens tFiles, tSites, qHTML and tMirrors in this order; the first failure (missing file, damaged file,
    // a FILES.DB field missing or of another kind or width, SITES.DB not keyed on ID, a missing HTML.DB
    // column) throws CatalogueError.
    void open();

    Database db;
    Table tFiles;     // FILES.DB with the looked-up fields URL and Contact-EMAIL from tSites
    Table tSites;     // SITES.DB, keyed on ID
    Table tMirrors;   // MIRRORS.DB
    Query qHTML;      // the category pages of HTML.DB, fixed statement
    Query Query1;     // the file list query; no statement of its own
};

} // namespace kca
