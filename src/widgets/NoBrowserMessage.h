#pragma once
// Tells the user that the desktop could not open an address (no web browser or mail program for it), so that
// they can copy it and open it themselves.
#include <QString>

class QWidget;

namespace kca {

// A modal information box over parent, captioned "KCA Explorer", with the address as plain text (never read as
// markup, it comes from outside) that can be selected and copied. Returns when the box is closed.
void showNoBrowserMessage(QWidget *parent, const QString &address);

} // namespace kca
