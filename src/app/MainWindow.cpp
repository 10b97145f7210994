#include "app/MainWindow.h"

#include "app/AddressHandOff.h"
#include "app/Application.h"
#include "app/CatalogueTree.h"
#include "app/MainSite.h"
#include "app/MarkedFilesWriter.h"
#include "app/MissingTablesBox.h"
#include "app/OpeningSize.h"
#include "app/PanelArea.h"
#include "app/SitePanel.h"
#include "app/SplitterHandle.h"
#include "app/TreePanel.h"
#include "app/TreeUtils.h"
#include "catalogue/Statements.h"
#include "finder/RecordFinder.h"
#include "gui/ErrorReport.h"
#include "gui/FormStorage.h"
#include "gui/HeapReserve.h"
#include "gui/ScopeGuards.h"
#include "search/SearchWindow.h"
#include "settings/SettingsVersion.h"
#include "widgets/Images.h"
#include "windows/AboutDialog.h"
#include "windows/DateFilterDialog.h"
#include "windows/UploadStatisticsWindow.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kca {

MainWindow::MainWindow(const QString &catalogueFolder, const QString &settingsPath, QWidget *parent)
    : QMainWindow(parent),
      m_settingsPath(settingsPath.isEmpty() ? ProfileFile::defaultPath() : settingsPath),
      m_state(catalogueFolder),
      m_fileLists(m_state)
{
    // The tables open while the window is made.
    m_state.catalogue().openAhead();
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(Application::title());
    setWindowIcon(appIcon());

    createLayout();
    createMenu();
    // A stored placement replaces it when the window is first shown.
    resize(openingSize(this, QSize(603, 498)));
    m_finder = new RecordFinder(this);
    m_finder->setObjectName(QStringLiteral("Dialog1"));
    m_finder->setDataSet(&m_state.fileList());
    m_handOff = new AddressHandOff(this);
    createStorage();
    // The side windows read no table and no setting until they are shown: they are made while the tables open.
    m_search = new SearchWindow(m_state.catalogue().database().folder(), m_settingsPath, this);
    m_search->setDateFilterSource([this] { return m_state.dateFilter(); });
    m_search->setTableSource([this] { return m_state.catalogue().filesAsRead(); });
    m_about = new AboutDialog(this);
    m_dateFilter = new DateFilterDialog(this);
    connect(m_dateFilter, &DateFilterDialog::applied, this, guarded([this] { resetFilesBranch(); }));
    m_uploadStatistics = new UploadStatisticsWindow(m_state.catalogue().database(), m_settingsPath, this);
    connect(m_dateFilter, &DateFilterDialog::filterKept, this,
            [this](bool filtered, const QDate &from, const QString &shownText) {
                m_state.setDateFilter({filtered, from, shownText});
                m_search->dateFilterChanged();
            });
    connect(m_search, &SearchWindow::fileRequested, this, guarded([this](const FileIdentity &f) { goToFile(f); }));

    // A failing start-up is reported like any other handler; the window still comes up.
    guarded([this] { start(); })();
}

MainWindow::~MainWindow() = default;

