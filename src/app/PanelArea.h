#pragma once
// The right-hand side of the main window: it shows one detail panel at a time and scrolls when the window is too
// small for it. It asks for room for the largest of its panels, shown or not, so that a window laid out by it cuts
// off none of them: as wide as the widest would like, as high as the tallest needs (the memos take what is left).
// It is no Tab stop of its own: the control that takes the focus is scrolled into view.
#include <QScrollArea>

namespace kca {

class PanelArea final : public QScrollArea {
    Q_OBJECT
public:
    explicit PanelArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace kca
