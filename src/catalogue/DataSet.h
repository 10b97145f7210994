#pragma once
// The data-set engine: a cursor over rows, fields read by name or number, record positions, a filter and a
// nested display count. Table and Query are the two kinds; a DataSource connects one to display controls.
#include "catalogue/CatalogueError.h"
#include "catalogue/Field.h"
#include "catalogue/RowCondition.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>
#include <vector>

namespace kca {

// Opaque; makes a record current again. Stored in tree items as a qint64 QVariant (an empty QVariant = none).
using RecordPosition = std::optional<qint64>;
QVariant positionToVariant(const RecordPosition &position);
RecordPosition positionFromVariant(const QVariant &value);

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

} // namespace kca