void MainWindow::createLayout()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_leftPanel = new TreePanel(central);
    m_leftPanel->setObjectName(QStringLiteral("PanelLeft"));
    m_leftPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *leftLayout = new QVBoxLayout(m_leftPanel);
    leftLayout->setContentsMargins(1, 1, 1, 1);
    leftLayout->setSpacing(0);
    m_tree = new CatalogueTree(m_state, m_fileLists, m_leftPanel);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    leftLayout->addWidget(m_tree, 1);
    m_childCount = new QLabel(QStringLiteral(" "), m_leftPanel);
    m_childCount->setObjectName(QStringLiteral("StatusPanelNodes"));
    m_childCount->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_childCount->setFixedHeight(20);
    m_childCount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    leftLayout->addWidget(m_childCount);

    auto *splitter = new SplitterHandle(m_leftPanel, central);
    splitter->setObjectName(QStringLiteral("Splitter1"));

    // The right-hand side takes what the tree leaves and scrolls when that is too little: the window keeps its
    // size whatever a panel would like.
    auto *right = new PanelArea(central);
    right->setObjectName(QStringLiteral("PanelRight"));
    right->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    right->setWidgetResizable(true);
    right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    row->addWidget(m_leftPanel);
    row->addWidget(splitter);
    row->addWidget(right, 1);

    // Whichever detail panel is visible fills the right-hand side; none is at first.
    auto *detail = new QWidget(right);
    detail->setObjectName(QStringLiteral("PanelDetail"));
    m_filePanel = new FilePanel(m_state, detail);
    m_mirrorPanel = SitePanel::createMirrorPanel(m_state, detail);
    m_mainSitePanel = SitePanel::createMainSitePanel(m_state, detail);
    auto *panels = new QGridLayout(detail);
    panels->setContentsMargins(1, 1, 1, 1);
    panels->setSpacing(0);
    for (QWidget *panel : {static_cast<QWidget *>(m_filePanel), static_cast<QWidget *>(m_mirrorPanel),
                           static_cast<QWidget *>(m_mainSitePanel)}) {
        panels->addWidget(panel, 0, 0);
        panel->hide();
    }
    right->setWidget(detail);

    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem *current, QTreeWidgetItem *) {
                if (current)
                    showNode(current);
            }));
    connect(m_tree, &CatalogueTree::branchPopulated, this, &MainWindow::branchPopulated);
    connect(&m_fileLists, &FileLists::filterCaptionChanged, m_filePanel, &FilePanel::setFilterCaption);
    connect(m_filePanel, &FilePanel::stepRequested, this, guarded([this](FilePanel::Step s) { step(s); }));
    connect(m_filePanel, &FilePanel::findRequested, this, guarded([this] { findRecord(); }));
    connect(m_filePanel, &FilePanel::addressRequested, this, &MainWindow::openAddress);
    for (SitePanel *panel : {m_mirrorPanel, m_mainSitePanel})
        connect(panel, &SitePanel::addressRequested, this, &MainWindow::openAddress);
}

