// The short date form: the system pattern with "." separators, and the reading rule of typed dates.
#include "catalogue/ShortDate.h"
#include "catalogue/SqlDialect.h"

#include <QTest>

using namespace kca;

class TestShortDate : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { shortdate::setSystemPatternOverride(QString()); }

    void pattern_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("fourDigits");
        QTest::addColumn<QString>("formatted");     // 1 May 1997
        QTest::newRow("day first") << "dd/MM/yyyy" << "dd.MM.yyyy" << int(shortdate::Order::DayMonthYear) << true << "01.05.1997";
        QTest::newRow("month first, short") << "M/d/yy" << "M.d.yy" << int(shortdate::Order::MonthDayYear) << false << "5.1.97";
        QTest::newRow("year first, dashes") << "yyyy-MM-dd" << "yyyy.MM.dd" << int(shortdate::Order::YearMonthDay) << true << "1997.05.01";
        QTest::newRow("dots and blanks") << "d. M. yyyy" << "d.M.yyyy" << int(shortdate::Order::DayMonthYear) << true << "1.5.1997";
        QTest::newRow("dots already") << "dd.MM.yy" << "dd.MM.yy" << int(shortdate::Order::DayMonthYear) << false << "01.05.97";
        QTest::newRow("month name (C locale)") << "d MMM yyyy" << "d.MM.yyyy" << int(shortdate::Order::DayMonthYear) << true << "1.05.1997";
    }
    void pattern()
    {
        QFETCH(QString, system);
        shortdate::setSystemPatternOverride(system);
        QCOMPARE(shortdate::systemPattern(), system);
        QTEST(shortdate::pattern(), "pattern");
        QTEST(int(shortdate::order()), "order");
        QTEST(shortdate::fourDigitYear(), "fourDigits");
        QTEST(shortdate::format(QDate(1997, 5, 1)), "formatted");
        QCOMPARE(shortdate::format(QDate()), QString());
    }

    void parse_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");            // invalid: no date
        const int century = QDate::currentDate().year() / 100 * 100;
        QTest::newRow("dmy") << "dd/MM/yyyy" << "01.05.1997" << QDate(1997, 5, 1);
        QTest::newRow("mdy") << "M/d/yyyy" << "5.1.1997" << QDate(1997, 5, 1);
        QTest::newRow("ymd") << "yyyy-MM-dd" << "1997.05.01" << QDate(1997, 5, 1);
        QTest::newRow("blanks before each number and after the last") << "dd/MM/yyyy" << " 1. 5. 1997  " << QDate(1997, 5, 1);
        QTest::newRow("blank before a separator") << "dd/MM/yyyy" << "1 .5.1997" << QDate();
        QTest::newRow("two-digit year in today's century") << "dd/MM/yy" << "01.05.97" << QDate(century + 97, 5, 1);
        QTest::newRow("year 5") << "dd/MM/yyyy" << "01.05.5" << QDate(century + 5, 5, 1);
        QTest::newRow("year 100 stays") << "dd/MM/yyyy" << "01.05.100" << QDate(100, 5, 1);
        QTest::newRow("four digits at most") << "dd/MM/yyyy" << "01.05.19970" << QDate();
        QTest::newRow("missing number (half typed)") << "dd/MM/yyyy" << "01.05.    " << QDate();
        QTest::newRow("two numbers") << "dd/MM/yyyy" << "01.05" << QDate();
        QTest::newRow("no such day") << "dd/MM/yyyy" << "31.04.1997" << QDate();
        QTest::newRow("month 13") << "dd/MM/yyyy" << "01.13.1997" << QDate();
        QTest::newRow("29 February of a leap year") << "dd/MM/yyyy" << "29.02.1996" << QDate(1996, 2, 29);
        QTest::newRow("other separator") << "dd/MM/yyyy" << "01/05/1997" << QDate();
        QTest::newRow("trailing text") << "dd/MM/yyyy" << "01.05.1997x" << QDate();
        QTest::newRow("empty") << "dd/MM/yyyy" << "" << QDate();
        QTest::newRow("day zero") << "dd/MM/yyyy" << "00.05.1997" << QDate();
    }
    void parse()
    {
        QFETCH(QString, system);
        shortdate::setSystemPatternOverride(system);
        QFETCH(QString, text);
        QTEST(shortdate::parse(text), "date");
    }

    void formatThenParseGivesTheDate()
    {
        for (const char *system : {"dd/MM/yyyy", "M/d/yyyy", "yyyy-MM-dd", "d.M.yy", "d MMM yyyy"}) {
            shortdate::setSystemPatternOverride(QString::fromLatin1(system));
            const QDate d(QDate::currentDate().year() / 100 * 100 + 7, 11, 23);
            QCOMPARE(shortdate::parse(shortdate::format(d)), d);
        }
    }

    // The one rewrite between the statements' dialect and SQLite's.
    void sqlRewrite_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("empty text constant") << R"(WHERE ( FILES."AuthorName" <> "" ) GROUP)" << R"(WHERE ( FILES."AuthorName" <> '' ) GROUP)";
        QTest::newRow("identifiers stay") << R"(SELECT DIR."ID" , DIR."Directory" FROM "DIR.DB" DIR)" << R"(SELECT DIR."ID" , DIR."Directory" FROM "DIR.DB" DIR)";
        QTest::newRow("quotes inside a string constant") << R"(WHERE a = 'say ""hi""' AND b <> "")" << R"(WHERE a = 'say ""hi""' AND b <> '')";
        QTest::newRow("escaped quote inside an identifier") << R"(SELECT "a""b" FROM t)" << R"(SELECT "a""b" FROM t)";
        QTest::newRow("identifier made of one quote") << R"(SELECT """" FROM t)" << R"(SELECT """" FROM t)";
        QTest::newRow("apostrophe escape") << R"(WHERE a = 'it''s' OR a = "")" << R"(WHERE a = 'it''s' OR a = '')";
    }
    void sqlRewrite()
    {
        QFETCH(QString, statement);
        QTEST(sql::toSqlite(statement), "sqlite");
    }

    void sqlTableNames()
    {
        QCOMPARE(sql::tableNames(R"(SELECT F."A" FROM "files.db" F, "SITES.DB" S WHERE F."X" = 'NOT.DB' AND S."ID" = F."AuthorID")"),
                 (QStringList{"FILES.DB", "SITES.DB"}));
        QCOMPARE(sql::tableNames(R"(SELECT 1 FROM "DIR.DB" A, "DIR.DB" B)"), QStringList{"DIR.DB"});
    }
};

int runShortDateTests(int argc, char **argv)
{
    TestShortDate t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ShortDate.moc"
