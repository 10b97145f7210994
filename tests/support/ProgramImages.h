#pragma once
// Every picture of the program with a name to tell it by: the tree's, the Marked glyphs, the toolbar's and the
// program's icon. For those that look at them all: the image tests and the screenshot tool's contact sheet.
#include <QIcon>
#include <QList>
#include <QString>

#include <utility>

namespace kca::test {

QList<std::pair<QString, QIcon>> programImages();

} // namespace kca::test
