#pragma once
// A check box that draws its own glyphs: an empty box, a box with a tick and a box with a question mark
// (partly checked). Display-only boxes show a state the user cannot change.
#include <QCheckBox>

namespace kca {

class GlyphCheckBox final : public QCheckBox {
    Q_OBJECT
public:
    explicit GlyphCheckBox(const QString &caption = QString(), QWidget *parent = nullptr);

    void setCaptionLeft(bool left);
    bool captionLeft() const { return m_captionLeft; }

    // Ignores mouse, keys, its access key and assistive technology's Toggle but keeps showing its state;
    // assistive technology reads it as a read-only check box in that state. Tab still reaches it, so that it
    // is read like every other value; a click does not focus it.
    void setDisplayOnly(bool on);
    bool isDisplayOnly() const { return m_displayOnly; }

    // The glyph's box is drawn in this square; 13 by default.
    static constexpr int GlyphSize = 13;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QRect glyphRect() const;
    QRect captionRect() const;
    bool m_captionLeft = false;
    bool m_displayOnly = false;
    Qt::FocusPolicy m_focusPolicy = Qt::StrongFocus;
};

} // namespace kca
