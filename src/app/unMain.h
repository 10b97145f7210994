#pragma once
// The main window: the catalogue tree on the left, the file, mirror and main-site panels on the right.
#include "catalogue/Catalogue.h"

#include <QDir>
#include <QIcon>
#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QTreeWidgetItem;
class TDBFind3;

namespace kca {
class CatalogueTree;
class DataSource;
class DBEdit;
class DBMemo;
class FormStorage;
class GlyphCheckBox;
class ImageButton;
class ProfileFile;
class SplitterHandle;

// The tree image index of a node, kept beside its icon.
constexpr int ImageIndexRole = Qt::UserRole + 1;
} // namespace kca

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    // Opens the catalogue in `catalogueFolder` and the settings file at `settingsPath`.
    explicit TfMain(const QString &catalogueFolder = QDir::currentPath(), const QString &settingsPath = QString(),
                    QWidget *parent = nullptr);
    ~TfMain() override;

    // True when start-up found the catalogue tables missing and asked the program to quit.
    bool terminated() const { return m_terminated; }

    // Start-up and close
    void FormCreate();
    void FormClose();

    // The catalogue tree
    void CreateMasterNodes();
    void TreeView1Expanding(QTreeWidgetItem *Node);
    void AddFilesNodes();
    void AddAuthorsNodes(QTreeWidgetItem *Node);
    void AddMirrorsNodes();
    void AddMarkedFilesNodes(QTreeWidgetItem *Node);
    void SetBitmap(QTreeWidgetItem *Node, int StoredInDir, int Category);

    // File lists
    void OpenFilesFilesSQL(QTreeWidgetItem *Node);
    void OpenAuthorFilesSQL(QTreeWidgetItem *Node);
    void AddFilesFilesNodes(QTreeWidgetItem *Node);
    void AddAuthorFilesNodes(QTreeWidgetItem *Node);

    // Selection and panels
    void TreeView1Change(QTreeWidgetItem *Node);
    void UpdatePanels(QTreeWidgetItem *Node);
    void Jump(const QString &Address);
    void dsFilesDataChange();
    void CheckFilesControls();

    // Commands
    void ctrClick(QObject *Sender);
    void mClick(QObject *Sender);
    void dsMirrorsDataChange();

    // Data components
    kca::Catalogue Data;
    kca::Table &tFiles;
    kca::Table &tSites;
    kca::Table &tMirrors;
    kca::Query &qHTML;
    kca::Query &Query1;
    kca::DataSource *dsFiles;
    kca::DataSource *dsMirrors;
    TDBFind3 *Dialog1;

    // State
    QStringList Directory;
    QStringList SL;
    std::unique_ptr<QStringList> PathList;
    QTreeWidgetItem *CurrentNode = nullptr;
    QTreeWidgetItem *QueryNode = nullptr;
    std::unique_ptr<kca::ProfileFile> IniFile;   // the settings object of start-up
    QIcon GlyphMarked;
    QIcon GlyphUnmarked;

    // Menu
    QAction *mFilter;
    QAction *mRemove;
    QAction *mdbDown;
    QAction *mExit;
    QAction *mUploadStat;
    QAction *mAbout;

    // Left side
    QWidget *PanelLeft;
    kca::CatalogueTree *TreeView1;
    QLabel *StatusPanelNodes;
    kca::SplitterHandle *Splitter1;
    QWidget *PanelRight;

    // File panel
    QWidget *PanelFiles;
    QWidget *PanelMain;
    kca::ImageButton *ctrFirst;
    kca::ImageButton *ctrPrior;
    kca::ImageButton *ctrNext;
    kca::ImageButton *ctrLast;
    kca::ImageButton *ctrFileMark;
    kca::ImageButton *ctrFile;
    kca::ImageButton *ctrEMail;
    kca::ImageButton *ctrURL;
    kca::ImageButton *ctrFind;
    kca::DBEdit *oFilename;
    kca::DBEdit *DBEdit6;
    QLabel *oSize;
    QLabel *oFileType;
    kca::DBEdit *DBEdit5;
    kca::DBEdit *DBEdit2;
    kca::DBEdit *oEMail;
    kca::DBEdit *oURL;
    kca::GlyphCheckBox *oD10;
    kca::GlyphCheckBox *oD20;
    kca::GlyphCheckBox *oD30;
    kca::GlyphCheckBox *oC10;
    kca::GlyphCheckBox *oWithSource;
    kca::GlyphCheckBox *oWithDemo;
    kca::DBMemo *DBMemo1;
    kca::DBMemo *DBMemo2;
    QWidget *PanelStatus;
    QLabel *LabelFilter;
    kca::GlyphCheckBox *BitCheckBox1;

    // Mirror panel
    QWidget *PanelMirrors;
    QWidget *Panel2;
    kca::ImageButton *ctrKCAURL;
    kca::ImageButton *ctrDefaultSite;
    kca::ImageButton *ctrProviderURL;
    kca::ImageButton *ctrProviderEMail;
    kca::DBEdit *DBEdit1;
    kca::DBEdit *oKCAURL;
    kca::DBEdit *oProviderURL;
    kca::DBEdit *DBEdit8;
    kca::DBEdit *oProviderEMail;
    kca::DBEdit *DBEdit10;
    kca::DBEdit *DBEdit11;

    // Main-site panel
    QWidget *PanelMasterSite;
    QWidget *Panel1;
    kca::ImageButton *ctrKCAURL2;
    kca::ImageButton *ctrDefaultSite2;
    kca::ImageButton *ctrProviderURL2;
    kca::ImageButton *ctrProviderEMail2;
    QLineEdit *Edit5;
    QLineEdit *oKCAURL2;
    QLineEdit *oProviderURL2;
    QLineEdit *Edit3;
    QLineEdit *oProviderEMail2;

    // Window-state storage of this window
    kca::FormStorage *Inirtertdf = nullptr;

signals:
    // The window was closed; the program ends with it.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createLayout();
    QWidget *createFilesPanel();
    QWidget *createMirrorsPanel();
    QWidget *createMasterSitePanel();
    void createMenu();
    void createStorage(const QString &settingsPath);
    void addFileNodes(QTreeWidgetItem *node, bool category);
    void forgetRemovedNodes(const QModelIndex &parent, int first, int last);
    void setStatusCount(QTreeWidgetItem *node);
    QString storedDownloadSite() const;
    QString markedEntry(kca::DataSet &dataSet) const;
    void selectNode(QTreeWidgetItem *node);

    QString m_settingsPath;
    bool m_terminated = false;
};
