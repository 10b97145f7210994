/*
 * Answers size hints for plain ASCII captions by adding up stored character widths, and leaves
 * other items to the base delegate. sizeHint() decides which way an item goes, and measures()
 * finds or makes the stored widths together with the room the style adds around the text. Entries
 * stay for the delegate's lifetime.
 */
#include "widgets/CaptionDelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include <cmath>

namespace kca {

namespace {

QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

bool isPrintableAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

} // namespace

CaptionDelegate::CaptionDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// The reference points into m_measures, so it holds only until a later call adds an entry and the
// vector moves its elements.
const CaptionDelegate::Measures &CaptionDelegate::measures(const QStyleOptionViewItem &option, bool decorated) const
{
    for (const Measures &m : m_measures) {
        if (m.decorated == decorated && m.decorationSize == option.decorationSize && m.font == option.font)
            return m;
    }
    Measures m;
    m.font = option.font;
    m.decorationSize = option.decorationSize;
    m.decorated = decorated;
    const QFontMetricsF metrics(option.font);
    for (int c = 0x20; c <= 0x7E; ++c)
        m.advances[size_t(c - 0x20)] = metrics.horizontalAdvance(QChar(c));
    // The style's size of an item of one character, less that character: margins, decoration and spacing.
    QStyleOptionViewItem one = option;
    one.text = QStringLiteral("x");
    one.features = QStyleOptionViewItem::HasDisplay;
    if (decorated) {
        one.features |= QStyleOptionViewItem::HasDecoration;
        QPixmap blank(option.decorationSize);
        blank.fill(Qt::transparent);
        one.icon = QIcon(blank);
    }
    const QSize size = styleOf(option)->sizeFromContents(QStyle::CT_ItemViewItem, &one, QSize(), option.widget);
    // Only the surroundings are kept: an item 20 wide whose "x" measures 6.4 leaves 20 - 7 = 13.
    m.besideText = size.width() - int(std::ceil(metrics.horizontalAdvance(QLatin1Char('x'))));
    m.height = size.height();
    m_measures.push_back(m);
    return m_measures.back();
}

QSize CaptionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Anything but a plain caption in the view's font is measured as the base delegate measures it.
    const QVariant display = index.data(Qt::DisplayRole);
    if (display.typeId() != QMetaType::QString || option.features.testFlag(QStyleOptionViewItem::WrapText)
        || index.data(Qt::FontRole).isValid() || index.data(Qt::CheckStateRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    const QString text = display.toString();
    // Also guards the index below: a character outside 0x20 to 0x7E would fall outside the 95
    // advances.
    if (!isPrintableAscii(text))
        return QStyledItemDelegate::sizeHint(option, index);
    const Measures &m = measures(option, index.data(Qt::DecorationRole).isValid());
    qreal width = 0;
    for (QChar c : text)
        width += m.advances[size_t(c.unicode() - 0x20)];
    // Rounded up once, after the sum: three characters of 6.4 make 19.2 and take 20, where
    // rounding each would take 21.
    return QSize(m.besideText + int(std::ceil(width)), m.height);
}

} // namespace kca
