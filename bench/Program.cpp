/*
 * Drives the program's main window inside the benchmark's own process and waits for the event loop
 * to run dry after each step. installModals() has to run once the application object exists and
 * before the first Session, whose constructor already consults modals(). From then on an
 * application-wide event filter sees each window that shows, answers it and collects failures,
 * which surface as an exception at the next check(). An answer is therefore registered before the
 * action that opens its window, and check() called after it.
 */
#include "Program.h"

#include "app/BrowserState.h"
#include "app/MainWindow.h"
#include "gui/FormStorage.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <sqlite3.h>

namespace bench {

void settle()
{
    // The dispatcher is asked directly because its processEvents tells whether it handled
    // anything, which QCoreApplication's does not. The limit on rounds ends the wait even when
    // events keep producing new ones.
    for (int round = 0; round < 10000; ++round) {
        QCoreApplication::sendPostedEvents();
        if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            return;
    }
}

void quiesce()
{
    // Each pause gives timers due within 20 ms the chance to fire; the first pause after which
    // nothing was due ends the wait. With 100 rounds the pauses add up to about two seconds at
    // most.
    for (int round = 0; round < 100; ++round) {
        settle();
        QThread::msleep(20);
        if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            return;
    }
}

// ------------------------------------------------------------------------------------------------ modal windows

void Modals::expectBox(const QString &text)
{
    m_expected = text;
    // Forgets the time of an earlier box, so boxSeenAt() stays empty until the new one shows.
    m_seen.reset();
}

void Modals::onWindow(const QString &objectName, std::function<void(QWidget *)> answer)
{
    m_answers[objectName] = std::move(answer);
}

void Modals::check(const char *where)
{
    // Failures and unused answers are moved out before the throw, so the next check reports only
    // what came later. An expected box that never showed is not counted here; the caller sees it
    // in an empty boxSeenAt().
    QStringList problems = m_failures;
    for (const auto &[name, answer] : m_answers)
        problems.append(QStringLiteral("the window %1 did not show").arg(name));
    m_failures.clear();
    m_answers.clear();
    if (!problems.isEmpty())
        throw std::runtime_error(std::string(where) + ": " + problems.join(QStringLiteral(" | ")).toStdString());
}

bool Modals::eventFilter(QObject *object, QEvent *event)
{
    // Child widgets get Show events too, so only top-level ones pass.
    if (event->type() != QEvent::Show || !object->isWidgetType() || !static_cast<QWidget *>(object)->isWindow())
        return QObject::eventFilter(object, event);
    auto *window = static_cast<QWidget *>(object);
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        const auto now = Clock::now();
        if (!m_expected.isEmpty() && box->text() == m_expected) {
            m_seen = now;
            // The expectation is used up by one box: the same text shown again counts as a
            // failure.
            m_expected.clear();
        } else {
            m_failures.append(QStringLiteral("the program said \"%1\"").arg(box->text()));
        }
        // The filter runs while the box is still being shown, so closing waits for the next turn
        // of the event loop, by then the box's own if it is modal. With the box as context, the
        // call is dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Cancel); });
    } else if (auto found = m_answers.find(window->objectName()); found != m_answers.end()) {
        // The answer is moved into the timer's function because its map entry is erased right
        // below. That makes it good for one window, and the answer may itself register another.
        QTimer::singleShot(0, window, [this, window, answer = std::move(found->second)] {
            try {
                answer(window);
            } catch (const std::exception &error) {
                // An exception must not travel through Qt's event loop, so its text is kept for
                // check(). Rejecting the dialog ends its modal loop, which would otherwise go on
                // waiting.
                m_failures.append(QString::fromStdString(error.what()));
                if (auto *dialog = qobject_cast<QDialog *>(window))
                    dialog->reject();
            }
        });
        m_answers.erase(found);
    }
    return QObject::eventFilter(object, event);
}

namespace {
Modals *installed = nullptr;
}

Modals &modals()
{
    return *installed;
}

void installModals()
{
    // The application becomes the owner and deletes the filter at its end; modals() must not be
    // called before this point.
    installed = new Modals;
    installed->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
    kca::FormStorage::setErrorReporter(
        [](const std::exception &error) { modals().fail(QString::fromStdString(error.what())); });
}

// ------------------------------------------------------------------------------------------------ the program

namespace {

QString settingsPath()
{
    // Made at the first call and kept until the process exits, when QTemporaryDir removes the
    // folder and the settings in it.
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("KCAExplr.INI"));
}

} // namespace

