/*
 * Qt Test cases for two ways to keep a list of strings sorted without case duplicates:
 * kca::insertSorted puts one entry into a sorted list and tells whether it was added, and
 * kca::sortedUnique sorts a whole list at once. Tables of rows feed the slots insert and
 * sortedUnique, and a last test checks that both ways agree. The default QLocale is the state they
 * share: sortedUnique sets it for each row, and cleanup resets it.
 */
#include "SettingsTests.h"
#include "settings/Collation.h"

#include <QLocale>
#include <QtTest>

class TestSortedList : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row, also after a failed one, so a locale set by sortedUnique() does
    // not reach the next row.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // "before" has to be in sorted order already, as the new entry is placed relative to it.
    void insert_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("into empty") << QStringList{} << "a.zip,1,2" << true << QStringList{"a.zip,1,2"};
        QTest::newRow("case-insensitive place")
            << QStringList{"Alpha.zip,1,2", "gamma.zip,1,2"} << "BETA.zip,1,2" << true
            << QStringList{"Alpha.zip,1,2", "BETA.zip,1,2", "gamma.zip,1,2"};
        QTest::newRow("first place") << QStringList{"b", "C"} << "a" << true << QStringList{"a", "b", "C"};
        QTest::newRow("last place") << QStringList{"a", "B"} << "c" << true << QStringList{"a", "B", "c"};
        // The whole entry is compared, numbers included. The list keeps its old spelling.
        QTest::newRow("same entry other case is a duplicate")
            << QStringList{"abc.zip,3,12", "x.zip,1,1"} << "ABC.ZIP,3,12" << false
            << QStringList{"abc.zip,3,12", "x.zip,1,1"};
        QTest::newRow("exact duplicate") << QStringList{"a", "b"} << "b" << false << QStringList{"a", "b"};
        // Case is ignored but accents are not, so both entries stay, the plain one first.
        QTest::newRow("accent is no duplicate") << QStringList{"ete.zip,1,1"} << QString::fromUtf8("\xc3\xa9t\xc3\xa9.zip,1,1")
                                                << true
                                                << QStringList{"ete.zip,1,1", QString::fromUtf8("\xc3\xa9t\xc3\xa9.zip,1,1")};
        // By code point the accented capital would come after "zebra". The literal is split
        // because the "c" of "clair" is a hex digit and would otherwise be read as part of the
        // escape.
        QTest::newRow("accented letter sorts with its letter")
            << QStringList{"apple", "zebra"} << QString::fromUtf8("\xc3\x89" "clair") << true
            << QStringList{"apple", QString::fromUtf8("\xc3\x89" "clair"), "zebra"};
        QTest::newRow("accented capital duplicates accented small")
            << QStringList{QString::fromUtf8("\xc3\xa9t\xc3\xa9")} << QString::fromUtf8("\xc3\x89T\xc3\x89") << false
            << QStringList{QString::fromUtf8("\xc3\xa9t\xc3\xa9")};
        // Character by character "1" comes before "9", so file10 goes first. Comparing by number
        // would turn this around.
        QTest::newRow("digits compare as text") << QStringList{"file9"} << "file10" << true
                                                << QStringList{"file10", "file9"};
    }

    // Under the C locale (as in CI) the order must still be alphabetical.
    void insert()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, entry);
        QFETCH(bool, added);
        QFETCH(QStringList, after);
        QStringList list = before;
        QCOMPARE(kca::insertSorted(list, entry), added);
        QCOMPARE(list, after);
    }

    void sortedUnique_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("expected");

        const QString ae = QString::fromUtf8("\xc3\xa4");
        // "A" comes before "a" and "b" before "B" in the input, so those spellings stay. The
        // accented e is no variant of "e" and is kept after it.
        QTest::newRow("first of case variants kept")
            << "en_US" << QStringList{"b", "A", "a", "B", QString::fromUtf8("\xc3\xa9"), "e"}
            << QStringList{"A", "b", "e", QString::fromUtf8("\xc3\xa9")};
        QTest::newRow("empty") << "en_US" << QStringList{} << QStringList{};
        // This row and the next have the same entries and differ in locale alone, which shows that
        // the order follows the default QLocale.
        QTest::newRow("German umlaut near a") << "de_DE" << QStringList{"z", ae, "a", "b"}
                                              << QStringList{"a", ae, "b", "z"};
        QTest::newRow("Swedish umlaut after z") << "sv_SE" << QStringList{"z", ae, "a", "b"}
                                                << QStringList{"a", "b", "z", ae};
    }

    void sortedUnique()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expected);
        // Must come before the call, which is given no locale of its own.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(kca::sortedUnique(entries), expected);
    }

    // Inserting one by one and sorting at once give the same list.
    void insertAgreesWithSortedUnique()
    {
        const QStringList entries{"Zip.zip,1,1", "alpha.zip,2,2", "ALPHA.zip,2,2", QString::fromUtf8("\xc3\x85ngstr\xc3\xb6m,1,1"),
                                  "beta.zip,1,1", "Beta.zip,1,1", "10.zip,1,1", "_x.zip,1,1"};
        QStringList list;
        for (const QString &e : entries)
            kca::insertSorted(list, e);
        QCOMPARE(list, kca::sortedUnique(entries));
        // Eight entries, of which the alpha and beta pairs differ in case alone, leave six.
        // Without this number the test would also pass if both functions kept or dropped the same
        // wrong entries.
        QCOMPARE(list.size(), 6);
    }
};

int runSortedListTests(int argc, char **argv)
{
    TestSortedList test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sortedlist.moc"
