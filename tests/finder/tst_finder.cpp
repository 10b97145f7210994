// The find dialog driven through its own buttons, over a small in-memory data set.

#include "catalogue/DataSet.h"
#include "finder/RecordFindDialog.h"
#include "finder/RecordFinder.h"
#include "gui/PendingEvents.h"
#include "support/ModalHelper.h"
#include "support/VectorDataSet.h"
#include "widgets/ImageButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <liburing.h>

#include <functional>
#include <thread>

namespace {

using kca::test::BoxAnswerer;
using kca::test::VectorDataSet;

// The dialog's controls, found as anyone holding its design would find them.
struct FindControls {
    // Looks the controls up by type and object name at any depth below the dialog. findChild gives
    // null for a name that is missing or of another type, and the tests use most of these pointers
    // unchecked, so renaming a control in the dialog means renaming it here. Taking a plain
    // QWidget lets executeMakesFreshDialog() use it on a dialog it knows only as a modal widget.
    explicit FindControls(const QWidget &dialog)
        : first(dialog.findChild<kca::ImageButton *>("ctrFirst")),
          prior(dialog.findChild<kca::ImageButton *>("ctrPrior")),
          next(dialog.findChild<kca::ImageButton *>("ctrNext")),
          last(dialog.findChild<kca::ImageButton *>("ctrLast")),
          cancel(dialog.findChild<kca::ImageButton *>("ctrCancel")),
          text(dialog.findChild<QLineEdit *>("Findwhat")), where(dialog.findChild<QComboBox *>("CBwhere")),
          matchCase(dialog.findChild<QCheckBox *>("CBmatchcase")),
          position(dialog.findChild<QComboBox *>("BoxPosition"))
    {
    }
    // Borrowed from the dialog, which owns them; they dangle once it is deleted.
    kca::ImageButton *first, *prior, *next, *last, *cancel;
    QLineEdit *text;
    QComboBox *where;
    QCheckBox *matchCase;
    QComboBox *position;
};

// The order matters: openingState() expects the field list in it, and executeMakesFreshDialog()
// expects Info at index 2, behind "(All columns)" and Name.
const std::vector<VectorDataSet::Column> kColumns = {
    {"Name", kca::FieldKind::Text},
    {"Info", kca::FieldKind::Text},
    {"Flag", kca::FieldKind::Logical},
    {"Pic", kca::FieldKind::Graphic},
    {"Num", kca::FieldKind::Integer},
};

// The searches are built on these values. "abc" begins Beta's Info but sits inside gamma's,
// "secret" occurs in the picture alone, gamma's Flag is null, and the accented word is in capitals
// in Name and in small letters in Info. Changing a value or the order of the rows changes the
// expected results in search_data().
std::vector<std::vector<QVariant>> sampleRows()
{
    return {
        {"alpha", "first row", true, QByteArray("secret"), 1},
        {"Beta", "abcd", false, QVariant(), 2},
        {"gamma", "xabc", QVariant(), QVariant(), 3},
        {QString::fromUtf8("ÉCOLE"), QString::fromUtf8("école"), false, QVariant(), 4},
        {"omega", "last one", true, QVariant(), 5},
    };
}

// The names in the sample rows are unique, so the name tells which record the cursor is on.
QString currentName(kca::DataSet &ds)
{
    return ds.fieldByName("Name").asString();
}

// Counts rows from 0; for row 0 it calls first() alone, which is also all that an empty data set
// gets.
void moveToRow(kca::DataSet &ds, int row)
{
    ds.first();
    for (int i = 0; i < row; ++i)
        ds.next();
}

// Opens and places the data set and hands back its address, so that ShownFinder can do this inside
// its initialiser list, before the dialog is built on it.
VectorDataSet *opened(VectorDataSet &ds, int startRow)
{
    ds.open();
    moveToRow(ds, startRow);
    return &ds;
}

// A find dialog shown over open rows, the cursor on `startRow`.
struct ShownFinder {
    // The members are built in the order of their declaration: the data set, the dialog that is
    // given its address, then the controls looked up in that dialog.
    explicit ShownFinder(std::vector<std::vector<QVariant>> rows = sampleRows(), int startRow = 0)
        : ds(kColumns, std::move(rows)), dialog(opened(ds, startRow)), c(dialog)
    {
        // Shown without exec(), so control comes straight back to the test.
        dialog.show();
    }
    // Has to stay above the dialog: members are destroyed in reverse, so the dialog goes while its
    // data set still exists.
    VectorDataSet ds;
    kca::RecordFindDialog dialog;
    const FindControls c;
};

// The text stands between double quotes even when it is empty: notFound("") is two quotes followed
// by " not found!".
QString notFound(const QString &text)
{
    return QLatin1Char('"') + text + QStringLiteral("\" not found!");
}

// Cancel is left out on purpose, as it stays enabled while a search runs; these four are disabled
// for that time and have to come back afterwards.
bool searchButtonsEnabled(const QDialog &dialog)
{
    const FindControls dlg(dialog);
    return dlg.first->isEnabled() && dlg.prior->isEnabled() && dlg.next->isEnabled()
        && dlg.last->isEnabled();
}

} // namespace

