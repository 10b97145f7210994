// The date filter dialog: its controls, the tick rule, the tree reset and the reading of typed dates.

#include "catalogue/ShortDate.h"
#include "widgets/DateEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "windows/DateFilterDialog.h"

#include "support/ModalHelper.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// The dialog's controls, found as anyone holding its design would find them.
struct FilterControls {
    // Each control is looked up by its object name in the dialog's child tree, and a name that is
    // not there gives a null pointer. The pointers own nothing: the widgets belong to the dialog,
    // so this struct must not be used after the dialog is gone.
    explicit FilterControls(kca::DateFilterDialog &dialog)
        : label(dialog.findChild<QLabel *>("Label1")),
          date(dialog.findChild<kca::DateEdit *>("DateEdit1")),
          filtered(dialog.findChild<kca::GlyphCheckBox *>("BitCheckBox1")),
          ok(dialog.findChild<QPushButton *>("BitBtn2")),
          cancel(dialog.findChild<QPushButton *>("BitBtn1"))
    {
    }
    QLabel *label;
    kca::DateEdit *date;
    kca::GlyphCheckBox *filtered;
    QPushButton *ok;
    QPushButton *cancel;
};

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot ending in _data
// fills the table for the test of the same name, and initTestCase, cleanupTestCase and cleanup are
// names the framework calls itself. As the class sits in a .cpp file, its meta-object code comes
// in through the .moc include at the end.
class FilterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void creationState();
    void tabOrder();
    void enterPressesOk_data();
    void enterPressesOk();
    void okRefusesWhatIsNoDate_data();
    void okRefusesWhatIsNoDate();
    void centredAtFirstShowingOnly();
    void buttonsReportTheChoice_data();
    void buttonsReportTheChoice();
    void readsTypedDate_data();
    void readsTypedDate();
    void controlsInsideClientArea();
};

// Runs before the data functions too, so the rows of readsTypedDate_data, which ask for today, are
// already built on the fixed day.
void FilterTest::initTestCase()
{
    // One "today" for the whole run, even across midnight.
    kca::shortdate::setTodayOverride(QDate(2026, 7, 15));
}

void FilterTest::cleanupTestCase()
{
    // The fixed day is held outside this object and would still be set for whatever runs next in
    // the same process.
    kca::shortdate::setTodayOverride(QDate());
}

// Called after each test and, where a test has a data table, after each row, so a date pattern set
// for one row does not reach the next.
void FilterTest::cleanup()
{
    kca::shortdate::setSystemPatternOverride(QString());
}

void FilterTest::creationState()
{
    // The pattern has slashes while the text expected below has dots: the system pattern gives the
    // order of the parts, not the separator.
    kca::shortdate::setSystemPatternOverride("dd/MM/yyyy");
    kca::DateFilterDialog dlg;
    FilterControls c(dlg);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Files Filtering"));
    QCOMPARE(dlg.size(), QSize(177, 130));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QCOMPARE(c.label->text(), QStringLiteral("Date:"));
    QCOMPARE(dlg.filterDate(), kca::shortdate::today());
    QCOMPARE(dlg.filterDateText(), kca::shortdate::today().toString("dd.MM.yyyy"));
    QVERIFY(!dlg.isFiltered());
    QCOMPARE(c.filtered->text(), QStringLiteral("Filtered"));
    QVERIFY(!c.filtered->isTristate());
    QVERIFY(c.filtered->captionLeft());
    QCOMPARE(c.ok->text(), QStringLiteral("&Ok"));
    QCOMPARE(c.cancel->text(), QStringLiteral("&Cancel"));
    // Ok is the default button: Enter presses it.
    QVERIFY(c.ok->isDefault());
    QVERIFY(!c.cancel->isDefault());
    QVERIFY(c.ok->x() < c.cancel->x());

    // What Ok took stays in the controls between showings.
    dlg.show();
    c.filtered->setChecked(true);
    c.date->setDate(QDate(2001, 3, 5));
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QVERIFY(dlg.isFiltered());
    QCOMPARE(dlg.filterDate(), QDate(2001, 3, 5));
    QCOMPARE(dlg.filterDateText(), QStringLiteral("05.03.2001"));
}

