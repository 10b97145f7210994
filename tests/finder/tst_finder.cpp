// The find dialog driven through its own buttons, over a small in-memory data set.

#include "catalogue/DataSet.h"
#include "finder/DBfind3reg.h"
#include "finder/dbdial3.h"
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

#include <functional>

namespace {

// Rows held in memory; `onRead` sees every cell read, so a test can act "while the search is on record n".
class VectorDataSet : public kca::DataSet {
public:
    struct Column {
        QString name;
        kca::FieldKind kind;
    };
    VectorDataSet(QVector<Column> columns, QVector<QVector<QVariant>> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows))
    {
    }
    std::function<void(int row)> onRead;

protected:
    void doOpen() override
    {
        QVector<kca::Field> fields;
        for (int i = 0; i < m_columns.size(); ++i)
            fields.append(kca::Field(this, i, m_columns[i].name, m_columns[i].kind, 20));
        setFields(fields);
    }
    void doClose() override {}
    int rowCount() const override { return int(m_rows.size()); }
    bool cellIsNull(int row, int field) const override { return !m_rows[row][field].isValid(); }
    QVariant cellValue(int row, int field) const override
    {
        if (onRead)
            onRead(row);
        return m_rows[row][field];
    }

private:
    QVector<Column> m_columns;
    QVector<QVector<QVariant>> m_rows;
};

const QVector<VectorDataSet::Column> kColumns = {
    {"Name", kca::FieldKind::Text},
    {"Info", kca::FieldKind::Text},
    {"Flag", kca::FieldKind::Logical},
    {"Pic", kca::FieldKind::Graphic},
    {"Num", kca::FieldKind::Integer},
};

QVector<QVector<QVariant>> sampleRows()
{
    return {
        {"alpha", "first row", true, QByteArray("secret"), 1},
        {"Beta", "abcd", false, QVariant(), 2},
        {"gamma", "xabc", QVariant(), QVariant(), 3},
        {QString::fromUtf8("ÉCOLE"), QString::fromUtf8("école"), false, QVariant(), 4},
        {"omega", "last one", true, QVariant(), 5},
    };
}

// Answers every message box that becomes the active modal widget with its first button, keeping its text.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->buttons().constFirst()->click();
            }
        });
        m_timer.start(5);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

QString currentName(kca::DataSet &ds)
{
    return ds.fieldByName("Name").asString();
}

void moveToRow(kca::DataSet &ds, int row)
{
    ds.first();
    for (int i = 0; i < row; ++i)
        ds.next();
}

QString notFound(const QString &text)
{
    return QLatin1Char('"') + text + QStringLiteral("\" not found!");
}

bool searchButtonsEnabled(const TDBFinddialog3 &dlg)
{
    return dlg.ctrFirst->isEnabled() && dlg.ctrPrior->isEnabled() && dlg.ctrNext->isEnabled()
        && dlg.ctrLast->isEnabled();
}

} // namespace

class FinderTest : public QObject {
    Q_OBJECT
private slots:
    void openingState();
    void focusOrder();
    void positionFollowsWhere();
    void search_data();
    void search();
    void missingFieldReportsError_data();
    void missingFieldReportsError();
    void emptyDataSet_data();
    void emptyDataSet();
    void cancelStopsAtNextRecord();
    void closeBoxLetsSearchFinish();
    void executeMakesFreshDialog();
};

void FinderTest::openingState()
{
    VectorDataSet ds(kColumns, sampleRows());
    ds.open();
    TDBFinddialog3 dlg;
    dlg.setDataset(&ds);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    QCOMPARE(dlg.windowTitle(), QStringLiteral("Find"));
    QStringList where;
    for (int i = 0; i < dlg.CBwhere->count(); ++i)
        where << dlg.CBwhere->itemText(i);
    // The picture field is left out; the others in column order.
    QCOMPARE(where, (QStringList{"(All columns)", "Name", "Info", "Flag", "Num"}));
    QCOMPARE(dlg.CBwhere->currentIndex(), 0);
    QCOMPARE(dlg.BoxPosition->currentText(), QStringLiteral("Anywhere"));
    QVERIFY(!dlg.BoxPosition->isEnabled());
    QVERIFY(!dlg.CBmatchcase->isChecked());
    QVERIFY(dlg.Findwhat->text().isEmpty());
    QVERIFY(searchButtonsEnabled(dlg));
    QVERIFY(dlg.ctrCancel->isEnabled());

    const QStringList captions = {dlg.ctrFirst->text(), dlg.ctrPrior->text(), dlg.ctrNext->text(),
                                  dlg.ctrLast->text(), dlg.ctrCancel->text()};
    QCOMPARE(captions, (QStringList{"&First", "&Prior", "&Next", "&Last", "&Cancel"}));
    // Left to right in that order along the top.
    QVERIFY(dlg.ctrFirst->x() < dlg.ctrPrior->x());
    QVERIFY(dlg.ctrPrior->x() < dlg.ctrNext->x());
    QVERIFY(dlg.ctrNext->x() < dlg.ctrLast->x());
    QVERIFY(dlg.ctrLast->x() < dlg.ctrCancel->x());
    QVERIFY(dlg.ctrFirst->mapTo(&dlg, QPoint()).y() < dlg.Findwhat->y());
    QVERIFY(!dlg.ctrFirst->icon().isNull());
    QVERIFY(dlg.grab().save(KCA_BUILD_DIR "/find.png"));
}

