/*
 * Turns the names of embedded SVG files into icons and keeps every icon it has made for the rest
 * of the run. Tree pictures come from one table that pairs enumerators with names, toolbar
 * pictures are checked against a list of names, and the glyphs and the program icon ask for fixed
 * files. All of them end in fromResource(), which registers the resources before it builds a path
 * into them. The caches are statics without a lock, so calls belong on the GUI thread.
 */
#include "widgets/Images.h"

#include <QHash>
#include <QStringList>

// The resource of a static library has to be registered by hand, outside any namespace.
static void initImages()
{
    // The lambda runs when the static is initialised, on the first call only, so calling this
    // before each lookup costs no more than a check.
    static const bool done = [] {
        Q_INIT_RESOURCE(images);
        return true;
    }();
    Q_UNUSED(done);
}

namespace kca {

namespace {

// A repeated request gets a shared copy of the cached icon. The icon is stored whatever came of
// loading it, so a wrong file name keeps giving the same result until the program ends.
QIcon fromResource(const QString &file)
{
    initImages();
    static QHash<QString, QIcon> cache;
    auto found = cache.constFind(file);
    if (found != cache.constEnd())
        return *found;
    const QIcon icon(QStringLiteral(":/kca/images/") + file);
    cache.insert(file, icon);
    return icon;
}

} // namespace

namespace {

// The row order is what treeImages() returns, so it has to follow the enum. An enumerator without
// a row gets a null string from treeImageName() and a null icon from treeImage().
const struct {
    TreeImage image;
    const char *name;
} TreeImageFiles[] = {
    {TreeImage::Archive, "archive"},
    {TreeImage::Folder, "folder"},
    {TreeImage::GlobeFolder, "globe-folder"},
    {TreeImage::MarkedFolder, "marked-folder"},
    {TreeImage::Globe, "globe"},
    {TreeImage::People, "people"},
    {TreeImage::Person, "person"},
    {TreeImage::Book, "book"},
    {TreeImage::LetteredWindow, "lettered-window"},
    {TreeImage::Window, "window"},
    {TreeImage::CrossedPages, "crossed-pages"},
    {TreeImage::Tools, "tools"},
    {TreeImage::BlocksFolder, "blocks-folder"},
    {TreeImage::Torch, "torch"},
    {TreeImage::Bulb, "bulb"},
    {TreeImage::BlocksPlus, "blocks-plus"},
    {TreeImage::GreyBlocks, "grey-blocks"},
    {TreeImage::LetterA, "letter-a"},
    {TreeImage::RedGreyBlocks, "red-grey-blocks"},
    {TreeImage::Film, "film"},
    {TreeImage::TextPage, "text-page"},
    {TreeImage::Gears, "gears"},
    {TreeImage::RedBlueBlocks, "red-blue-blocks"},
    {TreeImage::Plug, "plug"},
};

} // namespace

QString treeImageName(TreeImage image)
{
    for (const auto &file : TreeImageFiles) {
        if (file.image == image)
            return QLatin1String(file.name);
    }
    return QString();
}

QList<TreeImage> treeImages()
{
    QList<TreeImage> images;
    for (const auto &file : TreeImageFiles)
        images.append(file.image);
    return images;
}

// The first call makes the icons of the whole table: Book has the name "book" and so loads
// ":/kca/images/tree-book.svg".
QIcon treeImage(TreeImage image)
{
    // Asked for at every tree node made: found by picture, not by building its resource's name each time.
    static const QHash<TreeImage, QIcon> icons = [] {
        QHash<TreeImage, QIcon> all;
        for (const auto &file : TreeImageFiles)
            all.insert(file.image, fromResource(QStringLiteral("tree-%1.svg").arg(QLatin1String(file.name))));
        return all;
    }();
    return icons.value(image);
}

QIcon glyphMarked()
{
    return fromResource(QStringLiteral("glyph-marked.svg"));
}

QIcon glyphUnmarked()
{
    return fromResource(QStringLiteral("glyph-unmarked.svg"));
}

QStringList toolbarImageNames()
{
    return {QStringLiteral("first"), QStringLiteral("prior"), QStringLiteral("next"), QStringLiteral("last"),
            QStringLiteral("download"), QStringLiteral("email"), QStringLiteral("url"), QStringLiteral("find"),
            QStringLiteral("kca"), QStringLiteral("default"), QStringLiteral("provider"), QStringLiteral("ok"),
            QStringLiteral("cancel")};
}

// The name is checked first, so that an unknown one never reaches the cache. The comparison is
// case-sensitive: "find" loads tb-find.svg, "Find" gives a null icon.
QIcon toolbarImage(const QString &name)
{
    if (!toolbarImageNames().contains(name))
        return QIcon();
    return fromResource(QStringLiteral("tb-%1.svg").arg(name));
}

QIcon appIcon()
{
    return fromResource(QStringLiteral("app.svg"));
}

} // namespace kca
