#pragma once
// Scope guards for the busy cursor, suspended repainting and a tree's batch update. They undo their change on
// every way out of a scope, exceptions included.
#include <QApplication>
#include <QSignalBlocker>
#include <QWidget>

namespace kca {

class BusyCursor final {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY_MOVE(BusyCursor)
};

class RepaintSuspended final {
public:
    explicit RepaintSuspended(QWidget *widget) : m_widget(widget), m_wasEnabled(widget->updatesEnabled())
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~RepaintSuspended() { m_widget->setUpdatesEnabled(m_wasEnabled); }
    Q_DISABLE_COPY_MOVE(RepaintSuspended)

private:
    QWidget *m_widget;
    bool m_wasEnabled;
};

// A tree's batch update: no repaint while nodes are added, and no selection events from nodes that come and go.
class TreeBatch final {
public:
    explicit TreeBatch(QWidget *tree) : m_blocker(tree), m_repaint(tree) {}
    Q_DISABLE_COPY_MOVE(TreeBatch)

private:
    QSignalBlocker m_blocker;
    RepaintSuspended m_repaint;
};

} // namespace kca
