/*
 * Checks how the date edit shows, reads and picks dates under different patterns and locales. Each
 * test chooses the form first, by a pattern override or the default locale, and only then creates
 * the edit. Dates go in through setDate(), typed keys or a calendar click and come out through
 * text(), date() and commitDate(). Input that does not make a date reads as today, so those
 * expectations are computed from shortdate::today() and not written out.
 */
#include "widgets/DateEdit.h"

#include "catalogue/ShortDate.h"
#include "support/PinnedDateTest.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>

namespace {

// Integer division drops the last two digits of today's year: with today in 2010, 2010 / 100 * 100
// = 2000, and year 98 becomes 2098, not 1998.
QDate inThisCentury(int yearOfCentury, int month, int day)
{
    return QDate(kca::shortdate::today().year() / 100 * 100 + yearOfCentury, month, day);
}

// Empties the edit and types the keys at its start, the way a user does.
void typeInto(kca::DateEdit &edit, const QString &keys)
{
    // Deleting the selection blanks the digits but leaves the mask's dots in place. The cursor is
    // then sent to the start, since keys go in wherever it stands and would otherwise fill the
    // wrong part.
    QLineEdit *line = edit.lineEdit();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    line->home(false);
    QTest::keyClicks(line, keys);
}

} // namespace

class TestDateEdit : public kca::test::PinnedDateTest {
    Q_OBJECT
private slots:
    void forms_data();
    void forms();
    void locales_data();
    void locales();
    void typing_data();
    void typing();
    void separatorEndsAPart_data();
    void separatorEndsAPart();
    void commitShowsTheDateRead_data();
    void commitShowsTheDateRead();
    void noDateShowsBlanksOrToday();
    void calendarPicksADate();
    void calendarWeekStartsAsTheLocaleSays_data();
    void calendarWeekStartsAsTheLocaleSays();
};


// The pattern decides only the order of the parts. Day and month always take two digits, the year
// four, and the separator is a dot. With 5 March a swap shows at once: 05.03 against 03.05.
void TestDateEdit::forms_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("read");

    const QDate full(2001, 3, 5);
    // A two-digit year would come back in today's century.
    QTest::newRow("day first, four-digit year") << "dd/MM/yyyy" << "99.99.9999" << "05.03.2001" << full;
    QTest::newRow("day first, two-digit year") << "d/M/yy" << "99.99.9999" << "05.03.2001" << full;
    QTest::newRow("month first, four-digit year") << "M/d/yyyy" << "99.99.9999" << "03.05.2001" << full;
    QTest::newRow("month first, two-digit year") << "M/d/yy" << "99.99.9999" << "03.05.2001" << full;
    QTest::newRow("year first, four-digit year") << "yyyy-MM-dd" << "9999.99.99" << "2001.03.05" << full;
    QTest::newRow("year first, two-digit year") << "yy-MM-dd" << "9999.99.99" << "2001.03.05" << full;
}

void TestDateEdit::forms()
{
    QFETCH(QString, pattern);
    QFETCH(QString, mask);
    QFETCH(QString, shown);
    QFETCH(QDate, read);

    // The override is in place before the edit is created, so the edit takes its mask from this
    // pattern.
    kca::shortdate::setSystemPatternOverride(pattern);
    kca::DateEdit edit;
    // Blanks fill the untyped places; the mask reads back without its blank character then.
    QCOMPARE(edit.lineEdit()->inputMask(), mask);
    QCOMPARE(kca::DateEdit::inputMask(), mask + QStringLiteral("; "));
    edit.setDate(QDate(2001, 3, 5));
    QCOMPARE(edit.text(), shown);
    QCOMPARE(edit.date(), read);
}

// The locale alone decides the form; a date chosen in the calendar reads back as itself.
void TestDateEdit::locales_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");         // 1 June 1998
    QTest::newRow("en_US") << "en_US" << "99.99.9999" << "06.01.1998";
    QTest::newRow("de_DE") << "de_DE" << "99.99.9999" << "01.06.1998";
    QTest::newRow("en_GB") << "en_GB" << "99.99.9999" << "01.06.1998";
    QTest::newRow("fr_FR") << "fr_FR" << "99.99.9999" << "01.06.1998";
    // The year-first locale is the only one here whose mask starts with four digits.
    QTest::newRow("ja_JP") << "ja_JP" << "9999.99.99" << "1998.06.01";
}

void TestDateEdit::locales()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    kca::DateEdit edit;
    // QTEST compares with the named column of the current row directly, without a QFETCH.
    QTEST(edit.lineEdit()->inputMask(), "mask");
    QSignalSpy picked(&edit, &kca::DateEdit::dateSelected);
    // Emitting the calendar's own signal stands in for a click on a day, so the popup need not be
    // opened.
    emit edit.calendar()->clicked(QDate(1998, 6, 1));
    QCOMPARE(picked.size(), 1);
    QTEST(edit.text(), "shown");
    QCOMPARE(edit.date(), QDate(1998, 6, 1));
    // A day above 12 cannot pass for a month, so a mix-up of the two would not go unnoticed.
    edit.setDate(QDate(2000, 12, 31));
    QCOMPARE(edit.date(), QDate(2000, 12, 31));
}