void FinderTest::focusOrder()
{
    VectorDataSet ds(kColumns, sampleRows());
    ds.open();
    TDBFinddialog3 dlg;
    dlg.setDataset(&ds);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    const QList<QWidget *> labelled = {dlg.Findwhat, dlg.CBwhere, dlg.CBmatchcase, dlg.BoxPosition};
    QList<QWidget *> order;
    QWidget *w = dlg.Findwhat;
    do {
        if (labelled.contains(w))
            order << w;
        w = w->nextInFocusChain();
    } while (w != dlg.Findwhat && order.size() < labelled.size());
    QCOMPARE(order, labelled);
}

void FinderTest::positionFollowsWhere()
{
    VectorDataSet ds(kColumns, sampleRows());
    ds.open();
    TDBFinddialog3 dlg;
    dlg.setDataset(&ds);
    dlg.show();

    dlg.CBwhere->setCurrentText("Info");
    QVERIFY(dlg.BoxPosition->isEnabled());
    QCOMPARE(dlg.BoxPosition->currentText(), QStringLiteral("Anywhere"));
    dlg.BoxPosition->setCurrentText("Beginning");
    dlg.CBwhere->setCurrentText("Name");
    QCOMPARE(dlg.BoxPosition->currentText(), QStringLiteral("Beginning"));   // a field keeps the choice
    dlg.CBwhere->setCurrentIndex(0);
    QCOMPARE(dlg.BoxPosition->currentText(), QStringLiteral("Anywhere"));
    QVERIFY(!dlg.BoxPosition->isEnabled());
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
    QTest::newRow("empty text runs to the end") << 0 << "ctrNext" << all << false << false << "" << "omega"
                                                << notFound("");
    QTest::newRow("empty text upwards") << 3 << "ctrPrior" << all << false << false << "" << "alpha" << notFound("");
    QTest::newRow("next at last record, match") << 4 << "ctrNext" << all << false << false << "omega" << "omega"
                                                << "";
    QTest::newRow("next at last record, no match") << 4 << "ctrNext" << all << false << false << "alpha"
                                                   << "omega" << notFound("alpha");
    QTest::newRow("prior at first record, match") << 0 << "ctrPrior" << all << false << false << "alpha"
                                                  << "alpha" << "";
    QTest::newRow("prior at first record, no match") << 0 << "ctrPrior" << all << false << false << "omega"
                                                     << "alpha" << notFound("omega");
    QTest::newRow("first matches first record") << 3 << "ctrFirst" << all << false << false << "alpha" << "alpha"
                                                << "";
    QTest::newRow("last matches last record") << 1 << "ctrLast" << all << false << false << "omega" << "omega"
                                              << "";
    QTest::newRow("next skips the current record") << 0 << "ctrNext" << "Info" << false << false << "o"
                                                   << QString::fromUtf8("ÉCOLE") << "";
    QTest::newRow("prior searches upwards") << 4 << "ctrPrior" << "Info" << false << false << "abc" << "gamma"
                                            << "";
    QTest::newRow("text spans two fields") << 2 << "ctrFirst" << all << false << false << "alphafirst"
                                           << "alpha" << "";
    QTest::newRow("true matches a set logical field") << 0 << "ctrNext" << all << false << false << "true"
                                                      << "omega" << "";
    QTest::newRow("True needs match case off") << 0 << "ctrFirst" << all << false << true << "true" << "omega"
                                               << notFound("true");
    QTest::newRow("logical field by name") << 0 << "ctrNext" << "Flag" << true << false << "false" << "Beta"
                                           << "";
    QTest::newRow("integer field as text") << 0 << "ctrNext" << "Num" << true << false << "4"
                                           << QString::fromUtf8("ÉCOLE") << "";
    QTest::newRow("picture field is not searched") << 0 << "ctrFirst" << all << false << false << "secret"
                                                   << "omega" << notFound("secret");
    QTest::newRow("ABC finds abc") << 0 << "ctrFirst" << "Info" << false << false << "ABC" << "Beta" << "";
    QTest::newRow("ABC finds Beta's abc") << 0 << "ctrFirst" << all << false << false << "BETAABC" << "Beta" << "";
    QTest::newRow("match case keeps ABC apart") << 0 << "ctrFirst" << "Info" << false << true << "ABC"
                                                << "omega" << notFound("ABC");
    QTest::newRow("match case finds exact") << 0 << "ctrFirst" << "Name" << false << true << "Beta" << "Beta"
                                            << "";
    QTest::newRow("accented capital does not fold") << 0 << "ctrFirst" << "Info" << false << false
                                                    << QString::fromUtf8("É") << "omega"
                                                    << notFound(QString::fromUtf8("É"));
    QTest::newRow("accented lower case as typed") << 0 << "ctrFirst" << "Info" << false << false
                                                  << QString::fromUtf8("é") << QString::fromUtf8("ÉCOLE") << "";
    QTest::newRow("only A-Z fold in the target") << 0 << "ctrFirst" << "Name" << false << false
                                                 << QString::fromUtf8("école") << "omega"
                                                 << notFound(QString::fromUtf8("école"));
    QTest::newRow("folded capitals of an accented word") << 0 << "ctrFirst" << "Name" << false << false
                                                         << QString::fromUtf8("Écol") << QString::fromUtf8("ÉCOLE")
                                                         << "";
    QTest::newRow("beginning finds abcd") << 0 << "ctrFirst" << "Info" << true << false << "abc" << "Beta" << "";
    QTest::newRow("beginning skips xabc") << 1 << "ctrNext" << "Info" << true << false << "abc" << "omega"
                                          << notFound("abc");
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

    VectorDataSet ds(kColumns, sampleRows());
    ds.open();
    moveToRow(ds, startRow);
    TDBFinddialog3 dlg;
    dlg.setDataset(&ds);
    dlg.show();

    dlg.Findwhat->setText(text);
    dlg.CBwhere->setCurrentText(where);
    QCOMPARE(dlg.CBwhere->currentText(), where);
    if (beginning)
        dlg.BoxPosition->setCurrentText("Beginning");
    dlg.CBmatchcase->setChecked(matchCase);

    BoxAnswerer answerer;
    auto *b = dlg.findChild<kca::ImageButton *>(button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);

    QCOMPARE(currentName(ds), endName);
    QCOMPARE(answerer.texts, message.isEmpty() ? QStringList() : QStringList{message});
    QVERIFY(!ds.controlsDisabled());
    QVERIFY(searchButtonsEnabled(dlg));
    QVERIFY(!dlg.searching());
    QVERIFY(dlg.isVisible());
}

