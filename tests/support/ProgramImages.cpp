/*
 * Gathers the pictures into one list of name and icon pairs in a fixed order: the tree's under a
 * "tree " prefix, the two Marked glyphs, the toolbar's under their own names, the program's icon
 * last.
 */
#include "ProgramImages.h"

#include "widgets/Images.h"

namespace kca::test {

QList<std::pair<QString, QIcon>> programImages()
{
    QList<std::pair<QString, QIcon>> images;
    for (const kca::TreeImage image : kca::treeImages())
        images.append({QStringLiteral("tree %1").arg(kca::treeImageName(image)), kca::treeImage(image)});
    images.append({QStringLiteral("marked"), kca::glyphMarked()});
    images.append({QStringLiteral("unmarked"), kca::glyphUnmarked()});
    for (const QString &name : kca::toolbarImageNames())
        images.append({name, kca::toolbarImage(name)});
    images.append({QStringLiteral("program"), kca::appIcon()});
    return images;
}

} // namespace kca::test