// Starts in the date edit and notes where the focus stands after each of three Tab presses.
void FilterTest::tabOrder()
{
    kca::DateFilterDialog dlg;
    FilterControls c(dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    c.date->setFocus();
    // Focus given to the date edit is passed on to its inner line edit, so that is the widget to
    // compare with.
    QCOMPARE(QApplication::focusWidget(), c.date->lineEdit());
    QList<QWidget *> order;
    for (int i = 0; i < 3; ++i) {
        // The focus widget is asked for again in each round, because the previous Tab has moved
        // it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    // Cancel comes before Ok in the tab order, although Ok stands to its left, as creationState
    // checks.
    QCOMPARE(order, (QList<QWidget *>{c.filtered, c.cancel, c.ok}));

}

// Enter presses Ok, the default button, wherever the focus is; Escape is Cancel.
void FilterTest::enterPressesOk_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

// One dialog goes through two showings, the key being pressed once with the focus in the date edit
// and once on the check box. The second round therefore also checks that the dialog can be shown
// and closed again.
void FilterTest::enterPressesOk()
{
    QFETCH(int, key);
    QFETCH(int, result);

    kca::shortdate::setSystemPatternOverride("dd/MM/yyyy");
    kca::DateFilterDialog dlg;
    FilterControls c(dlg);
    QSignalSpy applied(&dlg, &kca::DateFilterDialog::applied);
    QVERIFY(c.ok->isDefault());
    QVERIFY(!c.cancel->isDefault());
    // The casts give both entries one type, which the braced list needs.
    for (QWidget *focus : {static_cast<QWidget *>(c.date), static_cast<QWidget *>(c.filtered)}) {
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        focus->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), result);
    }
    // Two rounds with one report each make 2 for Return and Enter; Escape must report nothing in
    // either round.
    QCOMPARE(applied.size(), result == QDialog::Accepted ? 2 : 0);
}

void FilterTest::centredAtFirstShowingOnly()
{
    kca::DateFilterDialog dlg;
    FilterControls c(dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QPoint screenCentre = dlg.screen()->availableGeometry().center();
    // The tolerance is the horizontal and vertical offsets added together. Centres are whole
    // pixels, so a dialog 177 wide cannot sit exactly in the middle of an even width.
    QVERIFY2((dlg.frameGeometry().center() - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("centre %1,%2").arg(dlg.frameGeometry().center().x())
                            .arg(dlg.frameGeometry().center().y())));
    // Stands for the user dragging the dialog away. If centring were repeated at each showing, the
    // position checked at the end would be lost.
    dlg.move(5, 7);
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    dlg.show();
    QCOMPARE(dlg.pos(), QPoint(5, 7));
}

void FilterTest::buttonsReportTheChoice_data()
{
    QTest::addColumn<QString>("button");   // "" = the close box
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("applied");
    QTest::newRow("Ok") << "BitBtn2" << int(QDialog::Accepted) << 1;
    QTest::newRow("Cancel") << "BitBtn1" << int(QDialog::Rejected) << 0;
    QTest::newRow("close box") << "" << int(QDialog::Rejected) << 0;
}

// Sets one date before the dialog is shown, then a tick and another date while it is up. The two
// states differ in both controls, so the end of the test can tell a kept choice from a restored
// one.
void FilterTest::buttonsReportTheChoice()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(int, applied);

    kca::DateFilterDialog dlg;
    FilterControls c(dlg);
    QSignalSpy spy(&dlg, &kca::DateFilterDialog::applied);
    bool visibleWhenApplied = false;
    // The spy can count reports but not tell what the dialog looked like at that moment, so this
    // slot records whether it was still visible. It runs inside the emit, before the closing goes
    // on.
    connect(&dlg, &kca::DateFilterDialog::applied, this, [&] { visibleWhenApplied = dlg.isVisible(); });
    c.date->setDate(QDate(2001, 3, 5));
    dlg.show();
    c.filtered->setChecked(true);
    c.date->setDate(QDate(1999, 12, 31));
    if (button.isEmpty())
        dlg.close();
    else
        QTest::mouseClick(dlg.findChild<QPushButton *>(button), Qt::LeftButton);

    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), result);
    QCOMPARE(spy.size(), applied);
    // Reported while the dialog is still up, before it closes.
    QCOMPARE(visibleWhenApplied, applied > 0);
    // Ok keeps the choice for the next category list; Cancel and the close box leave everything as it was.
    const bool kept = applied > 0;
    // With Ok the box stays ticked and the date is 31 December 1999; otherwise the box is unticked
    // and the date is back at 5 March 2001.
    QCOMPARE(dlg.isFiltered(), kept);
    QCOMPARE(dlg.filterDate(), kept ? QDate(1999, 12, 31) : QDate(2001, 3, 5));
}

