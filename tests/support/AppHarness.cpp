/*
 * Starts a main window on a fixture catalogue and gives tests the means to look things up in it
 * and drive it. start() writes the tables unless that has been done, builds the window and then
 * records the harness in `running`, through which the free lookup functions reach the window. Most
 * of those functions use the window unchecked, so they need a started harness. Whatever may open a
 * modal window, be it start-up, a delivered action or the filter dialog, runs while a
 * ModalAnswerer is alive, because the call blocks until the window closes.
 */
#include "AppHarness.h"

#include "settings/ProfileFile.h"
#include "widgets/DateEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/Images.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidgetItem>

namespace kca::test {

namespace {
// Set by start() only after the window has been constructed, so the lookup functions find nothing
// while start-up boxes are showing.
AppHarness *running = nullptr;
}

kca::MainWindow *mainWindow()
{
    return running ? running->main() : nullptr;
}

kca::BrowserState &state()
{
    return mainWindow()->state();
}

kca::CatalogueTree *tree()
{
    return mainWindow()->findChild<kca::CatalogueTree *>(QStringLiteral("TreeView1"));
}

QWidget *findControl(const QString &name)
{
    kca::MainWindow *window = mainWindow();
    if (!window)
        return nullptr;
    // Searching below the central widget and the menu bar, not the window itself, keeps out a side
    // window's control that has the same name.
    if (auto *found = window->centralWidget()->findChild<QWidget *>(name))
        return found;
    return window->menuBar()->findChild<QWidget *>(name);
}

QAction *action(const QString &name)
{
    return mainWindow()->findChild<QAction *>(name);
}

AppHarness::AppHarness()
{
    kca::AddressLauncher::setInstance(&launcher);
}

AppHarness::~AppHarness()
{
    stop();
    kca::AddressLauncher::setInstance(nullptr);
}

QString AppHarness::settingsPath() const
{
    return m_settingsDir.filePath(QStringLiteral("KCAExplr.INI"));
}

QString AppHarness::readSetting(const QString &section, const QString &key) const
{
    return kca::ProfileFile(settingsPath()).readString(section, key, QStringLiteral("<none>"));
}

void AppHarness::writeSetting(const QString &section, const QString &key, const QString &value) const
{
    kca::ProfileFile(settingsPath()).writeString(section, key, value);
}

QString AppHarness::writeCatalogue()
{
    // Not reset by stop(), so a second start() opens the tables as they stand; later changes to
    // `fx` need another writeCatalogue().
    m_written = true;
    return fx.write();
}

void AppHarness::start(QList<ModalAnswer> answers, bool show)
{
    if (!m_written)
        writeCatalogue();
    queryOpens = 0;
    {
        // Armed before the constructor, which can block on a modal box, and gone at the end of
        // this scope, so it cannot answer windows meant for a test's own answerer.
        ModalAnswerer answerer(std::move(answers));
        m_main = std::make_unique<kca::MainWindow>(fx.folder(), settingsPath());
        startBoxes = answerer.seen();
    }
    running = this;
    // With the window as context object, the connection ends when the window is destroyed and a
    // restart does not count twice.
    QObject::connect(&m_main->state().fileList(), &kca::DataSet::openChanged, m_main.get(), [this](bool open) {
        if (open)
            ++queryOpens;
    });
    if (show) {
        m_main->show();
        if (!QTest::qWaitForWindowExposed(m_main.get()))
            qWarning("main window not exposed");
    }
}

void AppHarness::stop()
{
    m_main.reset();
    // Another harness may have started since; its registration must survive this one's stop().
    if (running == this)
        running = nullptr;
}

QTreeWidgetItem *AppHarness::child(QTreeWidgetItem *parent, const QString &caption)
{
    if (!parent) {
        QTreeWidget *tree = kca::test::tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->text(0) == caption)
                return tree->topLevelItem(i);
        }
        return nullptr;
    }
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == caption)
            return parent->child(i);
    }
    return nullptr;
}

QTreeWidgetItem *AppHarness::root() const
{
    return tree()->topLevelItem(0);
}

QTreeWidgetItem *AppHarness::open(const QStringList &path, bool expandLast)
{
    // A null node makes child() search the top level for the first caption. Each node is expanded
    // before its children are looked up, so children created on expansion are found. With two
    // captions and expandLast false, the first is expanded (1 < 2) and the second is returned as
    // it was (2 < 2 fails).
    QTreeWidgetItem *node = nullptr;
    for (int i = 0; i < path.size(); ++i) {
        node = child(node, path.at(i));
        if (!node)
            return nullptr;
        if (i + 1 < path.size() || expandLast)
            node->setExpanded(true);
    }
    return node;
}

void AppHarness::select(QTreeWidgetItem *node)
{
    tree()->setCurrentItem(node);
}

QStringList AppHarness::captions(QTreeWidgetItem *parent)
{
    QStringList list;
    for (int i = 0; i < parent->childCount(); ++i)
        list.append(parent->child(i)->text(0));
    return list;
}

QList<ModalSeen> AppHarness::deliver(const std::function<void()> &action, QList<ModalAnswer> answers)
{
    ModalAnswerer answerer(std::move(answers));
    bool done = false;
    // Posted events for one receiver run in order, so `done` is set after the action has begun. If
    // a modal loop inside the action runs the second event early, the wait still ends only when
    // processEvents() returns, which is after the action.
    QMetaObject::invokeMethod(qApp, [&action] { action(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(qApp, [&done] { done = true; }, Qt::QueuedConnection);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return answerer.seen();
}

void AppHarness::chooseDateFilter(bool on, const QDate &from)
{
    ModalAnswerer answer({ModalAnswer(
        [on, from](QWidget *dialog) {
            dialog->findChild<kca::GlyphCheckBox *>(QStringLiteral("BitCheckBox1"))->setChecked(on);
            if (from.isValid())
                dialog->findChild<kca::DateEdit *>(QStringLiteral("DateEdit1"))->setDate(from);
        },
        QStringLiteral("&Ok"))});
    // Blocks while the dialog is open; the answerer's timer fills it in and presses Ok meanwhile.
    action(QStringLiteral("mFilter"))->trigger();
    if (answer.seen().size() != 1 || !answer.seen().first().answered)
        QFAIL(qPrintable(QStringLiteral("the date filter dialog was not answered: ") + answer.onlyText()));
}

QString AppHarness::imageName(const QTreeWidgetItem *node)
{
    // Copies of one icon share a cache key, so this recognises icons handed out by treeImage(),
    // not ones that merely look alike.
    const qint64 shown = node->icon(0).cacheKey();
    for (const kca::TreeImage image : kca::treeImages()) {
        if (kca::treeImage(image).cacheKey() == shown)
            return kca::treeImageName(image);
    }
    return QString();
}

} // namespace kca::test
