#pragma once
// Runs the main window (with the side windows it owns) on a fixture catalogue with a private settings file, records
// every address handed to the browser, and drives the catalogue tree the way a user does. Controls are found by
// their objectName, as anyone holding the design would find them.
#include "FixtureCatalogue.h"
#include "ModalHelper.h"

#include "app/BrowserState.h"
#include "app/CatalogueTree.h"
#include "app/MainWindow.h"
#include "desktop/AddressLauncher.h"

#include <QAction>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QTreeWidgetItem;

namespace kca::test {

class RecordingLauncher final : public kca::AddressLauncher {
public:
    void open(const QUrl &url) override
    {
        opened.append(QString::fromUtf8(url.toEncoded()));
        if (noBrowserFound)
            emit handOffFailed(url);
    }
    QStringList opened;            // as the desktop's opener gets them
    bool noBrowserFound = false;   // as on a desktop that cannot open the address
};

class AppHarness {
public:
    AppHarness();
    ~AppHarness();
    AppHarness(const AppHarness &) = delete;
    AppHarness &operator=(const AppHarness &) = delete;

    FixtureCatalogue fx;            // the rows; written by start()
    RecordingLauncher launcher;     // installed while the harness lives
    QList<ModalSeen> startBoxes;    // the modal windows start-up showed

    QString settingsPath() const;
    QString readSetting(const QString &section, const QString &key) const;
    void writeSetting(const QString &section, const QString &key, const QString &value) const;

    // Writes the fixture's tables now; start() then leaves them as they are (e.g. damaged on purpose).
    QString writeCatalogue();
    // Writes the catalogue (unless written already), creates the main window, answering the boxes of
    // start-up with `answers`, and shows it.
    void start(QList<ModalAnswer> answers = {}, bool show = true);
    // Destroys the main window and its side windows; the settings file stays for a next start().
    void stop();
    kca::MainWindow *main() const { return m_main.get(); }

    // Child of `parent` (top level when null) with this caption; nullptr when none.
    static QTreeWidgetItem *child(QTreeWidgetItem *parent, const QString &caption);
    QTreeWidgetItem *root() const;
    // Expands every node along the path of captions from the root and returns the last one (nullptr when a
    // caption is missing). The last node is expanded too unless expandLast is false.
    QTreeWidgetItem *open(const QStringList &path, bool expandLast = true);
    // Selects a node the way a click does.
    void select(QTreeWidgetItem *node);
    static QStringList captions(QTreeWidgetItem *parent);
    // The name of the tree picture the node shows ("book"), empty when it shows none.
    static QString imageName(const QTreeWidgetItem *node);

    // Sets the date filter as a user does, in its dialog, and presses Ok, which also empties the Files branch.
    // Without a valid date the dialog's date stays.
    void chooseDateFilter(bool on, const QDate &from = QDate());

    // Runs `action` as a posted event, so that an error it raises reaches the application's error report, and
    // returns once it has run; modal windows are answered with `answers`.
    QList<ModalSeen> deliver(const std::function<void()> &action, QList<ModalAnswer> answers = {});

    int queryOpens = 0;             // times the file list query was opened since start()

private:
    QTemporaryDir m_settingsDir;
    bool m_written = false;
    std::unique_ptr<kca::MainWindow> m_main;
};

// The main window of the harness that runs now; nullptr when none.
kca::MainWindow *mainWindow();
kca::BrowserState &state();
kca::CatalogueTree *tree();
// A control of the main window (its side windows left out) by objectName; nullptr when none.
QWidget *findControl(const QString &name);
template <typename T = QWidget>
T *control(const QString &name)
{
    return qobject_cast<T *>(findControl(name));
}
QAction *action(const QString &name);
// The side window or dialog of the main window with this objectName.
template <typename T = QWidget>
T *sideWindow(const QString &name)
{
    return mainWindow()->findChild<T *>(name, Qt::FindDirectChildrenOnly);
}
// A control of a side window by objectName.
template <typename T = QWidget>
T *sideControl(const QString &window, const QString &name)
{
    return sideWindow(window)->findChild<T *>(name);
}

} // namespace kca::test
