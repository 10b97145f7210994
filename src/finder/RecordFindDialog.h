#pragma once
// The find dialog: searches a data set record by record for a text, in one field or in all of them, forwards or
// backwards, and leaves the cursor on the record found (or where the search ran out).
#include "catalogue/DataSet.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kca {

class ImageButton;

class RecordFindDialog final : public QDialog {
    Q_OBJECT
public:
    RecordFindDialog(DataSet *dataSet, QWidget *parent = nullptr);
    ~RecordFindDialog() override;

    // True while a search runs.
    bool isSearching() const { return m_searching; }

    // A close asked for while a search runs waits for the search to end.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    // Enter searches on, as Next does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Direction { Down, Up };

    void prepare();
    void updatePositionChoice();
    void searchFrom(bool fromEnd, Direction direction);
    void searchOn(Direction direction);
    void cancel();
    void search();
    void setSearchButtonsEnabled(bool enabled);
    QString targetText(bool folded);   // what the search compares on the current record

    QPointer<DataSet> m_dataSet;
    ImageButton *m_first = nullptr;
    ImageButton *m_prior = nullptr;
    ImageButton *m_next = nullptr;
    ImageButton *m_last = nullptr;
    QLineEdit *m_text = nullptr;
    QComboBox *m_where = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QComboBox *m_position = nullptr;

    Direction m_direction = Direction::Down;
    bool m_stopRequest = false;
    bool m_inPlace = false;
    bool m_searching = false;
    bool m_closePending = false;
    int m_pendingResult = QDialog::Rejected;
};

} // namespace kca
