#pragma once
// The panel left of the splitter: as wide as the user dragged it, but it gives way when the window is narrower,
// so the window never grows to make room for it. It holds the tree, the only means of navigation, so it never gets
// narrower than a usable width, whatever is dragged or stored.
#include <QFrame>

namespace kca {

class TreePanel final : public QFrame {
    Q_OBJECT
public:
    explicit TreePanel(QWidget *parent = nullptr);

    int preferredWidth() const;
    // A width the panel cannot take (narrower than the least, wider than every screen: a damaged or hand-edited
    // setting) gives the designed width.
    void setPreferredWidth(int width);

    // The designed 185 pixels, scaled as the design's font is to the desktop's.
    int designedWidth() const;
    // The least width: the headings of the tree stay readable.
    int leastWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    double fontScale() const;

    int m_preferredWidth = -1;   // the designed width until set
};

} // namespace kca