// Each slot builds its own data set and dialog. A search runs inside the click that starts it, so
// mouseClick() returns when the search is over and the cursor can be checked on the next line.
// What has to happen in the middle of a search is hooked in through VectorDataSet::onRead, and a
// BoxAnswerer has to exist before a click that can bring up a message box, since the click does
// not return until the box is closed.
class FinderTest : public QObject {
    Q_OBJECT
private slots:
    void openingState();
    void focusOrder();
    void positionFollowsWhere();
    void enterSearchesOn_data();
    void enterSearchesOn();
    void search_data();
    void search();
    void missingFieldReportsError_data();
    void missingFieldReportsError();
    void emptyDataSet_data();
    void emptyDataSet();
    void cancelStopsAtNextRecord();
    void optionsChangedDuringSearchCountAtTheNextRecord_data();
    void optionsChangedDuringSearchCountAtTheNextRecord();
    void closeBoxLetsSearchFinish();
    void executeMakesFreshDialog();
    void pendingEventsSeenAsTheyArrive();
};

void FinderTest::openingState()
{
    ShownFinder f;
    // The positions compared further down are settled once the window has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));

    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Find"));
    QStringList where;
    for (int i = 0; i < f.c.where->count(); ++i)
        where << f.c.where->itemText(i);
    // The picture field is left out; the others in column order.
    QCOMPARE(where, (QStringList{"(All columns)", "Name", "Info", "Flag", "Num"}));
    QCOMPARE(f.c.where->currentIndex(), 0);
    QCOMPARE(f.c.position->currentText(), QStringLiteral("Anywhere"));
    QVERIFY(!f.c.position->isEnabled());
    QVERIFY(!f.c.matchCase->isChecked());
    QVERIFY(f.c.text->text().isEmpty());
    QVERIFY(searchButtonsEnabled(f.dialog));
    QVERIFY(f.c.cancel->isEnabled());

    const QStringList captions = {f.c.first->text(), f.c.prior->text(), f.c.next->text(),
                                  f.c.last->text(), f.c.cancel->text()};
    // The ampersands mark the access keys and are part of the text.
    QCOMPARE(captions, (QStringList{"&First", "&Prior", "&Next", "&Last", "&Cancel"}));
    // Left to right in that order along the top.
    QVERIFY(f.c.first->x() < f.c.prior->x());
    QVERIFY(f.c.prior->x() < f.c.next->x());
    QVERIFY(f.c.next->x() < f.c.last->x());
    QVERIFY(f.c.last->x() < f.c.cancel->x());
    // A button's y() counts from its own parent, so it is mapped to the dialog before it is
    // compared.
    QVERIFY(f.c.first->mapTo(&f.dialog, QPoint()).y() < f.c.text->y());
    QVERIFY(!f.c.first->icon().isNull());
}

