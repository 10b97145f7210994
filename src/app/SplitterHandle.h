#pragma once
// A thin vertical bar that the user drags to change the width of the panel on its left.
#include <QWidget>

namespace kca {

class TreePanel;

class SplitterHandle final : public QWidget {
    Q_OBJECT
public:
    SplitterHandle(TreePanel *controlled, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TreePanel *m_controlled;
    int m_pressX = 0;
    int m_startWidth = 0;
    bool m_dragging = false;
};

} // namespace kca
