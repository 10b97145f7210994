#pragma once
// The panel left of the splitter: as wide as the user dragged it, but it gives way when the window is narrower,
// so the window never grows to make room for it.
#include <QFrame>

namespace kca {

class TreePanel final : public QFrame {
    Q_OBJECT
public:
    explicit TreePanel(QWidget *parent = nullptr);

    int preferredWidth() const { return m_preferredWidth; }
    void setPreferredWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int m_preferredWidth = 185;
};

} // namespace kca
