#pragma once
// A condition a data set's rows meet to be visible while its filter is on: a date field compared with a date,
// such as UploadDate on or after 1 May 1997. A row whose field is blank never meets it.
#include <QDate>
#include <QString>

namespace kca {

struct RowCondition final {
    enum class Comparison { Less, LessOrEqual, Equal, NotEqual, GreaterOrEqual, Greater };

    QString field;   // found without regard to letter case
    Comparison comparison = Comparison::Equal;
    QDate date;

    bool operator==(const RowCondition &) const = default;
};

} // namespace kca
