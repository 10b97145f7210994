#pragma once
// The statements the program runs on the file list query, in the engine's dialect. Catalogue values never
// appear in a statement's text: they travel as values bound to its "?" parameters, in order.

#include <QString>
#include <QVariantList>

namespace kca {

class DataSet;

struct Statement {
    QString text;
    QVariantList values;
};

namespace statements {

// The directory names in ID order.
Statement directoryList();
// Each distinct non-blank author name once, ascending.
Statement authors();
// The files of the category whose row of the category query is the current record of `categoryRow`: the first
// true one of its C10, D10, D20, D30 flags, its category number unless blank, and always its file type.
Statement categoryFiles(DataSet &categoryRow);
// The files of one author.
Statement authorFiles(const QString &authorName);

} // namespace statements
} // namespace kca
