#pragma once
// A raised strip of image buttons side by side, each 49 x 45 and overlapping its neighbour by one pixel. A button
// whose caption is wider in the desktop's font grows, and the buttons after it move along, so no caption is cut.
#include <QFrame>

namespace kca {

class ImageButton;

class ButtonStrip final : public QFrame {
    Q_OBJECT
public:
    explicit ButtonStrip(QWidget *parent = nullptr);

    // The new button goes to the right of the last one; `name` becomes its objectName.
    ImageButton *addButton(const QString &name, const QString &caption, const QString &hint, const QIcon &picture);

private:
    ImageButton *m_last = nullptr;
};

} // namespace kca
