#pragma once
// The program's pictures, drawn as scalable images.
#include <QIcon>
#include <QString>

namespace kca {

// The catalogue tree's pictures, named for what they show.
enum class TreeImage {
    Archive,        // yellow folder bearing the archive's short name
    Folder,
    GlobeFolder,
    MarkedFolder,   // yellow folder with a cyan plus
    Globe,
    People,
    Person,
    Book,
    LetteredWindow, // window with a red letter S
    Window,
    CrossedPages,
    Tools,          // wrench and screwdriver
    BlocksFolder,
    Torch,
    Bulb,
    BlocksPlus,
    GreyBlocks,
    LetterA,
    RedGreyBlocks,
    Film,
    TextPage,
    Gears,
    RedBlueBlocks,
    Plug,
};

QIcon treeImage(TreeImage image);
// Its resource's name: "book" for tree-book.svg.
QString treeImageName(TreeImage image);
// Every tree picture, in the order above.
QList<TreeImage> treeImages();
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