void FinderTest::missingFieldReportsError_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("endName");

    // The cursor steps back against the direction after the failed read.
    QTest::newRow("next") << 1 << "ctrNext" << "Beta";
    QTest::newRow("prior") << 3 << "ctrPrior" << QString::fromUtf8("ÉCOLE");
    QTest::newRow("first") << 3 << "ctrFirst" << "alpha";
    QTest::newRow("last") << 1 << "ctrLast" << "omega";
}

void FinderTest::missingFieldReportsError()
{
    QFETCH(int, startRow);
    QFETCH(QString, button);
    QFETCH(QString, endName);

    VectorDataSet ds(kColumns, sampleRows());
    ds.open();
    moveToRow(ds, startRow);
    TDBFinddialog3 dlg;
    dlg.setDataset(&ds);
    dlg.show();
    dlg.CBwhere->addItem("NoSuchField");
    dlg.CBwhere->setCurrentText("NoSuchField");
    dlg.Findwhat->setText("a");

    BoxAnswerer answerer;
    QTest::mouseClick(dlg.findChild<kca::ImageButton *>(button), Qt::LeftButton);
    QCOMPARE(answerer.texts, QStringList{"DBFind error!"});
    QCOMPARE(currentName(ds), endName);
    QVERIFY(!ds.controlsDisabled());
    QVERIFY(searchButtonsEnabled(dlg));

    // The dialog stays usable: the next search on a real field works.
    dlg.CBwhere->setCurrentText("Name");
    dlg.Findwhat->setText("gamma");
    QTest::mouseClick(dlg.ctrFirst, Qt::LeftButton);
    QCOMPARE(currentName(ds), QStringLiteral("gamma"));
    QCOMPARE(answerer.texts.size(), 1);
}

void FinderTest::emptyDataSet_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    for (const char *b : {"ctrFirst", "ctrPrior", "ctrNext", "ctrLast"}) {
        QTest::newRow(b) << QString(b) << "a";
        QTest::addRow("%s empty text", b) << QString(b) << "";
    }
}

