#include "finder/DBfind3reg.h"

#include "catalogue/DataSet.h"
#include "finder/dbdial3.h"

#include <memory>

TDBFind3::TDBFind3(QObject *parent) : QObject(parent)
{
}

void TDBFind3::setDataset(kca::DataSet *dataset)
{
    m_dataset = dataset;
}

void TDBFind3::Execute()
{
    if (!m_dataset)
        return;
    // Owned by no window: a new dialog per call, so every showing starts from empty controls.
    auto dialog = std::make_unique<TDBFinddialog3>(nullptr);
    dialog->setDataset(m_dataset);
    dialog->exec();
}
