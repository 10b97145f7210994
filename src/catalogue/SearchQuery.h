#pragma once
// What the user asks the catalogue search for: the words and phrases typed, and what narrows them (the file's
// marks, the date filter).
#include <QDate>
#include <QFlags>
#include <QString>

#include <string>
#include <vector>

namespace kca {

class TextFolder;

enum class FileMark : quint8 {
    Delphi1 = 0x01,      // D10
    Delphi2 = 0x02,      // D20
    Delphi3 = 0x04,      // D30
    CppBuilder = 0x08,   // C10
    Source = 0x10,       // WithSource
    Demo = 0x20,         // WithDemo
};
Q_DECLARE_FLAGS(FileMarks, FileMark)
Q_DECLARE_OPERATORS_FOR_FLAGS(FileMarks)

struct SearchFilter {
    FileMarks marks;     // every mark named must be set on the file (a blank mark is not set)
    QDate from;          // uploaded on or after this day; invalid: any day
    bool operator==(const SearchFilter &) const = default;
};

// The terms of a search, each folded (TextFolder): the words apart, and what stands between double quotes (or
// typographic ones) as one term, spaces included; a quote left open runs to the end. Terms that fold to nothing
// are dropped, so a text of blanks and quotes has none.
std::vector<std::string> searchTerms(QStringView text, TextFolder &folder);

} // namespace kca
