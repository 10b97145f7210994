#pragma once
// The find dialog: searches one data set record by record for a text, in one field or in all of them, and
// leaves the cursor on the record found.

#include "catalogue/DataSet.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace kca {
class ImageButton;
} // namespace kca

class TDBFinddialog3 : public QDialog {
    Q_OBJECT
public:
    explicit TDBFinddialog3(QWidget *parent = nullptr);
    ~TDBFinddialog3() override;

    // The data set to search; must be open while the dialog is shown.
    void setDataset(kca::DataSet *dataset);
    kca::DataSet *Dataset() const { return m_dataset; }

    // True while a search runs (between the first pass and its end).
    bool searching() const { return m_searching; }

    // Controls, named as in the layout.
    QWidget *ButtonBar = nullptr;
    kca::ImageButton *ctrFirst = nullptr;
    kca::ImageButton *ctrPrior = nullptr;
    kca::ImageButton *ctrNext = nullptr;
    kca::ImageButton *ctrLast = nullptr;
    kca::ImageButton *ctrCancel = nullptr;
    QLabel *LabelFindwhat = nullptr;
    QLineEdit *Findwhat = nullptr;
    QLabel *LabelCBwhere = nullptr;
    QComboBox *CBwhere = nullptr;
    QCheckBox *CBmatchcase = nullptr;
    QLabel *LabelBoxPosition = nullptr;
    QComboBox *BoxPosition = nullptr;

    static QString allColumnsText() { return QStringLiteral("(All columns)"); }

public slots:
    void FormShow();
    void ctrClick(QObject *Sender);
    void CBwhereChange();
    void Find();
    void EnableButtons();
    void DisableButtons();

public:
    // A close asked for while a search runs waits for the search to end.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Direction { Down, Up };

    QString targetText();

    QPointer<kca::DataSet> m_dataset;
    Direction m_direction = Direction::Down;
    bool m_stopRequest = false;
    bool m_inPlace = false;
    bool m_searching = false;
    bool m_closePending = false;
    int m_pendingResult = QDialog::Rejected;
};
