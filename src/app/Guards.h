#pragma once
// Scope guards for the busy cursor, a batch update of a tree and a data set's display. They undo their
// change on every way out of a scope, exceptions included.
#include "catalogue/DataSet.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace kca {

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// No repaint while nodes are added, and no selection events from nodes that come and go.
class TreeBatch {
public:
    explicit TreeBatch(QTreeWidget *tree)
        : m_tree(tree), m_wasEnabled(tree->updatesEnabled()), m_blocker(tree)
    {
        m_tree->setUpdatesEnabled(false);
    }
    ~TreeBatch() { m_tree->setUpdatesEnabled(m_wasEnabled); }
    TreeBatch(const TreeBatch &) = delete;
    TreeBatch &operator=(const TreeBatch &) = delete;
private:
    QTreeWidget *m_tree;
    bool m_wasEnabled;
    QSignalBlocker m_blocker;
};

class ControlsDisabled {
public:
    explicit ControlsDisabled(DataSet &dataSet) : m_dataSet(dataSet) { m_dataSet.disableControls(); }
    ~ControlsDisabled() { m_dataSet.enableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;
private:
    DataSet &m_dataSet;
};

} // namespace kca
