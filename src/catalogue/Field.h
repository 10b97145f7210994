#pragma once
// One field of a data set: its name, kind and width, and its value in the data set's current record.
#include <QDate>
#include <QString>
#include <QVariant>

namespace kca {

enum class FieldKind { Text, Integer, AutoIncrement, SmallInt, Logical, Date, Float, Currency, Time, Timestamp,
                       Memo, Blob, Graphic, Bytes, Other };

class DataSet;

class Field final {
public:
    Field(DataSet *owner, int index, QString name, FieldKind kind, int size);
    const QString &name() const { return m_name; }
    FieldKind kind() const { return m_kind; }
    int size() const { return m_size; }             // width for text fields
    bool isPicture() const { return m_kind == FieldKind::Graphic; }

    // All read the current record; on a closed or empty data set the field is blank.
    bool isNull() const;
    QVariant value() const;        // invalid when blank: QString, int, bool, QDate, double ...
    QString asString() const;      // integers in decimal, "True"/"False", dates in the short date form, blank ""
    qint32 asInteger() const;      // blank 0; text must be a decimal integer ("'%s' is not a valid integer value")
    bool asBoolean() const;        // blank false
    QDate asDate() const;          // blank: invalid date
private:
    DataSet *m_owner;
    int m_index;
    QString m_name;
    FieldKind m_kind;
    int m_size;
};

} // namespace kca
