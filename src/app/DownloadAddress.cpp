/*
 * Joins the address as plain text, adding the slash after the site only when it is missing.
 */
#include "app/DownloadAddress.h"

#include "app/MainSite.h"

namespace kca {

QString downloadAddress(const QString &site, const QString &directory, const QString &fileName)
{
    QString address = site.isEmpty() ? mainsite::Address : site;
    if (!address.endsWith(u'/'))
        address += u'/';
    return address + QStringLiteral("ftp/") + directory + u'/' + fileName;
}

} // namespace kca