void FinderTest::focusOrder()
{
    ShownFinder f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.dialog));

    // Both the set of controls looked for and the order expected of them.
    const QList<QWidget *> labelled = {f.c.text, f.c.where, f.c.matchCase, f.c.position};
    QList<QWidget *> order;
    QWidget *w = f.c.text;
    // The focus chain is a ring that also runs through the buttons and other widgets, which are
    // passed over. The test comes at the end because the walk starts on the widget it stops at. If
    // one of the four were not in the chain, the walk would end after one round with a shorter
    // list and the comparison would fail.
    do {
        if (labelled.contains(w))
            order << w;
        w = w->nextInFocusChain();
    } while (w != f.c.text && order.size() < labelled.size());
    QCOMPARE(order, labelled);
}

// Enter searches on downwards, as Next does, from the text, the lists and the check box alike.
void FinderTest::enterSearchesOn_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // Return and the keypad's Enter are different key codes, so both are tried.
    QTest::newRow("text, Return") << "Findwhat" << int(Qt::Key_Return);
    QTest::newRow("text, Enter") << "Findwhat" << int(Qt::Key_Enter);
    QTest::newRow("where") << "CBwhere" << int(Qt::Key_Return);
    QTest::newRow("match case") << "CBmatchcase" << int(Qt::Key_Return);
}

void FinderTest::enterSearchesOn()
{
    QFETCH(QString, focus);
    QFETCH(int, key);

    VectorDataSet ds(kColumns, sampleRows());
    ds.open();
    moveToRow(ds, 0);
    kca::RecordFindDialog dlg(&ds);
    const FindControls c(dlg);
    dlg.show();
    // Without an active window QApplication::focusWidget() can be null, and the keys would have no
    // receiver.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Beta and gamma have no "o" in any searched column, so the search passes over them. ÉCOLE
    // matches because its capital O is folded.
    c.text->setText(QStringLiteral("o"));
    QWidget *focused = dlg.findChild<QWidget *>(focus);
    focused->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // From "alpha" on, the next name with an "o" in it.
    QCOMPARE(currentName(ds), QString::fromUtf8("ÉCOLE"));
    // The second press goes on from the record found by the first. Both find something, so no
    // message box comes up and no answerer is needed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(currentName(ds), QStringLiteral("omega"));
    // Enter must not close the dialog, as it would if it reached an accepting default button.
    QVERIFY(dlg.isVisible());
}

void FinderTest::positionFollowsWhere()
{
    ShownFinder f;

    // Choosing a single field is what enables the position list; it starts from the value it
    // showed while disabled.
    f.c.where->setCurrentText("Info");
    QVERIFY(f.c.position->isEnabled());
    QCOMPARE(f.c.position->currentText(), QStringLiteral("Anywhere"));
    f.c.position->setCurrentText("Beginning");
    f.c.where->setCurrentText("Name");
    QCOMPARE(f.c.position->currentText(), QStringLiteral("Beginning"));   // a field keeps the choice
    // Index 0 is "(All columns)". Going back to it throws the choice of "Beginning" away and locks
    // the list again.
    f.c.where->setCurrentIndex(0);
    QCOMPARE(f.c.position->currentText(), QStringLiteral("Anywhere"));
    QVERIFY(!f.c.position->isEnabled());
}

