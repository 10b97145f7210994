/*
 * Moves a cursor over rows that a subclass supplies through virtual cell calls, with an optional
 * date filter, and tells listeners when the current record changes. The cursor is a row number of
 * the unfiltered data, -1 for none; the filter only adds `m_visible`, a list of passing rows that
 * the visible-row helpers search. A successful move sets bof and eof before moveTo() notifies,
 * because a directly connected slot runs inside the emit and may read them. The disable count can
 * hold that signal back.
 */
#include "catalogue/DataSet.h"

#include "catalogue/ShortDate.h"

#include <QCoreApplication>
#include <QLocale>

namespace kca {

// Presence is tested, not the number: position 0, the first row, is not taken for none.
QVariant positionToVariant(const RecordPosition &position)
{
    return position ? QVariant(qint64(*position)) : QVariant();
}

RecordPosition positionFromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 v = value.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

namespace {

QString textOf(FieldKind kind, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (kind) {
    case FieldKind::Logical:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date:
        return shortdate::format(v.toDate());
    case FieldKind::Integer:
    case FieldKind::AutoIncrement:
    case FieldKind::SmallInt:
        return QString::number(v.toLongLong());
    case FieldKind::Float:
    case FieldKind::Currency:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads 0.3, not
        // 0.30000000000000004.
        return QString::number(v.toDouble(), 'g', 15);
    case FieldKind::Time:
        return QLocale::c().toString(v.toTime(), QStringLiteral("hh:mm:ss"));
    case FieldKind::Timestamp: {
        const QDateTime dt = v.toDateTime();
        return shortdate::format(dt.date()) + u' ' + QLocale::c().toString(dt.time(), QStringLiteral("hh:mm:ss"));
    }
    case FieldKind::Blob:
    case FieldKind::Graphic:
    case FieldKind::Bytes:
        return QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

} // namespace

DataSet::DataSet(QObject *parent) : QObject(parent) {}

DataSet::~DataSet() = default;

void DataSet::setFields(QVector<Field> fields)
{
    m_fields = std::move(fields);
}

void DataSet::open()
{
    if (m_open)
        return;
    m_visible.reset();
    doOpen();
    m_open = true;
    try {
        // If the condition cannot be applied, the opening is undone and the error goes on to the
        // caller; openChanged has not been sent by then.
        if (m_filtered)
            applyCondition();
    } catch (...) {
        m_open = false;
        doClose();
        throw;
    }
    m_row = firstVisible();
    m_bof = true;
    m_eof = m_row < 0;
    // openChanged must come before recordChanged: a DataSource becomes active on the first and
    // passes the data on at the second.
    emit openChanged(true);
    notifyRecordChanged();
}

void DataSet::close()
{
    if (!m_open)
        return;
    doClose();
    m_open = false;
    m_visible.reset();
    // These are indexed by row and sized once per opening, so texts left over could belong to
    // other rows, or be too few, after the next open.
    for (auto &texts : m_joinedTexts)
        texts = {};
    m_row = -1;
    m_bof = m_eof = true;
    emit openChanged(false);
    notifyRecordChanged();
}

QString DataSet::joinedText(bool folded)
{
    if (!m_open || m_row < 0)
        return QString();
    std::vector<QString> &texts = m_joinedTexts[folded ? 1 : 0];
    if (texts.empty())
        texts.resize(size_t(rowCount()));
    QString &text = texts[size_t(m_row)];
    // A null string marks a text not built yet. The folded text is made from the plain one, which
    // the inner call builds and keeps too; the two lie in separate vectors, so `text` stays valid
    // across the recursion.
    if (text.isNull()) {
        if (folded) {
            text = foldAsciiCase(joinedText(false));
        } else {
            for (const Field &field : m_fields)
                if (!field.isPicture())
                    text += field.asString();
        }
        if (text.isNull())
            text = QLatin1String("");   // built, and empty
    }
    return text;
}

// Each capital moves up by 32, 'Q' (81) to 'q' (113), and the length is unchanged, so an index
// found in the folded text fits the plain one.
QString foldAsciiCase(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + (u'a' - u'A')));
    }
    return text;
}

bool DataSet::rowVisible(int row) const
{
    if (!m_visible)
        return row >= 0 && row < rowCount();
    return std::binary_search(m_visible->begin(), m_visible->end(), row);
}

int DataSet::firstVisible() const
{
    if (!m_open)
        return -1;
    // An unset list means that every row is visible, an empty one that none is.
    if (m_visible)
        return m_visible->empty() ? -1 : m_visible->front();
    return rowCount() > 0 ? 0 : -1;
}

int DataSet::lastVisible() const
{
    if (!m_open)
        return -1;
    if (m_visible)
        return m_visible->empty() ? -1 : m_visible->back();
    return rowCount() - 1;
}

int DataSet::nextVisible(int row) const
{
    if (!m_open || row < 0)
        return -1;
    if (m_visible) {
        // With rows 2, 5 and 9 visible, 5 leads to 9 and 9 to none; a row outside the list, such
        // as 6, also leads to 9.
        auto it = std::upper_bound(m_visible->begin(), m_visible->end(), row);
        return it == m_visible->end() ? -1 : *it;
    }
    return row + 1 < rowCount() ? row + 1 : -1;
}

int DataSet::priorVisible(int row) const
{
    if (!m_open || row < 0)
        return -1;
    if (m_visible) {
        // lower_bound gives the row itself or the first one after it, so the element before that
        // is the prior visible row.
        auto it = std::lower_bound(m_visible->begin(), m_visible->end(), row);
        return it == m_visible->begin() ? -1 : *(it - 1);
    }
    return row - 1;
}