// Ok with a text that is no date keeps the dialog open, says which text and how a date is typed, and changes
// nothing; Cancel then leaves everything as it was before the dialog was shown.
void FilterTest::okRefusesWhatIsNoDate_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");   // keys, into the cleared edit
    QTest::addColumn<QString>("shown");   // quoted in the message; "" for an empty date
    QTest::addColumn<QString>("form");

    // The keys carry no dots because the edit supplies them: 31021998 reads 31.02.1998.
    QTest::newRow("31 February") << "dd/MM/yyyy" << "31021998" << "31.02.1998" << "dd.mm.yyyy";
    QTest::newRow("empty") << "dd/MM/yyyy" << "" << "" << "dd.mm.yyyy";
    // The four blanks of the missing year belong to the expected text, since the message must
    // quote the edit as it stands.
    QTest::newRow("year blank") << "dd/MM/yyyy" << "0503" << "05.03.    " << "dd.mm.yyyy";
    // A year typed first fills the day and month places with 19 and 98, and there is no month 98.
    QTest::newRow("typed year first") << "dd/MM/yyyy" << "1998-01-01" << "19.98.2001" << "dd.mm.yyyy";
    // The same digits would be 13 May with the day first. Here 13 falls in the month place, and
    // the form named in the message changes its order too.
    QTest::newRow("month first, month 13") << "M/d/yy" << "13052001" << "13.05.2001" << "mm.dd.yyyy";
}

void FilterTest::okRefusesWhatIsNoDate()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, form);

    kca::shortdate::setSystemPatternOverride(pattern);
    kca::DateFilterDialog dlg;
    FilterControls c(dlg);
    c.date->setDate(QDate(2001, 3, 5));
    // Kept as text, so that the last check covers what the edit displays and not just the date
    // behind it.
    const QString before = c.date->text();
    QSignalSpy applied(&dlg, &kca::DateFilterDialog::applied);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    c.filtered->setChecked(true);
    QLineEdit *edit = c.date->lineEdit();
    edit->setFocus();
    // Clearing leaves the separators in place, and going home puts the first key into the first
    // position instead of wherever the cursor was.
    edit->selectAll();
    edit->del();
    edit->home(false);
    QTest::keyClicks(edit, typed);
    // Both sides are trimmed, as blanks at the ends do not matter yet. An empty edit shows two
    // blanks, a dot, two blanks, a dot and four blanks, which trims to the short form given here.
    // The check after the message compares the untrimmed text.
    QCOMPARE(edit->displayText().trimmed(), shown.isEmpty() ? QStringLiteral(".  .") : shown.trimmed());

    // Has to exist before the click: the warning is up while mouseClick is still running, and the
    // click returns once the box has been answered.
    kca::test::ModalAnswerer answer({QStringLiteral("OK")});
    QTest::mouseClick(c.ok, Qt::LeftButton);
    QCOMPARE(answer.seen().size(), 1);
    const kca::test::ModalSeen &box = answer.seen().first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY(box.plainText);
    // The empty row has no typed text to quote, so for it just the expected form is looked for.
    if (!shown.isEmpty())
        QVERIFY2(box.text.contains(QLatin1Char('"') + shown + QLatin1Char('"')), qPrintable(box.text));
    QVERIFY2(box.text.contains(form), qPrintable(box.text));
    QVERIFY(dlg.isVisible());
    QCOMPARE(applied.size(), 0);
    QCOMPARE(edit->displayText(), shown.isEmpty() ? QStringLiteral("  .  .    ") : shown);

    QTest::mouseClick(c.cancel, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(applied.size(), 0);
    // The box was ticked before the refused Ok, so finding it unticked shows that Cancel still
    // goes back to the state before the showing.
    QVERIFY(!dlg.isFiltered());
    QCOMPARE(c.date->text(), before);
}

