#pragma once
// The record finder: names the data set to search and opens a find dialog on it.

#include <QObject>
#include <QPointer>

#include "catalogue/DataSet.h"

class TDBFind3 : public QObject {
    Q_OBJECT
public:
    explicit TDBFind3(QObject *parent = nullptr);

    void setDataset(kca::DataSet *dataset);
    kca::DataSet *Dataset() const { return m_dataset; }

    // Shows a fresh find dialog modally on Dataset(); returns when it closes, the cursor left where the last
    // search stopped. Does nothing without a data set.
    void Execute();

private:
    QPointer<kca::DataSet> m_dataset;
};
