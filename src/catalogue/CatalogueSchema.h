#pragma once
// The five catalogue tables as the archive writes them: field definitions for the table writer (sample
// catalogue, test fixtures) and the FILES.DB declaration that the catalogue checks when it opens.

#include "catalogue/paradox/Paradox.h"

#include <QString>
#include <QVector>

namespace kca::schema {

struct TableDef {
    QString name;                  // bare file name, e.g. "FILES.DB"
    QVector<px::FieldDef> fields;
    int keyFieldCount = 0;
};

// FILES.DB keyed on FileName alone. Paradox keys are unique; the writer keeps records with equal names in the
// order they were added, and readers of the catalogue accept such duplicates.
TableDef files();
TableDef sites();      // keyed on ID
TableDef mirrors();
TableDef html();
TableDef dirs();       // DIR.DB, keyed on ID

// Index of a field in `fields`, without regard to letter case; -1 when absent.
int indexOf(const QVector<px::FieldDef> &fields, const QString &name);

// The fixed statement of the category query: the category pages of HTML.DB.
QString categoryStatement();

} // namespace kca::schema
