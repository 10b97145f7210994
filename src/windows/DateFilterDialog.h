#pragma once
// The date filter dialog: the day from which category file lists are shown, and whether they are filtered at all.
// It applies nothing itself: Ok reports that the user confirmed the dialog, and as it closes, whichever way, it
// hands on what it holds for the lists built from then on. Ok takes only a text that is a date; Cancel, Escape and
// the close box leave everything as it was when the dialog was shown.
#include <QDate>
#include <QDialog>

class QPushButton;

namespace kca {

class DateEdit;
class GlyphCheckBox;

class DateFilterDialog final : public QDialog {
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

    // Puts back the date and the tick shown when the dialog opened.
    void reject() override;

signals:
    // "Ok" was pressed on a date. Sent before the dialog closes.
    void applied();
    // The dialog closes, by a button or its close box: the filter as it now holds it, the date as shown.
    void filterKept(bool filtered, const QDate &from, const QString &shownText);

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void confirm();
    void refuse(const QString &shown);

    DateEdit *m_date = nullptr;
    GlyphCheckBox *m_filtered = nullptr;
    bool m_shownBefore = false;
    QString m_shownText;     // as the dialog opened
    bool m_shownFiltered = false;
};

} // namespace kca
