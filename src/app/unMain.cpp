// The main window: construction, layout, start-up and close.
#include "app/unMain.h"

#include "app/CatalogueTree.h"
#include "catalogue/Statements.h"
#include "app/KcaApplication.h"
#include "app/MainSite.h"
#include "app/SplitterHandle.h"
#include "finder/DBfind3reg.h"
#include "settings/FormStorage.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsVersion.h"
#include "settings/SortedList.h"
#include "widgets/DBEdit.h"
#include "widgets/DBMemo.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"
#include "widgets/Images.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString MissingTablesText = QStringLiteral(
    "KCA Tables not exists. Clicking the \"Yes\" yo will download kca_db.zip. Then you need to UnZip kca_db.zip "
    "to folder where you have KCA Explorer. After that you can restart KCA Explorer. Download?");

// The parent owns the panel. The name becomes the object name and is read as Latin-1.
QFrame *makePanel(QWidget *parent, QFrame::Shadow shadow, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | shadow);
    return panel;
}

QLabel *makeLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Sets both roles because line edits draw with Text and labels with WindowText; with one of them
// alone, the colour would be lost on the other kind of widget. The palette is a copy, so it has to
// be set back to take effect.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

const QColor Navy(0, 0, 128);

} // namespace

// Builds the window in an order the later steps rely on: glyphs and data sources, then the
// controls that use them, then the signal connections, the stored settings and at last the
// catalogue in FormCreate. An empty settingsPath selects the default profile file.
TfMain::TfMain(const QString &catalogueFolder, const QString &settingsPath, QWidget *parent)
    : QMainWindow(parent),
      Data(catalogueFolder),
      tFiles(Data.tFiles),
      tSites(Data.tSites),
      tMirrors(Data.tMirrors),
      qHTML(Data.qHTML),
      Query1(Data.Query1),
      m_settingsPath(settingsPath.isEmpty() ? kca::ProfileFile::defaultPath() : settingsPath)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(KcaApplication::Title);
    setWindowIcon(kca::appIcon());
    resize(603, 498);

    // Loaded before createLayout, which hands GlyphMarked to the two default-site buttons as their
    // disabled picture.
    GlyphMarked = kca::glyphMarked();
    GlyphUnmarked = kca::glyphUnmarked();

    // Both data sources must exist before createLayout, since the bound edits and memos take them
    // in their constructors.
    dsFiles = new kca::DataSource(this);
    dsFiles->setObjectName(QStringLiteral("dsFiles"));
    dsFiles->setDataSet(&tFiles);
    // No file details until a file is selected; off already while the tables open, or the bound controls would
    // read the first record and so decode all of FILES.DB at start-up.
    dsFiles->setEnabled(false);
    dsMirrors = new kca::DataSource(this);
    dsMirrors->setObjectName(QStringLiteral("dsMirrors"));
    dsMirrors->setDataSet(&tMirrors);

    // The find dialog works on Query1, the same query FormCreate runs for the directory list.
    Dialog1 = new TDBFind3(this);
    Dialog1->setObjectName(QStringLiteral("Dialog1"));
    Dialog1->setDataset(&Query1);

    createLayout();
    createMenu();

    connect(dsFiles, &kca::DataSource::dataChanged, this, &TfMain::dsFilesDataChange);
    connect(dsMirrors, &kca::DataSource::dataChanged, this, &TfMain::dsMirrorsDataChange);
    connect(TreeView1, &QTreeWidget::itemExpanded, this, &TfMain::TreeView1Expanding);
    // The current item is null when the tree has none left, for instance after it is emptied.
    // TreeView1Change is then not called.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (current)
            TreeView1Change(current);
    });
    // The signal comes before the rows go, while their items can still be looked up from the
    // model. After the removal there would be nothing left to compare with CurrentNode and
    // QueryNode.
    connect(TreeView1->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &TfMain::forgetRemovedNodes);

    // Comes after createLayout because the stored width is read from and written to PanelLeft.
    createStorage(m_settingsPath);

    // A failing creation handler is reported like any other event handler; the window still comes up.
    try {
        // FormCreate deals with a failing Data.open() itself. An exception from a later step, such
        // as the directory query, ends up here, and the steps after it are skipped, so the window
        // can come up without its master nodes.
        FormCreate();
    } catch (const std::exception &error) {
        KcaApplication::showException(error);
    }
}

