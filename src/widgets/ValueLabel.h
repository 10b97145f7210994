#pragma once
// A value shown as plain text (a size, a licence kind) that a keyboard user can still reach: Tab stops on it and
// a focus frame shows where it is; assistive technology reads it as a read-only text named by its label.
#include <QLabel>

namespace kca {

class ValueLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ValueLabel(const QString &text = QString(), QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kca
