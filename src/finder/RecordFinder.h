#pragma once
// The record finder: names the data set to search and shows a fresh find dialog on it.
#include "catalogue/DataSet.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace kca {

class RecordFinder final : public QObject {
    Q_OBJECT
public:
    // The dialogs are shown over `window`, which owns the finder.
    explicit RecordFinder(QWidget *window);

    void setDataSet(DataSet *dataSet) { m_dataSet = dataSet; }

    // Shows a new find dialog modally on the data set and returns when it closes, the cursor left where the
    // last search stopped. Does nothing without a data set.
    void exec();

private:
    QWidget *m_window;
    QPointer<DataSet> m_dataSet;
};

} // namespace kca