void FinderTest::search_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("beginning");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("endName");      // Name of the record the cursor stops on
    QTest::addColumn<QString>("message");      // empty: found, no message

    const QString all = "(All columns)";
    // Empty text matches no record, not every record: the cursor runs on to the last one and the
    // message shows an empty pair of quotes.
    QTest::newRow("empty text runs to the end") << 0 << "ctrNext" << all << false << false << "" << "omega"
                                                << notFound("");
    QTest::newRow("empty text upwards") << 3 << "ctrPrior" << all << false << false << "" << "alpha" << notFound("");
    // Next normally starts behind the current record. On the last one there is nothing behind it,
    // so that record itself is examined and can match.
    QTest::newRow("next at last record, match") << 4 << "ctrNext" << all << false << false << "omega" << "omega"
                                                << "";
    QTest::newRow("next at last record, no match") << 4 << "ctrNext" << all << false << false << "alpha"
                                                   << "omega" << notFound("alpha");
    // The same at the other end: with no record above, Prior examines the first one.
    QTest::newRow("prior at first record, match") << 0 << "ctrPrior" << all << false << false << "alpha"
                                                  << "alpha" << "";
    QTest::newRow("prior at first record, no match") << 0 << "ctrPrior" << all << false << false << "omega"
                                                     << "alpha" << notFound("omega");
    QTest::newRow("first matches first record") << 3 << "ctrFirst" << all << false << false << "alpha" << "alpha"
                                                << "";
    QTest::newRow("last matches last record") << 1 << "ctrLast" << all << false << false << "omega" << "omega"
                                              << "";
    // The "o" in alpha's own "first row" does not count, since the search starts on the record
    // after it; Beta and gamma have none, so it ends on ÉCOLE.
    QTest::newRow("next skips the current record") << 0 << "ctrNext" << "Info" << false << false << "o"
                                                   << QString::fromUtf8("ÉCOLE") << "";
    // Going up from omega, gamma's "xabc" comes before Beta's "abcd".
    QTest::newRow("prior searches upwards") << 4 << "ctrPrior" << "Info" << false << false << "abc" << "gamma"
                                            << "";
    // Over all columns the fields are joined without a separator: "alpha" and "first row" give
    // "alphafirst row".
    QTest::newRow("text spans two fields") << 2 << "ctrFirst" << all << false << false << "alphafirst"
                                           << "alpha" << "";
    // alpha's Flag is set too but is the current record; Beta and ÉCOLE are false and gamma is
    // null, which leaves omega.
    QTest::newRow("true matches a set logical field") << 0 << "ctrNext" << all << false << false << "true"
                                                      << "omega" << "";
    // A set field reads "True" with a capital T, so "true" finds it only while case is ignored.
    QTest::newRow("True needs match case off") << 0 << "ctrFirst" << all << false << true << "true" << "omega"
                                               << notFound("true");
    QTest::newRow("logical field by name") << 0 << "ctrNext" << "Flag" << true << false << "false" << "Beta"
                                           << "";
    QTest::newRow("integer field as text") << 0 << "ctrNext" << "Num" << true << false << "4"
                                           << QString::fromUtf8("ÉCOLE") << "";
    QTest::newRow("picture field is not searched") << 0 << "ctrFirst" << all << false << false << "secret"
                                                   << "omega" << notFound("secret");
    QTest::newRow("ABC finds abc") << 0 << "ctrFirst" << "Info" << false << false << "ABC" << "Beta" << "";
    // Folding and joining together: "Beta" and "abcd" become "betaabcd", which holds "betaabc".
    QTest::newRow("ABC finds Beta's abc") << 0 << "ctrFirst" << all << false << false << "BETAABC" << "Beta" << "";
    QTest::newRow("match case keeps ABC apart") << 0 << "ctrFirst" << "Info" << false << true << "ABC"
                                                << "omega" << notFound("ABC");
    QTest::newRow("match case finds exact") << 0 << "ctrFirst" << "Name" << false << true << "Beta" << "Beta"
                                            << "";
    // Only A to Z are folded, so "É" stays a capital and does not match the small "é" in Info.
    QTest::newRow("accented capital does not fold") << 0 << "ctrFirst" << "Info" << false << false
                                                    << QString::fromUtf8("É") << "omega"
                                                    << notFound(QString::fromUtf8("É"));
    QTest::newRow("accented lower case as typed") << 0 << "ctrFirst" << "Info" << false << false
                                                  << QString::fromUtf8("é") << QString::fromUtf8("ÉCOLE") << "";
    QTest::newRow("only A-Z fold in the target") << 0 << "ctrFirst" << "Name" << false << false
                                                 << QString::fromUtf8("école") << "omega"
                                                 << notFound(QString::fromUtf8("école"));
    // ÉCOLE folds to "École", keeping its first letter, and that holds "Écol".
    QTest::newRow("folded capitals of an accented word") << 0 << "ctrFirst" << "Name" << false << false
                                                         << QString::fromUtf8("Écol") << QString::fromUtf8("ÉCOLE")
                                                         << "";
    QTest::newRow("beginning finds abcd") << 0 << "ctrFirst" << "Info" << true << false << "abc" << "Beta" << "";
    // Starting on Beta, the search meets "xabc" next, where "abc" is not at the beginning, and
    // goes on to the end. The last row of this table repeats it with "Anywhere" and stops on
    // gamma.
    QTest::newRow("beginning skips xabc") << 1 << "ctrNext" << "Info" << true << false << "abc" << "omega"
                                          << notFound("abc");
    QTest::newRow("markup shows as typed") << 0 << "ctrFirst" << all << false << false << "<b>zz</b>" << "omega"
                                           << notFound("<b>zz</b>");
    QTest::newRow("anywhere finds xabc") << 1 << "ctrNext" << "Info" << false << false << "abc" << "gamma" << "";
}

