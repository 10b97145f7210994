#include "widgets/FieldBinding.h"

#include "catalogue/DataSet.h"

namespace kca {

FieldBinding::FieldBinding(DataSource *source, const QString &fieldName, Setter setter, QObject *parent)
    : QObject(parent), m_source(source), m_fieldName(fieldName), m_setter(std::move(setter))
{
    if (m_source) {
        connect(m_source, &DataSource::dataChanged, this, &FieldBinding::refresh);
        // A source coming on sends dataChanged as soon as it has a record to show; going off blanks the control.
        connect(m_source, &DataSource::activeChanged, this, [this](bool active) {
            if (!active)
                refresh();
        });
    }
    refresh();
}

QString FieldBinding::currentText() const
{
    if (!m_source || !m_source->isActive() || !m_source->dataSet())
        return QString();
    return m_source->dataSet()->fieldByName(m_fieldName).asString();
}

void FieldBinding::refresh()
{
    if (m_setter)
        m_setter(currentText());
}

} // namespace kca