TfMain::~TfMain()
{
    // The storage saves from live panels; the controls and data sources go before the data sets they show,
    // which are members and so die before the base class would delete its children.
    delete Inirtertdf;
    Inirtertdf = nullptr;
    // Deleting the tree can still change its current item and remove rows. Without these two
    // disconnects the handlers would run on a window that is half taken down.
    TreeView1->model()->disconnect(this);
    TreeView1->disconnect(this);
    CurrentNode = QueryNode = nullptr;
    // takeCentralWidget gives up the window's ownership, so the widget has to be deleted here.
    // That takes the tree, the panels and the bound controls with it, while their data sources are
    // still alive.
    delete takeCentralWidget();
    // The data sources and the dialog are children of the window and outlive its members. Clearing
    // the pointers keeps them from reaching data sets that are already destroyed.
    dsFiles->setDataSet(nullptr);
    dsMirrors->setDataSet(nullptr);
    Dialog1->setDataset(nullptr);
}

// Registers what is kept between runs as pairs of functions, one reading the live value and one
// putting a stored value back. They capture this, so the storage must go before the window's
// members do, as the destructor ensures.
void TfMain::createStorage(const QString &settingsPath)
{
    kca::ProfileFile file(settingsPath);
    Inirtertdf = new kca::FormStorage(this, &file, QStringLiteral("fMain"), true);
    // What is saved is the panel's minimum width, not the width it happens to have on screen.
    // Restoring goes through SplitterHandle::setPanelWidth, the same call that createLayout uses
    // for the initial 185.
    Inirtertdf->addStoredInt(
        QStringLiteral("PanelLeft_Width"), [this] { return PanelLeft->minimumWidth(); },
        [this](int width) { kca::SplitterHandle::setPanelWidth(PanelLeft, width); });
    // The getter returns a copy of SL. The setter passes the stored list through sortedUnique
    // first, so that file contents in another order or with repeats do not reach SL as they are.
    Inirtertdf->addStoredList(
        QStringLiteral("SL_Strings"), [this] { return SL; },
        [this](const QStringList &list) { SL = kca::sortedUnique(list); });
}

// Opens the catalogue and prepares the state the handlers work with. If the data sets cannot be
// opened it returns early: m_terminated is set, IniFile and PathList stay null, Directory stays
// empty and no master nodes are made. Code that can run before the queued quit has to allow for
// that.
void TfMain::FormCreate()
{
    // 1. The four catalogue data sets; any failure offers the catalogue archive and ends the program.
    try {
        Data.open();
    } catch (const std::exception &) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), MissingTablesText,
                        QMessageBox::NoButton, this);
        QPushButton *yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        // exec() blocks until the box is answered. Only Yes starts the download; No, or closing
        // the box, skips it, and the program ends in either case.
        box.exec();
        // Takes the same path as the menu item, so createMenu must have run before FormCreate.
        if (box.clickedButton() == yes)
            mClick(mdbDown);
        // Set for both answers, as there is no catalogue to show.
        m_terminated = true;
        // Quits at the first turn of the event loop; the other windows are still created.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }

    // 2. The settings file; an outdated one loses its stored marked files.
    IniFile = std::make_unique<kca::ProfileFile>(m_settingsPath);
    // Gets SL as well as the file, because the marked files are also held in memory and must be
    // dropped there too when the settings are outdated.
    kca::checkSettingsVersion(*IniFile, SL);

    // 3. Whichever detail panel is visible fills the right-hand panel.
    auto *rightLayout = new QGridLayout(PanelRight);
    rightLayout->setContentsMargins(1, 1, 1, 1);
    rightLayout->setSpacing(0);
    // All three panels share cell 0,0. A hidden widget takes no room in a layout, so showing one
    // and hiding the others is enough to switch between them.
    rightLayout->addWidget(PanelFiles, 0, 0);
    rightLayout->addWidget(PanelMirrors, 0, 0);
    rightLayout->addWidget(PanelMasterSite, 0, 0);

    // 4. The date separator is "." in every short date conversion (kca::shortdate), nothing to set here.

    // 5. No file details until a file is selected.
    dsFiles->setEnabled(false);

    // 6. The directory list: entry k is the k-th directory in ID order, entry 0 a placeholder.
    Directory.append(QStringLiteral("yyy"));
    Query1.run(kca::statements::directoryList());
    for (Query1.first(); !Query1.eof(); Query1.next())
        Directory.append(Query1.fieldByName(QStringLiteral("Directory")).asString());
    // Query1 is shared with the find dialog, so the directory rows are not left open in it.
    Query1.close();

    // 7.
    PathList = std::make_unique<QStringList>();

    // 8.
    CreateMasterNodes();
}