void DataSet::moveTo(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    notifyRecordChanged();
}

void DataSet::first()
{
    if (!m_open)
        return;
    const int row = firstVisible();
    m_bof = true;
    m_eof = row < 0;
    moveTo(row);
}

void DataSet::last()
{
    if (!m_open)
        return;
    const int row = lastVisible();
    m_eof = true;
    m_bof = row < 0;
    moveTo(row);
}

void DataSet::next()
{
    if (!m_open || m_eof)
        return;
    const int row = nextVisible(m_row);
    m_bof = false;
    if (row < 0) {
        // The cursor stays on the last visible record, so only the flag ends a loop: from row 0 of
        // three, the third next() sets eof with row 2 still current.
        m_eof = true;
        return;
    }
    m_eof = false;
    moveTo(row);
}

void DataSet::prior()
{
    if (!m_open || m_bof)
        return;
    const int row = priorVisible(m_row);
    m_eof = false;
    if (row < 0) {
        m_bof = true;
        return;
    }
    m_bof = false;
    moveTo(row);
}

bool DataSet::isEmpty() const
{
    return firstVisible() < 0;
}

Field &DataSet::field(int index)
{
    if (index < 0 || index >= m_fields.size())
        throw CatalogueError(QStringLiteral("Field index out of range"));
    return m_fields[index];
}

Field *DataSet::findField(const QString &name)
{
    for (Field &f : m_fields)
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

Field &DataSet::fieldByName(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    throw CatalogueError(QCoreApplication::translate("kca::CatalogueError", "Field '%1' not found").arg(name));
}

RecordPosition DataSet::position() const
{
    if (!m_open || m_row < 0)
        return std::nullopt;
    return qint64(m_row);
}

void DataSet::gotoPosition(const RecordPosition &position)
{
    if (!position || !m_open)
        return;
    const qint64 row = *position;
    // The range is checked on the 64-bit value before it is narrowed to int; a row the filter
    // hides counts as not found.
    if (row < 0 || row >= rowCount() || !rowVisible(int(row)))
        throw CatalogueError(QStringLiteral("Record not found"));
    m_bof = m_eof = false;
    moveTo(int(row));
}

int DataSet::recordCount() const
{
    return m_open ? rowCount() : 0;
}

void DataSet::disableControls()
{
    ++m_disableCount;
}

void DataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingChange) {
        // Cleared before the emit, so a slot that disables and enables the controls without moving
        // the cursor does not send the signal again.
        m_pendingChange = false;
        emit recordChanged();
    }
}

void DataSet::notifyRecordChanged()
{
    if (m_disableCount > 0) {
        m_pendingChange = true;
        return;
    }
    emit recordChanged();
}

// The row is taken as it is, unlike in gotoPosition(), so the subclass must pass one that exists.
void DataSet::setCurrentRow(int row)
{
    if (!m_open)
        return;
    m_bof = m_eof = false;
    moveTo(row);
}

void DataSet::setCondition(const std::optional<RowCondition> &condition)
{
    if (condition == m_condition)
        return;
    m_condition = condition;
    if (m_open && m_filtered)
        refilter();
}

void DataSet::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (m_open)
        refilter();
}

void DataSet::refilter()
{
    m_visible.reset();
    if (m_filtered)
        applyCondition();
    m_bof = true;
    m_eof = firstVisible() < 0;
    const int row = firstVisible();
    if (row != m_row)
        moveTo(row);
    else
        notifyRecordChanged();   // the same row, but another set of visible records
}

void DataSet::applyCondition()
{
    if (!m_condition)
        return;
    const Field &field = fieldByName(m_condition->field);
    if (field.kind() != FieldKind::Date)
        throw CatalogueError(QCoreApplication::translate("kca::CatalogueError", "Field '%1' holds no dates").arg(field.name()));
    if (!m_condition->date.isValid())
        throw CatalogueError(QStringLiteral("Field '%1' compared with no valid date").arg(field.name()));
    // fieldByName() returns an element of `m_fields`, so its distance from the start is the field
    // number the cell calls take.
    const int index = int(&field - m_fields.constData());
    const qint64 day = m_condition->date.toJulianDay();

    std::vector<int> visible;
    const int rows = rowCount();
    visible.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        // Blank dates fail every comparison, NotEqual included.
        if (cellIsNull(row, index))
            continue;
        // Whole Julian days are compared: 1 January 2000 is 2451545 and passes Less against 2
        // January, 2451546.
        const qint64 value = cellValue(row, index).toDate().toJulianDay();
        bool pass = false;
        switch (m_condition->comparison) {
        case RowCondition::Comparison::Less: pass = value < day; break;
        case RowCondition::Comparison::LessOrEqual: pass = value <= day; break;
        case RowCondition::Comparison::Equal: pass = value == day; break;
        case RowCondition::Comparison::NotEqual: pass = value != day; break;
        case RowCondition::Comparison::GreaterOrEqual: pass = value >= day; break;
        case RowCondition::Comparison::Greater: pass = value > day; break;
        }
        if (pass)
            visible.push_back(row);
    }
    // Set only after a full pass, and ascending because the rows were scanned in order, which the
    // binary searches rely on.
    m_visible = std::move(visible);
}

QString DataSet::cellText(int row, int field) const
{
    return textOf(m_fields[field].kind(), cellValue(row, field));
}

} // namespace kca
