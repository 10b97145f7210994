#include "app/BrowserState.h"

#include "app/CatalogueTree.h"

namespace kca {

BrowserState::BrowserState(const QString &catalogueFolder, QObject *parent)
    : QObject(parent), m_catalogue(catalogueFolder)
{
    m_fileSource.setObjectName(QStringLiteral("dsFiles"));
    m_fileSource.setDataSet(&m_catalogue.files());
    // Off already while the tables open: bound controls would read the first record and so decode all of
    // FILES.DB at start-up.
    m_fileSource.setEnabled(false);
    m_mirrorSource.setObjectName(QStringLiteral("dsMirrors"));
    m_mirrorSource.setDataSet(&m_catalogue.mirrors());
}

QTreeWidgetItem *BrowserState::item(const QPersistentModelIndex &index) const
{
    return m_tree && index.isValid() ? m_tree->itemFromIndex(index) : nullptr;
}

QPersistentModelIndex BrowserState::index(QTreeWidgetItem *node) const
{
    return m_tree && node ? QPersistentModelIndex(m_tree->indexFromItem(node)) : QPersistentModelIndex();
}

QTreeWidgetItem *BrowserState::currentNode() const
{
    return item(m_currentNode);
}

void BrowserState::setCurrentNode(QTreeWidgetItem *node)
{
    m_currentNode = index(node);
}

QTreeWidgetItem *BrowserState::queryNode() const
{
    return item(m_queryNode);
}

void BrowserState::setQueryNode(QTreeWidgetItem *node)
{
    m_queryNode = index(node);
}

QString BrowserState::downloadSite() const
{
    return m_settings ? m_settings->readString(QStringLiteral("Settings"), QStringLiteral("URL"), QString())
                      : QString();
}

void BrowserState::setDownloadSite(const QString &address)
{
    if (m_settings)
        m_settings->writeString(QStringLiteral("Settings"), QStringLiteral("URL"), address);
}

} // namespace kca
