#include "widgets/DBEdit.h"
#include "widgets/DBMemo.h"
#include "widgets/FieldBinding.h"

#include "catalogue/DataSet.h"

#include <QTest>

namespace {

// Two text fields over a few fixed rows.
class RowsDataSet : public kca::DataSet {
public:
    explicit RowsDataSet(QList<QStringList> rows) : m_rows(std::move(rows)) {}
    ~RowsDataSet() override { close(); }

protected:
    void doOpen() override
    {
        setFields({kca::Field(this, 0, QStringLiteral("FileName"), kca::FieldKind::Text, 40),
                   kca::Field(this, 1, QStringLiteral("Description"), kca::FieldKind::Memo, 0)});
    }
    void doClose() override {}
    int rowCount() const override { return int(m_rows.size()); }
    bool cellIsNull(int row, int field) const override { return m_rows[row][field].isEmpty(); }
    QVariant cellValue(int row, int field) const override { return m_rows[row][field]; }

private:
    QList<QStringList> m_rows;
};

} // namespace

class TestBoundControls : public QObject {
    Q_OBJECT
private slots:
    void followRecordAndBlankWhenOff();
    void blankWhenDataSetCloses();
    void cannotEdit();
};

void TestBoundControls::followRecordAndBlankWhenOff()
{
    RowsDataSet files({{"abc.zip", "First line\nsecond line"}, {"def.zip", ""}});
    files.open();
    kca::DataSource source;
    source.setDataSet(&files);
    kca::DBEdit name(&source, QStringLiteral("FileName"));
    kca::DBMemo description(&source, QStringLiteral("description")); // field names are not case sensitive
    QCOMPARE(name.text(), QStringLiteral("abc.zip"));
    QCOMPARE(description.toPlainText(), QStringLiteral("First line\nsecond line"));

    files.next();
    QCOMPARE(name.text(), QStringLiteral("def.zip"));
    QCOMPARE(description.toPlainText(), QString());

    source.setEnabled(false);
    QCOMPARE(name.text(), QString());
    files.first();
    QCOMPARE(name.text(), QString());

    source.setEnabled(true);
    QCOMPARE(name.text(), QStringLiteral("abc.zip"));
    QCOMPARE(description.toPlainText(), QStringLiteral("First line\nsecond line"));
}

void TestBoundControls::blankWhenDataSetCloses()
{
    RowsDataSet files(QList<QStringList>{{"abc.zip", "text"}});
    kca::DataSource source;
    source.setDataSet(&files);
    kca::DBEdit name(&source, QStringLiteral("FileName"));
    QCOMPARE(name.text(), QString());
    files.open();
    QCOMPARE(name.text(), QStringLiteral("abc.zip"));
    files.close();
    QCOMPARE(name.text(), QString());

    // A binding without a source shows nothing.
    kca::DBEdit unbound(nullptr, QStringLiteral("FileName"));
    QCOMPARE(unbound.text(), QString());
}

void TestBoundControls::cannotEdit()
{
    RowsDataSet files(QList<QStringList>{{"abc.zip", "text"}});
    files.open();
    kca::DataSource source;
    source.setDataSet(&files);
    kca::DBEdit name(&source, QStringLiteral("FileName"));
    kca::DBMemo memo(&source, QStringLiteral("Description"));
    QVERIFY(!name.hasFrame());
    QCOMPARE(memo.frameShape(), QFrame::NoFrame);
    QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);

    QTest::keyClicks(&name, QStringLiteral("xyz"));
    QTest::keyClick(&name, Qt::Key_Backspace);
    QTest::keyClicks(memo.viewport(), QStringLiteral("xyz"));
    QTest::keyClick(&memo, Qt::Key_Delete);
    QCOMPARE(name.text(), QStringLiteral("abc.zip"));
    QCOMPARE(memo.toPlainText(), QStringLiteral("text"));
    QVERIFY(!name.isUndoAvailable());
    QVERIFY(!memo.document()->isUndoAvailable());
    QCOMPARE(files.fieldByName(QStringLiteral("FileName")).asString(), QStringLiteral("abc.zip"));
}

int runBoundControlTests(int argc, char **argv)
{
    TestBoundControls test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bound.moc"
