#pragma once
// The program's pictures, drawn as scalable images.
#include <QIcon>
#include <QString>

namespace kca {

constexpr int TreeImageCount = 24;

// The catalogue tree's images, 0 to 23; a null icon outside.
QIcon treeImage(int index);
// The Marked button's glyphs: a cyan plus (marked) and a white minus (unmarked), both outlined in black.
QIcon glyphMarked();
QIcon glyphUnmarked();
// Toolbar pictures: first, prior, next, last, download, email, url, find, kca, default, provider, ok, cancel.
// A null icon for any other name.
QIcon toolbarImage(const QString &name);
QStringList toolbarImageNames();
// The program's own icon, also the windows' icon.
QIcon appIcon();

} // namespace kca
