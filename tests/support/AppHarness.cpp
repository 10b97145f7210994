#include "AppHarness.h"

#include "app/CatalogueTree.h"
#include "app/Forms.h"
#include "app/unMain.h"
#include "settings/ProfileFile.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidgetItem>

namespace kca::test {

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
    m_written = true;
    return fx.write();
}

void AppHarness::start(QList<ModalAnswer> answers, bool show)
{
    if (!m_written)
        writeCatalogue();
    queryOpens = 0;
    {
        ModalAnswerer answerer(std::move(answers));
        kca::createForms(fx.folder(), settingsPath());
        startBoxes = answerer.seen();
    }
    QObject::connect(&fMain->Query1, &kca::DataSet::openChanged, fMain, [this](bool open) {
        if (open)
            ++queryOpens;
    });
    if (show) {
        fMain->show();
        if (!QTest::qWaitForWindowExposed(fMain))
            qWarning("main window not exposed");
    }
}

void AppHarness::stop()
{
    if (fMain)
        kca::destroyForms();
}

TfMain *AppHarness::main() const
{
    return fMain;
}

QTreeWidgetItem *AppHarness::child(QTreeWidgetItem *parent, const QString &caption)
{
    if (!parent) {
        QTreeWidget *tree = fMain->TreeView1;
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
    return fMain->TreeView1->topLevelItem(0);
}

QTreeWidgetItem *AppHarness::open(const QStringList &path, bool expandLast)
{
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
    fMain->TreeView1->setCurrentItem(node);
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
    QMetaObject::invokeMethod(qApp, [&action] { action(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(qApp, [&done] { done = true; }, Qt::QueuedConnection);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return answerer.seen();
}

} // namespace kca::test