void FinderTest::emptyDataSet()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    VectorDataSet ds(kColumns, {});
    ds.open();
    TDBFinddialog3 dlg;
    dlg.setDataset(&ds);
    dlg.show();
    dlg.Findwhat->setText(text);
    BoxAnswerer answerer;
    QTest::mouseClick(dlg.findChild<kca::ImageButton *>(button), Qt::LeftButton);
    QCOMPARE(answerer.texts, QStringList{notFound(text)});
    QVERIFY(!ds.controlsDisabled());
    QVERIFY(searchButtonsEnabled(dlg));
}

void FinderTest::cancelStopsAtNextRecord()
{
    VectorDataSet ds(kColumns, sampleRows());
    ds.open();
    TDBFinddialog3 dlg;
    dlg.setDataset(&ds);
    dlg.show();
    dlg.Findwhat->setText("nowhere");

    bool posted = false;
    bool disabledDuringSearch = false;
    ds.onRead = [&](int row) {
        if (row == 2 && !posted) {
            posted = true;
            disabledDuringSearch = ds.controlsDisabled() && !dlg.ctrNext->isEnabled() && dlg.ctrCancel->isEnabled();
            QMetaObject::invokeMethod(dlg.ctrCancel, [&] { QTest::mouseClick(dlg.ctrCancel, Qt::LeftButton); },
                                      Qt::QueuedConnection);
        }
    };
    BoxAnswerer answerer;
    QTest::mouseClick(dlg.ctrFirst, Qt::LeftButton);
    ds.onRead = nullptr;

    QVERIFY(posted);
    QVERIFY(disabledDuringSearch);
    QCOMPARE(currentName(ds), QStringLiteral("gamma"));   // stopped at the record being read, no further
    QVERIFY(answerer.texts.isEmpty());
    QVERIFY(!ds.controlsDisabled());
    QVERIFY(searchButtonsEnabled(dlg));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void FinderTest::closeBoxLetsSearchFinish()
{
    VectorDataSet ds(kColumns, sampleRows());
    ds.open();
    TDBFinddialog3 dlg;
    dlg.setDataset(&ds);
    dlg.show();
    dlg.Findwhat->setText("nowhere");

    bool posted = false;
    bool visibleAfterClose = false;
    ds.onRead = [&](int row) {
        if (row == 1 && !posted) {
            posted = true;
            QMetaObject::invokeMethod(&dlg, [&] { dlg.close(); }, Qt::QueuedConnection);
        }
        if (row == 3 && posted)
            visibleAfterClose = dlg.isVisible();
    };
    BoxAnswerer answerer;
    QTest::mouseClick(dlg.ctrFirst, Qt::LeftButton);
    ds.onRead = nullptr;

    QVERIFY(posted);
    QVERIFY(visibleAfterClose);
    QCOMPARE(currentName(ds), QStringLiteral("omega"));
    QCOMPARE(answerer.texts, QStringList{notFound("nowhere")});
    QVERIFY(!ds.controlsDisabled());
    QVERIFY(!dlg.isVisible());
}

void FinderTest::executeMakesFreshDialog()
{
    VectorDataSet ds(kColumns, sampleRows());
    ds.open();
    TDBFind3 finder;
    QCOMPARE(finder.Dataset(), nullptr);
    finder.setDataset(&ds);
    QCOMPARE(finder.Dataset(), &ds);

    QPointer<TDBFinddialog3> seen;
    QStringList whatOnOpen;
    QStringList positionOnOpen;
    auto drive = [&](const QString &text) {
        QTimer::singleShot(0, [&, text] {
            auto *dlg = qobject_cast<TDBFinddialog3 *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            seen = dlg;
            whatOnOpen << dlg->Findwhat->text();
            positionOnOpen << dlg->BoxPosition->currentText();
            QCOMPARE(dlg->Dataset(), &ds);
            dlg->Findwhat->setText(text);
            dlg->CBwhere->setCurrentText("Info");
            dlg->BoxPosition->setCurrentText("Beginning");
            QTest::mouseClick(dlg->ctrFirst, Qt::LeftButton);
            QTest::mouseClick(dlg->ctrCancel, Qt::LeftButton);
        });
        finder.Execute();
    };

    drive("abc");
    QVERIFY(seen.isNull());                       // destroyed when it closed
    QCOMPARE(currentName(ds), QStringLiteral("Beta"));
    drive("xab");
    QCOMPARE(currentName(ds), QStringLiteral("gamma"));
    QCOMPARE(whatOnOpen, (QStringList{"", ""}));
    QCOMPARE(positionOnOpen, (QStringList{"Anywhere", "Anywhere"}));
}

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    FinderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_finder.moc"
