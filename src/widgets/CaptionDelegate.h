#pragma once
// The item delegate of a view of one-line captions, such as a tree of file names: it measures a caption's width
// from its characters' advances instead of laying the text out. A view that sizes a column to its contents asks
// for the widths of a thousand rows at each change, and laying each one out took longer than the change.
// The width it gives is never narrower than the text laid out (kerning only narrows a Latin text), so no caption
// is cut short; it is wider by what kerning takes back, under a pixel a character.
#include <QFont>
#include <QStyledItemDelegate>

#include <array>
#include <vector>

namespace kca {

class CaptionDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CaptionDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // What the style adds to an item besides its text, and the font's printable ASCII characters' advances; made
    // once for each font, decoration size and whether there is a decoration.
    struct Measures {
        QFont font;
        QSize decorationSize;
        bool decorated = false;
        int besideText = 0;
        int height = 0;
        std::array<qreal, 95> advances{};
    };
    const Measures &measures(const QStyleOptionViewItem &option, bool decorated) const;

    mutable std::vector<Measures> m_measures;
};

} // namespace kca
