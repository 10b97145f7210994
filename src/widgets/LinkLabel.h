#pragma once
// A mail link: navy and underlined, blue under the mouse; a click opens "mailto:" + caption with the desktop's
// mail program. Failures are not reported. Tab reaches it, a focus frame shows it, and Enter or Space does what a
// click does; assistive technology reads it as a link it can press.
#include <QLabel>
#include <QUrl>

#include <functional>

namespace kca {

class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString &caption = QString(), QWidget *parent = nullptr);

    // Replaces the desktop's open service (tests observe the address); an empty function restores it.
    static void setMailOpener(std::function<void(const QUrl &)> opener);

    static QColor linkColour();    // under the mouse
    static QColor restColour();    // otherwise

    // Does what a click does.
    void follow();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setTextColour(const QColor &colour);
    bool m_pressed = false;
};

} // namespace kca
