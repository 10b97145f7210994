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
// Placement keys, written in this order: Flags, ShowCmd, MinMaxPos, NormPos, Visible.
// - ShowCmd: 1 normal, 2 minimised, 3 maximised. Read: 1, 5, 9 normal; 2, 6 minimised; 3 maximised; anything else
//   (0, 4, 7, > 9, not a number) normal. Decimal or 0x/0X hexadecimal.
// - NormPos: "left,top,right,bottom" of the normal (not maximised) geometry, client area, right = left + width.
//   Missing or non-numeric numbers fall back to the current left, top, left + width, top + height. A right edge
//   not right of the left edge leaves the geometry alone. A fixed-size window takes the position only. The
//   rectangle is fitted into the available area of the screen it overlaps most (else the primary screen's): made
//   no larger than that area, then moved into it.
// - Qt keeps no placement flags and no minimised/maximised positions, so Flags is written "0" and MinMaxPos
//   "-1,-1,-1,-1" (the Windows "no position" value); both are read (hex allowed for Flags) but change nothing,
//   except that a non-empty MinMaxPos alone already counts as a stored placement. Files written on Windows thus
//   read here and ours read there.
// - A minimised main window: the window itself is shown in the normal state and then minimised through a queued
//   call, the closest Qt has to the application minimising itself to the task bar. Other windows are given the
//   minimised state directly.
//
// Stored properties are restored after the placement, in the order added, and saved after it in the same order:
// - addStoredInt(key, ...): key in the window's section (e.g. "PanelLeft_Width"). Read with the current value as
//   default, trimmed; a present value that is not a whole number sets 0.
// - addStoredList(name, ...): section "<window section>.<name>" (e.g. "fMain.SL_Strings") with Count and
//   Item0..Item<Count-1>. Restore reads Count (non-numeric = 0) and, when above 0, hands the items, in stored
//   order, to the setter. Save erases the section, then writes Count and the items when the list is not empty.
// Any error while restoring the stored properties is ignored.
#include "settings/ProfileFile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <typeinfo>
#include <vector>

class QWidget;

namespace kca {

class FormStorage : public QObject {
    Q_OBJECT
public:
    // Becomes a child of window and filters its events. file is copied (it is only a path).
    FormStorage(QWidget *window, ProfileFile *file, QString section, bool mainWindow);
    ~FormStorage() override;

    void addStoredInt(const QString &key, std::function<int()> getter, std::function<void(int)> setter);
    void addStoredList(const QString &name, std::function<QStringList()> getter,
                       std::function<void(const QStringList &)> setter);
    // Writes one stored list now, as a save writes it (its section erased and written again, in one replace of
    // the file), so that a change survives an end of the program that skips the save. Nothing before the window
    // was restored. Throws ProfileError.
    void saveList(const QString &name);

    const QString &section() const { return m_section; }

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
    void writeList(ProfileFile::Batch &batch, const StoredList &list) const;
    QString listSection(const QString &name) const;

    QWidget *m_window;
    ProfileFile m_file;
    QString m_section;
    bool m_mainWindow;
    const std::type_info *m_windowType = nullptr; // the window's class when last shown
    bool m_restored = false;
    bool m_saved = false;
    std::vector<StoredInt> m_ints;
    std::vector<StoredList> m_lists;
};

} // namespace kca
