#pragma once
// The data-set engine: a cursor over rows, fields read by name or number, record positions, a filter and a
// nested display count. Table and Query are the two kinds; DataSource connects one to display controls.

#include "catalogue/CatalogueError.h"
#include "catalogue/RowCondition.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

namespace kca {

enum class FieldKind { Text, Integer, AutoIncrement, SmallInt, Logical, Date, Float, Currency, Time, Timestamp,
                       Memo, Blob, Graphic, Bytes, Other };

// Opaque; makes a record current again. Stored in tree items as a qint64 QVariant (an empty QVariant = none).
using RecordPosition = std::optional<qint64>;
QVariant positionToVariant(const RecordPosition &position);
RecordPosition positionFromVariant(const QVariant &value);

class DataSet;

class Field {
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

class DataSet : public QObject {
    Q_OBJECT
public:
    ~DataSet() override;

    void open();                    // throws CatalogueError; cursor on the first (visible) record
    void close();
    bool isOpen() const { return m_open; }

    void first();                   // sets bof
    void last();                    // sets eof
    void next();                    // failed move sets eof; does nothing while eof
    void prior();                   // failed move sets bof; does nothing while bof
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const;

    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index);
    Field &fieldByName(const QString &name);        // case-insensitive; "Field '%s' not found"
    Field *findField(const QString &name);          // case-insensitive; nullptr when absent

    RecordPosition position() const;                 // none on an empty or closed data set
    void gotoPosition(const RecordPosition &position); // none does nothing

    int recordCount() const;        // rows of the data set (the filter is not applied to the count)

    // The texts of the current record's fields but pictures, joined, as Field::asString gives them; `folded`
    // with A to Z as a to z. Built once per record and open: a search over a list reads each record once.
    QString joinedText(bool folded);

    // Nested: above zero, data sources do not follow the cursor; back at zero they catch up once (when the
    // current record changed meanwhile).
    void disableControls();
    void enableControls();          // never drops below zero
    bool controlsDisabled() const { return m_disableCount > 0; }

    // The filter: while on, only the rows that meet the condition are visible (none: every row). A change takes
    // effect at once on an open data set, else at the next open. The field must be a date field, and the date
    // valid; the open or the switch that applies it throws CatalogueError otherwise.
    const std::optional<RowCondition> &condition() const { return m_condition; }
    void setCondition(const std::optional<RowCondition> &condition);
    bool filtered() const { return m_filtered; }
    void setFiltered(bool on);

signals:
    // The current record changed, or the data set opened or closed, while the display is enabled;
    // also once when the display count returns to zero after such a change was held back.
    void recordChanged();
    // The data set opened (true) or closed (false); sent whatever the display count.
    void openChanged(bool open);

protected:
    explicit DataSet(QObject *parent = nullptr);
    // Subclasses load rows and describe fields in doOpen, and give access to row `row` (0-based, unfiltered).
    virtual void doOpen() = 0;
    virtual void doClose() = 0;
    virtual int rowCount() const = 0;
    virtual bool cellIsNull(int row, int field) const = 0;
    virtual QVariant cellValue(int row, int field) const = 0;
    virtual QString cellText(int row, int field) const;   // default: from cellValue by the field's kind
    void setFields(QVector<Field> fields);
    void setCurrentRow(int row);                         // for find by key; notifies
    void notifyRecordChanged();

private:
    friend class Field;
    friend class DataSource;
    bool rowVisible(int row) const;
    void applyCondition();
    void moveTo(int row);
    int firstVisible() const;
    int lastVisible() const;
    int nextVisible(int row) const;    // -1 when none
    int priorVisible(int row) const;   // -1 when none
    void refilter();                   // after the filter changed on an open data set

    QVector<Field> m_fields;
    bool m_open = false;
    bool m_bof = true;
    bool m_eof = true;
    int m_row = -1;
    int m_disableCount = 0;
    bool m_pendingChange = false;
    std::optional<RowCondition> m_condition;
    bool m_filtered = false;
    // While the filter is in force on the open data set: the rows that pass, ascending.
    std::optional<std::vector<int>> m_visible;
    std::vector<QString> m_joinedTexts[2];   // per row, plain and folded; emptied at close
};

// Only A to Z are folded: accented capitals compare unchanged, as the catalogue's users expect.
QString foldAsciiCase(QString text);

// Connects a data set to display controls and to the window's data-change handler.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const { return m_dataSet; }
    // Off: bound controls show nothing. Switching on with an open data set fires dataChanged once.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // True when controls should show the current record (enabled, data set open).
    bool isActive() const;
signals:
    void dataChanged();
    void activeChanged(bool active);
private:
    void updateActive(bool notifyData = true);
    void followRecord();

    DataSet *m_dataSet = nullptr;
    bool m_enabled = true;
    bool m_active = false;
    QMetaObject::Connection m_connection;
    QMetaObject::Connection m_openConnection;
    QMetaObject::Connection m_destroyedConnection;
};

} // namespace kca
