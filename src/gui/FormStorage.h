#pragma once
// Window-state storage: keeps a window's placement (and, for the main window, a few stored properties) in its
// section of the settings file.
//
// Hooks (an event filter on the window):
// - Restore on every QEvent::Show. Qt delivers Show to event filters before the window's own showEvent() and before
//   the native window is mapped, so the window's show handling already sees the restored geometry and state.
// - Save on every non-spontaneous QEvent::Hide that follows a show. Every way a window closes ends there: close()
//   after the window's closeEvent() accepted it, QDialog::done()/accept()/reject(), hide(). Spontaneous hides
//   (the desktop minimising the window) are not closes and save nothing. The save therefore runs after the
//   window's closeEvent(); the storage keeps its own copy of the file object, so the window may release its own
//   there.
// - At destruction, when the window was shown and not saved since (still open), with Visible = "1". Delete the
//   storage at the start of the window's destructor: the save then runs while the window and the members the
//   stored properties read are still whole. Left to QObject's child deletion, the storage only sees QWidget's
//   destructor hiding the window after the window's own destructor ran; it then saves the placement with
//   Visible = "1" but not the stored properties. Errors there cannot be thrown; they go to the error reporter
//   (setErrorReporter).
// A save writes every key of the window (its section, and the stored properties' sections) in one replace of the
// file. A save failure (ProfileError) is thrown out of the Hide event, so the application's notify() reports it;
// the hiding itself goes on, so the window still closes, and the file keeps what it held before the save.
//
// Placement (the keys and how they read: WindowSection.h): a right edge not right of the left edge leaves the
// geometry alone; a fixed-size window takes the position only. The rectangle is fitted into the available area
// of the screen it overlaps most (else the primary screen's): made no larger than that area, then moved into it.
// A minimised main window is shown in the normal state and then minimised through a queued call, the closest Qt
// has to the application minimising itself to the task bar. Other windows are given the minimised state directly.
//
// Stored properties are restored after the placement, in the order added, and saved after it in the same order.
// Any error while restoring them is ignored.
#include "settings/WindowSection.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <typeinfo>
#include <vector>

class QWidget;

namespace kca {

class FormStorage final : public QObject {
    Q_OBJECT
public:
    // Becomes a child of window and filters its events. file is copied (it is only a path).
    FormStorage(QWidget *window, ProfileFile *file, QString section, bool mainWindow);
    ~FormStorage() override;

    // An int under `key` in the window's section, a list in a section of its own named after the window's.
    void addStoredInt(const QString &key, std::function<int()> getter, std::function<void(int)> setter);
    void addStoredList(const QString &name, std::function<QStringList()> getter,
                       std::function<void(const QStringList &)> setter);
    // Writes one stored list now, as a save writes it (its section erased and written again, in one replace of
    // the file), so that a change survives an end of the program that skips the save. Nothing before the window
    // was restored. Throws ProfileError.
    void saveList(const QString &name);

    // Receives errors that cannot be thrown (the save at destruction). Default: a warning on the console.
    static void setErrorReporter(std::function<void(const std::exception &)> reporter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct StoredInt {
        QString key;
        std::function<int()> getter;
        std::function<void(int)> setter;
    };
    struct StoredList {
        QString name;
        std::function<QStringList()> getter;
        std::function<void(const QStringList &)> setter;
    };

    void restore();
    void restorePlacement();
    void restoreProperties();
    void hidden();
    void save(bool visible, bool withProperties);

    QWidget *m_window;
    WindowSection m_settings;
    bool m_mainWindow;
    const std::type_info *m_windowType = nullptr; // the window's class when last shown
    bool m_restored = false;
    bool m_saved = false;
    std::vector<StoredInt> m_ints;
    std::vector<StoredList> m_lists;
};

} // namespace kca
