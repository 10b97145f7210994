// Selection in the tree, the detail panels and the file details view.
#include "app/unMain.h"

#include "app/CatalogueTree.h"
#include "widgets/ScopeGuards.h"
#include "app/TreeUtils.h"
#include "settings/ProfileFile.h"
#include "widgets/BrowserLauncher.h"
#include "widgets/DBEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>

namespace {

// Levels count from the root "KCA" at 0, so a marked file is at 2: KCA, Marked Files, file.
bool isMarkedFileNode(const QTreeWidgetItem *node, int level)
{
    return level == 2 && node->parent() && node->parent()->text(0) == QLatin1String("Marked Files");
}

// An author's file is at level 3: KCA, Authors, author, file.
bool isAuthorFileNode(QTreeWidgetItem *node, int level)
{
    return level == 3 && kca::IsNodeUnder(node, QStringLiteral("KCA\\Authors"));
}

// A category's file is at level 4: KCA, Files, page title, subtitle, file.
bool isCategoryFileNode(QTreeWidgetItem *node, int level)
{
    return level == 4 && kca::IsNodeUnder(node, QStringLiteral("KCA\\Files"));
}

// A provider is at level 4: KCA, Mirrors, continent, country, provider. Continents and countries
// fail the level test and so show no panel.
bool isMirrorNode(QTreeWidgetItem *node, int level)
{
    return level == 4 && kca::IsNodeUnder(node, QStringLiteral("KCA\\Mirrors"));
}

bool isMainSiteNode(const QTreeWidgetItem *node, int level)
{
    return level == 1 && node->text(0) == QLatin1String("Main Site");
}

} // namespace

// Gives an empty string both when there is no settings object and when no site has been stored.
QString TfMain::storedDownloadSite() const
{
    return IniFile ? IniFile->readString(QStringLiteral("Settings"), QStringLiteral("URL"), QString()) : QString();
}

// Moves the data behind the panels to the record of the selected node, then updates the panels.
// The data source is off while its data set is swapped and positioned, and only the three file
// branches turn it on again. Node must not be null.
void TfMain::TreeView1Change(QTreeWidgetItem *Node)
{
    kca::BusyCursor busy;
    dsFiles->setEnabled(false);

    const int level = kca::nodeLevel(Node);
    QTreeWidgetItem *parent = Node->parent();
    if (isMarkedFileNode(Node, level)) {
        if (dsFiles->dataSet() != &tFiles)
            dsFiles->setDataSet(&tFiles);
        // Marked files come from the plain table and are found by name, since their nodes carry no
        // stored position.
        tFiles.findKey(Node->text(0));
        dsFiles->setEnabled(true);
    } else if (isAuthorFileNode(Node, level)) {
        if (dsFiles->dataSet() != &Query1)
            dsFiles->setDataSet(&Query1);
        // QueryNode names the node whose list Query1 holds. Moving between files of one author
        // therefore only changes the position, while a file of another author runs the query
        // first, so that the stored position fits the result set.
        if (parent != QueryNode) {
            QueryNode = parent;
            OpenAuthorFilesSQL(parent);
        }
        Query1.gotoPosition(kca::positionFromVariant(Node->data(0, Qt::UserRole)));
        dsFiles->setEnabled(true);
    } else if (isCategoryFileNode(Node, level)) {
        if (dsFiles->dataSet() != &Query1)
            dsFiles->setDataSet(&Query1);
        // Same rule as for authors; when the list is run again, it takes the date filter in force
        // at that moment.
        if (parent != QueryNode) {
            QueryNode = parent;
            OpenFilesFilesSQL(parent);
        }
        Query1.gotoPosition(kca::positionFromVariant(Node->data(0, Qt::UserRole)));
        dsFiles->setEnabled(true);
    } else if (isMirrorNode(Node, level)) {
        tMirrors.gotoPosition(kca::positionFromVariant(Node->data(0, Qt::UserRole)));
    } else if (isMainSiteNode(Node, level)) {
        if (storedDownloadSite() != oKCAURL2->text()) {
            ctrDefaultSite2->setPicture(GlyphUnmarked);
            ctrDefaultSite2->setEnabled(true);
        } else {
            ctrDefaultSite2->setEnabled(false);
        }
    }

    // Has to come before UpdatePanels, because CheckFilesControls works on CurrentNode and not on
    // the node passed along.
    CurrentNode = Node;
    UpdatePanels(Node);
    setStatusCount(Node);
}

