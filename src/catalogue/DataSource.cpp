#include "catalogue/DataSource.h"

#include "catalogue/DataSet.h"

namespace kca {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

void DataSource::setDataSet(DataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    disconnect(m_connection);
    disconnect(m_openConnection);
    disconnect(m_destroyedConnection);
    m_dataSet = dataSet;
    if (m_dataSet) {
        m_connection = connect(m_dataSet, &DataSet::recordChanged, this, &DataSource::followRecord);
        // An opening data set sends recordChanged right after, which brings the controls up to date.
        m_openConnection = connect(m_dataSet, &DataSet::openChanged, this, [this](bool) { updateActive(false); });
        m_destroyedConnection = connect(m_dataSet, &QObject::destroyed, this, [this] {
            m_dataSet = nullptr;
            updateActive();
        });
    }
    const bool wasActive = m_active;
    updateActive();
    // Another open data set behind a source that was already showing one: the controls show its record.
    if (wasActive && m_active)
        emit dataChanged();
}

void DataSource::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    updateActive();
}

bool DataSource::isActive() const
{
    return m_enabled && m_dataSet && m_dataSet->isOpen();
}

void DataSource::updateActive(bool notifyData)
{
    const bool active = isActive();
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged(active);
    if (active && notifyData)
        emit dataChanged();
}

void DataSource::followRecord()
{
    if (m_active && m_dataSet && m_dataSet->isOpen())
        emit dataChanged();
}

} // namespace kca
