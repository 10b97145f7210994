#pragma once
// Holds a data set's display back for a scope: data sources do not follow its cursor until the scope ends, on
// every way out of it, exceptions included.
#include "catalogue/DataSet.h"

namespace kca {

class ControlsDisabled final {
public:
    explicit ControlsDisabled(DataSet &dataSet) : m_dataSet(dataSet) { m_dataSet.disableControls(); }
    ~ControlsDisabled() { m_dataSet.enableControls(); }
    Q_DISABLE_COPY_MOVE(ControlsDisabled)

private:
    DataSet &m_dataSet;
};

} // namespace kca
