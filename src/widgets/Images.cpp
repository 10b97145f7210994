#include "widgets/Images.h"

#include <QHash>
#include <QStringList>

// The resource of a static library has to be registered by hand, outside any namespace.
static void initImages()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(images);
        return true;
    }();
    Q_UNUSED(done);
}

namespace kca {

namespace {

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

QIcon treeImage(int index)
{
    if (index < 0 || index >= TreeImageCount)
        return QIcon();
    return fromResource(QStringLiteral("tree%1.svg").arg(index, 2, 10, QLatin1Char('0')));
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