void FinderTest::search()
{
    QFETCH(int, startRow);
    QFETCH(QString, button);
    QFETCH(QString, where);
    QFETCH(bool, beginning);
    QFETCH(bool, matchCase);
    QFETCH(QString, text);
    QFETCH(QString, endName);
    QFETCH(QString, message);

    ShownFinder f(sampleRows(), startRow);

    f.c.text->setText(text);
    f.c.where->setCurrentText(where);
    // setCurrentText() on a list that cannot be edited does nothing for an unknown entry, so a
    // misspelt field name in the table is caught here.
    QCOMPARE(f.c.where->currentText(), where);
    // Set after the field, because "(All columns)" would put the position back to "Anywhere".
    if (beginning)
        f.c.position->setCurrentText("Beginning");
    f.c.matchCase->setChecked(matchCase);

    BoxAnswerer answerer;
    auto *b = f.dialog.findChild<kca::ImageButton *>(button);
    // The button name comes from the table; a wrong one would give null and a click on nothing.
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);

    QCOMPARE(currentName(f.ds), endName);
    // Compares the whole list, so a second box fails the test just as a missing one does.
    QCOMPARE(answerer.texts, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(answerer.plainTexts, message.isEmpty() ? QList<bool>() : QList<bool>{true});
    // Whatever the outcome, the search has to undo what it switched off: the data set's controls,
    // the buttons and its own searching state. The dialog stays open for the next search.
    QVERIFY(!f.ds.controlsDisabled());
    QVERIFY(searchButtonsEnabled(f.dialog));
    QVERIFY(!f.dialog.isSearching());
    QVERIFY(f.dialog.isVisible());
}

void FinderTest::missingFieldReportsError_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("endName");

    // The cursor steps back against the direction after the failed read.
    QTest::newRow("next") << 1 << "ctrNext" << "Beta";
    // From ÉCOLE the cursor moves up to gamma, fails to read the field there and steps back down
    // to ÉCOLE.
    QTest::newRow("prior") << 3 << "ctrPrior" << QString::fromUtf8("ÉCOLE");
    // The failed read is on the first record, and a step back from there leads nowhere.
    QTest::newRow("first") << 3 << "ctrFirst" << "alpha";
    QTest::newRow("last") << 1 << "ctrLast" << "omega";
}

void FinderTest::missingFieldReportsError()
{
    QFETCH(int, startRow);
    QFETCH(QString, button);
    QFETCH(QString, endName);

    ShownFinder f(sampleRows(), startRow);
    // Puts a name into the list that the data set has no column for, so reading it fails on the
    // first record examined.
    f.c.where->addItem("NoSuchField");
    f.c.where->setCurrentText("NoSuchField");
    f.c.text->setText("a");

    BoxAnswerer answerer;
    QTest::mouseClick(f.dialog.findChild<kca::ImageButton *>(button), Qt::LeftButton);
    QCOMPARE(answerer.texts, QStringList{"DBFind error!"});
    QCOMPARE(answerer.plainTexts, QList<bool>{true});
    QCOMPARE(currentName(f.ds), endName);
    QVERIFY(!f.ds.controlsDisabled());
    QVERIFY(searchButtonsEnabled(f.dialog));

    // The dialog stays usable: the next search on a real field works.
    f.c.where->setCurrentText("Name");
    f.c.text->setText("gamma");
    QTest::mouseClick(f.c.first, Qt::LeftButton);
    QCOMPARE(currentName(f.ds), QStringLiteral("gamma"));
    // Still the one box from the failed search; the second search found its record without a
    // message.
    QCOMPARE(answerer.texts.size(), 1);
}

