/*
 * Builds the four global windows and hands the later ones the main window's tree, query and
 * database, so fMain has to exist first.
 */
#include "app/Forms.h"

#include "app/CatalogueTree.h"
#include "app/unMain.h"
#include "windows/unAbout.h"
#include "windows/unFilter.h"
#include "windows/unUploadStat.h"

TfMain *fMain = nullptr;
TfAbout *fAbout = nullptr;
TfFilter *fFilter = nullptr;
TfUploadStat *fUploadStat = nullptr;

namespace kca {

void createForms(const QString &catalogueFolder, const QString &settingsPath)
{
    fMain = new TfMain(catalogueFolder, settingsPath);
    fAbout = new TfAbout;
    fFilter = new TfFilter;
    fFilter->attach(
        fMain->TreeView1, [](QTreeWidgetItem *node) { fMain->TreeView1Change(node); }, &fMain->Query1);
    fUploadStat = new TfUploadStat(nullptr, &fMain->Data.db);
}

void destroyForms()
{
    // fUploadStat and fFilter were given pointers into fMain, so both go before it; with each
    // pointer nulled, a repeated call deletes nothing.
    delete fUploadStat;
    fUploadStat = nullptr;
    delete fFilter;
    fFilter = nullptr;
    delete fAbout;
    fAbout = nullptr;
    delete fMain;
    fMain = nullptr;
}

} // namespace kca
