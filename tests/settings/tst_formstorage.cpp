/*
 * Drives real windows through show, close and destruction and checks what a FormStorage attached
 * to them reads from and writes to an INI file. Each test seeds the file or leaves it absent,
 * hangs a storage on a window, shows it so the stored values are applied, then closes or destroys
 * it and reads the file back through the same ProfileFile or as raw bytes. The storage must be
 * attached before the first show, as that is when it restores. Data functions supply the rows of
 * the test named without the _data suffix. The file path and the ProfileFile are renewed before
 * every row, so rows do not depend on each other.
 */
#include "SettingsTests.h"
#include "gui/FormStorage.h"
#include "settings/Collation.h"
#include "settings/ProfileFile.h"
#include "support/TestFiles.h"

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <optional>

using kca::FormStorage;
using kca::ProfileFile;
using kca::test::readBytes;
using kca::test::writeBytes;

namespace {

using KeyValues = QList<std::pair<QString, QString>>;

// A window that remembers what its own show handling saw, with the main window's two stored properties.
class Window : public QWidget {
public:
    // Filled inside the show event, so it equals the stored rectangle only if the restore ran
    // before the window's own show handling. Checking geometry() after show() would not prove that
    // order.
    QRect geometryAtShow;
    Qt::WindowStates stateAtShow;
    int panelWidth = 185;
    QStringList SL;
    // Stays unset until the setter runs, which tells "setter not called" apart from "called with
    // an empty list".
    std::optional<QStringList> itemsRestored; // what the storage handed to the list setter
    // Points at a flag owned by the test, so the result can still be read after the window is
    // gone. Null means no recording.
    bool *gettersCalled = nullptr;

    // Both pairs of lambdas capture this, so they may run only while the Window part of the object
    // is alive. The int becomes a key of the form's own section, the list a section of its own,
    // fMain.SL_Strings.
    void attach(FormStorage *storage)
    {
        storage->addStoredInt(
            QStringLiteral("PanelLeft_Width"), [this] { touched(); return panelWidth; },
            [this](int w) { panelWidth = w; });
        storage->addStoredList(
            QStringLiteral("SL_Strings"), [this] { touched(); return SL; },
            [this](const QStringList &items) {
                // The raw items are kept before sorting, so a test can check the order the storage
                // delivered separately from the sorted, duplicate-free result in SL.
                itemsRestored = items;
                SL = kca::sortedUnique(items);
            });
    }

protected:
    void showEvent(QShowEvent *) override
    {
        geometryAtShow = geometry();
        stateAtShow = windowState();
    }

private:
    // Called by both getters ahead of reading the member, to prove whether the storage asked for
    // property values at all.
    void touched()
    {
        if (gettersCalled)
            *gettersCalled = true;
    }
};

// Adds nothing to QDialog; it is there because reject() hides a dialog without sending a close
// event, a second way for a window to go away.
class Dialog : public QDialog {};

// Keeps the order in which the section lists its keys, so a comparison also pins the order in
// which they were written.
QStringList keysOf(const KeyValues &values)
{
    QStringList keys;
    for (const auto &kv : values)
        keys << kv.first;
    return keys;
}

} // namespace

class TestFormStorage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    // Storages are given this as a plain pointer and still write through it when they are
    // destroyed, so no window may outlive the test function that made it: the next init() replaces
    // the object.
    std::unique_ptr<ProfileFile> m_file;

    // The storage is made with the window as its parent, which deletes it. Properties are
    // registered before the window is returned, so the caller's first show() already restores
    // them.
    std::unique_ptr<Window> makeMainWindow()
    {
        auto w = std::make_unique<Window>();
        w->attach(new FormStorage(w.get(), m_file.get(), QStringLiteral("fMain"), true));
        return w;
    }

    // The default is a text no test stores, so a missing key cannot be mistaken for one with an
    // empty value.
    QString read(const QString &section, const QString &key)
    {
        return m_file->readString(section, key, QStringLiteral("<absent>"));
    }