void FinderTest::emptyDataSet_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    // Gives eight rows, each button with a text and with none. The second name is formatted from
    // the button's name to keep the row names apart.
    for (const char *b : {"ctrFirst", "ctrPrior", "ctrNext", "ctrLast"}) {
        QTest::newRow(b) << QString(b) << "a";
        QTest::addRow("%s empty text", b) << QString(b) << "";
    }
}

void FinderTest::emptyDataSet()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    // The empty list is passed explicitly, as the default would be the sample rows.
    ShownFinder f(std::vector<std::vector<QVariant>>{});
    f.c.text->setText(text);
    BoxAnswerer answerer;
    QTest::mouseClick(f.dialog.findChild<kca::ImageButton *>(button), Qt::LeftButton);
    // An empty data set counts as not found. Exactly one box is expected, so the "DBFind error!"
    // box must not appear.
    QCOMPARE(answerer.texts, QStringList{notFound(text)});
    QVERIFY(!f.ds.controlsDisabled());
    QVERIFY(searchButtonsEnabled(f.dialog));
}

void FinderTest::optionsChangedDuringSearchCountAtTheNextRecord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("changedText");   // empty: the text stays
    QTest::addColumn<bool>("matchCase");        // ticked while the search runs
    QTest::addColumn<QString>("found");         // empty: not found
    // "nowhere" matches nothing; once it is replaced at row 1, the folded "OMEGA" is found at row
    // 4.
    QTest::newRow("text") << "nowhere" << "OMEGA" << false << "omega";
    // With case ignored "GAMMA" would be found at row 2. Ticking the box at row 1 is just early
    // enough to prevent that, so the search ends without a match.
    QTest::newRow("match case") << "GAMMA" << "" << true << "";
}

// Every pass reads the options afresh: a change while the search runs holds from the next record on.
void FinderTest::optionsChangedDuringSearchCountAtTheNextRecord()
{
    QFETCH(QString, text);
    QFETCH(QString, changedText);
    QFETCH(bool, matchCase);
    QFETCH(QString, found);
    ShownFinder f;
    f.c.text->setText(text);
    bool changed = false;
    // Called with the row's index as the search reads it. The flag lets the change happen once,
    // however often row 1 is read.
    f.ds.onRead = [&](int row) {
        if (row == 1 && !changed) {
            changed = true;
            if (!changedText.isEmpty())
                f.c.text->setText(changedText);
            if (matchCase)
                f.c.matchCase->setChecked(true);
        }
    };
    BoxAnswerer answerer;
    QTest::mouseClick(f.c.first, Qt::LeftButton);
    // The hook refers to locals that are gone before f is, and currentName() below reads the data
    // set as well, so it is taken off as soon as the search is over.
    f.ds.onRead = nullptr;
    // Shows that the change really took place; otherwise the row could pass or fail for another
    // reason.
    QVERIFY(changed);
    if (found.isEmpty()) {
        QCOMPARE(answerer.texts, QStringList{notFound(text)});
    } else {
        QVERIFY(answerer.texts.isEmpty());
        QCOMPARE(currentName(f.ds), found);
    }
}

