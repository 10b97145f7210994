#pragma once
// The about box: the program's name and version, its author and a mail link to the author.
#include <QDialog>

namespace kca {

class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_ok = nullptr;
    bool m_shownBefore = false;
};

} // namespace kca
