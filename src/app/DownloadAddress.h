#pragma once
// Where a file of the catalogue is downloaded from: the download site, then "ftp", the file's directory and its
// name, joined by "/". Before the user has chosen a download site, the main site is the download site.
#include <QString>

namespace kca {

// site as stored (empty when none was chosen yet).
QString downloadAddress(const QString &site, const QString &directory, const QString &fileName);

} // namespace kca
