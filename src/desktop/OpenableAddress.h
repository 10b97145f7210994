#pragma once
// Which addresses the program hands to the desktop, and in which form. The texts come from the catalogue and the
// settings file, so only web (http, https), ftp and mail (mailto) addresses are handed over; anything else
// (javascript:, file:, a program's own scheme, a text that is no address) is refused.
//
// An address without a scheme gets the one a browser's address bar would give it: a host name starting with
// "ftp." gets ftp://, another host name http://, and name@host mailto:. In web and ftp addresses a backslash
// before the query is a slash, as browsers read it; a URL library would escape it instead, and the server would
// look for another file.
#include <QString>
#include <QUrl>

#include <optional>

namespace kca {

// The URL to hand over, or none when the address is refused.
std::optional<QUrl> openableUrl(const QString &address);

} // namespace kca