void MainWindow::createMenu()
{
    auto addAction = [this](QMenu *menu, const char *name, const QString &caption, auto handler) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, guarded(handler));
        menu ? menu->addAction(action) : menuBar()->addAction(action);
        return action;
    };
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *options = menuBar()->addMenu(tr("&Options"));
    options->setObjectName(QStringLiteral("Options1"));
    addAction(options, "mFilter", tr("&Files Filtering"), [this] { showDateFilter(); });
    options->addSeparator();
    addAction(options, "mRemove", tr("&Remove File Marks"), [this] { removeFileMarks(); });
    options->addSeparator();
    addAction(options, "mdbDown", tr("&Download kca_db.zip"), [this] { downloadCatalogue(); });
    options->addSeparator();
    addAction(options, "mExit", tr("E&xit"), [this] { close(); });
    // The desktop's Quit key, shown beside the command. Ctrl+Q on Linux desktops; the same where the platform
    // names none.
    const QKeySequence quit(QKeySequence::Quit);
    findChild<QAction *>(QStringLiteral("mExit"))
        ->setShortcut(quit.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : quit);
    QMenu *view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("View1"));
    addAction(view, "mUploadStat", tr("&Upload Statistics"), [this] { showUploadStatistics(); });
    addAction(view, "mSearch", tr("&Search Catalogue..."), [this] { showSearch(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    addAction(nullptr, "mAbout", tr("&About"), [this] { showAbout(); });
}

void MainWindow::createStorage()
{
    ProfileFile file(m_settingsPath);
    m_storage = std::make_unique<FormStorage>(this, &file, QStringLiteral("fMain"), true);
    m_storage->addStoredInt(
        QStringLiteral("PanelLeft_Width"), [this] { return m_leftPanel->preferredWidth(); },
        [this](int width) { m_leftPanel->setPreferredWidth(width); });
    m_storage->addStoredList(
        QStringLiteral("SL_Strings"), [this] { return m_state.markedFiles().entries(); },
        [this](const QStringList &entries) { m_state.markedFiles().setEntries(entries); });
    // Marks reach the file as they change, not only at the close.
    new MarkedFilesWriter(*m_storage, QStringLiteral("SL_Strings"), m_state.markedFiles(), this);
}

void MainWindow::start()
{
    try {
        m_state.catalogue().open();
    } catch (const std::exception &) {
        // Whichever table failed, the user is offered the catalogue archive, and the program ends; or the user
        // opens another catalogue there, and the program starts anew on it.
        MissingTablesBox box(m_state.catalogue().database().folder(), this);
        const MissingTablesBox::Answer answer = box.ask();
        if (answer == MissingTablesBox::Answer::Download)
            downloadCatalogue();
        m_startFailed = true;
        if (answer == MissingTablesBox::Answer::Open) {
            m_chosenCatalogue = box.openedFolder();
            return;
        }
        // Quits at the first turn of the event loop.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }

    // An outdated settings file loses its stored marked files.
    m_state.openSettings(m_settingsPath);
    if (resetOutdatedSettings(*m_state.settings()))
        m_state.markedFiles().clear();

    // No file details until a file is selected.
    m_state.fileSource().setEnabled(false);
    readDirectories();
    m_tree->createHeadings();
}

void MainWindow::readDirectories()
{
    // Entry k is the k-th directory in ID order; entry 0 designates none.
    QStringList directories{QStringLiteral("yyy")};
    Query list(m_state.catalogue().database());
    list.run(statements::directoryList());
    Field &directory = list.fieldByName(QStringLiteral("Directory"));
    for (list.first(); !list.eof(); list.next())
        directories.append(directory.asString());
    m_state.setDirectories(directories);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_preparation || m_startFailed)
        return;
    // What the first click needs is made ready when the event loop would otherwise wait: after the window is up
    // and drawn, never before.
    m_preparation = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                            guarded([this] { prepareFirstUse(); }));
}

// One step at each idle turn: the tree's pictures, read and drawn at their first use, one a turn, so that a click
// meanwhile waits for one picture at most; a scroll bar as the tree shows one once a long list opens, whose
// pictures the style makes at its first drawing; then the tables' reading, on threads of their own, which keeps
// both processors busy for a while and so comes last, and once it is done the file lists' own preparation and
// heap for the first list.
void MainWindow::prepareFirstUse()
{
    const QList<TreeImage> images = treeImages();
    if (m_picturesDrawn < images.size() || !m_scrollBarDrawn) {
        if (m_picturesDrawn < images.size())
            treeImage(images.at(m_picturesDrawn++)).pixmap(m_tree->iconSize(), devicePixelRatioF());
        else
            drawTreeScrollBar();
        // The loop blocks after this; a turn of it brings the next step.
        QTimer::singleShot(0, this, [] {});
        return;
    }
    disconnect(m_preparation);
    m_state.catalogue().prepareFileLists();
    // Once the tables are read, the authors' list is read too (the first expansion of "Authors" takes it) and the
    // tables the lists join are readied; then heap is reserved for a first list's nodes, a part at each turn.
    auto *reading = new QTimer(this);
    reading->setInterval(10);
    connect(reading, &QTimer::timeout, this, [this, reading] {
        if (m_state.catalogue().database().preparing())
            return;
        if (!m_heapReserve) {
            m_fileLists.prepare();
            // Some times what the nodes of the longest list of ten thousand files take; kept small, as the
            // allocator keeps more freed heap from now on.
            m_heapReserve = std::make_unique<HeapReserve>(2 << 20);
            reading->setInterval(0);
        }
        if (m_heapReserve->touchMore())
            return;
        reading->stop();
        reading->deleteLater();
        m_heapReserve.reset();
        m_firstUsePrepared = true;
    });
    reading->start();
}

void MainWindow::drawTreeScrollBar()
{
    m_scrollBarDrawn = true;
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(m_tree->verticalScrollBar()->style());
    bar.setRange(0, 1000);
    bar.setPageStep(m_tree->viewport()->height() / qMax(1, m_tree->fontMetrics().height()));
    bar.resize(m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tree),
               m_tree->viewport()->height());
    QImage canvas(bar.size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(devicePixelRatioF());
    bar.render(&canvas);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    m_state.closeSettings();
    emit closed();
}

// -------------------------------------------------------------------------------------------------------------
// Selection and panels

void MainWindow::showNode(QTreeWidgetItem *node)
{
    BusyCursor busy;
    DataSource &files = m_state.fileSource();
    files.setEnabled(false);

    switch (nodeKind(node)) {
    case NodeKind::MarkedFile: {
        Table &table = m_state.catalogue().files();
        if (files.dataSet() != &table)
            files.setDataSet(&table);
        table.findKey(node->text(0));
        files.setEnabled(true);
        break;
    }
    case NodeKind::AuthorFile:
    case NodeKind::CategoryFile: {
        Query &list = m_state.fileList();
        if (files.dataSet() != &list)
            files.setDataSet(&list);
        m_tree->holdListOf(node);
        list.gotoPosition(nodePosition(node));
        files.setEnabled(true);
        break;
    }
    case NodeKind::Mirror:
        m_state.catalogue().mirrors().gotoPosition(nodePosition(node));
        // Moving to the row the table is on tells nobody, and Default may have been used on another site since.
        m_mirrorPanel->updateDefaultButton();
        break;
    case NodeKind::MainSite:
        m_mainSitePanel->updateDefaultButton();
        break;
    default:
        break;
    }

    m_tree->setCurrentNode(node);
    updatePanels(node);
    showChildCount(node);
}

void MainWindow::branchPopulated(QTreeWidgetItem *node)
{
    m_tree->setCurrentNode(node);
    updatePanels(node);
    showChildCount(node);
}

void MainWindow::updatePanels(QTreeWidgetItem *node)
{
    QWidget *shown = nullptr;
    const NodeKind kind = nodeKind(node);
    if (isFileNode(kind)) {
        m_filePanel->updateNavigation(m_tree->currentNode());
        shown = m_filePanel;
        // The finder searches the file list; marked files come from FILES.DB and are never filtered.
        m_filePanel->setFindVisible(kind != NodeKind::MarkedFile);
        if (kind != NodeKind::CategoryFile)
            m_filePanel->setFilterCaption(tr("All Files"));
    } else if (kind == NodeKind::Mirror) {
        shown = m_mirrorPanel;
    } else if (kind == NodeKind::MainSite) {
        shown = m_mainSitePanel;
    }
    for (QWidget *panel : {static_cast<QWidget *>(m_filePanel), static_cast<QWidget *>(m_mirrorPanel),
                           static_cast<QWidget *>(m_mainSitePanel)})
        panel->setVisible(panel == shown);
}

void MainWindow::showChildCount(QTreeWidgetItem *node)
{
    m_childCount->setText(tr(" %1 Object(s)").arg(node->childCount()));
}

// -------------------------------------------------------------------------------------------------------------
// Commands

void MainWindow::openAddress(const QString &address)
{
    m_handOff->open(address);
}

void MainWindow::step(FilePanel::Step step)
{
    QTreeWidgetItem *current = m_tree->currentNode();
    QTreeWidgetItem *list = current ? current->parent() : nullptr;
    if (!list)
        return;
    const int at = list->indexOfChild(current);
    const int to = step == FilePanel::Step::First   ? 0
                   : step == FilePanel::Step::Prior ? at - 1
                   : step == FilePanel::Step::Next  ? at + 1
                                                    : list->childCount() - 1;
    m_tree->selectNode(list->child(to));
}

void MainWindow::findRecord()
{
    m_finder->exec();
    // The tree follows the record the search stopped on, found or not.
    QTreeWidgetItem *current = m_tree->currentNode();
    if (current)
        m_tree->selectNode(CatalogueTree::childAt(current->parent(), m_state.fileList().position()));
}

void MainWindow::showDateFilter()
{
    // The box shows whether the list last built was filtered.
    m_dateFilter->setFiltered(m_fileLists.lastListFiltered());
    m_dateFilter->exec();
}

void MainWindow::resetFilesBranch()
{
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    if (!root)
        return;
    {
        RepaintSuspended suspended(m_tree);
        showNode(root);
        if (QTreeWidgetItem *files = m_tree->heading(NodeKind::FilesHeading)) {
            // The current node may be among them: no selection handler runs while they go.
            const QSignalBlocker quiet(m_tree);
            qDeleteAll(files->takeChildren());
            // Collapsed with its expand button, so the next expansion builds the category pages again.
            files->setExpanded(false);
            setHasChildrenMark(files, true);
        }
    }
    m_tree->selectNode(root);
}

void MainWindow::removeFileMarks()
{
    m_state.markedFiles().clear();
}

void MainWindow::downloadCatalogue()
{
    openAddress(mainsite::archiveAddress());
}

void MainWindow::showUploadStatistics()
{
    m_uploadStatistics->exec();
}

void MainWindow::showSearch()
{
    m_search->show();
    m_search->raise();
    m_search->activateWindow();
}

void MainWindow::goToFile(const FileIdentity &file)
{
    if (!m_tree->revealFile(file))
        m_search->fileNotInTree(file);
}

void MainWindow::showAbout()
{
    m_about->exec();
}

} // namespace kca
