#pragma once
// The benchmark's one way into the program: the main window as the program makes it, on a catalogue, with a
// private settings file; its controls found by objectName, as the tests find them; its modal windows answered
// as they show.
#include "Measure.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
struct sqlite3;

namespace kca {
class BrowserState;
class MainWindow;
} // namespace kca

namespace bench {

// Closes every message box as soon as it shows, noting when and what it said, and answers the windows a run
// waits for. A box nobody expected is an error of the run (the operation failed), not something to wait for.
class Modals : public QObject {
public:
    // The next box with this text is expected: the time it shows is kept.
    void expectBox(const QString &text);
    std::optional<Clock::time_point> boxSeenAt() const { return m_seen; }
    // The next window with this objectName gets `answer` at the first turn of the event loop after it shows
    // (inside its modal loop, when it has one). What `answer` throws fails the run and rejects the window.
    void onWindow(const QString &objectName, std::function<void(QWidget *)> answer);
    // Something went wrong outside the bench's own calls.
    void fail(const QString &what) { m_failures.append(what); }
    // Throws when a box nobody expected showed or a failure was noted since the last check.
    void check(const char *where);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QString m_expected;
    std::optional<Clock::time_point> m_seen;
    QStringList m_failures;
    std::map<QString, std::function<void(QWidget *)>> m_answers;
};

// Installed on the application by main().
Modals &modals();
void installModals();

// The main window on a catalogue, shown and idle; destroyed with its side windows. Every session of a process
// shares one settings file of its own.
class Session {
public:
    explicit Session(const QString &catalogue);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    kca::MainWindow &window() { return *m_window; }
    kca::BrowserState &state();
    sqlite3 *database();                       // the program's statement engine
    QTreeWidget *tree() const;                 // "TreeView1"
    QTreeWidgetItem *heading(const QString &caption) const;   // under the root: "Authors", "Files"...
    // A control of the main window (its side windows left out) by objectName; throws when none.
    QWidget *control(const QString &name) const;
    template <typename T>
    T *control(const QString &name) const
    {
        return requireCast<T>(control(name), name);
    }
    QAction *action(const QString &name) const;   // a menu command by objectName; throws when none

    // Expands Files and the page, and returns the category node, not expanded, revealed.
    QTreeWidgetItem *categoryNode(const QString &page, const QString &category) const;
    // Options > Files Filtering, answered with Ok: the Files branch is built afresh at its next expansion.
    void confirmDateFilter();

private:
    template <typename T>
    static T *requireCast(QWidget *widget, const QString &name)
    {
        if (auto *cast = qobject_cast<T *>(widget))
            return cast;
        throw std::runtime_error("control " + name.toStdString() + " is not of the kind expected");
    }
    std::unique_ptr<kca::MainWindow> m_window;
};

QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &caption);   // throws when none
QStringList captions(QTreeWidgetItem *parent);
// Scrolls the node into view, as it must be for a click on it, and quiesces: done before an expansion is timed.
void reveal(QTreeWidgetItem *node);
// Expands the node as a click on its button does, and waits until the program is idle.
void expand(QTreeWidgetItem *node);

// Runs this benchmark again with `arguments`, as a freshly started program whose heap and caches are its own,
// and returns the words it printed; throws when it fails.
QList<QByteArray> runFresh(const QStringList &arguments);

// The statements SQLite runs on a database while this lives, expanded with their values.
class StatementTrace {
public:
    explicit StatementTrace(sqlite3 *db);
    ~StatementTrace();
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;
    // The one statement run; throws when there were none or several.
    QString only(const char *what) const;

private:
    static int traced(unsigned, void *context, void *statement, void *);
    sqlite3 *m_db;
    QStringList m_statements;
};

} // namespace bench