private slots:
    // Qt Test calls this before every test function and every data row. The temporary directory is
    // shared by the whole run, so the INI file left by the previous row has to be deleted before a
    // new ProfileFile is made for the same path.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("KCAExplr.INI"));
        QFile::remove(m_path);
        m_file = std::make_unique<ProfileFile>(m_path);
        lastReportedError().clear();
        FormStorage::setErrorReporter({});
    }

    // Runs after each test function has returned, when a reporter that captured its locals by
    // reference would point at dead variables; replacing it here keeps a later error from calling
    // it.
    void cleanup() { FormStorage::setErrorReporter([](const std::exception &e) { qWarning("%s", e.what()); }); }

    void placementRoundTrip()
    {
        {
            // The inner scope destroys the first window, so the second one can get its placement
            // from the file alone.
            Window w;
            new FormStorage(&w, m_file.get(), QStringLiteral("fUploadStat"), false);
            w.setGeometry(142, 110, 435, 300);
            w.show();
            QCOMPARE(w.geometryAtShow, QRect(142, 110, 435, 300)); // nothing stored yet: left alone
            w.setGeometry(100, 120, 300, 200);
            QVERIFY(w.close());
        }
        // NormPos holds edges, not a size: 100 + 300 = 400 and 120 + 200 = 320. Comparing the raw
        // bytes also fixes key order and line endings, and shows that destroying the window after
        // its close did not change Visible=0.
        QCOMPARE(readBytes(m_path), QByteArray("[fUploadStat]\nFlags=0\nShowCmd=1\nMinMaxPos=-1,-1,-1,-1\n"
                                               "NormPos=100,120,400,320\nVisible=0\n"));
        Window again;
        new FormStorage(&again, m_file.get(), QStringLiteral("fUploadStat"), false);
        // A deliberately different rectangle, so the comparisons below cannot pass unless the
        // restore moved the window.
        again.setGeometry(5, 5, 50, 50);
        again.show();
        QCOMPARE(again.geometryAtShow, QRect(100, 120, 300, 200)); // the window's own show sees it
        QCOMPARE(again.geometry(), QRect(100, 120, 300, 200));
    }

    // Only 2 and 6 minimise and only 3 maximises; the other rows, unreadable text and a missing
    // key included, open normal. A hexadecimal prefix is accepted here in either case, unlike for
    // stored int properties.
    void showCmd_data()
    {
        QTest::addColumn<QByteArray>("showCmd");
        QTest::addColumn<bool>("startMaximized");
        QTest::addColumn<int>("expected"); // Qt::WindowState without WindowActive

        const int normal = Qt::WindowNoState, min = Qt::WindowMinimized, max = Qt::WindowMaximized;
        QTest::newRow("0") << QByteArray("0") << false << normal;
        QTest::newRow("4") << QByteArray("4") << false << normal;
        QTest::newRow("7") << QByteArray("7") << false << normal;
        QTest::newRow("10") << QByteArray("10") << false << normal;
        QTest::newRow("not a number") << QByteArray("max") << false << normal;
        QTest::newRow("1 undoes a maximised start") << QByteArray("1") << true << normal;
        // A null byte array makes the test leave the ShowCmd line out altogether.
        QTest::newRow("absent undoes a maximised start") << QByteArray() << true << normal;
        QTest::newRow("5") << QByteArray("5") << false << normal;
        QTest::newRow("9") << QByteArray("9") << false << normal;
        QTest::newRow("2") << QByteArray("2") << false << min;
        QTest::newRow("6") << QByteArray("6") << false << min;
        QTest::newRow("0X2") << QByteArray("0X2") << false << min;
        QTest::newRow("3") << QByteArray("3") << false << max;
        QTest::newRow("0x3") << QByteArray("0x3") << false << max;
    }

    void showCmd()
    {
        QFETCH(QByteArray, showCmd);
        QFETCH(bool, startMaximized);
        QFETCH(int, expected);
        QByteArray contents = "[fUploadStat]\nNormPos=10,20,310,220\n";
        if (!showCmd.isNull())
            contents += "ShowCmd=" + showCmd + "\n";
        QVERIFY(writeBytes(m_path, contents));
        Window w;
        new FormStorage(&w, m_file.get(), QStringLiteral("fUploadStat"), false);
        // Set after attaching but before show(), so rows expecting a normal window prove that the
        // restore actively clears the maximised state.
        if (startMaximized)
            w.setWindowState(Qt::WindowMaximized);
        w.show();
        // The active flag depends on focus, not on the stored value, so only the size-related
        // states are compared.
        const Qt::WindowStates sized = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        QCOMPARE(int(w.stateAtShow & sized), expected);
        // Holds for minimised and maximised rows too: the stored rectangle 10,20,310,220 must
        // become the 300 x 200 geometry the window returns to.
        QCOMPARE(w.normalGeometry(), QRect(10, 20, 300, 200));
    }

    // With the storage's last argument true, a stored 2 is applied in two steps: the window is
    // first shown normal, and the minimising waits in the event queue. The save afterwards must
    // still write 2 and the normal rectangle.
    void minimisedMainWindowOpensNormalThenMinimises()
    {
        QVERIFY(writeBytes(m_path, "[fMain]\nShowCmd=2\nNormPos=10,20,310,220\n"));
        auto w = makeMainWindow();
        w->show();
        QVERIFY(!(w->stateAtShow & Qt::WindowMinimized));
        QVERIFY(w->isVisible());
        // Delivers the queued minimising without an event loop; before this call the window is
        // still in its normal state.
        QCoreApplication::sendPostedEvents();
        QVERIFY(w->isMinimized());
        QVERIFY(w->close());
        QCOMPARE(read("fMain", "ShowCmd"), QStringLiteral("2"));
        QCOMPARE(read("fMain", "NormPos"), QStringLiteral("10,20,310,220"));
    }

    void maximisedRoundTrip()
    {
        {
            Window w;
            new FormStorage(&w, m_file.get(), QStringLiteral("fUploadStat"), false);
            w.setGeometry(30, 40, 200, 100);
            w.show();
            w.showMaximized();
            QVERIFY(w.close());
        }
        // Closing while maximised stores the state in ShowCmd and the rectangle from before
        // maximising in NormPos: 30 + 200 = 230, 40 + 100 = 140. Storing the maximised size would
        // lose the rectangle to return to.
        QCOMPARE(read("fUploadStat", "ShowCmd"), QStringLiteral("3"));
        QCOMPARE(read("fUploadStat", "NormPos"), QStringLiteral("30,40,230,140"));
        Window again;
        new FormStorage(&again, m_file.get(), QStringLiteral("fUploadStat"), false);
        again.show();
        QVERIFY(again.isMaximized());
        QCOMPARE(again.normalGeometry(), QRect(30, 40, 200, 100));
    }

    // NormPos is left, top, right, bottom. Expected widths and heights are differences of edges:
    // 50,60,450,360 gives 400 x 300.
    void normPos_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<bool>("fixedSize");
        QTest::addColumn<QRect>("expected");

        // Every window starts at (10, 20), 300 x 200: right 310, bottom 220.
        const QRect unchanged(10, 20, 300, 200);
        QTest::newRow("four numbers") << QByteArray("NormPos=50,60,450,360") << false << QRect(50, 60, 400, 300);
        QTest::newRow("written on Windows")
            << QByteArray("Flags=2\nShowCmd=1\nMinMaxPos=-1,-1,-32000,-32000\nNormPos=22,22,625,520\nVisible=0")
            << false << QRect(22, 22, 603, 498);
        // Missing edges come from the window as it stands, right 310 and bottom 220, so the size
        // becomes 310 - 50 = 260 by 220 - 60 = 160.
        QTest::newRow("two numbers: left and top") << QByteArray("NormPos=50,60") << false << QRect(50, 60, 260, 160);
        QTest::newRow("blanks as separators") << QByteArray("NormPos= 50 60  450 360 ") << false
                                              << QRect(50, 60, 400, 300);
        QTest::newRow("comma and blank") << QByteArray("NormPos=50, 60, 450, 360") << false
                                         << QRect(50, 60, 400, 300);
        // Only the unreadable number is replaced: top becomes the current 20, and the height 360 -
        // 20 = 340.
        QTest::newRow("non-numeric top falls back") << QByteArray("NormPos=50,x,450,360") << false
                                                    << QRect(50, 20, 400, 340);
        // A width of zero or less rejects the whole rectangle, its valid top and bottom included.
        QTest::newRow("right equal to left") << QByteArray("NormPos=300,60,300,400") << false << unchanged;
        QTest::newRow("right left of left") << QByteArray("NormPos=300,60,200,400") << false << unchanged;
        QTest::newRow("only MinMaxPos") << QByteArray("MinMaxPos=-1,-1,-1,-1") << false << unchanged;
        QTest::newRow("nothing stored") << QByteArray("ShowCmd=1") << false << unchanged;
        QTest::newRow("fixed size takes the position only") << QByteArray("NormPos=40,50,1000,1000") << true
                                                            << QRect(40, 50, 300, 200);
        // Fitted into the screen the rectangle overlaps most, else the primary: no larger, and inside it.
        QTest::newRow("on the second screen") << QByteArray("NormPos=900,100,1300,400") << false
                                              << QRect(900, 100, 400, 300);
        // Of the 400 pixels of width, 100 lie on the primary and 300 on the second screen, so the
        // window moves right to that screen's left edge at 800 and keeps its size.
        QTest::newRow("across both, more on the second") << QByteArray("NormPos=700,100,1100,400") << false
                                                         << QRect(800, 100, 400, 300);
        // The top is raised to 768 - 300 = 468, where the window just fits above the bottom edge.
        QTest::newRow("below the second screen's bottom") << QByteArray("NormPos=900,700,1300,1000") << false
                                                          << QRect(900, 468, 400, 300);
        QTest::newRow("partly left of the primary") << QByteArray("NormPos=-100,50,300,250") << false
                                                    << QRect(0, 50, 400, 200);
        // Pushed back from the far corner: 800 - 400 = 400 and 600 - 300 = 300.
        QTest::newRow("on no screen: onto the primary") << QByteArray("NormPos=3000,3000,3400,3300") << false
                                                        << QRect(400, 300, 400, 300);
        QTest::newRow("on no screen, larger than the primary") << QByteArray("NormPos=-5000,-5000,-4000,-4200")
                                                               << false << QRect(0, 0, 800, 600);
        // The overlap is measured as area: 1024 x 768 on the second screen beats 800 x 600 on the
        // primary, and the size is then cut to that screen.
        QTest::newRow("huge: the screen it overlaps most")
            << QByteArray("NormPos=0,0,2000000000,2000000000") << false << QRect(800, 0, 1024, 768);
        // The right edge is the largest 32-bit int, so the arithmetic must not overflow. The width
        // is 647 and no screen is touched, which gives a left edge of 800 - 647 = 153 on the
        // primary.
        QTest::newRow("at the end of the number range") << QByteArray("NormPos=2147483000,0,2147483647,100") << false
                                                        << QRect(153, 0, 647, 100);
        // The window's own 300 x 200 is what gets fitted, not the stored 100 x 100: 800 - 300 =
        // 500 and 600 - 200 = 400.
        QTest::newRow("fixed size on no screen") << QByteArray("NormPos=5000,5000,5100,5100") << true
                                                 << QRect(500, 400, 300, 200);
    }

    void normPos()
    {
        QFETCH(QByteArray, keys);
        QFETCH(bool, fixedSize);
        QFETCH(QRect, expected);
        const QList<QScreen *> screens = QGuiApplication::screens();
        // The expected rectangles are worked out from this exact layout, so another screen setup
        // stops the test here with a clear cause.
        QCOMPARE(screens.size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 600));
        QCOMPARE(screens.value(1)->availableGeometry(), QRect(800, 0, 1024, 768));
        QVERIFY(writeBytes(m_path, "[fUploadStat]\n" + keys + "\n"));
        Window w;
        new FormStorage(&w, m_file.get(), QStringLiteral("fUploadStat"), false);
        // Set after the storage is attached, so edges missing from the file must be filled in from
        // the geometry at show time, not at construction.
        w.setGeometry(10, 20, 300, 200);
        if (fixedSize)
            w.setFixedSize(300, 200);
        w.show();
        QCOMPARE(w.geometryAtShow, expected);
    }

    // A missing key leaves the property alone at 185, while a key that is present but unreadable
    // or empty sets it to 0.
    void storedInt_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected");

        QTest::newRow("absent keeps the designed width") << QByteArray() << 185;
        QTest::newRow("number") << QByteArray("PanelLeft_Width=250") << 250;
        QTest::newRow("blanks trimmed") << QByteArray("PanelLeft_Width=  250  ") << 250;
        QTest::newRow("negative") << QByteArray("PanelLeft_Width=-5") << -5;
        QTest::newRow("not a number") << QByteArray("PanelLeft_Width=wide") << 0;
        QTest::newRow("present but empty") << QByteArray("PanelLeft_Width=") << 0;
        // Reads as 0, not 16: properties take decimal numbers only.
        QTest::newRow("no hex for properties") << QByteArray("PanelLeft_Width=0x10") << 0;
        QTest::newRow("key in other case") << QByteArray("panelleft_width=99") << 99;
    }

    void storedInt()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        QVERIFY(writeBytes(m_path, "[fMain]\n" + line + "\n"));
        auto w = makeMainWindow();
        w->show();
        QCOMPARE(w->panelWidth, expected);
    }

    // The setter runs only for a Count above zero. Zero, negative, unreadable or missing counts
    // leave the window's current list as it was, even when items are stored.
    void storedListRestore_data()
    {
        QTest::addColumn<QByteArray>("section"); // lines of fMain.SL_Strings; null: no section
        QTest::addColumn<bool>("setterCalled");
        QTest::addColumn<QStringList>("items"); // as handed to the setter
        QTest::addColumn<QStringList>("SL");

        const QStringList kept{"kept.zip,1,1"};
        QTest::newRow("no section") << QByteArray() << false << QStringList{} << kept;
        QTest::newRow("three, stored order handed on, list sorted")
            << QByteArray("Count=3\nItem0=b.zip,1,1\nItem1=A.zip,2,2\nItem2=c.zip,3,3") << true
            << QStringList{"b.zip,1,1", "A.zip,2,2", "c.zip,3,3"}
            << QStringList{"A.zip,2,2", "b.zip,1,1", "c.zip,3,3"};
        // The setter receives both spellings; sortedUnique then keeps the first of those that
        // differ only in case.
        QTest::newRow("case duplicates dropped") << QByteArray("Count=2\nItem0=a.zip,1,1\nItem1=A.ZIP,1,1") << true
                                                 << QStringList{"a.zip,1,1", "A.ZIP,1,1"}
                                                 << QStringList{"a.zip,1,1"};
        QTest::newRow("names in other case") << QByteArray("COUNT = 1\nitem0 = x.zip,1,1") << true
                                             << QStringList{"x.zip,1,1"} << QStringList{"x.zip,1,1"};
        QTest::newRow("Count blank-padded") << QByteArray("Count=  1 \nItem0=x") << true << QStringList{"x"}
                                            << QStringList{"x"};
        QTest::newRow("Count 0") << QByteArray("Count=0\nItem0=x") << false << QStringList{} << kept;
        QTest::newRow("Count negative") << QByteArray("Count=-2\nItem0=x") << false << QStringList{} << kept;
        QTest::newRow("Count not a number") << QByteArray("Count=two\nItem0=x") << false << QStringList{} << kept;
        QTest::newRow("Count absent") << QByteArray("Item0=x") << false << QStringList{} << kept;
        // Item1 and Item3 are handed on as empty strings so that positions are kept; sorting then
        // folds the two empty entries into one.
        QTest::newRow("missing items read empty") << QByteArray("Count=4\nItem0=a\nItem2=c") << true
                                                  << QStringList{"a", "", "c", ""} << QStringList{"", "a", "c"};
        // The list handed on ends after three entries, so a damaged Count must not decide how many
        // items are built.
        QTest::newRow("huge Count") << QByteArray("Count=2000000000\nItem0=a\nItem1=b") << true
                                    << QStringList{"a", "b", ""} << QStringList{"", "a", "b"};
    }

    void storedListRestore()
    {
        QFETCH(QByteArray, section);
        QFETCH(bool, setterCalled);
        QFETCH(QStringList, items);
        QFETCH(QStringList, SL);
        // For a null section no file is written at all, so that row also covers restoring from a
        // file that does not exist.
        if (!section.isNull())
            QVERIFY(writeBytes(m_path, "[fMain.SL_Strings]\n" + section + "\n"));
        auto w = makeMainWindow();
        // Filled before show() so that an untouched list can be told from one the restore emptied.
        w->SL = QStringList{"kept.zip,1,1"};
        w->show();
        QCOMPARE(w->itemsRestored.has_value(), setterCalled);
        // The optional may be read only when the setter was expected and, by the comparison above,
        // did run.
        if (setterCalled)
            QCOMPARE(*w->itemsRestored, items);
        QCOMPARE(w->SL, SL);
    }

    void mainWindowSave()
    {
        // Starts with more items than will be saved, plus one beyond Count and an unrelated
        // section, to show what a save removes and what it leaves.
        QVERIFY(writeBytes(m_path, "[Settings]\nVersion=1.1\n\n[fMain.SL_Strings]\nCount=5\nItem0=a\nItem1=b\n"
                                   "Item2=c\nItem3=d\nItem4=e\nItem7=stale\n"));
        auto w = makeMainWindow();
        w->show();
        QCOMPARE(w->SL, (QStringList{"a", "b", "c", "d", "e"})); // Item7 lies past Count
        w->setGeometry(11, 12, 400, 300);
        w->panelWidth = 240;
        w->SL.clear();
        // Four insertions leave three entries: ALPHA.ZIP equals alpha.zip when case is ignored and
        // is dropped, hence the Count of 3 below.
        for (const char *e : {"Zeta.zip,1,1", "alpha.zip,2,2", "Beta.zip,3,3", "ALPHA.ZIP,2,2"})
            kca::insertSorted(w->SL, QString::fromLatin1(e));
        QVERIFY(w->close());

        // The placement keys come first in a fixed order, then the registered int. The list is not
        // among them because it has its own section.
        QCOMPARE(keysOf(m_file->readSection("fMain")),
                 (QStringList{"Flags", "ShowCmd", "MinMaxPos", "NormPos", "Visible", "PanelLeft_Width"}));
        QCOMPARE(read("fMain", "NormPos"), QStringLiteral("11,12,411,312"));
        QCOMPARE(read("fMain", "Visible"), QStringLiteral("0"));
        QCOMPARE(read("fMain", "PanelLeft_Width"), QStringLiteral("240"));
        // Comparing the whole section shows that Item3, Item4 and Item7 of the old contents are
        // gone, not merely that the first three were overwritten.
        QCOMPARE(m_file->readSection("fMain.SL_Strings"),
                 (KeyValues{{"Count", "3"}, {"Item0", "alpha.zip,2,2"}, {"Item1", "Beta.zip,3,3"},
                            {"Item2", "Zeta.zip,1,1"}}));
        QCOMPARE(read("Settings", "Version"), QStringLiteral("1.1"));

        // Unmarking everything leaves no key of the list behind.
        w->show();
        // Has to follow show(): showing restores the stored list again and would undo an earlier
        // clear.
        w->SL.clear();
        QVERIFY(w->close());
        QVERIFY(m_file->readSection("fMain.SL_Strings").isEmpty());
        // An empty section would also pass the check above; searching the raw bytes proves that
        // its header is gone too.
        QVERIFY(!readBytes(m_path).contains("SL_Strings"));
    }

    // One storage serves several rounds of show and close: every hide or close saves again, and
    // every show restores again instead of only the first.
    void everyCloseSaves()
    {
        Dialog d;
        new FormStorage(&d, m_file.get(), QStringLiteral("fUploadStat"), false);
        d.setGeometry(142, 110, 435, 300);
        d.show();
        d.setGeometry(50, 60, 500, 400);
        d.reject(); // a dialog closes by hiding
        QCOMPARE(read("fUploadStat", "NormPos"), QStringLiteral("50,60,550,460"));
        QCOMPARE(read("fUploadStat", "Visible"), QStringLiteral("0"));

        d.setGeometry(0, 0, 100, 100); // whatever happened while hidden
        d.show();
        // The geometry set while hidden is overridden by the one saved at reject(), 50,60,550,460,
        // which is 500 x 400.
        QCOMPARE(d.geometry(), QRect(50, 60, 500, 400));
        d.showMaximized();
        QVERIFY(d.close());
        QCOMPARE(read("fUploadStat", "ShowCmd"), QStringLiteral("3"));
        d.show();
        QVERIFY(d.isMaximized());
        QCOMPARE(d.normalGeometry(), QRect(50, 60, 500, 400));
    }

    // Covers hiding a window that was never shown and destroying one that was never shown. The
    // file must not even be created, or a stored placement could be replaced by one the user never
    // saw.
    void neverShownWritesNothing()
    {
        {
            auto w = makeMainWindow();
            w->hide();
        }
        {
            Window w;
            new FormStorage(&w, m_file.get(), QStringLiteral("fUploadStat"), false);
        }
        QVERIFY(!QFile::exists(m_path));
    }

    void destroyedWhileOpen_data()
    {
        QTest::addColumn<bool>("storageDeletedFirst");
        QTest::newRow("storage deleted by the window's destructor") << true;
        QTest::newRow("storage left to child deletion") << false;
    }

    // Destruction of an open window is saved as well, with Visible=1. What can be saved depends on
    // the order: the placement in both rows, the properties only while the Window part still
    // exists.
    void destroyedWhileOpen()
    {
        QFETCH(bool, storageDeletedFirst);
        auto w = makeMainWindow();
        w->panelWidth = 222;
        w->SL = QStringList{"a.zip,1,1"};
        w->show();
        bool gettersCalled = false; // the restore reads the width as its default
        w->gettersCalled = &gettersCalled;
        w->setGeometry(20, 30, 200, 100);
        // Deleting the storage here, with the window whole, lets it call the getters. It also
        // removes itself from the window's children, so the reset below does not delete it twice.
        if (storageDeletedFirst)
            delete w->findChild<FormStorage *>();
        // In the other row the storage dies here, inside the base class destructor. SL has already
        // been destroyed by then, so calling a getter would read a dead member.
        w.reset();
        QCOMPARE(read("fMain", "Visible"), QStringLiteral("1"));
        QCOMPARE(read("fMain", "NormPos"), QStringLiteral("20,30,220,130"));
        // After the window's own destructor its members are gone: the properties are not read then.
        QCOMPARE(gettersCalled, storageDeletedFirst);
        QCOMPARE(read("fMain", "PanelLeft_Width"), storageDeletedFirst ? QStringLiteral("222") : "<absent>");
        QCOMPARE(read("fMain.SL_Strings", "Item0"), storageDeletedFirst ? QStringLiteral("a.zip,1,1") : "<absent>");
    }

    // Destroying an open window writes Visible=1, so a storage that saved once more after a close
    // would turn the 0 into a 1.
    void closedThenDestroyedKeepsVisibleZero()
    {
        auto w = makeMainWindow();
        w->show();
        QVERIFY(w->close());
        w.reset();
        QCOMPARE(read("fMain", "Visible"), QStringLiteral("0"));
    }

    void saveErrorIsReportedAndTheWindowCloses()
    {
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        // A regular file stands where the path needs a directory, so the INI file cannot be
        // created and every write fails, whatever the user's rights.
        QVERIFY(writeBytes(blocker, "x"));
        const QString path = blocker + QStringLiteral("/KCAExplr.INI");
        ProfileFile file(path);
        int laterReports = 0;
        FormStorage::setErrorReporter([&](const std::exception &) { ++laterReports; });
        {
            Window w;
            new FormStorage(&w, &file, QStringLiteral("fMain"), true);
            w.show();
            // The save fails while the close is being handled. The exception ends in the
            // application's notify(), which records the message, and the window must still close
            // and hide.
            QVERIFY(w.close());
            QVERIFY(!w.isVisible());
            QCOMPARE(lastReportedError(), QStringLiteral("Unable to write to ") + path);
        }
        // Checked outside the scope, once the window and its storage are destroyed, since that is
        // when a second attempt to save would show up.
        QCOMPARE(laterReports, 0); // reported once, not again at destruction
    }

    void destructionErrorGoesToTheReporter()
    {
        // Named differently from the other test's blocker because the directory is shared and
        // init() removes only the INI file.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker2"));
        QVERIFY(writeBytes(blocker, "x"));
        const QString path = blocker + QStringLiteral("/KCAExplr.INI");
        ProfileFile file(path);
        QStringList reports;
        FormStorage::setErrorReporter([&](const std::exception &e) { reports << QString::fromUtf8(e.what()); });
        {
            Window w;
            auto *storage = new FormStorage(&w, &file, QStringLiteral("fMain"), true);
            w.show();
            // Saves because the window is still open. No event is being delivered, so notify()
            // could not catch an exception; the failure has to reach the installed reporter
            // instead.
            delete storage;
        }
        // Comparing the whole list checks the message and also that it was reported exactly once.
        QCOMPARE(reports, QStringList{QStringLiteral("Unable to write to ") + path});
        QVERIFY(lastReportedError().isEmpty());
    }
};

// Returns the number of failed tests, which main() adds to those of the other classes. The test
// object lives on the stack, so its temporary directory is removed on return.
int runFormStorageTests(int argc, char **argv)
{
    TestFormStorage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formstorage.moc"