// Releases what FormCreate allocated. Both pointers are null afterwards, and a second call, or one
// after a failed start, does nothing. The form storage is separate and lives on until the
// destructor.
void TfMain::FormClose()
{
    PathList.reset();
    IniFile.reset();
}

void TfMain::closeEvent(QCloseEvent *event)
{
    // The base class decides first. If the event ends up ignored the window stays open, so nothing
    // may be released and closed() must not be emitted.
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Done before the signal, so listeners to closed() find the settings file and the path list
    // already released.
    FormClose();
    emit closed();
}

// Runs just before rows first to last, both included, leave parent. The signal names only the top
// of each removed branch, so a remembered node further down has to be found by its ancestry: if
// the current node is a grandchild of a removed row, it is forgotten as well.
void TfMain::forgetRemovedNodes(const QModelIndex &parent, int first, int last)
{
    // Nodes that go away must not be taken for the current or the query node later on, when another node may
    // live at the same address.
    for (int row = first; row <= last; ++row) {
        QTreeWidgetItem *removed = TreeView1->itemFromIndex(TreeView1->model()->index(row, 0, parent));
        if (!removed)
            continue;
        if (kca::isSelfOrDescendant(CurrentNode, removed))
            CurrentNode = nullptr;
        if (kca::isSelfOrDescendant(QueryNode, removed))
            QueryNode = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Layout

void TfMain::createLayout()
{
    // Lays out the window as tree panel, splitter and detail panel in one row without gaps. The
    // three detail panels are made last because they are children of PanelRight, and they get
    // their layout there only in FormCreate.
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    PanelLeft = makePanel(central, QFrame::Sunken, "PanelLeft");
    // The width at first start; a stored PanelLeft_Width replaces it through the setter in
    // createStorage.
    kca::SplitterHandle::setPanelWidth(PanelLeft, 185);
    auto *leftLayout = new QVBoxLayout(PanelLeft);
    leftLayout->setContentsMargins(1, 1, 1, 1);
    leftLayout->setSpacing(0);
    TreeView1 = new kca::CatalogueTree(PanelLeft);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    // The stretch gives the tree all the height that the status line, fixed at 20 pixels, leaves
    // over.
    leftLayout->addWidget(TreeView1, 1);
    auto *status = new QLabel(QStringLiteral(" "), PanelLeft);
    status->setObjectName(QStringLiteral("StatusPanelNodes"));
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->setFixedHeight(20);
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusPanelNodes = status;
    leftLayout->addWidget(StatusPanelNodes);

    // Needs PanelLeft, the panel whose width it controls, so it is created after it.
    Splitter1 = new kca::SplitterHandle(PanelLeft, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));

    PanelRight = makePanel(central, QFrame::Sunken, "PanelRight");
    PanelRight->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    row->addWidget(PanelLeft);
    row->addWidget(Splitter1);
    // Only the right panel has a stretch factor, so when the window is widened the extra width
    // goes there and the tree panel keeps its own.
    row->addWidget(PanelRight, 1);

    PanelFiles = createFilesPanel();
    PanelMirrors = createMirrorsPanel();
    PanelMasterSite = createMasterSitePanel();
    // Hidden explicitly, so that showing the window does not show them along with it. They stay
    // hidden until one of them is shown by name.
    for (QWidget *panel : {PanelFiles, PanelMirrors, PanelMasterSite})
        panel->hide();
}

// Places a button by hand, to the right of the one made before it. index only tells the first
// button from the others; the position comes from the previous button's geometry. Buttons must
// therefore be created from left to right, and a new one in the middle belongs at its place in
// that sequence.
static kca::ImageButton *makeButton(QWidget *toolbar, int index, const char *name, const QString &caption,
                                    const QString &hint, const QIcon &picture)
{
    auto *button = new kca::ImageButton(caption, hint, picture, toolbar);
    button->setObjectName(QLatin1String(name));
    // Buttons of 49 x 45 overlapping by one pixel; one whose caption is wider in the desktop's font grows, and
    // the buttons after it move along, so that no caption is cut.
    int left = 2;
    if (index > 0) {
        // The new button is already a child of the toolbar here, so the entry before it is its
        // left neighbour.
        const auto buttons = toolbar->findChildren<kca::ImageButton *>(Qt::FindDirectChildrenOnly);
        // right() is left + width - 1, which gives the shared pixel. A first button at 2 with
        // width 49 ends at 50, so the second starts at 50 and the third at 98. If the first grows
        // to 60, it ends at 61 and the second starts there.
        left = buttons.at(buttons.indexOf(button) - 1)->geometry().right();
    }
    button->setGeometry(left, 2, qMax(49, button->sizeHint().width()), 45);
    return button;
}

// A raised strip without a layout, as makeButton sets the geometry itself. Buttons start at y = 2
// and are 45 high, so they cover rows 2 to 46 and leave four rows of the 51 below them.
static QWidget *makeToolbar(QWidget *parent, const char *name)
{
    auto *toolbar = makePanel(parent, QFrame::Raised, name);
    toolbar->setFixedHeight(51);
    return toolbar;
}

// Builds the file details: toolbar, record grid and filter line. The edits and memos are bound to
// dsFiles by field name and follow its current record, whereas oSize, oFileType and the check
// marks have no field and change only when code sets them.
QWidget *TfMain::createFilesPanel()
{
    auto *panel = new QWidget(PanelRight);
    panel->setObjectName(QStringLiteral("PanelFiles"));
    // A plain child widget paints no background of its own, so without this the palette below
    // would have no visible effect. The colour is taken from the Base role, so it follows the
    // desktop's theme and matches the edit fields.
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, white.color(QPalette::Base));
    panel->setPalette(white);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PanelMain = makeToolbar(panel, "PanelMain");
    ctrFirst = makeButton(PanelMain, 0, "ctrFirst", QStringLiteral("&First"), QStringLiteral("Goto First Record"),
                          kca::toolbarImage(QStringLiteral("first")));
    ctrPrior = makeButton(PanelMain, 1, "ctrPrior", QStringLiteral("&Prior"), QStringLiteral("Goto Prior Record"),
                          kca::toolbarImage(QStringLiteral("prior")));
    ctrNext = makeButton(PanelMain, 2, "ctrNext", QStringLiteral("&Next"), QStringLiteral("Goto Next Record"),
                         kca::toolbarImage(QStringLiteral("next")));
    ctrLast = makeButton(PanelMain, 3, "ctrLast", QStringLiteral("&Last"), QStringLiteral("Goto Last Record"),
                         kca::toolbarImage(QStringLiteral("last")));
    // Starts with an empty icon, unlike the other buttons, which get a fixed picture here.
    ctrFileMark = makeButton(PanelMain, 4, "ctrFileMark", QStringLiteral("&Marked"), QStringLiteral("Mark File"),
                             QIcon());
    ctrFile = makeButton(PanelMain, 5, "ctrFile", QStringLiteral("&DL File"), QStringLiteral("Download File"),
                         kca::toolbarImage(QStringLiteral("download")));
    ctrEMail = makeButton(PanelMain, 6, "ctrEMail", QStringLiteral("&E-Mail"), QStringLiteral("Send E-Mail"),
                          kca::toolbarImage(QStringLiteral("email")));
    ctrURL = makeButton(PanelMain, 7, "ctrURL", QStringLiteral("&URL"), QStringLiteral("Goto URL"),
                        kca::toolbarImage(QStringLiteral("url")));
    ctrFind = makeButton(PanelMain, 8, "ctrFind", QStringLiteral("F&ind"), QString(),
                         kca::toolbarImage(QStringLiteral("find")));
    // Each button goes to the one handler, which receives the button itself. The pointer is
    // captured by value because the loop variable is gone by the time of a click. A button left
    // out of this list would do nothing.
    for (kca::ImageButton *button : {ctrFirst, ctrPrior, ctrNext, ctrLast, ctrFileMark, ctrFile, ctrEMail, ctrURL,
                                     ctrFind})
        connect(button, &QAbstractButton::clicked, this, [this, button] { ctrClick(button); });
    column->addWidget(PanelMain);

    auto *record = new QWidget(panel);
    record->setObjectName(QStringLiteral("PanelRecord"));
    auto *grid = new QGridLayout(record);
    grid->setContentsMargins(8, 6, 8, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    oFilename = new kca::DBEdit(dsFiles, QStringLiteral("FileName"), record);
    oFilename->setObjectName(QStringLiteral("oFilename"));
    setTextColor(oFilename, Navy);
    // The font is copied, changed and set back, so the size and family of the edit are kept.
    QFont bold = oFilename->font();
    bold.setBold(true);
    oFilename->setFont(bold);
    DBEdit6 = new kca::DBEdit(dsFiles, QStringLiteral("FileVersion"), record);
    DBEdit6->setObjectName(QStringLiteral("DBEdit6"));
    oSize = new QLabel(record);
    oSize->setObjectName(QStringLiteral("oSize"));
    setTextColor(oSize, Qt::red);
    // A starting text only; it does not come from the record.
    oFileType = new QLabel(QStringLiteral("Freeware"), record);
    oFileType->setObjectName(QStringLiteral("oFileType"));
    DBEdit5 = new kca::DBEdit(dsFiles, QStringLiteral("UploadDate"), record);
    DBEdit5->setObjectName(QStringLiteral("DBEdit5"));
    DBEdit2 = new kca::DBEdit(dsFiles, QStringLiteral("AuthorName"), record);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    // The e-mail field is spelled Contact-EMAIL here but ContactEMail in the mirrors panel. They
    // belong to different data sets, so the two names must not be made alike.
    oEMail = new kca::DBEdit(dsFiles, QStringLiteral("Contact-EMAIL"), record);
    oEMail->setObjectName(QStringLiteral("oEMail"));
    oURL = new kca::DBEdit(dsFiles, QStringLiteral("URL"), record);
    oURL->setObjectName(QStringLiteral("oURL"));

    // The grid has six columns, with captions in 0, 2 and 4 and values in 1, 3 and 5. Rows with
    // fewer fields let the last value span the rest: the upload date covers columns 3 to 5, and
    // the author, e-mail and URL cover 1 to 5.
    grid->addWidget(makeLabel(QStringLiteral("File Name:"), record), 0, 0);
    grid->addWidget(oFilename, 0, 1);
    grid->addWidget(makeLabel(QStringLiteral("Version:"), record), 0, 2);
    grid->addWidget(DBEdit6, 0, 3);
    grid->addWidget(makeLabel(QStringLiteral("Size:"), record), 0, 4);
    grid->addWidget(oSize, 0, 5);
    grid->addWidget(makeLabel(QStringLiteral("FileType:"), record), 1, 0);
    grid->addWidget(oFileType, 1, 1);
    grid->addWidget(makeLabel(QStringLiteral("Upload Date:"), record), 1, 2);
    grid->addWidget(DBEdit5, 1, 3, 1, 3);
    grid->addWidget(makeLabel(QStringLiteral("Author:"), record), 2, 0);
    grid->addWidget(DBEdit2, 2, 1, 1, 5);
    grid->addWidget(makeLabel(QStringLiteral("e-mail:"), record), 3, 0);
    grid->addWidget(oEMail, 3, 1, 1, 5);
    grid->addWidget(makeLabel(QStringLiteral("URL:"), record), 4, 0);
    grid->addWidget(oURL, 4, 1, 1, 5);

    // The marks show properties of the file and are set to display only, so a click by the user is
    // not meant to change them.
    auto makeMark = [record](const char *name, const QString &caption) {
        auto *mark = new kca::GlyphCheckBox(caption, record);
        mark->setObjectName(QLatin1String(name));
        mark->setDisplayOnly(true);
        return mark;
    };
    oD10 = makeMark("oD10", QStringLiteral("Delphi 1.0x"));
    oD20 = makeMark("oD20", QStringLiteral("Delphi 2.0x"));
    oD30 = makeMark("oD30", QStringLiteral("Delphi 3.0"));
    oC10 = makeMark("oC10", QStringLiteral("C++ Builder"));
    oWithSource = makeMark("oWithSource", QStringLiteral("Source"));
    oWithDemo = makeMark("oWithDemo", QStringLiteral("Demo"));
    // The marks sit in a row layout of their own, not in the grid's columns, whose widths are set
    // by the fields above. The stretch at the end keeps them together at the left.
    auto *versions = new QHBoxLayout;
    versions->setSpacing(12);
    for (QWidget *mark : {oD10, oD20, oD30, oC10})
        versions->addWidget(mark);
    versions->addStretch(1);
    auto *include = new QHBoxLayout;
    include->setSpacing(12);
    include->addWidget(oWithSource);
    include->addWidget(oWithDemo);
    include->addStretch(1);
    grid->addWidget(makeLabel(QStringLiteral("Versions:"), record), 5, 0);
    grid->addLayout(versions, 5, 1, 1, 5);
    grid->addWidget(makeLabel(QStringLiteral("Include:"), record), 6, 0);
    grid->addLayout(include, 6, 1, 1, 5);

    DBMemo1 = new kca::DBMemo(dsFiles, QStringLiteral("Description"), record);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo2 = new kca::DBMemo(dsFiles, QStringLiteral("Condition"), record);
    DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
    grid->addWidget(makeLabel(QStringLiteral("Description:"), record), 7, 0, 1, 6);
    grid->addWidget(DBMemo1, 8, 0, 1, 6);
    grid->addWidget(makeLabel(QStringLiteral("Condition:"), record), 9, 0, 1, 6);
    grid->addWidget(DBMemo2, 10, 0, 1, 6);
    // The two memos share the spare height 3 to 2, so 250 pixels become about 150 for the
    // description and 100 for the condition. The other rows have no stretch and keep their natural
    // height.
    grid->setRowStretch(8, 3);
    grid->setRowStretch(10, 2);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 1);
    column->addWidget(record, 1);

    BitCheckBox1 = new kca::GlyphCheckBox(QString(), panel);
    BitCheckBox1->setObjectName(QStringLiteral("BitCheckBox1"));
    BitCheckBox1->hide();

    PanelStatus = makePanel(panel, QFrame::Sunken, "PanelStatus");
    PanelStatus->setFixedHeight(20);
    auto *statusLayout = new QHBoxLayout(PanelStatus);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    LabelFilter = makeLabel(QStringLiteral("All Files"), PanelStatus);
    LabelFilter->setObjectName(QStringLiteral("LabelFilter"));
    statusLayout->addWidget(LabelFilter);
    column->addWidget(PanelStatus);
    return panel;
}

