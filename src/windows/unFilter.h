#pragma once
// The date filter dialog: holds the date and the "Filtered" flag that category file lists are narrowed by, and
// makes the "Files" branch of the catalogue tree forget its lists when it is closed with a button.

#include <QDate>
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kca {
class DateEdit;
class GlyphCheckBox;
class Query;
} // namespace kca

class TfFilter : public QDialog {
    Q_OBJECT
public:
    explicit TfFilter(QWidget *parent = nullptr);

    // The main window's catalogue tree, its selection handler and its file list query. Until attached, the
    // buttons leave the tree alone and the flag shows unticked at every showing.
    void attach(QTreeWidget *tree, std::function<void(QTreeWidgetItem *)> treeViewChange,
                const kca::Query *query1);

    // What the file lists read.
    bool filtered() const;
    QDate filterDate() const;        // a text that gives no valid date reads as today
    QString filterDateText() const;  // exactly as shown

    QLabel *Label1 = nullptr;
    kca::DateEdit *DateEdit1 = nullptr;
    kca::GlyphCheckBox *BitCheckBox1 = nullptr;
    QPushButton *BitBtn2 = nullptr;   // "&Ok"
    QPushButton *BitBtn1 = nullptr;   // "&Cancel"

public slots:
    void FormCreate();
    void FormShow();
    void ButtonOkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTreeWidget *m_tree = nullptr;
    std::function<void(QTreeWidgetItem *)> m_treeViewChange;
    const kca::Query *m_query1 = nullptr;
    bool m_shownBefore = false;
};
