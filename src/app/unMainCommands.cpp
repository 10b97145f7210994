// The commands of the buttons and the main menu.
#include "app/unMain.h"

#include "app/CatalogueTree.h"
#include "app/Forms.h"
#include "app/MainSite.h"
#include "app/TreeUtils.h"
#include "finder/DBfind3reg.h"
#include "settings/ProfileFile.h"
#include "settings/SortedList.h"
#include "widgets/DBEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"
#include "windows/unAbout.h"
#include "windows/unFilter.h"
#include "windows/unUploadStat.h"

#include <QAction>
#include <QLineEdit>
#include <QTreeWidgetItem>

#include <stdexcept>

// Null is accepted and ignored, so callers can pass on whatever QTreeWidgetItem::child() returns,
// including the null it gives for an index out of range.
void TfMain::selectNode(QTreeWidgetItem *node)
{
    if (node)
        TreeView1->setCurrentItem(node);
}

// One handler serves the buttons and tells them apart by comparing pointers. The four arrows move
// among the siblings of CurrentNode, and without a parent they do nothing.
void TfMain::ctrClick(QObject *Sender)
{
    QTreeWidgetItem *parent = CurrentNode ? CurrentNode->parent() : nullptr;
    if (Sender == ctrFirst) {
        if (parent)
            selectNode(parent->child(0));
    } else if (Sender == ctrPrior) {
        // On the first sibling this asks for child(-1) and gets null, which selectNode drops, so
        // the selection stays put. Next behaves the same way past the last sibling.
        if (parent)
            selectNode(parent->child(parent->indexOfChild(CurrentNode) - 1));
    } else if (Sender == ctrNext) {
        if (parent)
            selectNode(parent->child(parent->indexOfChild(CurrentNode) + 1));
    } else if (Sender == ctrLast) {
        if (parent)
            selectNode(parent->child(parent->childCount() - 1));
    } else if (Sender == ctrFileMark) {
        // The box is flipped first, and the test below reads its new state: ticked means the entry
        // goes into SL, cleared means it comes out.
        BitCheckBox1->setChecked(!BitCheckBox1->isChecked());
        const QString entry = markedEntry(*dsFiles->dataSet());
        if (BitCheckBox1->isChecked()) {
            ctrFileMark->setPicture(GlyphMarked);
            kca::insertSorted(SL, entry);
        } else {
            ctrFileMark->setPicture(GlyphUnmarked);
            kca::RemoveExact(SL, entry);
        }
    } else if (Sender == ctrFile) {
        const QString site = storedDownloadSite();
        // StoredInDir is used directly as an index into Directory, so with three entries only 0 to
        // 2 pass; anything else throws before an address is built.
        const int directory = dsFiles->dataSet()->fieldByName(QStringLiteral("StoredInDir")).asInteger();
        if (directory < 0 || directory >= Directory.size())
            throw std::out_of_range("List index out of bounds");
        // Nothing is put between the site and "ftp\", so the stored site has to end with its own
        // separator.
        Jump(site + QStringLiteral("ftp\\") + Directory.at(directory) + QLatin1Char('\\') + oFilename->text());
    } else if (Sender == ctrEMail) {
        Jump(QStringLiteral("MailTo:") + oEMail->text());
    } else if (Sender == ctrURL) {
        Jump(oURL->text());
    } else if (Sender == ctrFind) {
        Dialog1->Execute();
        // Read after the dialog has returned, so the name is that of the record shown then; the
        // search covers the siblings under the parent taken at the top.
        const QString name = oFilename->text();
        if (parent)
            selectNode(kca::FindChildNode(TreeView1, parent, name));
    } else if (Sender == ctrKCAURL) {
        Jump(oKCAURL->text());
    } else if (Sender == ctrDefaultSite) {
        // This is the key storedDownloadSite() reads back, so later downloads start from this
        // mirror. The button goes off because the choice is now in force.
        IniFile->writeString(QStringLiteral("Settings"), QStringLiteral("URL"),
                             tMirrors.fieldByName(QStringLiteral("URL")).asString());
        ctrDefaultSite->setEnabled(false);
    } else if (Sender == ctrProviderURL) {
        Jump(oProviderURL->text());
    } else if (Sender == ctrProviderEMail) {
        Jump(QStringLiteral("MailTo:") + oProviderEMail->text());
    } else if (Sender == ctrKCAURL2) {
        Jump(oKCAURL2->text());
    } else if (Sender == ctrDefaultSite2) {
        IniFile->writeString(QStringLiteral("Settings"), QStringLiteral("URL"), oKCAURL2->text());
        ctrDefaultSite2->setEnabled(false);
    } else if (Sender == ctrProviderURL2) {
        Jump(oProviderURL2->text());
    } else if (Sender == ctrProviderEMail2) {
        Jump(QStringLiteral("MailTo:") + oProviderEMail2->text());
    }
}

void TfMain::mClick(QObject *Sender)
{
    if (Sender == mFilter) {
        if (fFilter)
            fFilter->exec();
    } else if (Sender == mRemove) {
        // Only the list is emptied here; AddMarkedFilesNodes rebuilds the branch from SL when it
        // is next expanded.
        SL.clear();
    } else if (Sender == mdbDown) {
        Jump(kca::mainsite::archiveAddress());
    } else if (Sender == mUploadStat) {
        if (fUploadStat)
            fUploadStat->exec();
    } else if (Sender == mAbout) {
        if (fAbout)
            fAbout->exec();
    } else if (Sender == mExit) {
        close();
    }
}

// Offers the current mirror as default site only when its URL differs from the stored one; the
// comparison is exact, including case.
void TfMain::dsMirrorsDataChange()
{
    if (!isVisible())
        return;
    if (tMirrors.fieldByName(QStringLiteral("URL")).asString() == storedDownloadSite()) {
        ctrDefaultSite->setEnabled(false);
    } else {
        ctrDefaultSite->setPicture(GlyphUnmarked);
        ctrDefaultSite->setEnabled(true);
    }
}
