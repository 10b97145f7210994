/*
 * Reads one column of the data set's current record and converts it to the type the caller asks
 * for. The field keeps no value of its own: a read goes to the owner with the owner's current row,
 * so it follows the record as that moves. The conversions test for blank first, then go by the
 * field's kind, and parse text last; text that does not parse throws CatalogueError.
 */
#include "catalogue/Field.h"

#include "catalogue/DataSet.h"
#include "catalogue/ShortDate.h"

#include <QCoreApplication>

namespace kca {

namespace {

QString notAnInteger(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

bool isIntegerKind(FieldKind kind)
{
    return kind == FieldKind::Integer || kind == FieldKind::AutoIncrement || kind == FieldKind::SmallInt;
}

} // namespace

Field::Field(DataSet *owner, int index, QString name, FieldKind kind, int size)
    : m_owner(owner), m_index(index), m_name(std::move(name)), m_kind(kind), m_size(size)
{
}

bool Field::isNull() const
{
    // A missing owner, a closed data set and a negative row all count as blank, so the other
    // readers may use m_owner once this has returned false.
    if (!m_owner || !m_owner->m_open || m_owner->m_row < 0)
        return true;
    return m_owner->cellIsNull(m_owner->m_row, m_index);
}

QVariant Field::value() const
{
    if (isNull())
        return QVariant();
    return m_owner->cellValue(m_owner->m_row, m_index);
}

QString Field::asString() const
{
    if (isNull())
        return QString();
    return m_owner->cellText(m_owner->m_row, m_index);
}

qint32 Field::asInteger() const
{
    if (isNull())
        return 0;
    if (isIntegerKind(m_kind))
        return qint32(value().toLongLong());
    if (m_kind == FieldKind::Logical)
        return value().toBool() ? 1 : 0;
    if (m_kind == FieldKind::Float || m_kind == FieldKind::Currency)
        return qint32(qRound64(value().toDouble()));
    // Kinds not handled above, dates included, are tried by their text: " 42 " gives 42, "4.2"
    // throws.
    const QString text = asString();
    bool ok = false;
    const qint32 v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw CatalogueError(notAnInteger(text));
    return v;
}

bool Field::asBoolean() const
{
    if (isNull())
        return false;
    if (m_kind == FieldKind::Logical)
        return value().toBool();
    // Compared unrounded, so 0.2 is true here although asInteger gives 0 for it.
    if (isIntegerKind(m_kind) || m_kind == FieldKind::Float || m_kind == FieldKind::Currency)
        return value().toDouble() != 0;
    const QString text = asString().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        return false;
    throw CatalogueError(QCoreApplication::translate("kca::CatalogueError", "'%1' is not a valid boolean value").arg(asString()));
}

QDate Field::asDate() const
{
    if (isNull())
        return QDate();
    if (m_kind == FieldKind::Date)
        return value().toDate();
    if (m_kind == FieldKind::Timestamp)
        return value().toDateTime().date();
    const QString text = asString();
    const QDate d = shortdate::parse(text);
    if (!d.isValid())
        throw CatalogueError(QCoreApplication::translate("kca::CatalogueError", "'%1' is not a valid date").arg(text));
    return d;
}

} // namespace kca