void TestDateEdit::typing_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("read");

    const QDate today = kca::shortdate::today();
    QTest::newRow("whole date") << "dd/MM/yyyy" << "05032001" << "05.03.2001" << QDate(2001, 3, 5);
    // Without a year there is no date, so it reads as today, yet the text keeps the blanks:
    // reading does not rewrite what was typed.
    QTest::newRow("year left blank") << "dd/MM/yyyy" << "0503" << "05.03.    " << today;
    // The year part holds "01" and two blanks. Two digits are placed in today's century, which
    // makes 2001 while today is in the 2000s.
    QTest::newRow("two digits in a four-digit year") << "dd/MM/yyyy" << "050301" << "05.03.01  "
                                                     << inThisCentury(1, 3, 5);
    QTest::newRow("month 13") << "dd/MM/yyyy" << "05132001" << "05.13.2001" << today;
    // All digits fit the mask, so the text stays as typed. Only reading finds that February has no
    // 31st.
    QTest::newRow("day past the month's end") << "dd/MM/yyyy" << "31022001" << "31.02.2001" << today;
    QTest::newRow("29 February of a leap year") << "dd/MM/yyyy" << "29022000" << "29.02.2000" << QDate(2000, 2, 29);
    // The mask takes digits only: of 0a5b032001 it keeps 05032001.
    QTest::newRow("letters are not taken") << "dd/MM/yyyy" << "0a5b032001" << "05.03.2001" << QDate(2001, 3, 5);
    QTest::newRow("month first") << "M/d/yy" << "12011999" << "12.01.1999" << QDate(1999, 12, 1);
    QTest::newRow("two digits typed in a four-digit year") << "M/d/yy" << "120199" << "12.01.99  " << inThisCentury(99, 12, 1);
    QTest::newRow("year first, day blank") << "yyyy-MM-dd" << "200103" << "2001.03.  " << today;
    QTest::newRow("nothing typed") << "dd/MM/yyyy" << "" << "  .  .    " << today;
}

void TestDateEdit::typing()
{
    QFETCH(QString, pattern);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QDate, read);

    kca::shortdate::setSystemPatternOverride(pattern);
    kca::DateEdit edit;
    // A date that no row expects is put in first, so digits left over from it would show up in the
    // comparison.
    edit.setDate(QDate(1999, 9, 9));
    typeInto(edit, keys);
    QCOMPARE(edit.text(), shown);
    QCOMPARE(edit.date(), read);
}

// Typed the natural way, with separators and one-digit days and months.
void TestDateEdit::separatorEndsAPart_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("read");

    // A separator after one digit pads the part with a zero and moves on: "1." becomes "01." and
    // "3." becomes "03.".
    QTest::newRow("de_DE, one-digit day and month") << "de_DE" << "1.3.2001" << "01.03.2001" << QDate(2001, 3, 1);
    QTest::newRow("de_DE, one-digit month") << "de_DE" << "15.6.1998" << "15.06.1998" << QDate(1998, 6, 15);
    QTest::newRow("en_US, month first") << "en_US" << "3.1.2001" << "03.01.2001" << QDate(2001, 3, 1);
    QTest::newRow("en_US, slashes as the system writes them") << "en_US" << "6/1/1998" << "06.01.1998" << QDate(1998, 6, 1);
    QTest::newRow("en_GB, two digits and separators") << "en_GB" << "01.06.1998" << "01.06.1998" << QDate(1998, 6, 1);
    // After two digits the day is full, so the dot and the slash that follow add nothing and the 6
    // still lands in the month.
    QTest::newRow("fr_FR, separator after a full part") << "fr_FR" << "01./6/1998" << "01.06.1998" << QDate(1998, 6, 1);
    // No separator follows the last digit, so the day stays "1" and a blank in the text, but still
    // reads as 1.
    QTest::newRow("ja_JP, year first") << "ja_JP" << "1998.6.1" << "1998.06.1 " << QDate(1998, 6, 1);
    // Here a closing dot ends the last part, so the 9 is padded to "09".
    QTest::newRow("ja_JP, dashes") << "ja_JP" << "2000-2-9." << "2000.02.09" << QDate(2000, 2, 9);
    // The separator completes the short year to four digits in today's century. The blank at the
    // end of the format stands for the second digit of the day, which was not typed.
    QTest::newRow("ja_JP, short year written as read") << "ja_JP" << "98.6.1" << inThisCentury(98, 6, 1).toString("yyyy.MM.d ")
                                                         << inThisCentury(98, 6, 1);
    QTest::newRow("separator in the last part") << "de_DE" << "1.3.2001." << "01.03.2001" << QDate(2001, 3, 1);
}

