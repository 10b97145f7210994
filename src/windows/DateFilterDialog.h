#pragma once
// The date filter dialog: the day from which category file lists are shown, and whether they are filtered at all.
// It applies nothing itself: its buttons report that the user confirmed the dialog, and the file lists read its
// values whenever they are built.
#include <QDate>
#include <QDialog>

class QPushButton;

namespace kca {

class DateEdit;
class GlyphCheckBox;

class DateFilterDialog : public QDialog {
    Q_OBJECT
public:
    explicit DateFilterDialog(QWidget *parent = nullptr);

    bool isFiltered() const;
    // Shown ticked or not; the owner sets it from the list last built before each showing.
    void setFiltered(bool filtered);
    // A text that gives no valid date reads as today.
    QDate filterDate() const;
    // Exactly as shown.
    QString filterDateText() const;

signals:
    // "Ok" or "Cancel" was pressed; both keep what the user changed. Sent before the dialog closes.
    void applied();

protected:
    void showEvent(QShowEvent *event) override;

private:
    DateEdit *m_date = nullptr;
    GlyphCheckBox *m_filtered = nullptr;
    bool m_shownBefore = false;
};

} // namespace kca
