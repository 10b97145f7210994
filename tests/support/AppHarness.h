#pragma once
// Runs the program's four windows on a fixture catalogue with a private settings file, records every address
// handed to the browser, and drives the catalogue tree the way a user does.
#include "FixtureCatalogue.h"
#include "ModalHelper.h"

#include "widgets/BrowserLauncher.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QTreeWidgetItem;
class TfMain;

namespace kca::test {

class RecordingLauncher : public kca::AddressLauncher {
public:
    void open(const QString &address) override { opened.append(address); }
    QStringList opened;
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
    // Writes the catalogue (unless written already), creates the four windows, answering the boxes of
    // start-up with `answers`, and shows the main window.
    void start(QList<ModalAnswer> answers = {}, bool show = true);
    // Destroys the four windows; the settings file stays for a next start().
    void stop();
    TfMain *main() const;

    // Child of `parent` (top level when null) with this caption; nullptr when none.
    static QTreeWidgetItem *child(QTreeWidgetItem *parent, const QString &caption);
    QTreeWidgetItem *root() const;
    // Expands every node along the path of captions from the root and returns the last one (nullptr when a
    // caption is missing). The last node is expanded too unless expandLast is false.
    QTreeWidgetItem *open(const QStringList &path, bool expandLast = true);
    // Selects a node the way a click does.
    void select(QTreeWidgetItem *node);
    static QStringList captions(QTreeWidgetItem *parent);

    // Runs `action` as a posted event, so that an error it raises reaches the application's error report, and
    // returns once it has run; modal windows are answered with `answers`.
    QList<ModalSeen> deliver(const std::function<void()> &action, QList<ModalAnswer> answers = {});

    int queryOpens = 0;             // times Query1 was opened since start()

private:
    QTemporaryDir m_settingsDir;
    bool m_written = false;
};

} // namespace kca::test
