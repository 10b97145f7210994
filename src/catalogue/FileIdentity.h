#pragma once
// One file of FILES.DB as the catalogue search hands it on: where the tree lists it (its category page and
// category, its author) and enough of its values to tell it from another file of the same name in a file list.
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace kca {

class DataSet;

struct FileIdentity {
    QString fileName;
    QString authorName;
    QString page;          // the first category listing it: page title and subtitle; empty when none does
    QString category;
    // FILES.DB fields and their values as the reader gives them (invalid when blank).
    QList<std::pair<QString, QVariant>> values;

    // Whether the current record of a file list is this file: its name and every value are the list's.
    bool isCurrentIn(DataSet &list) const;
};

} // namespace kca
