/*
 * Tells whether a list's current record is the given file, comparing the name, then the stored
 * values; a field the list lacks counts as different.
 */
#include "catalogue/FileIdentity.h"

#include "catalogue/DataSet.h"

namespace kca {

bool FileIdentity::isCurrentIn(DataSet &list) const
{
    if (list.eof() && list.bof())
        return false;
    const Field *name = list.findField(QStringLiteral("FileName"));
    if (!name || name->asString() != fileName)
        return false;
    for (const auto &[field, value] : values) {
        const Field *f = list.findField(field);
        if (!f || f->value() != value)
            return false;
    }
    return true;
}

} // namespace kca
