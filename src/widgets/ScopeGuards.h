#pragma once
// Scope guards for the busy cursor, suspended repainting and a data set's display. They undo their change on
// every way out of a scope, exceptions included.
#include "catalogue/DataSet.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QWidget>

namespace kca {

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

class RepaintSuspended {
public:
    explicit RepaintSuspended(QWidget *widget) : m_widget(widget), m_wasEnabled(widget->updatesEnabled())
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~RepaintSuspended() { m_widget->setUpdatesEnabled(m_wasEnabled); }
    RepaintSuspended(const RepaintSuspended &) = delete;
    RepaintSuspended &operator=(const RepaintSuspended &) = delete;
private:
    QWidget *m_widget;
    bool m_wasEnabled;
};

// A tree's batch update: no repaint while nodes are added, and no selection events from nodes that come and go.
class TreeBatch {
public:
    explicit TreeBatch(QWidget *tree) : m_blocker(tree), m_repaint(tree) {}
private:
    QSignalBlocker m_blocker;
    RepaintSuspended m_repaint;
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
