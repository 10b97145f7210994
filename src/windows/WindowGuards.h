#pragma once
// Scope guards for the side windows: the busy cursor and a tree's repainting, undone on every way out.
#include <QApplication>
#include <QWidget>

namespace kca::windows {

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

// Centres a window on its screen.
void centreOnScreen(QWidget *window);

// The side windows are laid out for an 8-point face; the desktop's own family stands in for the original one.
void useDesignFont(QWidget *window);

} // namespace kca::windows
