#include "app/BrowserState.h"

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
