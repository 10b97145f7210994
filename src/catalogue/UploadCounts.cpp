/*
 * Tallies a data set's upload dates by month and year, moving the data set's own position to the
 * end as it reads.
 */
#include "catalogue/UploadCounts.h"

#include "catalogue/DataSet.h"

#include <QCoreApplication>

namespace kca {

UploadCounts UploadCounts::count(DataSet &files)
{
    UploadCounts counts;
    Field &uploadDate = files.fieldByName(QStringLiteral("UploadDate"));
    for (files.first(); !files.eof(); files.next()) {
        const QDate date = uploadDate.asDate();
        if (!date.isValid())
            throw CatalogueError(QCoreApplication::translate("kca::CatalogueError", "'%1' is not a valid upload date").arg(uploadDate.asString()));
        if (date.year() < FirstYear || date.year() > LastYear)
            continue;
        // Months are rows of six years: March 1997 goes to 2 * 6 + 2 = 14, matching at().
        ++counts.m_counts[(date.month() - 1) * YearCount + (date.year() - FirstYear)];
    }
    return counts;
}

} // namespace kca
