#pragma once
// The main window: the catalogue tree on the left, the file, mirror and main-site panels on the right, the menu.
// It opens the catalogue at start-up, moves the data sets to the node the user selects and shows the panel that
// fits it, and owns the side windows.
#include "app/BrowserState.h"
#include "app/FileLists.h"
#include "app/FilePanel.h"
#include "catalogue/FileIdentity.h"

#include <QDir>
#include <QMainWindow>

#include <memory>

class QLabel;
class QTreeWidgetItem;

namespace kca {

class AboutDialog;
class AddressHandOff;
class CatalogueTree;
class DateFilterDialog;
class FormStorage;
class HeapReserve;
class RecordFinder;
class SearchWindow;
class SitePanel;
class TreePanel;
class UploadStatisticsWindow;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    // Opens the catalogue in `catalogueFolder` with the settings file at `settingsPath` (the default one when
    // empty). A failure to open the tables offers the catalogue archive and asks the application to quit.
    explicit MainWindow(const QString &catalogueFolder = QDir::currentPath(), const QString &settingsPath = QString(),
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    // True when start-up found the catalogue tables missing and asked the program to quit, or the user opened
    // another catalogue from the missing-tables box instead.
    bool startFailed() const { return m_startFailed; }
    // The folder of the catalogue the user opened from the missing-tables box: the program starts anew on it, and
    // this window is not shown. Empty otherwise.
    const QString &chosenCatalogue() const { return m_chosenCatalogue; }

    // What the window's parts share; for tools that watch the window (tests, benchmarks).
    BrowserState &state() { return m_state; }
    // True once what the window prepares for the first click, when the program is first idle after showing,
    // is done: the tree's pictures drawn, the tables read ahead, the authors' list read and heap reserved.
    bool firstUsePrepared() const { return m_firstUsePrepared; }

signals:
    // The window was closed; the program ends with it.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createLayout();
    void createMenu();
    void createStorage();
    void start();
    void readDirectories();
    void prepareFirstUse();
    void drawTreeScrollBar();

    // Selection and panels
    void showNode(QTreeWidgetItem *node);
    void branchPopulated(QTreeWidgetItem *node);
    void updatePanels(QTreeWidgetItem *node);
    void showChildCount(QTreeWidgetItem *node);

    // Commands
    void openAddress(const QString &address);
    void step(FilePanel::Step step);
    void findRecord();
    void showDateFilter();
    void resetFilesBranch();
    void removeFileMarks();
    void downloadCatalogue();
    void showUploadStatistics();
    void showSearch();
    void goToFile(const FileIdentity &file);
    void showAbout();

    QString m_settingsPath;
    BrowserState m_state;
    FileLists m_fileLists;
    bool m_startFailed = false;
    QMetaObject::Connection m_preparation;   // while the first use is being prepared
    bool m_firstUsePrepared = false;
    std::unique_ptr<HeapReserve> m_heapReserve;   // while it is being touched
    qsizetype m_picturesDrawn = 0;
    bool m_scrollBarDrawn = false;
    QString m_chosenCatalogue;

    // Parts of the window, owned by it as their parent.
    TreePanel *m_leftPanel = nullptr;
    CatalogueTree *m_tree = nullptr;
    QLabel *m_childCount = nullptr;
    FilePanel *m_filePanel = nullptr;
    SitePanel *m_mirrorPanel = nullptr;
    SitePanel *m_mainSitePanel = nullptr;
    RecordFinder *m_finder = nullptr;
    AddressHandOff *m_handOff = nullptr;
    AboutDialog *m_about = nullptr;
    DateFilterDialog *m_dateFilter = nullptr;
    UploadStatisticsWindow *m_uploadStatistics = nullptr;
    SearchWindow *m_search = nullptr;

    // Last, so that it goes first: a save at destruction reads the panels and the marked files.
    std::unique_ptr<FormStorage> m_storage;
};

} // namespace kca