void FinderTest::cancelStopsAtNextRecord()
{
    ShownFinder f;
    // Matches no record, so without the Cancel the search would run to omega.
    f.c.text->setText("nowhere");

    bool posted = false;
    bool disabledDuringSearch = false;
    f.ds.onRead = [&](int row) {
        if (row == 2 && !posted) {
            posted = true;
            // Noted here and checked after the search, when these states have already been put
            // back.
            disabledDuringSearch = f.ds.controlsDisabled() && !f.c.next->isEnabled() && f.c.cancel->isEnabled();
            // Queued, so the click is not made inside the read but arrives when the search next
            // lets events in, as a user's click would.
            QMetaObject::invokeMethod(f.c.cancel, [&] { QTest::mouseClick(f.c.cancel, Qt::LeftButton); },
                                      Qt::QueuedConnection);
        }
    };
    BoxAnswerer answerer;
    QTest::mouseClick(f.c.first, Qt::LeftButton);
    f.ds.onRead = nullptr;

    QVERIFY(posted);
    QVERIFY(disabledDuringSearch);
    QCOMPARE(currentName(f.ds), QStringLiteral("gamma"));   // stopped at the record being read, no further
    // A cancelled search ends silently, without the not found message.
    QVERIFY(answerer.texts.isEmpty());
    QVERIFY(!f.ds.controlsDisabled());
    QVERIFY(searchButtonsEnabled(f.dialog));
    QVERIFY(!f.dialog.isVisible());
    // Cancel during a search does both things at once: it stops the search and closes the dialog
    // as rejected.
    QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
}

void FinderTest::closeBoxLetsSearchFinish()
{
    ShownFinder f;
    f.c.text->setText("nowhere");

    bool posted = false;
    bool visibleAfterClose = false;
    f.ds.onRead = [&](int row) {
        if (row == 1 && !posted) {
            posted = true;
            // Queued for the same reason as a click by the user: the search receives the close
            // between two records.
            QMetaObject::invokeMethod(&f.dialog, [&] { f.dialog.close(); }, Qt::QueuedConnection);
        }
        // Two records later the close request has been taken in, yet the dialog is expected to be
        // still on screen.
        if (row == 3 && posted)
            visibleAfterClose = f.dialog.isVisible();
    };
    BoxAnswerer answerer;
    QTest::mouseClick(f.c.first, Qt::LeftButton);
    f.ds.onRead = nullptr;

    QVERIFY(posted);
    QVERIFY(visibleAfterClose);
    QCOMPARE(currentName(f.ds), QStringLiteral("omega"));
    // Unlike Cancel, the close box lets the search reach the last record and give its message; the
    // dialog is hidden after that.
    QCOMPARE(answerer.texts, QStringList{notFound("nowhere")});
    QVERIFY(!f.ds.controlsDisabled());
    QVERIFY(!f.dialog.isVisible());
}

void FinderTest::executeMakesFreshDialog()
{
    VectorDataSet ds(kColumns, sampleRows());
    ds.open();
    QWidget window;
    kca::RecordFinder finder(&window);
    finder.setDataSet(&ds);

    // What each dialog showed is noted while it is up and checked once it has closed: a failing check inside the
    // modal loop would leave the dialog open.
    QList<QPointer<QWidget>> dialogs;
    QStringList whatOnOpen;
    QStringList positionOnOpen;
    QList<QWidget *> parents;
    QList<int> infoIndex;
    // Runs the finder once. The answerer is set up first because exec() does not return until the
    // dialog has closed: it calls the function on the open dialog, then presses "&Cancel". The
    // lists outside gain one entry per run.
    auto drive = [&](const QString &text) {
        kca::test::ModalAnswerer answer({kca::test::ModalAnswer(
            [&, text](QWidget *dialog) {
                dialogs << dialog;
                const FindControls c(*dialog);
                whatOnOpen << c.text->text();
                positionOnOpen << c.position->currentText();
                parents << dialog->parentWidget();
                infoIndex << c.where->findText("Info");
                c.text->setText(text);
                // The field comes before the position, which is locked while "(All columns)" is
                // chosen.
                c.where->setCurrentText("Info");
                c.position->setCurrentText("Beginning");
                QTest::mouseClick(c.first, Qt::LeftButton);
            },
            QStringLiteral("&Cancel"))});
        finder.exec();
        return answer.seen();
    };

    const QList<kca::test::ModalSeen> first = drive("abc");
    QCOMPARE(first.size(), 1);
    QVERIFY(first.first().answered);
    QCOMPARE(first.first().className, QStringLiteral("kca::RecordFindDialog"));
    // "abc" at the beginning of Info is Beta's "abcd"; the second run's "xab" is at the beginning
    // of gamma's "xabc".
    QCOMPARE(currentName(ds), QStringLiteral("Beta"));
    QCOMPARE(drive("xab").size(), 1);
    QCOMPARE(currentName(ds), QStringLiteral("gamma"));
    // A new dialog each time, gone once it closed, over the window that owns the finder, listing the fields.
    QCOMPARE(dialogs.size(), 2);
    // A QPointer turns null when its widget is deleted, so this shows that the dialogs are deleted
    // and not merely hidden.
    QVERIFY(dialogs.at(0).isNull() && dialogs.at(1).isNull());
    QCOMPARE(parents, (QList<QWidget *>{&window, &window}));
    QCOMPARE(infoIndex, (QList<int>{2, 2}));
    // The first run left "abc" and "Beginning" behind; the second dialog starts without them.
    QCOMPARE(whatOnOpen, (QStringList{"", ""}));
    QCOMPARE(positionOnOpen, (QStringList{"Anywhere", "Anywhere"}));
}

