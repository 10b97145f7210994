#pragma once
// The about box: the program's name and version, its author and a mail link to the author.
#include <QDialog>

class QLabel;
class QPushButton;

namespace kca {
class LinkLabel;
}

class TfAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfAbout(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    kca::LinkLabel *ASLink1 = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *Button1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shownBefore = false;
};
