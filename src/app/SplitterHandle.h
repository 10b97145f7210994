#pragma once
// A thin vertical bar that the user drags to change the width of the panel on its left.
#include <QWidget>

namespace kca {

class SplitterHandle : public QWidget {
    Q_OBJECT
public:
    SplitterHandle(QWidget *controlled, QWidget *parent = nullptr);
    // The controlled panel's width; kept as its fixed width so that layouts leave it alone.
    static void setPanelWidth(QWidget *panel, int width);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_controlled;
    int m_pressX = 0;
    int m_startWidth = 0;
    bool m_dragging = false;
};

} // namespace kca
