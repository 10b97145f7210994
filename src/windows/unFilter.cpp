/*
 * Holds a date and a flag that callers read straight from the widgets, so an edit counts at once,
 * whichever button closes the dialog. Both buttons run ButtonOkClick before done, so the tree's
 * "Files" branch is already emptied when the dialog ends. A showing passes through FormShow, which
 * sets the flag from the query, while the date stays as last entered.
 */
#include "windows/unFilter.h"

#include "app/TreeUtils.h"
#include "catalogue/Query.h"
#include "widgets/DateEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/Images.h"
#include "widgets/ScopeGuards.h"
#include "windows/SideWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

TfFilter::TfFilter(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fFilter"));
    setWindowTitle(QStringLiteral("Files Filtering"));
    setFixedSize(177, 130);
    kca::windows::useDesignFont(this);

    Label1 = new QLabel(QStringLiteral("Date:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(28, 24);

    DateEdit1 = new kca::DateEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setGeometry(64, 17, 100, 22);
    DateEdit1->setDefaultToday(true);
    Label1->setBuddy(DateEdit1);

    BitCheckBox1 = new kca::GlyphCheckBox(QStringLiteral("Filtered"), this);
    BitCheckBox1->setObjectName(QStringLiteral("BitCheckBox1"));
    BitCheckBox1->setCaptionLeft(true);
    BitCheckBox1->setTristate(false);
    BitCheckBox1->setGeometry(28, 52, 61, 17);

    BitBtn2 = new QPushButton(kca::toolbarImage(QStringLiteral("ok")), QStringLiteral("&Ok"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(8, 92, 77, 25);
    BitBtn1 = new QPushButton(kca::toolbarImage(QStringLiteral("cancel")), QStringLiteral("&Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(92, 92, 77, 25);
    // Neither button answers Enter or Escape on its own.
    for (QPushButton *button : {BitBtn1, BitBtn2}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        ButtonOkClick();
        done(QDialog::Accepted);
    });
    // Cancel resets the tree as Ok does and restores neither date nor flag; the result code is
    // what differs.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        ButtonOkClick();
        done(QDialog::Rejected);
    });

    // The Tab order puts Cancel before Ok, although Ok stands to its left.
    setTabOrder(DateEdit1, BitCheckBox1);
    setTabOrder(BitCheckBox1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    FormCreate();
}

// Tree and query are kept as plain pointers and not owned, so they must live as long as the dialog
// may use them. The handler may be empty.
void TfFilter::attach(QTreeWidget *tree, std::function<void(QTreeWidgetItem *)> treeViewChange,
                      const kca::Query *query1)
{
    m_tree = tree;
    m_treeViewChange = std::move(treeViewChange);
    m_query1 = query1;
}

bool TfFilter::filtered() const
{
    return BitCheckBox1->isChecked();
}

QDate TfFilter::filterDate() const
{
    return DateEdit1->date();
}

QString TfFilter::filterDateText() const
{
    return DateEdit1->text();
}

void TfFilter::FormCreate()
{
    DateEdit1->setDate(QDate::currentDate());
}

void TfFilter::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Centred once; later showings open where the dialog was last closed.
    if (!m_shownBefore) {
        m_shownBefore = true;
        kca::windows::centreOnScreen(this);
    }
    FormShow();
}

void TfFilter::FormShow()
{
    // Overwrites the tick left at the last closing: the flag shows how the query was last opened,
    // not what was last chosen.
    BitCheckBox1->setChecked(m_query1 && m_query1->lastOpenFiltered());
}

void TfFilter::ButtonOkClick()
{
    // Without a tree or its root there is nothing to reset; without "Files" the root is still selected afresh.
    if (!m_tree)
        return;
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    if (!root)
        return;
    {
        kca::RepaintSuspended suspended(m_tree);
        // Called directly, because setCurrentItem below emits no change when the root is already
        // current. It runs while the old children still exist.
        if (m_treeViewChange)
            m_treeViewChange(root);
        if (QTreeWidgetItem *files = kca::FindChildNode(m_tree, root, QStringLiteral("Files"))) {
            // takeChildren hands the items over to the caller, so they have to be deleted here.
            qDeleteAll(files->takeChildren());
            // Collapsed with its expand button, so the next expansion builds the category pages again.
            files->setExpanded(false);
            kca::setHasChildrenMark(files, true);
        }
    }
    // Done after the inner scope, when the tree may repaint again.
    m_tree->setCurrentItem(root);
}
