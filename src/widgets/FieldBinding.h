#pragma once
// Keeps a display control showing one field of a data source's current record: the field as text on every
// data change, blank while the source is off or its data set is closed. It never writes the field.
#include "catalogue/DataSet.h"
#include "catalogue/DataSource.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace kca {

class FieldBinding final : public QObject {
    Q_OBJECT
public:
    using Setter = std::function<void(const QString &)>;

    FieldBinding(DataSource *source, const QString &fieldName, Setter setter, QObject *parent = nullptr);

    DataSource *source() const { return m_source; }
    const QString &fieldName() const { return m_fieldName; }
    // The text the control should show now.
    QString currentText() const;
    void refresh();

private:
    QPointer<DataSource> m_source;
    QString m_fieldName;
    Setter m_setter;
};

} // namespace kca
