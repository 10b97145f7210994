#pragma once
// A window's section of the settings file: its placement, and the properties stored with it (for the main window,
// e.g. "PanelLeft_Width"). What the keys hold and how their values read; FormStorage applies them to a window.
//
// Placement keys, written in this order: Flags, ShowCmd, MinMaxPos, NormPos, Visible.
// - ShowCmd: 1 normal, 2 minimised, 3 maximised. Read: 1, 5, 9 normal; 2, 6 minimised; 3 maximised; anything else
//   (0, 4, 7, > 9, not a number) normal. Decimal or 0x/0X hexadecimal.
// - NormPos: "left,top,right,bottom" of the normal (not maximised) geometry, client area, right = left + width.
//   Missing or non-numeric numbers fall back to the current left, top, left + width, top + height.
// - Qt keeps no placement flags and no minimised/maximised positions, so Flags is written "0" and MinMaxPos
//   "-1,-1,-1,-1" (the Windows "no position" value); both are read (hex allowed for Flags) but change nothing,
//   except that a non-empty MinMaxPos alone already counts as a stored placement. Files written on Windows thus
//   read here and ours read there.
// - Visible: "1" when the window was saved while open (at its destruction), else "0".
//
// Stored properties:
// - an int: its key in the window's section. Read with the current value as default, trimmed; a present value
//   that is not a whole number reads as 0.
// - a list: section "<window section>.<name>" (e.g. "fMain.SL_Strings") with Count and Item0..Item<Count-1>. Read:
//   Count (non-numeric = 0) and, when above 0, the items in stored order. Written: the section erased, then Count
//   and the items when the list is not empty.
#include "settings/ProfileFile.h"

#include <QRect>
#include <QStringList>

#include <array>
#include <optional>

namespace kca {

class WindowSection final {
public:
    enum class Show { Normal, Minimised, Maximised };

    struct Placement {
        // The normal rectangle's left, top, right and bottom edges; none when no placement is stored.
        std::optional<std::array<int, 4>> edges;
        Show show = Show::Normal;
    };

    WindowSection(ProfileFile file, QString section);

    const QString &name() const { return m_section; }
    const ProfileFile &file() const { return m_file; }

    // `current` gives the edges the stored ones lack.
    Placement readPlacement(const QRect &current) const;
    int readInt(const QString &key, int current) const;
    // None when the stored Count is not above 0.
    std::optional<QStringList> readList(const QString &name) const;

    void writePlacement(ProfileFile::Batch &batch, Show show, const QRect &normal, bool visible) const;
    void writeInt(ProfileFile::Batch &batch, const QString &key, int value) const;
    void writeList(ProfileFile::Batch &batch, const QString &name, const QStringList &items) const;

private:
    QString listSection(const QString &name) const;

    ProfileFile m_file;
    QString m_section;
};

} // namespace kca
