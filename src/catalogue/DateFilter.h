#pragma once
// The date filter as the user last left it: whether category lists are narrowed to files uploaded on or after a
// day, that day, and the day as the filter dialog showed it.
#include <QDate>
#include <QString>

namespace kca {

struct DateFilter {
    bool on = false;
    QDate from;
    QString shownText;
};

} // namespace kca