void TestDateEdit::separatorEndsAPart()
{
    QFETCH(QString, locale);
    QFETCH(QString, keys);
    QLocale::setDefault(QLocale(locale));
    kca::DateEdit edit;
    edit.setDate(QDate(1999, 9, 9));
    typeInto(edit, keys);
    QTEST(edit.text(), "shown");
    QTEST(edit.date(), "read");
}

// What the filter dialog's buttons call: the edit shows the date actually used.
void TestDateEdit::commitShowsTheDateRead_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("read");

    const QDate today = kca::shortdate::today();
    QTest::newRow("a date") << "01061998" << "01.06.1998" << QDate(1998, 6, 1);
    // Unlike date() alone, which leaves a short year as typed, commitDate() writes the full year
    // back into the edit.
    QTest::newRow("short year") << "010698" << inThisCentury(98, 6, 1).toString("dd.MM.yyyy") << inThisCentury(98, 6, 1);
    // Input that makes no date is replaced by today in the text as well, so the user sees the date
    // that is used.
    QTest::newRow("half typed") << "0106" << kca::DateEdit::dateText(today) << today;
    QTest::newRow("no such day") << "31022001" << kca::DateEdit::dateText(today) << today;
    QTest::newRow("nothing typed") << "" << kca::DateEdit::dateText(today) << today;
}

void TestDateEdit::commitShowsTheDateRead()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QDate, read);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    kca::DateEdit edit;
    // With this off, a missing date leaves the edit blank, so a today in the text can only have
    // come from commitDate().
    edit.setDefaultToday(false);
    typeInto(edit, keys);
    QCOMPARE(edit.commitDate(), read);
    QCOMPARE(edit.text(), shown);
    QCOMPARE(edit.date(), read);
}

void TestDateEdit::noDateShowsBlanksOrToday()
{
    kca::shortdate::setSystemPatternOverride(QStringLiteral("dd/MM/yyyy"));
    kca::DateEdit edit;
    edit.setDefaultToday(false);
    edit.setDate(QDate());
    QCOMPARE(edit.text(), QStringLiteral("  .  .    "));
    // The blank edit still reads as today; the setting changes what is shown, not what is read.
    QCOMPARE(edit.date(), kca::shortdate::today());

    edit.setDefaultToday(true);
    edit.setDate(QDate());
    QCOMPARE(edit.text(), kca::DateEdit::dateText(kca::shortdate::today()));
    // Two, two and four digits with two dots make 10 characters.
    QCOMPARE(edit.text().size(), 10);
}

void TestDateEdit::calendarPicksADate()
{
    kca::shortdate::setSystemPatternOverride(QStringLiteral("dd/MM/yyyy"));
    QWidget window;
    auto *edit = new kca::DateEdit(&window);
    edit->setGeometry(64, 17, 100, 22);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setDate(QDate(2001, 3, 5));
    QCOMPARE(edit->dropDownButton()->width(), 16);

    QTest::mouseClick(edit->dropDownButton(), Qt::LeftButton);
    QCalendarWidget *calendar = edit->calendar();
    // The check waits because the popup may appear only after the click has been handled. It has
    // to open on the date in the edit.
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), QDate(2001, 3, 5));
    QCOMPARE(calendar->weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(Qt::red));
    QVERIFY(calendar->weekdayTextFormat(Qt::Saturday).foreground().color() != QColor(Qt::red));

    QSignalSpy picked(edit, &kca::DateEdit::dateSelected);
    // Picking a day does three things: it signals once, writes the date into the edit and closes
    // the popup.
    emit calendar->clicked(QDate(2001, 4, 17));
    QCOMPARE(picked.size(), 1);
    QCOMPARE(edit->text(), QStringLiteral("17.04.2001"));
    QVERIFY(!calendar->isVisible());
}

void TestDateEdit::calendarWeekStartsAsTheLocaleSays_data()
{
    QTest::addColumn<QString>("locale");
    // The day is stored as a number, as Qt counts weekdays from Monday = 1 to Sunday = 7, so a
    // failure prints two readable numbers.
    QTest::addColumn<int>("firstDay");
    QTest::newRow("en_US") << "en_US" << int(Qt::Sunday);
    QTest::newRow("de_DE") << "de_DE" << int(Qt::Monday);
    QTest::newRow("ar_EG") << "ar_EG" << int(Qt::Saturday);
}

void TestDateEdit::calendarWeekStartsAsTheLocaleSays()
{
    QFETCH(QString, locale);
    QFETCH(int, firstDay);
    QLocale::setDefault(QLocale(locale));
    kca::DateEdit edit;
    QCOMPARE(int(edit.calendar()->firstDayOfWeek()), firstDay);
}

int runDateEditTests(int argc, char **argv)
{
    TestDateEdit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dateedit.moc"
