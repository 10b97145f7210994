#pragma once
// The about box's fixed texts, set when the program is built.
#include <QString>

namespace kca::about {

inline const QString ProgramName = QStringLiteral("KCA Explorer");
inline const QString Version = QStringLiteral("Version 1.1");
inline const QString AuthorName = QStringLiteral("A. N. Author");
inline const QString AuthorMail = QStringLiteral("author@kca.example.org");
inline const QString Notice = QStringLiteral("Freeware. No warranty.");

} // namespace kca::about