// Picks at most one of the three panels by the kind of node; for headings, authors, categories and
// other inner nodes `shown` stays null and all three are hidden.
void TfMain::UpdatePanels(QTreeWidgetItem *Node)
{
    const int level = kca::nodeLevel(Node);
    QWidget *shown = nullptr;
    if (isCategoryFileNode(Node, level)) {
        CheckFilesControls();
        shown = PanelFiles;
        ctrFind->show();
    } else if (isAuthorFileNode(Node, level)) {
        CheckFilesControls();
        shown = PanelFiles;
        ctrFind->show();
        // Author lists are not filtered, so a "Files From" text left by a category is replaced.
        // The category branch leaves the label as OpenFilesFilesSQL set it.
        LabelFilter->setText(QStringLiteral("All Files"));
    } else if (isMarkedFileNode(Node, level)) {
        CheckFilesControls();
        shown = PanelFiles;
        ctrFind->hide();
        LabelFilter->setText(QStringLiteral("All Files"));
    } else if (isMirrorNode(Node, level)) {
        shown = PanelMirrors;
    } else if (isMainSiteNode(Node, level)) {
        shown = PanelMasterSite;
    }
    for (QWidget *panel : {PanelFiles, PanelMirrors, PanelMasterSite})
        panel->setVisible(panel == shown);
}

void TfMain::Jump(const QString &Address)
{
    kca::AddressLauncher::instance()->open(Address);
}

// Builds the text that stands for a file in SL, for example "abc.zip,3,12" for name, directory and
// category. ctrClick adds and removes it, dsFilesDataChange looks it up and AddMarkedFilesNodes
// splits it at the commas, so a change of format must reach all of them.
QString TfMain::markedEntry(kca::DataSet &dataSet) const
{
    return dataSet.fieldByName(QStringLiteral("FileName")).asString() + QLatin1Char(',')
           + dataSet.fieldByName(QStringLiteral("StoredInDir")).asString() + QLatin1Char(',')
           + dataSet.fieldByName(QStringLiteral("Category")).asString();
}

void TfMain::dsFilesDataChange()
{
    if (!isVisible())
        return;
    kca::DataSet *data = dsFiles->dataSet();
    if (!data)
        return;

    const std::pair<const char *, kca::GlyphCheckBox *> marks[] = {
        {"D10", oD10}, {"D20", oD20}, {"D30", oD30}, {"C10", oC10}, {"WithDemo", oWithDemo},
        {"WithSource", oWithSource}};
    for (const auto &[name, box] : marks) {
        kca::Field &field = data->fieldByName(QLatin1String(name));
        // An empty field counts as not ticked.
        box->setChecked(field.isNull() ? false : field.asBoolean());
    }

    const QString fileType = data->fieldByName(QStringLiteral("FileType")).asString();
    if (fileType == QLatin1String("free"))
        oFileType->setText(QStringLiteral("Freeware"));
    else if (fileType == QLatin1String("share"))
        oFileType->setText(QStringLiteral("Shareware"));
    else if (fileType == QLatin1String("docs"))
        oFileType->setText(QStringLiteral("Documents"));

    // The box must follow SL for each record, because ctrClick flips the box and takes its new
    // state as the decision to add or remove.
    if (kca::ContainsExact(SL, markedEntry(*data))) {
        ctrFileMark->setPicture(GlyphMarked);
        BitCheckBox1->setChecked(true);
    } else {
        ctrFileMark->setPicture(GlyphUnmarked);
        BitCheckBox1->setChecked(false);
    }

    // Turned off for an empty field, so that a click does not open a bare "MailTo:".
    ctrEMail->setEnabled(!data->fieldByName(QStringLiteral("Contact-EMail")).asString().isEmpty());
    ctrURL->setEnabled(!data->fieldByName(QStringLiteral("URL")).asString().isEmpty());

    oSize->setText(QString::number(data->fieldByName(QStringLiteral("FileSize")).asInteger()));
}

// Sets the arrows by the place of CurrentNode among its siblings. Of three files, the first has
// only forward, the second both ways and the last only back.
void TfMain::CheckFilesControls()
{
    if (!CurrentNode || !CurrentNode->parent())
        return;
    QTreeWidgetItem *parent = CurrentNode->parent();
    QTreeWidgetItem *first = parent->child(0);
    QTreeWidgetItem *last = parent->child(parent->childCount() - 1);
    bool back = true;
    bool forward = true;
    bool find = true;
    // Tested first because an only child is both first and last; the `first` branch alone would
    // leave forward and find enabled.
    if (first == last) {
        back = forward = find = false;
    } else if (CurrentNode == first) {
        back = false;
    } else if (CurrentNode == last) {
        forward = false;
    }
    ctrFirst->setEnabled(back);
    ctrPrior->setEnabled(back);
    ctrNext->setEnabled(forward);
    ctrLast->setEnabled(forward);
    ctrFind->setEnabled(find);
}
