/*
 * Sorts a trimmed text by its shape, in a fixed order: an address with a scheme, a mailbox, then a
 * host name. The first shape that fits decides, and a text that fits none is refused. The accepted
 * ones go through webUrl() or mailUrl(), which parse them and check the scheme of the result
 * again.
 */
#include "desktop/OpenableAddress.h"

#include <QRegularExpression>

namespace kca {

namespace {

const QStringList &webSchemes()
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp")};
    return schemes;
}

// Backslashes of the part before the query and the fragment become slashes.
QString withSlashes(QString address)
{
    // In http:\\x.org\a?p=\b the first three backslashes change and the one after the question
    // mark stays.
    qsizetype end = address.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (end < 0)
        end = address.size();
    for (qsizetype i = 0; i < end; ++i) {
        if (address.at(i) == u'\\')
            address[i] = u'/';
    }
    return address;
}

std::optional<QUrl> webUrl(const QString &address)
{
    const QUrl url(withSlashes(address), QUrl::TolerantMode);
    if (!url.isValid() || !webSchemes().contains(url.scheme()) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> mailUrl(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme() != QLatin1String("mailto"))
        return std::nullopt;
    return url;
}

} // namespace

std::optional<QUrl> openableUrl(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;

    // A scheme, unless it is a host name with a port ("www.x.org:8080/").
    static const QRegularExpression schemed(QStringLiteral("\\A([A-Za-z][A-Za-z0-9+.-]*):(.*)\\z"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression port(QStringLiteral("\\A[0-9]+(?:[/\\\\?#].*)?\\z"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = schemed.match(text);
    if (match.hasMatch() && !(match.captured(1).contains(u'.') && port.match(match.captured(2)).hasMatch())) {
        const QString scheme = match.captured(1).toLower();
        if (webSchemes().contains(scheme))
            return webUrl(text);
        if (scheme == QLatin1String("mailto"))
            return mailUrl(text);
        return std::nullopt;
    }

    static const QRegularExpression mailbox(QStringLiteral("\\A[^@\\s/\\\\:]+@[^@\\s/\\\\:]+\\z"));
    if (mailbox.match(text).hasMatch())
        return mailUrl(QStringLiteral("mailto:") + text);

    // A host name of at least two labels, maybe with a port, then the path.
    static const QRegularExpression host(
        QStringLiteral("\\A(?:[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?\\.)+[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?(?::[0-9]+)?(?:[/\\\\?#]|\\z)"));
    // The pattern covers only the start of the text: x.org/a b fits, localhost with its single
    // label does not.
    if (!host.match(text).hasMatch())
        return std::nullopt;
    const bool ftp = text.startsWith(QLatin1String("ftp."), Qt::CaseInsensitive);
    return webUrl((ftp ? QStringLiteral("ftp://") : QStringLiteral("http://")) + text);
}

} // namespace kca
