#pragma once
// Fixed texts of the main-site panel, set when the program is built. The main-site address ends with "/":
// the catalogue archive's address and download addresses are formed by appending to it.
#include <QString>

namespace kca::mainsite {

inline const QString Address = QStringLiteral("http://kca.example.org/");
inline const QString ProviderName = QStringLiteral("Example Hosting Organisation");
inline const QString ProviderUrl = QStringLiteral("http://www.example.org/");
inline const QString AuthorName = QStringLiteral("Archive Maintainer");
inline const QString AuthorEMail = QStringLiteral("maintainer@example.org");

inline QString archiveAddress() { return Address + QStringLiteral("off-line/kca_db.zip"); }

} // namespace kca::mainsite