// Finds out by setting up a ring with one entry. The call returns 0 on success and a negative
// error where the kernel lacks or forbids io_uring; a ring is released only if it was set up.
bool ioUringAvailable()
{
    io_uring ring;
    if (io_uring_queue_init(1, &ring, 0) != 0)
        return false;
    io_uring_queue_exit(&ring);
    return true;
}

// Waits for the watch to report, without running the event loop, which would take in what it reports.
bool reported(const kca::PendingEvents &events)
{
    // The limit keeps a watch that reports nothing from hanging the test; the result is then false
    // after five seconds.
    const QDeadlineTimer patience(5000);
    while (!events.mayBeWaiting() && !patience.hasExpired())
        std::this_thread::yield();
    return events.mayBeWaiting();
}

// The find's loop knows what arrived while it runs without asking the event loop at each record: an event posted
// here or from another thread (as the window system's input arrives); a timer is let in after the longest wait.
void FinderTest::pendingEventsSeenAsTheyArrive()
{
    if (!ioUringAvailable())
        QSKIP("this kernel offers no io_uring: every record runs the event loop");
    // The wait is an hour so that time alone cannot make mayBeWaiting() true during the test; what
    // it reports has to come from the posted events.
    kca::PendingEvents events(std::chrono::hours(1));
    QVERIFY(events.watching());
    // Takes in whatever is already queued, so that the checks start from nothing waiting.
    events.letIn();
    QVERIFY(!events.mayBeWaiting());

    QObject receiver;
    int delivered = 0;
    // The call is queued to the receiver's thread, which is this one, even when post runs in
    // another. The counter is therefore changed by this thread alone and needs no lock.
    const auto post = [&] { QMetaObject::invokeMethod(&receiver, [&] { ++delivered; }, Qt::QueuedConnection); };
    post();
    // An event posted from this thread is seen at once, without a wait.
    QVERIFY(events.mayBeWaiting());
    events.letIn();
    QCOMPARE(delivered, 1);
    QVERIFY(!events.mayBeWaiting());

    // After join() the event has been posted, but word of it may still be on its way, hence the
    // wait in reported().
    std::thread(post).join();
    QVERIFY(reported(events));
    events.letIn();
    QCOMPARE(delivered, 2);
    QVERIFY(!events.mayBeWaiting());

    kca::PendingEvents bounded(std::chrono::milliseconds(50));
    // A timer posts nothing that the watch could see. It is due after 20 ms, and the 50 ms limit
    // is what makes mayBeWaiting() true; by then it is overdue and letIn() runs it.
    QTimer::singleShot(20, &receiver, [&] { delivered += 10; });
    QVERIFY(reported(bounded));
    bounded.letIn();
    // The two posted calls added 1 each and the timer 10.
    QCOMPARE(delivered, 12);
}

int main(int argc, char **argv)
{
    // Set before the application exists, so that standard locations lead to Qt's test folders and
    // not to the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    FinderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_finder.moc"
