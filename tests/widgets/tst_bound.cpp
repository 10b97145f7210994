/*
 * Checks that a line edit and a memo, each bound to a field through a DataSource, show the current
 * record and nothing else. Rows in memory stand behind the source. The tests move, close, switch
 * off or exchange the data set and then compare the text of the controls, which must follow
 * without being told. The last test also counts cell reads, so that following a change costs one
 * read per control.
 */
#include "widgets/FieldEdit.h"
#include "widgets/FieldMemo.h"
#include "widgets/FieldBinding.h"

#include "catalogue/DataSet.h"
#include "catalogue/DataSource.h"
#include "support/VectorDataSet.h"

#include <QTest>

#include <functional>

namespace {

// A file name and a description per row; an empty text is blank.
std::unique_ptr<kca::test::VectorDataSet> filesOf(const QList<QStringList> &rows)
{
    std::vector<std::vector<QVariant>> cells;
    for (const QStringList &row : rows) {
        cells.emplace_back();
        // An empty text becomes an invalid QVariant, which the data set reports as null:
        // {"def.zip", ""} is a name with a blank description.
        for (const QString &text : row)
            cells.back().push_back(text.isEmpty() ? QVariant() : QVariant(text));
    }
    return std::make_unique<kca::test::VectorDataSet>(
        std::vector<kca::test::VectorDataSet::Column>{{"FileName", kca::FieldKind::Text, 40},
                                                      {"Description", kca::FieldKind::Memo, 0}},
        std::move(cells));
}

} // namespace

class TestBoundControls : public QObject {
    Q_OBJECT
private slots:
    void followRecordAndBlankWhenOff();
    void blankWhenDataSetCloses();
    void cannotEdit();
    void readsOncePerChange();
};

void TestBoundControls::followRecordAndBlankWhenOff()
{
    auto filesRows = filesOf({{"abc.zip", "First line\nsecond line"}, {"def.zip", ""}});
    // The pointer keeps ownership. It is declared before the source and the controls, so they are
    // destroyed first and never outlive the rows they show.
    kca::test::VectorDataSet &files = *filesRows;
    files.open();
    kca::DataSource source;
    source.setDataSet(&files);
    kca::FieldEdit name(&source, QStringLiteral("FileName"));
    kca::FieldMemo description(&source, QStringLiteral("description")); // field names are not case sensitive
    QCOMPARE(name.text(), QStringLiteral("abc.zip"));
    QCOMPARE(description.toPlainText(), QStringLiteral("First line\nsecond line"));

    // The second row's description is null, and the memo must drop the first row's text rather
    // than keep it.
    files.next();
    QCOMPARE(name.text(), QStringLiteral("def.zip"));
    QCOMPARE(description.toPlainText(), QString());

    source.setEnabled(false);
    QCOMPARE(name.text(), QString());
    // The data set moves while the source is off: the control stays blank, but the move counts.
    // Switching on again therefore shows the first row, not the second one shown before.
    files.first();
    QCOMPARE(name.text(), QString());

    source.setEnabled(true);
    QCOMPARE(name.text(), QStringLiteral("abc.zip"));
    QCOMPARE(description.toPlainText(), QStringLiteral("First line\nsecond line"));
}

void TestBoundControls::blankWhenDataSetCloses()
{
    auto filesRows = filesOf(QList<QStringList>{{"abc.zip", "text"}});
    kca::test::VectorDataSet &files = *filesRows;
    kca::DataSource source;
    // The source gets a data set that is still closed, so the control starts blank and must fill
    // when the set opens, with no further call on the source.
    source.setDataSet(&files);
    kca::FieldEdit name(&source, QStringLiteral("FileName"));
    QCOMPARE(name.text(), QString());
    files.open();
    QCOMPARE(name.text(), QStringLiteral("abc.zip"));
    files.close();
    QCOMPARE(name.text(), QString());

    // A binding without a source shows nothing.
    kca::FieldEdit unbound(nullptr, QStringLiteral("FileName"));
    QCOMPARE(unbound.text(), QString());
}

void TestBoundControls::cannotEdit()
{
    auto filesRows = filesOf(QList<QStringList>{{"abc.zip", "text"}});
    kca::test::VectorDataSet &files = *filesRows;
    files.open();
    kca::DataSource source;
    source.setDataSet(&files);
    kca::FieldEdit name(&source, QStringLiteral("FileName"));
    kca::FieldMemo memo(&source, QStringLiteral("Description"));
    QVERIFY(!name.hasFrame());
    QCOMPARE(memo.frameShape(), QFrame::NoFrame);
    QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // Typing and deleting are both tried, on the line edit and on the memo; neither the shown text
    // nor the field may change.
    QTest::keyClicks(&name, QStringLiteral("xyz"));
    QTest::keyClick(&name, Qt::Key_Backspace);
    QTest::keyClicks(memo.viewport(), QStringLiteral("xyz"));
    QTest::keyClick(&memo, Qt::Key_Delete);
    QCOMPARE(name.text(), QStringLiteral("abc.zip"));
    QCOMPARE(memo.toPlainText(), QStringLiteral("text"));
    // Filling a control from the record must not leave an undo step, as undo would bring back a
    // text that is not the record's.
    QVERIFY(!name.isUndoAvailable());
    QVERIFY(!memo.document()->isUndoAvailable());
    QCOMPARE(files.fieldByName(QStringLiteral("FileName")).asString(), QStringLiteral("abc.zip"));
}

void TestBoundControls::readsOncePerChange()
{
    // Each bound control reads the record once whenever what it shows may have changed: switched on, moved,
    // another data set.
    auto filesRows = filesOf({{"abc.zip", "one"}, {"def.zip", "two"}});
    kca::test::VectorDataSet &files = *filesRows;
    files.open();
    auto otherRows = filesOf({{"xyz.zip", "three"}});
    // Opened before it is attached, so the "another data set" step measures the exchange alone.
    otherRows->open();
    kca::DataSource source;
    source.setEnabled(false);
    source.setDataSet(&files);
    kca::FieldEdit name(&source, QStringLiteral("FileName"));
    kca::FieldMemo description(&source, QStringLiteral("Description"));
    int reads = 0;
    // Set only after the controls are made, so reads from binding them are not counted. The other
    // data set gets a copy that raises the same counter.
    files.onRead = [&reads](int) { ++reads; };
    otherRows->onRead = files.onRead;

    // The steps build on each other and their order matters: "moved" leaves the first set on its
    // second row, and "back" must find it there, as the check for def.zip after the loop shows.
    const std::pair<const char *, std::function<void()>> changes[] = {
        {"switched on", [&] { source.setEnabled(true); }},
        {"moved", [&] { files.next(); }},
        {"another data set", [&] { source.setDataSet(otherRows.get()); }},
        {"back", [&] { source.setDataSet(&files); }},
    };
    for (const auto &[what, change] : changes) {
        reads = 0;
        change();
        // Two controls with one field each make two reads; more would mean that a control
        // refreshed twice for one change.
        QVERIFY2(reads == 2, qPrintable(QStringLiteral("%1: %2 reads").arg(what).arg(reads)));
    }
    QCOMPARE(name.text(), QStringLiteral("def.zip"));
    reads = 0;
    source.setEnabled(false);
    // Going blank needs nothing from the record.
    QCOMPARE(reads, 0);
    QCOMPARE(name.text(), QString());
}

int runBoundControlTests(int argc, char **argv)
{
    TestBoundControls test;
    // Gives the number of failed test functions, 0 when all pass, for main() to add up.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bound.moc"
