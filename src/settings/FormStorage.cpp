#include "settings/FormStorage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <optional>
#include <typeinfo>

namespace kca {

namespace {

const QString kFlags = QStringLiteral("Flags");
const QString kShowCmd = QStringLiteral("ShowCmd");
const QString kMinMaxPos = QStringLiteral("MinMaxPos");
const QString kNormPos = QStringLiteral("NormPos");
const QString kVisible = QStringLiteral("Visible");

enum ShowCmd { ShowNormal = 1, ShowMinimized = 2, ShowMaximized = 3 };

std::function<void(const std::exception &)> &errorReporter()
{
    static std::function<void(const std::exception &)> reporter = [](const std::exception &e) {
        qWarning("%s", e.what());
    };
    return reporter;
}

// Decimal, or hexadecimal with 0x/0X (Flags and ShowCmd); std::nullopt for anything else.
std::optional<int> parseNumber(const QString &text, bool hexAllowed)
{
    const QString t = text.trimmed();
    bool ok = false;
    int value = 0;
    if (hexAllowed && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X"))))
        value = t.mid(2).toInt(&ok, 16);
    else
        value = t.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Up to four numbers separated by commas and/or blanks; a missing or non-numeric one takes its fallback.
std::array<int, 4> parseQuadruple(const QString &text, const std::array<int, 4> &fallback)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList words = text.split(separators, Qt::SkipEmptyParts);
    std::array<int, 4> result = fallback;
    for (int i = 0; i < 4 && i < words.size(); ++i)
        result[i] = parseNumber(words[i], false).value_or(fallback[i]);
    return result;
}

// A stored rectangle in 64 bits: the stored numbers may be anywhere in the int range.
struct Placement {
    qint64 left, top, width, height;
};

qint64 overlap(const Placement &p, const QRect &screen)
{
    const qint64 w = std::min(p.left + p.width, qint64(screen.left()) + screen.width()) - std::max<qint64>(p.left, screen.left());
    const qint64 h = std::min(p.top + p.height, qint64(screen.top()) + screen.height()) - std::max<qint64>(p.top, screen.top());
    return w > 0 && h > 0 ? w * h : 0;
}

// Fitted into the available area of the screen it overlaps most, else of the primary screen, as the desktop's
// own placement call does: no larger than that area, and moved into it. A window saved on a screen that is gone
// comes back on one that is there, and a damaged size costs no more than a screen's worth.
QRect fittedToScreen(const Placement &p)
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
    : QObject(window), m_window(window), m_file(*file), m_section(std::move(section)), m_mainWindow(mainWindow)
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

QString FormStorage::listSection(const QString &name) const
{
    return QStringLiteral("%1.%2").arg(m_section, name);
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

    // Nothing in Qt corresponds to the flags; they are read so a bad value costs nothing.
    (void)parseNumber(m_file.readString(m_section, kFlags, QStringLiteral("0")), true);
    const QString minMaxPos = m_file.readString(m_section, kMinMaxPos, QString());
    const QString normPos = m_file.readString(m_section, kNormPos, QString());
    if (!minMaxPos.isEmpty() || !normPos.isEmpty()) {
        const QRect current = w->geometry();
        const std::array<int, 4> fallback = {current.left(), current.top(), current.left() + current.width(),
                                             current.top() + current.height()};
        const std::array<int, 4> n = normPos.isEmpty() ? fallback : parseQuadruple(normPos, fallback);
        const bool sizeable = w->minimumSize() != w->maximumSize()
                              && !w->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
        if (!sizeable)
            w->setGeometry(fittedToScreen({n[0], n[1], current.width(), current.height()}));
        else if (n[2] > n[0])
            w->setGeometry(fittedToScreen({n[0], n[1], qint64(n[2]) - n[0], std::max<qint64>(qint64(n[3]) - n[1], 0)}));
    }

    int chosen = ShowNormal;
    switch (parseNumber(m_file.readString(m_section, kShowCmd, QStringLiteral("0")), true).value_or(0)) {
    case 2:
    case 6:
        chosen = ShowMinimized;
        break;
    case 3:
        chosen = ShowMaximized;
        break;
    default:
        break;
    }
    if (chosen == ShowMinimized && m_mainWindow) {
        // The window opens normal and the whole program goes to the task bar right after it has been shown.
        QMetaObject::invokeMethod(
            w, [w] { if (w->isVisible()) w->showMinimized(); }, Qt::QueuedConnection);
    } else if (chosen == ShowMinimized) {
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
    } else if (chosen == ShowMaximized) {
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
    }
    w->update();
}

void FormStorage::restoreProperties()
{
    try {
        for (const StoredInt &p : m_ints) {
            const QString value = m_file.readString(m_section, p.key, QString::number(p.getter())).trimmed();
            p.setter(parseNumber(value, false).value_or(0));
        }
        for (const StoredList &p : m_lists) {
            const QList<std::pair<QString, QString>> keys = m_file.readSection(listSection(p.name));
            QHash<QString, QString> values; // lower-case key -> value; the first of a name wins
            for (const auto &[key, value] : keys)
                if (!values.contains(key.toLower()))
                    values.insert(key.toLower(), value);
            const int count = parseNumber(values.value(QStringLiteral("count"), QStringLiteral("0")).trimmed(), false)
                                  .value_or(0);
            if (count <= 0)
                continue;
            // Items past the last stored one all read as empty; one of them says as much as a billion, and a
            // damaged Count must not make the restore run out of time or memory.
            int lastStored = -1;
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                if (!it.key().startsWith(QLatin1String("item")))
                    continue;
                const std::optional<int> n = parseNumber(it.key().mid(4), false);
                if (n && *n >= 0 && QStringLiteral("item%1").arg(*n) == it.key())
                    lastStored = std::max(lastStored, *n);
            }
            QStringList items;
            for (int i = 0; i < count; ++i) {
                if (i > lastStored) {
                    items.append(QString());
                    break;
                }
                items.append(values.value(QStringLiteral("item%1").arg(i)));
            }
            p.setter(items);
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
    int showCmd = ShowNormal;
    if (state & Qt::WindowMinimized)
        showCmd = ShowMinimized;
    else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        showCmd = ShowMaximized;
    QRect normal = w->normalGeometry();
    if (!normal.isValid())
        normal = w->geometry();

    // One replace of the file for the whole window: a save cut short (a logout) leaves the earlier state whole.
    ProfileFile::Batch batch(m_file);
    batch.writeString(m_section, kFlags, QStringLiteral("0"));
    batch.writeString(m_section, kShowCmd, QString::number(showCmd));
    batch.writeString(m_section, kMinMaxPos, QStringLiteral("-1,-1,-1,-1"));
    batch.writeString(m_section, kNormPos,
                      QStringLiteral("%1,%2,%3,%4")
                          .arg(normal.left())
                          .arg(normal.top())
                          .arg(normal.left() + normal.width())
                          .arg(normal.top() + normal.height()));
    batch.writeString(m_section, kVisible, visible ? QStringLiteral("1") : QStringLiteral("0"));

    if (withProperties) {
        for (const StoredInt &p : m_ints)
            batch.writeString(m_section, p.key, QString::number(p.getter()));
        for (const StoredList &p : m_lists)
            writeList(batch, p);
    }
    batch.commit();
}

void FormStorage::writeList(ProfileFile::Batch &batch, const StoredList &list) const
{
    const QString section = listSection(list.name);
    const QStringList items = list.getter();
    batch.eraseSection(section);
    if (items.isEmpty())
        return;
    batch.writeString(section, QStringLiteral("Count"), QString::number(items.size()));
    for (int i = 0; i < items.size(); ++i)
        batch.writeString(section, QStringLiteral("Item%1").arg(i), items[i]);
}

void FormStorage::saveList(const QString &name)
{
    if (!m_restored)
        return;
    for (const StoredList &list : m_lists) {
        if (list.name != name)
            continue;
        ProfileFile::Batch batch(m_file);
        writeList(batch, list);
        batch.commit();
    }
}

} // namespace kca
