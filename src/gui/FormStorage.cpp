#include "gui/FormStorage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <optional>
#include <typeinfo>

namespace kca {

namespace {

std::function<void(const std::exception &)> &errorReporter()
{
    static std::function<void(const std::exception &)> reporter = [](const std::exception &e) {
        qWarning("%s", e.what());
    };
    return reporter;
}

// A stored rectangle in 64 bits: the stored numbers may be anywhere in the int range.
struct StoredRect {
    qint64 left, top, width, height;
};

qint64 overlap(const StoredRect &p, const QRect &screen)
{
    const qint64 w = std::min(p.left + p.width, qint64(screen.left()) + screen.width()) - std::max<qint64>(p.left, screen.left());
    const qint64 h = std::min(p.top + p.height, qint64(screen.top()) + screen.height()) - std::max<qint64>(p.top, screen.top());
    return w > 0 && h > 0 ? w * h : 0;
}

// Fitted into the available area of the screen it overlaps most, else of the primary screen, as the desktop's
// own placement call does: no larger than that area, and moved into it. A window saved on a screen that is gone
// comes back on one that is there, and a damaged size costs no more than a screen's worth.
QRect fittedToScreen(const StoredRect &p)
{
    QScreen *best = nullptr;
    qint64 most = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        if (const qint64 area = overlap(p, screen->geometry()); area > most) {
            best = screen;
            most = area;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    if (!best)   // no screen at all: as stored
        return QRect(int(p.left), int(p.top), int(std::min<qint64>(p.width, QWIDGETSIZE_MAX)),
                     int(std::min<qint64>(p.height, QWIDGETSIZE_MAX)));
    const QRect area = best->availableGeometry();
    const qint64 width = std::min<qint64>(p.width, area.width());
    const qint64 height = std::min<qint64>(p.height, area.height());
    const qint64 left = std::clamp<qint64>(p.left, area.left(), area.left() + area.width() - width);
    const qint64 top = std::clamp<qint64>(p.top, area.top(), area.top() + area.height() - height);
    return QRect(int(left), int(top), int(width), int(height));
}

} // namespace

FormStorage::FormStorage(QWidget *window, ProfileFile *file, QString section, bool mainWindow)
    : QObject(window), m_window(window), m_settings(*file, std::move(section)), m_mainWindow(mainWindow)
{
    window->installEventFilter(this);
}

FormStorage::~FormStorage()
{
    if (m_restored && !m_saved) {
        try {
            save(true, true);
        } catch (const std::exception &e) {
            errorReporter()(e);
        } catch (...) {
        }
    }
}

void FormStorage::setErrorReporter(std::function<void(const std::exception &)> reporter)
{
    errorReporter() = std::move(reporter);
}

void FormStorage::addStoredInt(const QString &key, std::function<int()> getter, std::function<void(int)> setter)
{
    m_ints.push_back({key, std::move(getter), std::move(setter)});
}

void FormStorage::addStoredList(const QString &name, std::function<QStringList()> getter,
                                std::function<void(const QStringList &)> setter)
{
    m_lists.push_back({name, std::move(getter), std::move(setter)});
}

bool FormStorage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && !event->spontaneous()) {
        // Spontaneous show and hide events come from the desktop minimising and restoring the window.
        if (event->type() == QEvent::Show)
            restore();
        else if (event->type() == QEvent::Hide && m_restored && !m_saved)
            hidden();
    }
    return QObject::eventFilter(watched, event);
}

void FormStorage::hidden()
{
    if (typeid(*m_window) == *m_windowType) {
        save(false, true);
        return;
    }
    // QWidget's destructor hides the window after the window's own destructor has run: the window is being
    // destroyed while open, and the stored properties may read members that are gone.
    try {
        save(true, false);
    } catch (const std::exception &e) {
        errorReporter()(e);
    }
}

void FormStorage::restore()
{
    m_saved = false;
    m_windowType = &typeid(*m_window);
    restorePlacement();
    m_restored = true;
    restoreProperties();
}

void FormStorage::restorePlacement()
{
    QWidget *w = m_window;
    constexpr Qt::WindowStates sized = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    // The stored rectangle is the normal one; it can only be applied to a window in the normal state.
    if (w->windowState() & sized)
        w->setWindowState(w->windowState() & ~sized);

    const QRect current = w->geometry();
    const WindowSection::Placement placement = m_settings.readPlacement(current);
    if (placement.edges) {
        const std::array<int, 4> &n = *placement.edges;
        const bool sizeable = w->minimumSize() != w->maximumSize()
                              && !w->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
        if (!sizeable)
            w->setGeometry(fittedToScreen({n[0], n[1], current.width(), current.height()}));
        else if (n[2] > n[0])
            w->setGeometry(fittedToScreen({n[0], n[1], qint64(n[2]) - n[0], std::max<qint64>(qint64(n[3]) - n[1], 0)}));
    }

    const WindowSection::Show chosen = placement.show;
    if (chosen == WindowSection::Show::Minimised && m_mainWindow) {
        // The window opens normal and the whole program goes to the task bar right after it has been shown.
        QMetaObject::invokeMethod(
            w, [w] { if (w->isVisible()) w->showMinimized(); }, Qt::QueuedConnection);
    } else if (chosen == WindowSection::Show::Minimised) {
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
    } else if (chosen == WindowSection::Show::Maximised) {
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
    }
    w->update();
}

void FormStorage::restoreProperties()
{
    try {
        for (const StoredInt &p : m_ints)
            p.setter(m_settings.readInt(p.key, p.getter()));
        for (const StoredList &p : m_lists) {
            if (const std::optional<QStringList> items = m_settings.readList(p.name))
                p.setter(*items);
        }
    } catch (...) {
        // The stored properties are a convenience; a failure leaves the rest as it is.
    }
}

void FormStorage::save(bool visible, bool withProperties)
{
    if (!m_restored)
        return;
    // Marked first: a failed save is reported once, not again when the window is destroyed.
    m_saved = true;
    QWidget *w = m_window;
    const Qt::WindowStates state = w->windowState();
    WindowSection::Show show = WindowSection::Show::Normal;
    if (state & Qt::WindowMinimized)
        show = WindowSection::Show::Minimised;
    else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        show = WindowSection::Show::Maximised;
    QRect normal = w->normalGeometry();
    if (!normal.isValid())
        normal = w->geometry();

    // One replace of the file for the whole window: a save cut short (a logout) leaves the earlier state whole.
    ProfileFile::Batch batch(m_settings.file());
    m_settings.writePlacement(batch, show, normal, visible);
    if (withProperties) {
        for (const StoredInt &p : m_ints)
            m_settings.writeInt(batch, p.key, p.getter());
        for (const StoredList &p : m_lists)
            m_settings.writeList(batch, p.name, p.getter());
    }
    batch.commit();
}

void FormStorage::saveList(const QString &name)
{
    if (!m_restored)
        return;
    for (const StoredList &list : m_lists) {
        if (list.name != name)
            continue;
        ProfileFile::Batch batch(m_settings.file());
        m_settings.writeList(batch, list.name, list.getter());
        batch.commit();
    }
}

} // namespace kca