// Shows one mirror site. The edits are bound to dsMirrors, so they follow the current record of
// tMirrors without further code. The master site has a panel of its own with fixed texts and
// similar buttons.
QWidget *TfMain::createMirrorsPanel()
{
    auto *panel = new QWidget(PanelRight);
    panel->setObjectName(QStringLiteral("PanelMirrors"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel2 = makeToolbar(panel, "Panel2");
    ctrKCAURL = makeButton(Panel2, 0, "ctrKCAURL", QStringLiteral("&KCA"), QStringLiteral("Goto KCA URL"),
                           kca::toolbarImage(QStringLiteral("kca")));
    ctrDefaultSite = makeButton(Panel2, 1, "ctrDefaultSite", QStringLiteral("De&fault"),
                                QStringLiteral("Default Downloading Site"),
                                kca::toolbarImage(QStringLiteral("default")));
    // While disabled, the button shows the marked glyph in place of its usual picture.
    ctrDefaultSite->setDisabledPicture(GlyphMarked);
    ctrProviderURL = makeButton(Panel2, 2, "ctrProviderURL", QStringLiteral("&Provider"),
                                QStringLiteral("Goto Provider URL"), kca::toolbarImage(QStringLiteral("provider")));
    ctrProviderEMail = makeButton(Panel2, 3, "ctrProviderEMail", QStringLiteral("&E-Mail"),
                                  QStringLiteral("Send E-Mail"), kca::toolbarImage(QStringLiteral("email")));
    for (kca::ImageButton *button : {ctrKCAURL, ctrDefaultSite, ctrProviderURL, ctrProviderEMail})
        connect(button, &QAbstractButton::clicked, this, [this, button] { ctrClick(button); });
    column->addWidget(Panel2);

    auto *rows = new QWidget(panel);
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(4);
    // edit is a reference to the member pointer, so the call both creates the control and stores
    // it in the member. The captures by reference are fine because add is used only inside this
    // function.
    auto add = [&](int row, const QString &caption, kca::DBEdit *&edit, const char *name, const char *field) {
        edit = new kca::DBEdit(dsMirrors, QLatin1String(field), rows);
        edit->setObjectName(QLatin1String(name));
        grid->addWidget(makeLabel(caption, rows), row, 0);
        grid->addWidget(edit, row, 1);
    };
    add(0, QStringLiteral("Provider Name:"), DBEdit1, "DBEdit1", "ProviderName");
    add(1, QStringLiteral("KCA URL:"), oKCAURL, "oKCAURL", "URL");
    add(2, QStringLiteral("Provider URL:"), oProviderURL, "oProviderURL", "ProviderURL");
    add(3, QStringLiteral("Contact Name:"), DBEdit8, "DBEdit8", "ContactName");
    add(4, QStringLiteral("Contact E-Mail:"), oProviderEMail, "oProviderEMail", "ContactEMail");
    add(5, QStringLiteral("Update Frequency :"), DBEdit10, "DBEdit10", "UpdateFrequency");
    add(6, QStringLiteral("From:"), DBEdit11, "DBEdit11", "Date");
    setTextColor(oKCAURL, Navy);
    grid->setColumnStretch(1, 1);
    // Row 7 is empty and takes the spare height, which keeps rows 0 to 6 together at the top. If a
    // row is added, this index has to move with it.
    grid->setRowStretch(7, 1);
    column->addWidget(rows, 1);
    return panel;
}

// The counterpart of the mirrors panel for the master site, which is not read from tMirrors. Its
// texts are the constants in kca::mainsite, put into ordinary line edits once, so no data source
// is involved. The controls carry the suffix 2 where the mirrors panel has one of the same kind.
QWidget *TfMain::createMasterSitePanel()
{
    auto *panel = new QWidget(PanelRight);
    panel->setObjectName(QStringLiteral("PanelMasterSite"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = makeToolbar(panel, "Panel1");
    ctrKCAURL2 = makeButton(Panel1, 0, "ctrKCAURL2", QStringLiteral("&KCA"), QStringLiteral("Goto KCA URL"),
                            kca::toolbarImage(QStringLiteral("kca")));
    ctrDefaultSite2 = makeButton(Panel1, 1, "ctrDefaultSite2", QStringLiteral("De&fault"),
                                 QStringLiteral("Default Downloading Site"),
                                 kca::toolbarImage(QStringLiteral("default")));
    ctrDefaultSite2->setDisabledPicture(GlyphMarked);
    ctrProviderURL2 = makeButton(Panel1, 2, "ctrProviderURL2", QStringLiteral("&Provider"),
                                 QStringLiteral("Goto Provider URL"), kca::toolbarImage(QStringLiteral("provider")));
    ctrProviderEMail2 = makeButton(Panel1, 3, "ctrProviderEMail2", QStringLiteral("&E-Mail"),
                                   QStringLiteral("Send E-Mail"), kca::toolbarImage(QStringLiteral("email")));
    for (kca::ImageButton *button : {ctrKCAURL2, ctrDefaultSite2, ctrProviderURL2, ctrProviderEMail2})
        connect(button, &QAbstractButton::clicked, this, [this, button] { ctrClick(button); });
    column->addWidget(Panel1);

    auto *rows = new QWidget(panel);
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(4);
    auto add = [&](int row, const QString &caption, QLineEdit *&edit, const char *name, const QString &text) {
        edit = new QLineEdit(text, rows);
        edit->setObjectName(QLatin1String(name));
        // Read-only and not disabled, so the text can still be selected and copied.
        edit->setReadOnly(true);
        edit->setFrame(false);
        // A line edit puts the cursor at the end of its text and scrolls there. Moving it to 0
        // makes a long address show its beginning.
        edit->setCursorPosition(0);
        grid->addWidget(makeLabel(caption, rows), row, 0);
        grid->addWidget(edit, row, 1);
    };
    add(0, QStringLiteral("Provider Name:"), Edit5, "Edit5", kca::mainsite::ProviderName);
    add(1, QStringLiteral("KCA URL:"), oKCAURL2, "oKCAURL2", kca::mainsite::Address);
    add(2, QStringLiteral("Provider URL:"), oProviderURL2, "oProviderURL2", kca::mainsite::ProviderUrl);
    add(3, QStringLiteral("KCA Author:"), Edit3, "Edit3", kca::mainsite::AuthorName);
    add(4, QStringLiteral("KCA Author E-Mail:"), oProviderEMail2, "oProviderEMail2", kca::mainsite::AuthorEMail);
    setTextColor(oKCAURL2, Navy);
    grid->setColumnStretch(1, 1);
    // The empty row below rows 0 to 4 takes the spare height, as in the mirrors panel.
    grid->setRowStretch(5, 1);
    column->addWidget(rows, 1);
    return panel;
}

// Creates the actions first and then arranges them in the menus. The actions are children of the
// window and are kept in members, since FormCreate also uses mdbDown without the menu.
void TfMain::createMenu()
{
    auto makeAction = [this](const char *name, const QString &caption) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        // All the actions share one handler, which is given the action that was triggered.
        connect(action, &QAction::triggered, this, [this, action] { mClick(action); });
        return action;
    };
    mFilter = makeAction("mFilter", QStringLiteral("&Files Filtering"));
    mRemove = makeAction("mRemove", QStringLiteral("&Remove File Marks"));
    mdbDown = makeAction("mdbDown", QStringLiteral("&Download kca_db.zip"));
    mExit = makeAction("mExit", QStringLiteral("E&xit"));
    mUploadStat = makeAction("mUploadStat", QStringLiteral("&Upload Statistics"));
    mAbout = makeAction("mAbout", QStringLiteral("&About"));

    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *options = bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("Options1"));
    options->addAction(mFilter);
    options->addSeparator();
    options->addAction(mRemove);
    options->addSeparator();
    options->addAction(mdbDown);
    options->addSeparator();
    options->addAction(mExit);
    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    view->addAction(mUploadStat);
    // Added to the bar itself and not to a menu, so one click triggers it without a list opening.
    bar->addAction(mAbout);
}
