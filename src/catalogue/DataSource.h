#pragma once
// Connects a data set to display controls and to the window's data-change handler.
#include <QMetaObject>
#include <QObject>

namespace kca {

class DataSet;

class DataSource final : public QObject {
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