void FilterTest::readsTypedDate_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");

    const QDate today = kca::shortdate::today();
    // Whole-number division drops the last two digits: 2026 / 100 * 100 is 2000, so year 01 is
    // expected as 2001.
    const int century = today.year() / 100 * 100;
    QTest::newRow("day first, full") << "dd/MM/yyyy" << "05.03.2001" << QDate(2001, 3, 5);
    QTest::newRow("day first, no year") << "dd/MM/yyyy" << "05.03" << today;
    QTest::newRow("day first, year 01") << "dd/MM/yyyy" << "05.03.01" << QDate(century + 1, 3, 5);
    QTest::newRow("day first, month 13") << "dd/MM/yyyy" << "05.13.2001" << today;
    QTest::newRow("day first, 31 February") << "dd/MM/yyyy" << "31.02.2001" << today;
    QTest::newRow("day first, empty") << "dd/MM/yyyy" << "" << today;
    // The same date as the day-first row with year 01, from swapped digits: 03 is now the month
    // and 05 the day.
    QTest::newRow("month first, short year") << "M/d/yy" << "03.05.01" << QDate(century + 1, 3, 5);
    QTest::newRow("month first, no year") << "M/d/yy" << "03.05" << today;
    QTest::newRow("month first, month 13") << "M/d/yy" << "13.05.01" << today;
}

// Reads the date without pressing Ok. On this path a text that is no date is not refused with a
// message; filterDate() answers with today instead.
void FilterTest::readsTypedDate()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);

    kca::shortdate::setSystemPatternOverride(pattern);
    kca::DateFilterDialog dlg;
    FilterControls c(dlg);
    dlg.show();
    QLineEdit *edit = c.date->lineEdit();
    edit->selectAll();
    edit->del();
    edit->home(false);
    // The dots in the rows are for the reader. They are taken out because the edit already has its
    // own, so 05.03.01 is typed as 050301.
    QTest::keyClicks(edit, QString(typed).remove('.'));
    QCOMPARE(dlg.filterDate(), expected);
    // The text is what the edit displays even when the date fell back to today, so the two getters
    // can disagree.
    QCOMPARE(dlg.filterDateText(), edit->displayText());
}

// geometry() is relative to a widget's parent, so comparing it with the dialog's rect is right
// just for controls placed directly on the dialog.
void FilterTest::controlsInsideClientArea()
{
    kca::shortdate::setSystemPatternOverride("dd/MM/yyyy");
    kca::DateFilterDialog dlg;
    FilterControls c(dlg);
    c.date->setDate(QDate(2001, 3, 5));
    c.filtered->setChecked(true);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Every control lies whole inside the fixed client area.
    for (QWidget *w : {static_cast<QWidget *>(c.label), static_cast<QWidget *>(c.date),
                       static_cast<QWidget *>(c.filtered), static_cast<QWidget *>(c.cancel),
                       static_cast<QWidget *>(c.ok)})
        QVERIFY2(dlg.rect().contains(w->geometry()), qPrintable(w->objectName()));
}

// Needs an application object to exist already, since the tests create widgets. The result is the
// number of failed tests, 0 when none failed.
int runFilterTests(int argc, char **argv)
{
    FilterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filter.moc"
