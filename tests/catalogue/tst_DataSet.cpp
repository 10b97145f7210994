// The cursor, fields, positions, filter, display count and data sources of the engine, on in-memory rows.
#include "support/VectorDataSet.h"
#include "catalogue/ColumnStore.h"
#include "catalogue/DataSource.h"
#include "catalogue/ShortDate.h"

#include <QSignalSpy>
#include <QTest>

using namespace kca;
using kca::test::VectorDataSet;
using kca::test::numberedRows;

namespace {
// Plays a string of cursor moves, one letter a move, so that a table row can spell out a whole
// path: "LP" is last, then prior. An unknown letter fails the test, but QFAIL returns from this
// helper only, and the calling slot goes on.
void run(DataSet &ds, const QString &moves)
{
    for (const QChar m : moves) {
        switch (m.toLatin1()) {
        case 'F': ds.first(); break;
        case 'L': ds.last(); break;
        case 'N': ds.next(); break;
        case 'P': ds.prior(); break;
        default: QFAIL("unknown move");
        }
    }
}
// Reads the record number through the cursor. The rows count from 0, so -1 cannot be mistaken for
// a record and stands for an empty data set.
int currentNumber(DataSet &ds)
{
    return ds.isEmpty() ? -1 : ds.fieldByName("Number").asInteger();
}
// The bound is inclusive: a row uploaded on the day itself passes. With the rows of numberedRows,
// dated one day apart from 1 May 1997, 4 May lets number 3 be the first visible one.
RowCondition uploadedSince(const QDate &day)
{
    return {"UploadDate", RowCondition::Comparison::GreaterOrEqual, day};
}
} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row. Because Q_OBJECT stands in a .cpp file, the
// .moc include at the end is needed to build it.
class TestDataSet : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row. Date texts follow the short date pattern,
    // so it is fixed here, and a row that sets another pattern cannot affect the next one.
    void init() { shortdate::setSystemPatternOverride("dd/MM/yyyy"); }
    void cleanup() { shortdate::setSystemPatternOverride(QString()); }

    // The rule behind the table: reaching the last record with next does not set eof; only a next
    // that fails, or last, does. The same holds in mirror image for bof with prior and first. Both
    // flags are true together only when there are no rows.
    void cursor_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<int>("row");      // Number of the current record, -1 for none
        QTest::addColumn<bool>("bof");
        QTest::addColumn<bool>("eof");
        QTest::newRow("open") << 3 << "" << 0 << true << false;
        QTest::newRow("open empty") << 0 << "" << -1 << true << true;
        QTest::newRow("empty: every move") << 0 << "NPLF" << -1 << true << true;
        QTest::newRow("next") << 3 << "N" << 1 << false << false;
        QTest::newRow("next to last record") << 3 << "NN" << 2 << false << false;
        // From row 0 the moves go to 1 and 2, and the third finds no record: the cursor stays on 2
        // and only eof changes. Compare "NN", which ends on the same record with eof still false.
        QTest::newRow("failed next keeps the record") << 3 << "NNN" << 2 << false << true;
        QTest::newRow("next while eof does nothing") << 3 << "NNNNN" << 2 << false << true;
        QTest::newRow("prior after eof") << 3 << "NNNP" << 1 << false << false;
        QTest::newRow("prior at first does nothing") << 3 << "P" << 0 << true << false;
        QTest::newRow("last") << 3 << "L" << 2 << false << true;
        QTest::newRow("next after last does nothing") << 3 << "LN" << 2 << false << true;
        QTest::newRow("last then prior") << 3 << "LP" << 1 << false << false;
        // Last stands on 2, two priors reach 0 with bof still false, and the third one fails and
        // sets it.
        QTest::newRow("failed prior keeps the record") << 3 << "LPPP" << 0 << true << false;
        QTest::newRow("first after moves") << 3 << "NNF" << 0 << true << false;
        QTest::newRow("first after last") << 3 << "LF" << 0 << true << false;
        // A single record is both first and last, yet the flags are not both set: the failed next
        // sets eof and clears bof, and a failed prior after it swaps them back.
        QTest::newRow("one record: next fails") << 1 << "N" << 0 << false << true;
        QTest::newRow("one record: next then prior fails") << 1 << "NP" << 0 << true << false;
    }
    void cursor()
    {
        QFETCH(int, rows);
        QFETCH(QString, moves);
        auto ds = numberedRows(rows);
        ds->open();
        run(*ds, moves);
        QFETCH(int, row);
        QCOMPARE(currentNumber(*ds), row);
        QTEST(ds->bof(), "bof");
        QTEST(ds->eof(), "eof");
    }

    // The usual loops work only because eof and bof come one move late. If eof were set on
    // arriving at the last record, the forward loop would end before reading number 4.
    void scanFromFirstToLastVisitsEveryRowOnce()
    {
        auto ds = numberedRows(5);
        ds->open();
        QList<int> seen;
        for (ds->first(); !ds->eof(); ds->next())
            seen << currentNumber(*ds);
        QCOMPARE(seen, (QList<int>{0, 1, 2, 3, 4}));
        QList<int> back;
        for (ds->last(); !ds->bof(); ds->prior())
            back << currentNumber(*ds);
        QCOMPARE(back, (QList<int>{4, 3, 2, 1, 0}));
    }

    // Relies on the layout that numberedRows builds: Name with size 20, then Number, then
    // UploadDate.
    void fieldsInColumnOrderWithNameAndKind()
    {
        auto ds = numberedRows(1);
        ds->open();
        QCOMPARE(ds->fieldCount(), 3);
        QCOMPARE(ds->field(0).name(), QString("Name"));
        QCOMPARE(ds->field(1).kind(), FieldKind::Integer);
        QCOMPARE(ds->field(2).kind(), FieldKind::Date);
        QCOMPARE(ds->field(0).size(), 20);
    }

    // Names match as a whole and without regard to case. Columns 1 and 3 share a name, and the
    // lookup must give index 1.
    void fieldByName_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("index");      // -1: not found
        QTest::newRow("exact") << "Contact-EMAIL" << 2;
        QTest::newRow("other case") << "Contact-EMail" << 2;
        QTest::newRow("lower case") << "pagesubtitle" << 1;
        QTest::newRow("repeated column: first wins") << "PageSubTitle" << 1;
        QTest::newRow("absent") << "Nope" << -1;
        QTest::newRow("prefix is no match") << "Page" << -1;
    }
    void fieldByName()
    {
        VectorDataSet ds({{"PageTitle", FieldKind::Text}, {"PageSubTitle", FieldKind::Text},
                          {"Contact-EMAIL", FieldKind::Text}, {"PageSubTitle", FieldKind::Text}},
                         {{"t", "s1", "e", "s2"}});
        ds.open();
        QFETCH(QString, asked);
        QFETCH(int, index);
        // The two lookups differ on a missing name: findField gives a null pointer, fieldByName
        // throws with the name as it was asked for.
        if (index < 0) {
            QVERIFY(!ds.findField(asked));
            try {
                ds.fieldByName(asked);
                QFAIL("no error raised");
            } catch (const CatalogueError &e) {
                QCOMPARE(e.message(), QString("Field '%1' not found").arg(asked));
            }
        } else {
            // Addresses are compared, not names, since both PageSubTitle columns have the same
            // name and only the address tells which one was found. It also means that a lookup
            // must return the data set's own Field object.
            QCOMPARE(ds.findField(asked), &ds.field(index));
            QCOMPARE(&ds.fieldByName(asked), &ds.field(index));
        }
    }

    void asString_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // The kinds travel through the table as int and are cast back in the test.
        const int text = int(FieldKind::Text), integer = int(FieldKind::Integer), logical = int(FieldKind::Logical),
                  date = int(FieldKind::Date), autoinc = int(FieldKind::AutoIncrement), real = int(FieldKind::Float);
        QTest::newRow("text as stored") << text << QVariant(" a \"b\" ") << "dd/MM/yyyy" << " a \"b\" ";
        QTest::newRow("blank text") << text << QVariant() << "dd/MM/yyyy" << "";
        QTest::newRow("integer") << integer << QVariant(-1234) << "dd/MM/yyyy" << "-1234";
        QTest::newRow("autoincrement") << autoinc << QVariant(7) << "dd/MM/yyyy" << "7";
        QTest::newRow("blank integer") << integer << QVariant() << "dd/MM/yyyy" << "";
        QTest::newRow("logical true") << logical << QVariant(true) << "dd/MM/yyyy" << "True";
        QTest::newRow("logical false") << logical << QVariant(false) << "dd/MM/yyyy" << "False";
        QTest::newRow("blank logical") << logical << QVariant() << "dd/MM/yyyy" << "";
        // The pattern decides the order of the parts and whether day and month are padded, but not
        // the separator or the length of the year: dots and four digits come out in all three
        // dated rows, so "M/d/yy" gives 5.1.1997.
        QTest::newRow("date, day first") << date << QVariant(QDate(1997, 5, 1)) << "dd/MM/yyyy" << "01.05.1997";
        QTest::newRow("date, month first, short") << date << QVariant(QDate(1997, 5, 1)) << "M/d/yy" << "5.1.1997";
        QTest::newRow("date, year first") << date << QVariant(QDate(2000, 12, 31)) << "yyyy-MM-dd" << "2000.12.31";
        QTest::newRow("blank date") << date << QVariant() << "dd/MM/yyyy" << "";
        QTest::newRow("float") << real << QVariant(2.5) << "dd/MM/yyyy" << "2.5";
    }
    void asString()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        // Replaces the pattern set by init for this row; cleanup takes it away again.
        shortdate::setSystemPatternOverride(pattern);
        VectorDataSet ds({{"F", FieldKind(kind)}}, {{value}});
        ds.open();
        QTEST(ds.field(0).asString(), "text");
        // A blank is an invalid QVariant. The text alone cannot show this, as a blank of any kind
        // tested here reads as an empty string.
        QCOMPARE(ds.field(0).isNull(), !value.isValid());
    }

    // The first row holds a value of each kind, with the text "17" converted by asInteger; the
    // second row is all blanks.
    void valuesByKind()
    {
        VectorDataSet ds({{"I", FieldKind::Integer}, {"L", FieldKind::Logical}, {"D", FieldKind::Date},
                          {"T", FieldKind::Text}},
                         {{42, true, QDate(1999, 2, 3), "17"}, {QVariant(), QVariant(), QVariant(), QVariant()}});
        ds.open();
        QCOMPARE(ds.field(0).value(), QVariant(42));
        QCOMPARE(ds.field(1).asBoolean(), true);
        QCOMPARE(ds.field(2).asDate(), QDate(1999, 2, 3));
        QCOMPARE(ds.field(3).asInteger(), 17);
        ds.next();
        for (int i = 0; i < 4; ++i) {
            QVERIFY(ds.field(i).isNull());
            QVERIFY(!ds.field(i).value().isValid());
        }
        // A blank converts to 0, false or an invalid date without an error. Code that must tell a
        // stored 0 from a blank has to ask isNull first.
        QCOMPARE(ds.field(0).asInteger(), 0);
        QCOMPARE(ds.field(1).asBoolean(), false);
        QVERIFY(!ds.field(2).asDate().isValid());
    }

    // Text is converted whole or not at all: "1.5" is not cut to 1, nor "12x" to 12. Unlike a
    // blank, which reads as 0, such text raises an error.
    void asIntegerOfTextThatIsNoInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "abc";
        QTest::newRow("decimal point") << "1.5";
        QTest::newRow("trailing letters") << "12x";
    }
    void asIntegerOfTextThatIsNoInteger()
    {
        QFETCH(QString, text);
        VectorDataSet ds({{"T", FieldKind::Text}}, {{text}});
        ds.open();
        try {
            ds.field(0).asInteger();
            QFAIL("no error raised");
        } catch (const CatalogueError &e) {
            QCOMPARE(e.message(), QString("'%1' is not a valid integer value").arg(text));
        }
    }

    // The finder's "(All columns)" text: every field but pictures as text, read once per record and open.
    void joinedTexts()
    {
        // The second record has only a name, so that blanks add nothing to the joined text and the
        // number of reads for it is known.
        VectorDataSet ds({{"Name", FieldKind::Text, 20}, {"Picture", FieldKind::Graphic}, {"Number", FieldKind::Integer, 4},
                          {"UploadDate", FieldKind::Date, 4}},
                         {{"Ab CD", QByteArray("pixels"), 7, QDate(1997, 5, 1)}, {"ÄÖ", QVariant(), QVariant(), QVariant()}});
        int reads = 0;
        // Called on each read of a stored value, which makes the caching visible: the texts alone
        // would look the same if they were built anew each time.
        ds.onRead = [&](int) { ++reads; };
        ds.open();
        // The parts are joined in column order with nothing between them: "Ab CD", then "7", then
        // "01.05.1997". The picture leaves no trace.
        QCOMPARE(ds.joinedText(false), QString("Ab CD701.05.1997"));
        QCOMPARE(ds.joinedText(true), QString("ab cd701.05.1997"));
        // Taken as measured instead of as a fixed number, since the test is about repeats costing
        // nothing, not about how many reads the first pass takes. Both the plain and the folded
        // text have been asked for by now.
        const int perRecord = reads;
        QVERIFY(perRecord > 0);
        QCOMPARE(ds.joinedText(false), QString("Ab CD701.05.1997"));
        QCOMPARE(ds.joinedText(true), QString("ab cd701.05.1997"));
        ds.next();
        QCOMPARE(ds.joinedText(true), QString("ÄÖ"));   // only A to Z fold
        // Going back to a record already joined in this open must cost no read, so the cache holds
        // more than the current record.
        ds.first();
        QCOMPARE(ds.joinedText(false), QString("Ab CD701.05.1997"));
        QCOMPARE(reads, perRecord + 1);   // the second record has one value, read once
        // A new open reads the records afresh.
        ds.close();
        ds.open();
        QCOMPARE(ds.joinedText(false), QString("Ab CD701.05.1997"));
        QCOMPARE(reads, 2 * perRecord + 1);
    }

    void closedDataSetReadsBlank()
    {
        auto ds = numberedRows(3);
        ds->open();
        // The reference is kept across close on purpose: the Field object has to outlive the open
        // state and read as blank, because controls may still hold it.
        Field &f = ds->fieldByName("Name");
        ds->close();
        QVERIFY(f.isNull());
        QCOMPARE(f.asString(), QString());
        QVERIFY(!ds->position());
        QCOMPARE(ds->recordCount(), 0);
        QVERIFY(ds->bof() && ds->eof());
    }

    // A position is a bookmark that outlives moves and a reopening with the same rows. It is none
    // while the data set is closed or empty.
    void positions()
    {
        auto ds = numberedRows(5);
        QVERIFY(!ds->position());               // closed: none
        ds->open();
        ds->next();
        ds->next();
        const RecordPosition third = ds->position();
        QVERIFY(third);
        ds->last();
        ds->gotoPosition(third);
        QCOMPARE(currentNumber(*ds), 2);
        // last had set eof, so going to a position must clear both flags.
        QVERIFY(!ds->bof() && !ds->eof());

        // Through a tree item's data word and back.
        QCOMPARE(positionFromVariant(positionToVariant(third)), third);
        // None and an invalid QVariant stand for each other, in both directions.
        QVERIFY(!positionFromVariant(QVariant()));
        QVERIFY(!positionToVariant(std::nullopt).isValid());

        // The same rows again: the position still designates the same record.
        ds->close();
        ds->open();
        ds->gotoPosition(third);
        QCOMPARE(currentNumber(*ds), 2);

        // Going to none does nothing and tells nobody.
        QSignalSpy changes(ds.get(), &DataSet::recordChanged);
        ds->gotoPosition(std::nullopt);
        QCOMPARE(currentNumber(*ds), 2);
        QCOMPARE(changes.count(), 0);

        // Going to none is harmless, but a position that designates no record is an error: 99 does
        // not exist among five rows.
        QVERIFY_THROWS_EXCEPTION(CatalogueError, ds->gotoPosition(qint64(99)));
    }

    // An open data set without rows still has its fields, so a lookup by name succeeds and the
    // value reads as blank.
    void emptyDataSetHasNoPosition()
    {
        auto ds = numberedRows(0);
        ds->open();
        QVERIFY(ds->isEmpty());
        QVERIFY(!ds->position());
        QCOMPARE(ds->recordCount(), 0);
        QCOMPARE(ds->fieldByName("Name").asString(), QString());
    }

    // --------------------------------------------------------------------------------------------- filter

    void filter_data()
    {
        using C = RowCondition::Comparison;
        QTest::addColumn<QString>("field");        // empty: no condition
        QTest::addColumn<int>("comparison");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QList<int>>("visible");
        // Rows 0..5 uploaded 1 May 1997 + 0..5 days; row 6 has a blank date, which no comparison passes.
        const QDate third(1997, 5, 3);
        QTest::newRow("on or after the day") << "UploadDate" << int(C::GreaterOrEqual) << third << QList<int>{2, 3, 4, 5};
        QTest::newRow("the first day keeps every dated row") << "UploadDate" << int(C::GreaterOrEqual)
                                                             << QDate(1997, 5, 1) << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("after the last day") << "UploadDate" << int(C::GreaterOrEqual) << QDate(1997, 5, 7)
                                            << QList<int>{};
        QTest::newRow("after the day") << "UploadDate" << int(C::Greater) << third << QList<int>{3, 4, 5};
        QTest::newRow("before the day") << "UploadDate" << int(C::Less) << third << QList<int>{0, 1};
        QTest::newRow("up to the day") << "UploadDate" << int(C::LessOrEqual) << third << QList<int>{0, 1, 2};
        QTest::newRow("on the day") << "UploadDate" << int(C::Equal) << third << QList<int>{2};
        // Row 6 is missing here too. A blank date is not counted as different from 3 May; it fails
        // the comparison outright.
        QTest::newRow("not on the day") << "UploadDate" << int(C::NotEqual) << third << QList<int>{0, 1, 3, 4, 5};
        QTest::newRow("field name in another case") << "uploaddate" << int(C::GreaterOrEqual) << QDate(1997, 5, 6)
                                                    << QList<int>{5};
        // The filter is switched on with no condition set, which lets all seven rows through, the
        // one with the blank date included.
        QTest::newRow("no condition") << "" << 0 << QDate() << QList<int>{0, 1, 2, 3, 4, 5, 6};
    }
    void filter()
    {
        QFETCH(QString, field);
        QFETCH(int, comparison);
        QFETCH(QDate, date);
        QFETCH(QList<int>, visible);
        auto ds = numberedRows(7);
        // The rows from numberedRows are replaced at once; that call only gives ds its pointer
        // type. The test needs its own rows for the blank date in row 6.
        ds.reset(new VectorDataSet({{"Name", FieldKind::Text}, {"Number", FieldKind::Integer},
                                    {"UploadDate", FieldKind::Date}},
                                   [] {
                                       std::vector<std::vector<QVariant>> rows;
                                       for (int i = 0; i < 6; ++i)
                                           rows.push_back({QString::number(i), i, QDate(1997, 5, 1).addDays(i)});
                                       rows.push_back({"6", 6, QVariant()});
                                       return rows;
                                   }()));
        // An empty name means that setCondition is not called at all, which differs from setting a
        // condition on an unknown field: that one raises an error on open.
        if (!field.isEmpty())
            ds->setCondition(RowCondition{field, RowCondition::Comparison(comparison), date});
        ds->setFiltered(true);
        ds->open();
        // The filter must work in both directions, as next skips hidden rows forwards and prior
        // skips them backwards. Prepending puts the backward scan in ascending order, so one
        // expected list serves both.
        QList<int> seen;
        for (ds->first(); !ds->eof(); ds->next())
            seen << currentNumber(*ds);
        QCOMPARE(seen, visible);
        QList<int> back;
        for (ds->last(); !ds->bof(); ds->prior())
            back.prepend(currentNumber(*ds));
        QCOMPARE(back, visible);
        QCOMPARE(ds->isEmpty(), visible.isEmpty());
        QCOMPARE(ds->recordCount(), 7);          // the count ignores the filter
        if (visible.isEmpty())
            QVERIFY(ds->bof() && ds->eof());
    }

    // Switching the filter, on or off, moves the cursor to the first visible record instead of
    // keeping its place; a caller who wants to stay must save the position and go back to it.
    void filterSwitchedOnAndOffWhileOpen()
    {
        auto ds = numberedRows(6);
        ds->setCondition(uploadedSince(QDate(1997, 5, 4)));
        ds->open();                              // not filtered yet
        QCOMPARE(currentNumber(*ds), 0);
        ds->setFiltered(true);
        QCOMPARE(currentNumber(*ds), 3);         // moved to the first record that passes
        QVERIFY(ds->bof());
        ds->prior();
        // Rows 0 to 2 exist but are hidden, so prior fails at row 3 just as it would at the start
        // of the table.
        QCOMPARE(currentNumber(*ds), 3);
        const RecordPosition fourth = ds->position();
        ds->setFiltered(false);
        QCOMPARE(currentNumber(*ds), 0);
        // A position taken under the filter is still good without it, and from there prior reaches
        // row 2, which was hidden before.
        ds->gotoPosition(fourth);
        QCOMPARE(currentNumber(*ds), 3);
        ds->prior();
        QCOMPARE(currentNumber(*ds), 2);
    }

    // Condition and switch belong to the data set, not to one open, so the reopened set starts on
    // number 4, dated 5 May.
    void filterKeepsItsStateAcrossClose()
    {
        auto ds = numberedRows(6);
        ds->setCondition(uploadedSince(QDate(1997, 5, 5)));
        ds->setFiltered(true);
        ds->open();
        ds->close();
        QVERIFY(ds->filtered());
        QVERIFY(ds->condition() == uploadedSince(QDate(1997, 5, 5)));
        ds->open();
        QCOMPARE(currentNumber(*ds), 4);
    }

    void filterPositionOfAHiddenRowDoesNotResolve()
    {
        auto ds = numberedRows(6);
        // The position is taken in an unfiltered open of its own; it stays usable after the close,
        // as the rows remain the same.
        const RecordPosition first = [&] { ds->open(); RecordPosition p = ds->position(); ds->close(); return p; }();
        ds->setCondition(uploadedSince(QDate(1997, 5, 5)));
        ds->setFiltered(true);
        ds->open();
        // The row exists but the filter hides it, so going there is an error, and the failed
        // attempt must leave the cursor on number 4.
        QVERIFY_THROWS_EXCEPTION(CatalogueError, ds->gotoPosition(first));
        QCOMPARE(currentNumber(*ds), 4);
    }

    void filterErrors_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown field") << "Uploaded" << QDate(1997, 5, 1) << "Field 'Uploaded' not found";
        QTest::newRow("no date") << "UploadDate" << QDate() << "Field 'UploadDate' compared with no valid date";
        QTest::newRow("not a date field") << "Number" << QDate(1997, 5, 1) << "Field 'Number' holds no dates";
    }
    void filterErrors()
    {
        QFETCH(QString, field);
        QFETCH(QDate, date);
        auto ds = numberedRows(3);
        // Setting the condition and the switch stands outside the try block: a bad condition is
        // accepted here and reported only by open, which knows the fields.
        ds->setCondition(RowCondition{field, RowCondition::Comparison::GreaterOrEqual, date});
        ds->setFiltered(true);
        try {
            ds->open();
            QFAIL("no error raised");
        } catch (const CatalogueError &e) {
            QTEST(e.message(), "message");
        }
        // A failed open must leave the data set closed, not half open with a filter that cannot be
        // applied.
        QVERIFY(!ds->isOpen());
    }

    // ------------------------------------------------------------------------------- display count

    void displayCount_data()
    {
        // d: disable, e: enable, N/P/F/L: moves. Counts recordChanged after opening.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("notifications");
        QTest::newRow("moves while enabled") << "NNP" << 3;
        // prior and first on the first record change nothing, so they send no notice.
        QTest::newRow("failed moves tell nothing") << "PPF" << 0;
        QTest::newRow("disabled moves catch up once") << "dNNNe" << 1;
        QTest::newRow("nested: only the outer enable catches up") << "ddNeNe" << 1;
        QTest::newRow("nothing moved: no catch-up") << "dFe" << 0;
        // What counts is that a move took place, not where the cursor ends: it is back on row 0,
        // and the notice still comes.
        QTest::newRow("moved and back: still one catch-up") << "dNPe" << 1;
        // The two early enables are dropped at zero. Were they counted, the following disable
        // would only raise -2 to -1.
        QTest::newRow("extra enable never goes below zero") << "eedNe" << 1;
        // The early enable earns no credit: two disables make 2, the one enable leaves 1, and the
        // notice stays held back.
        QTest::newRow("still disabled after an extra enable") << "eddNe" << 0;
        QTest::newRow("two disabled rounds") << "dNedNe" << 2;
    }
    void displayCount()
    {
        QFETCH(QString, steps);
        auto ds = numberedRows(5);
        ds->open();
        QSignalSpy changes(ds.get(), &DataSet::recordChanged);
        // Letters other than d and e go to run, so a mistyped step fails there.
        for (const QChar s : steps) {
            if (s == u'd')
                ds->disableControls();
            else if (s == u'e')
                ds->enableControls();
            else
                run(*ds, QString(s));
        }
        QTEST(int(changes.count()), "notifications");
    }

    // The compact row storage behind tables and queries: texts of every length, blanks, across chunk ends,
    // numbers that outgrow 32 bits part way down a column.
    void columnStoreKeepsEveryValue()
    {
        // Each row must get one append per column, blank or not, before endRow closes it.
        ColumnStore store;
        store.reset({FieldKind::Text, FieldKind::Integer, FieldKind::Date, FieldKind::Logical, FieldKind::Integer});
        // Row 2048 gives 2147483648, one more than a signed 32-bit number can hold, while row 2047
        // still fits. The cast to qint64 comes before the shift, as shifting an int would
        // overflow.
        auto large = [](int i) { return qint64(i) << 20; };   // past 32 bits from row 2048 on
        std::vector<QString> texts;
        for (int i = 0; i < 3000; ++i) {
            // Where i % 7 is 3, t stays empty and is stored as an empty text, which is not the
            // same as a blank: row 3 is such a case. The other lengths run up to 300 letters plus
            // the row number.
            QString t;
            if (i == 1234)
                t = QString(100000, QChar(u'x'));            // longer than any chunk
            else if (i % 7 != 3)
                t = QString(i % 301, QChar(u'a' + i % 26)) + QString::number(i);
            // Kept for blank rows too, so that the index in texts stays equal to the row number.
            texts.push_back(t);
            if (i % 11 == 0) {
                store.appendNull(0);
                store.appendNull(1);
                store.appendNull(2);
                store.appendNull(3);
                store.appendNull(4);
            } else {
                store.appendText(0, t);
                store.appendInt(1, i - 1500);
                // Dates go in as Julian day numbers and logicals as 0 or 1; value turns them back
                // into a date or a bool by the column's kind.
                store.appendInt(2, QDate(1997, 5, 1).toJulianDay() + i);
                store.appendInt(3, i % 2);
                store.appendInt(4, large(i));
            }
            store.endRow();
        }
        QCOMPARE(store.rows(), 3000);
        // Reading starts only after all rows are in, so early rows are checked after the large
        // numbers have come into column 4.
        for (int i = 0; i < 3000; ++i) {
            if (i % 11 == 0) {
                for (int c = 0; c < 5; ++c)
                    QVERIFY(store.isNull(i, c) && !store.value(i, c).isValid());
                continue;
            }
            QCOMPARE(store.text(i, 0), texts[size_t(i)]);
            QCOMPARE(store.value(i, 1), QVariant(i - 1500));
            QCOMPARE(store.value(i, 2), QVariant(QDate(1997, 5, 1).addDays(i)));
            QCOMPARE(store.value(i, 3), QVariant(i % 2 == 1));
            QCOMPARE(store.integer(i, 4), large(i));
        }
    }

    // ----------------------------------------------------------------------------------- data sources

    void dataSourceSwitchedOnFiresOnce()
    {
        auto ds = numberedRows(3);
        ds->open();
        DataSource source;
        source.setEnabled(false);
        source.setDataSet(ds.get());
        // The spies are created after the source is set up, so signals from the setup itself are
        // not counted.
        QSignalSpy data(&source, &DataSource::dataChanged);
        QSignalSpy active(&source, &DataSource::activeChanged);
        ds->next();
        QCOMPARE(data.count(), 0);                // off: nothing
        // The main window's selection: off, move, on; the handler sees the target record once.
        QList<int> seenByHandler;
        connect(&source, &DataSource::dataChanged, this, [&] { seenByHandler << currentNumber(*ds); });
        // The move happens while the source is off; switching it on reports the record then
        // current, number 2, in one signal.
        ds->last();
        source.setEnabled(true);
        QCOMPARE(seenByHandler, QList<int>{2});
        QCOMPARE(active.count(), 1);
        QCOMPARE(active.at(0).at(0).toBool(), true);
        ds->prior();
        ds->next();
        // The failed next does set eof, but the record is the same, so the handler is not called a
        // third time after the switch.
        ds->next();                               // fails at the end: no change
        QCOMPARE(seenByHandler, (QList<int>{2, 1, 2}));
    }

    void dataSourceFollowsOpenAndClose()
    {
        auto ds = numberedRows(2);
        DataSource source;
        source.setDataSet(ds.get());
        QSignalSpy data(&source, &DataSource::dataChanged);
        QSignalSpy active(&source, &DataSource::activeChanged);
        QVERIFY(!source.isActive());
        ds->open();
        QCOMPARE(data.count(), 1);
        QCOMPARE(active.count(), 1);
        QVERIFY(source.isActive());
        ds->close();
        QCOMPARE(data.count(), 1);                // closing blanks the controls, no data change
        QCOMPARE(active.count(), 2);
        QCOMPARE(active.at(1).at(0).toBool(), false);
        // The source was already inactive when the data set closed, so neither switch changes its
        // state and activeChanged stays at two.
        source.setEnabled(false);
        source.setEnabled(true);                  // on with a closed data set: nothing to show
        QCOMPARE(data.count(), 1);
        QCOMPARE(active.count(), 2);
    }

    void dataSourceWithDisplayDisabledCatchesUpOnce()
    {
        auto ds = numberedRows(5);
        ds->open();
        DataSource source;
        source.setDataSet(ds.get());
        QSignalSpy data(&source, &DataSource::dataChanged);
        ds->disableControls();
        for (int i = 0; i < 3; ++i)
            ds->next();
        QCOMPARE(data.count(), 0);
        ds->enableControls();
        QCOMPARE(data.count(), 1);
        // Two separate gates are tested: the display count of the data set and the switch of the
        // source. A notice has to pass both.
        source.setEnabled(false);
        ds->disableControls();
        ds->first();
        ds->enableControls();                     // off: the catch-up reaches no control
        QCOMPARE(data.count(), 1);
    }

    void dataSourceSwitchedToAnotherDataSet()
    {
        auto a = numberedRows(2);
        auto b = numberedRows(3);
        a->open();
        b->open();
        b->last();
        DataSource source;
        source.setDataSet(a.get());
        QSignalSpy data(&source, &DataSource::dataChanged);
        // The new data set is already open, so the change of data set alone tells the controls to
        // read again, without any move.
        source.setDataSet(b.get());
        QCOMPARE(data.count(), 1);
        a->next();                                // the old data set no longer reaches the source
        QCOMPARE(data.count(), 1);
        // The source does not own its data set. It must notice the destruction and drop its
        // pointer, or the two checks below would use a dead object.
        b.reset();                                // a destroyed data set leaves the source inactive
        QVERIFY(!source.isActive());
        QVERIFY(!source.dataSet());
    }
};

// Returns the number of failed tests as qExec gives it, so 0 means success.
int runDataSetTests(int argc, char **argv)
{
    TestDataSet t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_DataSet.moc"