Session::Session(const QString &catalogue)
{
    m_window = std::make_unique<kca::MainWindow>(catalogue, settingsPath());
    m_window->show();
    settle();
    // Checked before startFailed(), so that a message the program showed is what gets reported.
    modals().check("start-up");
    if (m_window->startFailed())
        throw std::runtime_error("the program found no catalogue in " + catalogue.toStdString());
}

Session::~Session()
{
    m_window.reset();
    // Objects the window handed to deleteLater() are destroyed now, not during whatever the event
    // loop runs next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

kca::BrowserState &Session::state()
{
    return m_window->state();
}

sqlite3 *Session::database()
{
    return state().catalogue().database().handle();
}

QTreeWidget *Session::tree() const
{
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
    if (!tree)
        throw std::runtime_error("no catalogue tree");
    return tree;
}

QTreeWidgetItem *Session::heading(const QString &caption) const
{
    return childNamed(tree()->topLevelItem(0), caption);
}

QWidget *Session::control(const QString &name) const
{
    // Looking only below the central widget and then the menu bar keeps out side windows, which a
    // search from the main window would reach.
    QWidget *found = m_window->centralWidget()->findChild<QWidget *>(name);
    if (!found)
        found = m_window->menuBar()->findChild<QWidget *>(name);
    if (!found)
        throw std::runtime_error("no control " + name.toStdString());
    return found;
}

QAction *Session::action(const QString &name) const
{
    auto *found = m_window->findChild<QAction *>(name);
    if (!found)
        throw std::runtime_error("no command " + name.toStdString());
    return found;
}

QTreeWidgetItem *Session::categoryNode(const QString &page, const QString &category) const
{
    QTreeWidgetItem *files = heading(QStringLiteral("Files"));
    // Each level is expanded before its children are looked up, because a branch may get them only
    // then.
    expand(files);
    QTreeWidgetItem *pageNode = childNamed(files, page);
    expand(pageNode);
    QTreeWidgetItem *node = childNamed(pageNode, category);
    reveal(node);
    return node;
}

void Session::confirmDateFilter()
{
    // Registered before the trigger, which may not return until the dialog is closed.
    modals().onWindow(QStringLiteral("fFilter"), [](QWidget *dialog) {
        auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("BitBtn2"));
        if (!ok)
            throw std::runtime_error("the filter dialog has no Ok button");
        ok->click();
    });
    action(QStringLiteral("mFilter"))->trigger();
    settle();
    modals().check("Files Filtering");
    // An emptied branch is the sign that the filter took effect; its nodes return when it is next
    // expanded.
    if (heading(QStringLiteral("Files"))->childCount() != 0)
        throw std::runtime_error("Files Filtering left the Files branch as it was");
}

QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &caption)
{
    // The caption must match exactly, and the first of several equal ones wins.
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == caption)
            return parent->child(i);
    throw std::runtime_error("no tree node \"" + caption.toStdString() + '"');
}

QStringList captions(QTreeWidgetItem *parent)
{
    QStringList list;
    for (int i = 0; i < parent->childCount(); ++i)
        list.append(parent->child(i)->text(0));
    return list;
}

void reveal(QTreeWidgetItem *node)
{
    node->treeWidget()->scrollToItem(node);
    quiesce();
}

void expand(QTreeWidgetItem *node)
{
    node->setExpanded(true);
    settle();
}

QList<QByteArray> runFresh(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // -1 waits without a time limit. The exit code means something only after a normal exit, so
    // that is tested first.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error("the run with " + arguments.join(u' ').toStdString() + " failed: "
                                 + child.readAllStandardError().trimmed().toStdString());
    // simplified() turns line breaks and runs of blanks into single spaces, so "12.5\n 3\n" gives
    // "12.5" and "3". No output at all gives one empty word.
    return child.readAllStandardOutput().simplified().split(' ');
}

// ------------------------------------------------------------------------------------------------ statements

StatementTrace::StatementTrace(sqlite3 *db) : m_db(db)
{
    // SQLite keeps `this` as the callback's context, so the object must stay where it is. A
    // connection has a single trace callback: a second trace on the same database would replace
    // this one.
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementTrace::traced, this);
}

StatementTrace::~StatementTrace()
{
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

int StatementTrace::traced(unsigned, void *context, void *statement, void *)
{
    // The expanded text belongs to the caller and is freed with sqlite3_free. It is null when
    // SQLite cannot build it, and that statement is then not recorded.
    if (char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement))) {
        static_cast<StatementTrace *>(context)->m_statements.append(QString::fromUtf8(sql));
        sqlite3_free(sql);
    }
    return 0;
}

QString StatementTrace::only(const char *what) const
{
    if (m_statements.size() != 1)
        throw std::runtime_error(std::string(what) + " ran " + std::to_string(m_statements.size()) + " statements");
    return m_statements.first();
}

} // namespace bench
