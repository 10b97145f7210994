#pragma once
// The about box's fixed texts, set when the program is built.
#include <QString>

namespace kca::about {

inline const QString ProgramName = QStringLiteral("KCA Explorer");
inline const QString AuthorName = QStringLiteral("A. N. Author");
inline const QString AuthorMail = QStringLiteral("author@kca.example.org");

} // namespace kca::about
