// The short date form: the system pattern with "." separators, and the reading rule of typed dates.
#include "catalogue/ShortDate.h"
#include "catalogue/SqlDialect.h"
#include "support/PinnedDateTest.h"

#include <QLocale>
#include <QTest>

using namespace kca;

// Checks how a system date pattern becomes the dotted forms, how dates are written and read back
// through them, and how SQL statements are rewritten, scanned for table names and turned into
// rowid selects. A slot with a _data twin runs once per row of that twin, and the column names in
// addColumn, QFETCH and QTEST have to match. pattern(), parse() and formatThenParseGivesTheDate()
// set a pattern override before using it, whereas locales() sets the default locale and expects
// that to decide, so an override still in force there would fail it.
class TestShortDate : public kca::test::PinnedDateTest {
    Q_OBJECT
private slots:
    void pattern_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("fixedWidth");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("formatted");     // 1 May 1997
        // The enum travels through the table as an int; pattern() casts order() the same way
        // before comparing.
        const int dmy = int(shortdate::Order::DayMonthYear), mdy = int(shortdate::Order::MonthDayYear),
                  ymd = int(shortdate::Order::YearMonthDay);
        QTest::newRow("day first") << "dd/MM/yyyy" << "dd.MM.yyyy" << "dd.MM.yyyy" << dmy << "01.05.1997";
        // A two-digit year is widened to four digits but the single M and d stay, so 1 May is
        // "5.1.1997"; the fixed width form doubles them to "05.01.1997".
        QTest::newRow("month first, short") << "M/d/yy" << "M.d.yyyy" << "MM.dd.yyyy" << mdy << "5.1.1997";
        QTest::newRow("year first, dashes") << "yyyy-MM-dd" << "yyyy.MM.dd" << "yyyy.MM.dd" << ymd << "1997.05.01";
        QTest::newRow("year first, short") << "yy/M/d" << "yyyy.M.d" << "yyyy.MM.dd" << ymd << "1997.5.1";
        // The dot and the blank together count as one separator: "d. M. yyyy" gives "d.M.yyyy",
        // with neither blanks nor doubled dots left.
        QTest::newRow("dots and blanks") << "d. M. yyyy" << "d.M.yyyy" << "dd.MM.yyyy" << dmy << "1.5.1997";
        QTest::newRow("dots already") << "dd.MM.yy" << "dd.MM.yyyy" << "dd.MM.yyyy" << dmy << "01.05.1997";
        // MMM is cut to MM so that the month is a number, while the lone d stays unpadded:
        // "1.05.1997".
        QTest::newRow("month name (C locale)") << "d MMM yyyy" << "d.MM.yyyy" << "dd.MM.yyyy" << dmy << "1.05.1997";
        // ddd is a weekday name, not a day number. It is dropped, and the d after it supplies the
        // day.
        QTest::newRow("day name first") << "ddd d/M/yy" << "d.M.yyyy" << "dd.MM.yyyy" << dmy << "1.5.1997";
        // The quoted 'day' holds a d and a y. Taken as date letters they would put the day first,
        // but the order has to stay month first.
        QTest::newRow("quoted letters are text") << "'day' M/d/yy 'y'" << "M.d.yyyy" << "MM.dd.yyyy" << mdy << "5.1.1997";
        // With nothing to go by, the form falls back to day first, padded.
        QTest::newRow("no date letters") << "--" << "dd.MM.yyyy" << "dd.MM.yyyy" << dmy << "01.05.1997";
    }
    void pattern()
    {
        QFETCH(QString, system);
        shortdate::setSystemPatternOverride(system);
        // The override comes back untouched; the dots and the four-digit year belong to pattern()
        // alone.
        QCOMPARE(shortdate::systemPattern(), system);
        QTEST(shortdate::pattern(), "pattern");
        QTEST(shortdate::fixedWidthPattern(), "fixedWidth");
        QTEST(int(shortdate::order()), "order");
        QTEST(shortdate::format(QDate(1997, 5, 1)), "formatted");
        // An invalid date is written as empty text, in both forms.
        QCOMPARE(shortdate::format(QDate()), QString());
        QCOMPARE(shortdate::formatFixedWidth(QDate()), QString());
    }

    // The locale alone decides. Qt gives some of these a two-digit year, in which every catalogue date
    // (1995 to 2000) would read back a century later.
    void locales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("formatted");     // 1 June 1998
        QTest::addColumn<QString>("fixedWidth");
        // The system patterns expected here come from Qt's own locale data, so a Qt with other
        // data for a locale fails in this column first.
        QTest::newRow("en_US") << "en_US" << "M/d/yy" << "6.1.1998" << "06.01.1998";
        QTest::newRow("de_DE") << "de_DE" << "dd.MM.yy" << "01.06.1998" << "01.06.1998";
        QTest::newRow("en_GB") << "en_GB" << "dd/MM/yyyy" << "01.06.1998" << "01.06.1998";
        QTest::newRow("fr_FR") << "fr_FR" << "dd/MM/yyyy" << "01.06.1998" << "01.06.1998";
        QTest::newRow("ja_JP") << "ja_JP" << "yyyy/MM/dd" << "1998.06.01" << "1998.06.01";
    }
    void locales()
    {
        QFETCH(QString, locale);
        // This replaces the default locale of the whole process, not just of this row.
        QLocale::setDefault(QLocale(locale));
        QTEST(shortdate::systemPattern(), "system");
        QTEST(shortdate::format(QDate(1998, 6, 1)), "formatted");
        QTEST(shortdate::formatFixedWidth(QDate(1998, 6, 1)), "fixedWidth");
        // Every day the catalogue can hold, and the first days beyond it, read back as themselves.
        for (QDate d(1995, 1, 1); d <= QDate(2001, 1, 31); d = d.addDays(1)) {
            // Reading has to use the same order as writing: in en_US 1 June 1998 is written
            // "6.1.1998", which read day first would be 6 January.
            QCOMPARE(shortdate::parse(shortdate::format(d)), d);
            QCOMPARE(shortdate::parse(shortdate::formatFixedWidth(d)), d);
        }
    }

    void parse_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");            // invalid: no date
        // Integer division drops the last two digits: a today in 2024 gives 2000, so "97" is
        // expected as 2097. It is taken from shortdate::today() so that the expected years follow
        // the module's own idea of today.
        const int century = kca::shortdate::today().year() / 100 * 100;
        QTest::newRow("dmy") << "dd/MM/yyyy" << "01.05.1997" << QDate(1997, 5, 1);
        QTest::newRow("mdy") << "M/d/yyyy" << "5.1.1997" << QDate(1997, 5, 1);
        QTest::newRow("ymd") << "yyyy-MM-dd" << "1997.05.01" << QDate(1997, 5, 1);
        QTest::newRow("blanks before each number and after the last") << "dd/MM/yyyy" << " 1. 5. 1997  " << QDate(1997, 5, 1);
        // Unlike the row above, the blank stands between a number and its separator, and that
        // makes the text no date.
        QTest::newRow("blank before a separator") << "dd/MM/yyyy" << "1 .5.1997" << QDate();
        QTest::newRow("typed two-digit year in today's century") << "dd/MM/yyyy" << "01.05.97" << QDate(century + 97, 5, 1);
        QTest::newRow("year 5") << "dd/MM/yyyy" << "01.05.5" << QDate(century + 5, 5, 1);
        // Three digits are a year as typed; the century is added to 97 and to 5, but not to 100.
        QTest::newRow("year 100 stays") << "dd/MM/yyyy" << "01.05.100" << QDate(100, 5, 1);
        // A fifth digit spoils the whole text instead of being cut off to leave 1997.
        QTest::newRow("four digits at most") << "dd/MM/yyyy" << "01.05.19970" << QDate();
        // Blanks where the year belongs are a missing number, not year 0, which would otherwise
        // land in today's century.
        QTest::newRow("missing number (half typed)") << "dd/MM/yyyy" << "01.05.    " << QDate();
        QTest::newRow("two numbers") << "dd/MM/yyyy" << "01.05" << QDate();
        // The day does not roll over into 1 May.
        QTest::newRow("no such day") << "dd/MM/yyyy" << "31.04.1997" << QDate();
        QTest::newRow("month 13") << "dd/MM/yyyy" << "01.13.1997" << QDate();
        QTest::newRow("29 February of a leap year") << "dd/MM/yyyy" << "29.02.1996" << QDate(1996, 2, 29);
        // Typed dates take the dot even where the system pattern itself has slashes.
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
        // The patterns cover the three orders, two-digit years and a month name. The yy ones pass
        // because the year is written with four digits: 1995 cut to "95" would come back in
        // today's century.
        for (const char *system : {"dd/MM/yyyy", "M/d/yyyy", "yyyy-MM-dd", "d.M.yy", "d MMM yyyy", "yy-MM-dd"}) {
            shortdate::setSystemPatternOverride(QString::fromLatin1(system));
            // Years below 100 are left out: they read as typed ones, in today's century.
            for (const QDate d : {QDate(100, 1, 1), QDate(1995, 11, 23), QDate(2000, 2, 29), QDate(9999, 12, 31)}) {
                QCOMPARE(shortdate::parse(shortdate::format(d)), d);
                QCOMPARE(shortdate::parse(shortdate::formatFixedWidth(d)), d);
            }
        }
    }

    // The one rewrite between the statements' dialect and SQLite's.
    void sqlRewrite_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("sqlite");
        // To SQLite double quotes enclose a name, so the empty text constant "" has to become ''.
        QTest::newRow("empty text constant") << R"(WHERE ( FILES."AuthorName" <> "" ) GROUP)" << R"(WHERE ( FILES."AuthorName" <> '' ) GROUP)";
        QTest::newRow("identifiers stay") << R"(SELECT DIR."ID" , DIR."Directory" FROM "DIR.DB" DIR)" << R"(SELECT DIR."ID" , DIR."Directory" FROM "DIR.DB" DIR)";
        // The pairs of double quotes inside the apostrophes are text and stay; the "" after the
        // constant is rewritten.
        QTest::newRow("quotes inside a string constant") << R"(WHERE a = 'say ""hi""' AND b <> "")" << R"(WHERE a = 'say ""hi""' AND b <> '')";
        QTest::newRow("escaped quote inside an identifier") << R"(SELECT "a""b" FROM t)" << R"(SELECT "a""b" FROM t)";
        // Four quotes are one identifier whose name is a single quote, not two empty constants
        // side by side.
        QTest::newRow("identifier made of one quote") << R"(SELECT """" FROM t)" << R"(SELECT """" FROM t)";
        // The doubled apostrophe must leave the scan outside the constant at its end, or the ""
        // that follows would be taken for text and kept.
        QTest::newRow("apostrophe escape") << R"(WHERE a = 'it''s' OR a = "")" << R"(WHERE a = 'it''s' OR a = '')";
    }
    void sqlRewrite()
    {
        QFETCH(QString, statement);
        QTEST(sql::toSqlite(statement), "sqlite");
    }

    void sqlTableNames()
    {
        // Names come out in capitals and in order of appearance. The quoted columns and the
        // constant 'NOT.DB' are not tables, although they are quoted or end in .DB.
        QCOMPARE(sql::tableNames(R"(SELECT F."A" FROM "files.db" F, "SITES.DB" S WHERE F."X" = 'NOT.DB' AND S."ID" = F."AuthorID")"),
                 (QStringList{"FILES.DB", "SITES.DB"}));
        // A table joined to itself is listed once.
        QCOMPARE(sql::tableNames(R"(SELECT 1 FROM "DIR.DB" A, "DIR.DB" B)"), QStringList{"DIR.DB"});
    }

    // A statement of plain columns is answered by its rows' places; whatever a changed list could change is not.
    void rowSelect_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("rowids");   // empty: answered by the values
        QTest::addColumn<QList<int>>("qualifierOf");
        const QString join = R"(FROM "FILES.DB" F , "SITES.DB" S WHERE ( F."AuthorID" = S."ID" ) AND ( F."X" = ? ) ORDER BY F."Name")";
        // qualifierOf gives, for each selected column, the place of its table's rowid in the new
        // list: Name and Size are read from F, place 0, and URL from S, place 1. F.rowid is asked
        // for once although two columns need it.
        QTest::newRow("a file list") << QString(R"(SELECT F."Name" , S."URL" , F."Size" )") + join
                                     << QString("SELECT F.rowid , S.rowid ") + join << QList<int>{0, 1, 0};
        QTest::newRow("a quoted table name, a limit")
            << R"(SELECT "DIR.DB"."ID","DIR.DB"."Directory" FROM "DIR.DB" ORDER BY "DIR.DB"."ID" LIMIT 3)"
            << R"(SELECT "DIR.DB".rowid FROM "DIR.DB" ORDER BY "DIR.DB"."ID" LIMIT 3)" << QList<int>{0, 0};
        // GROUP BY, UNION SELECT and ORDER BY 1 would each rule the statement out as SQL, but here
        // they sit in a comment, a constant and a name.
        QTest::newRow("words in constants, names and comments")
            << "SELECT F.\"A\" FROM \"F.DB\" F -- GROUP BY\n WHERE F.\"GROUP\" = 'UNION SELECT' /* ORDER BY 1 */"
            << "SELECT F.rowid FROM \"F.DB\" F -- GROUP BY\n WHERE F.\"GROUP\" = 'UNION SELECT' /* ORDER BY 1 */"
            << QList<int>{0};
        const QString none;
        // DISTINCT merges rows with equal values; rowids differ from row to row, so nothing would
        // be merged.
        QTest::newRow("distinct") << R"(SELECT DISTINCT F."A" FROM "F.DB" F)" << none << QList<int>{};
        QTest::newRow("grouped") << R"(SELECT F."A" FROM "F.DB" F GROUP BY F."A")" << none << QList<int>{};
        QTest::newRow("an aggregate in the order")
            << R"(SELECT F."A" FROM "F.DB" F ORDER BY count ( * ))" << none << QList<int>{};
        // The 2 means the second selected column, and the rewritten list would hold F.rowid alone.
        QTest::newRow("ordered by a column's number")
            << R"(SELECT F."A" , F."B" FROM "F.DB" F ORDER BY F."A" , 2)" << none << QList<int>{};
        QTest::newRow("an expression") << R"(SELECT F."A" || '' FROM "F.DB" F)" << none << QList<int>{};
        QTest::newRow("a renamed column") << R"(SELECT F."A" AS B FROM "F.DB" F)" << none << QList<int>{};
        QTest::newRow("every column") << R"(SELECT F.* FROM "F.DB" F)" << none << QList<int>{};
        QTest::newRow("a nested select")
            << R"(SELECT F."A" FROM "F.DB" F WHERE F."B" IN (SELECT G."B" FROM "G.DB" G))" << none << QList<int>{};
        QTest::newRow("a compound select")
            << R"(SELECT F."A" FROM "F.DB" F UNION ALL SELECT G."A" FROM "G.DB" G)" << none << QList<int>{};
        QTest::newRow("a constant") << R"(SELECT 1 FROM "F.DB" F)" << none << QList<int>{};
    }
    void rowSelect()
    {
        QFETCH(QString, statement);
        QFETCH(QString, rowids);
        const std::optional<sql::RowSelect> select = sql::rowSelect(statement);
        // A refused statement gives no value, which compares as the empty string that the refused
        // rows expect.
        QCOMPARE(select ? select->text : QString(), rowids);
        if (select)
            QTEST(select->qualifierOf, "qualifierOf");
    }
};

// Returns what qExec returns: 0 when the checks pass, otherwise the number of failures.
int runShortDateTests(int argc, char **argv)
{
    TestShortDate t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ShortDate.moc"
