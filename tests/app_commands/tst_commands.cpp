// The commands of the main window: download and other addresses, file marks, the default download site,
// record navigation, find and the menu.
#include "support/AppHarness.h"
#include "support/StandInOpener.h"
#include "support/TreeMarks.h"

#include "app/CatalogueTree.h"
#include "app/Application.h"
#include "app/TreeUtils.h"
#include "app/MainWindow.h"
#include "catalogue/ShortDate.h"
#include "desktop/DesktopOpener.h"
#include "widgets/FieldEdit.h"
#include "widgets/DateEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"
#include "widgets/Images.h"
#include "windows/DateFilterDialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidgetItem>

using kca::test::AppHarness;
using kca::test::FileRow;
using kca::test::HtmlRow;
using kca::test::MirrorRow;
using kca::test::SiteRow;
using namespace kca::test;

namespace {

// Compared character by character, closing slash included, with the address ctrKCAURL2 opens and
// with the URL setting ctrDefaultSite2 stores. download_data() spells the same site out in
// literals, so a change here has to be made there too.
const QString MainSite = QStringLiteral("http://kca.example.org/");

// Every test calls this before h.start() and then changes single fields of h.fx where it needs a
// special case. The page, subtitle, continent and country used here are also the captions in the
// tree paths that the tests open.
void commandCatalogue(kca::test::FixtureCatalogue &fx)
{
    fx = kca::test::FixtureCatalogue::minimal();
    fx.sites = {SiteRow{.id = 1, .url = "http://one.example.org/", .contactEmail = "one@example.org"}};
    fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "Sub", .category = 1, .d30 = false}};
    fx.dirs = {{1, "first"}, {2, "pub"}, {3, "docs"}};
    // The directory numbers follow neither the file order nor each other, so a mix-up shows. The
    // number returns as the second part of a mark entry ("A.ZIP,2,1", "C.ZIP,3,1") and picks the
    // folder in a download address: 2 gives "pub", 3 gives "docs".
    fx.files = {FileRow{.fileName = "A.ZIP", .storedInDir = 2}, FileRow{.fileName = "B.ZIP", .storedInDir = 1},
                FileRow{.fileName = "C.ZIP", .storedInDir = 3}};
    // Both mirrors sit under the same country, so a test can move between P1 and P2 within one
    // branch. P2 has neither provider page nor contact, for the rows of siteAddresses_data() that
    // press a button with nothing behind it.
    fx.mirrors = {MirrorRow{.continent = "Europe", .country = "Poland", .providerName = "P1",
                            .url = "ftp://p1.example.org/", .providerURL = "http://host-p1.example.org/",
                            .contactEMail = "p1@example.org"},
                  MirrorRow{.continent = "Europe", .country = "Poland", .providerName = "P2",
                            .url = "ftp://p2.example.org/", .providerURL = "", .contactEMail = ""}};
}

// Works only with the page and subtitle set by commandCatalogue(). The node belongs to the tree
// and is gone once its branch is rebuilt, so it is fetched again for each selection. The false is
// passed for nodes that are only selected; calls that go on to read child nodes leave it out.
QTreeWidgetItem *fileNode(AppHarness &h, const QString &name)
{
    return h.open({"KCA", "Files", "Page", "Sub", name}, false);
}

// The name is looked up at run time, for data rows that carry it as text. A name that matches no
// button gives a null pointer, which the caller has to check.
kca::ImageButton *button(const QString &name)
{
    return mainWindow()->findChild<kca::ImageButton *>(name);
}

// Copies of a QIcon share one cache key, while an icon built separately from the same picture has
// another. The comparison is therefore one of identity, not of pixels, and holds as long as the
// button was given the very icon that the glyph function hands out.
bool showsGlyph(kca::ImageButton *button, const QIcon &glyph)
{
    return button->picture().cacheKey() == glyph.cacheKey();
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies the
// rows for its namesake. Each test builds its own AppHarness, fills the catalogue and settings,
// calls start(), selects a node and presses a button or triggers an action. It then checks the
// addresses in h.launcher.opened, the settings file, the tree or the message boxes. What a test
// needs in the fixture has to be there before start().
class TestCommands : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so that every start of the application in this class works
    // with the same short date pattern, whatever the locale of the machine.
    void initTestCase() { kca::shortdate::setSystemPatternOverride(QStringLiteral("dd/MM/yyyy")); }

    void download_data();
    void download();
    void authorAddresses();
    void addressesHandedOver_data();
    void addressesHandedOver();
    void storedSiteRefused();
    void siteAddresses_data();
    void siteAddresses();
    void noBrowserShowsTheAddress();
    void desktopOpens_data();
    void desktopOpens();
    void markAndUnmark();
    void removeFileMarks();
    void marksAcrossRuns();
    void marksStoredAsTheyChange();
    void marksCannotBeStored();
    void defaultSite();
    void defaultSiteCannotWrite();
    void navigation();
    void navigationInCollapsedMarkedFiles_data();
    void navigationInCollapsedMarkedFiles();
    void defaultSiteWithOneMirror();
    void findFollowsFinder();
    void menu();
    void standardShortcuts();
    void filterResetsFiles();
};

// Each row fills either address or error, never both; download() picks its branch by whether error
// is empty. A good address is the site, "ftp", the directory's name and the file name.
void TestCommands::download_data()
{
    QTest::addColumn<QString>("site");          // stored download site, "<none>" for none
    QTest::addColumn<int>("storedInDir");
    QTest::addColumn<QString>("address");       // "" = nothing opened
    QTest::addColumn<QString>("error");

    // Before any Default the main site is the download site; the parts are joined by "/".
    QTest::newRow("no site") << "<none>" << 2 << "http://kca.example.org/ftp/pub/A.ZIP" << "";
    // A key that is present but empty counts like a missing one. download() also checks that it is
    // still empty afterwards.
    QTest::newRow("empty site") << "" << 2 << "http://kca.example.org/ftp/pub/A.ZIP" << "";
    QTest::newRow("mirror") << "ftp://p1.example.org/" << 2 << "ftp://p1.example.org/ftp/pub/A.ZIP" << "";
    // A slash is added only where the site lacks one: ".../kca" becomes ".../kca/ftp/pub/A.ZIP",
    // while the site in the row above, which ends in a slash, does not get a second.
    QTest::newRow("mirror without a closing slash") << "ftp://p1.example.org/kca" << 2
                                                    << "ftp://p1.example.org/kca/ftp/pub/A.ZIP" << "";
    QTest::newRow("main site") << MainSite << 3 << "http://kca.example.org/ftp/docs/A.ZIP" << "";
    // Directory 0 is not among the fixture's directories, which start at 1, yet it is no error:
    // the address gets "yyy" in the place of a directory name.
    QTest::newRow("directory 0") << "<none>" << 0 << "http://kca.example.org/ftp/yyy/A.ZIP" << "";
    // The fixture has three directories, so 3 is the last number that works and 4 the first that
    // fails. At the lower end 0 still gives an address and -1 is the first to fail.
    QTest::newRow("past the list") << "<none>" << 4 << "" << "List index out of bounds.";
    QTest::newRow("negative") << "<none>" << -1 << "" << "List index out of bounds.";
}

void TestCommands::download()
{
    QFETCH(QString, site);
    QFETCH(int, storedInDir);
    QFETCH(QString, address);
    QFETCH(QString, error);

    AppHarness h;
    commandCatalogue(h.fx);
    // Replaces all three files by a single one in the row's directory, keeping the name A.ZIP so
    // that fileNode() finds it in every row.
    h.fx.files = {FileRow{.fileName = "A.ZIP", .storedInDir = storedInDir}};
    if (site != QLatin1String("<none>"))
        h.writeSetting("Settings", "URL", site);
    h.start();
    h.select(fileNode(h, "A.ZIP"));
    // Checked for the bad directory numbers too: the button does not look ahead, and the error
    // appears only on the click.
    QVERIFY(control<kca::ImageButton>("ctrFile")->isEnabled());

    // deliver() runs the click, answers the message boxes that come up with OK and returns them.
    // An empty result means that no box was shown.
    const auto seen = h.deliver([] { control<kca::ImageButton>("ctrFile")->click(); }, {"OK"});
    if (error.isEmpty()) {
        // The message text may be evaluated even when the check holds. value(0) then yields a
        // default entry for the empty list, where first() would need at least one.
        QVERIFY2(seen.isEmpty(), qPrintable(seen.value(0).text));
        // Comparing the whole list also proves that one click opened exactly one address.
        QCOMPARE(h.launcher.opened, QStringList{address});
    } else {
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().text, error);
        QCOMPARE(seen.first().icon, QMessageBox::Critical);
        QVERIFY(h.launcher.opened.isEmpty());
    }
    // The stored site is what the user stored, or nothing: the fallback is not written.
    QCOMPARE(h.readSetting("Settings", "URL"), site);
}

// The fixture's only site row supplies both addresses. The mailbox is stored bare and gets
// "mailto:" on the way out; as the launcher records in order, the list also shows that each button
// opened its own address.
void TestCommands::authorAddresses()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.start();
    h.select(fileNode(h, "B.ZIP"));
    control<kca::ImageButton>("ctrEMail")->click();
    control<kca::ImageButton>("ctrURL")->click();
    QCOMPARE(h.launcher.opened, (QStringList{"mailto:one@example.org", "http://one.example.org/"}));
}

// Only web, ftp and mail addresses reach the desktop, whether they come from the catalogue or the settings file;
// an address without a scheme gets the one a browser would give it.
void TestCommands::addressesHandedOver_data()
{
    QTest::addColumn<QString>("authorPage");   // the author's URL in SITES.DB
    QTest::addColumn<QString>("handed");       // "" = refused

    // The address is normalised before it is handed over: the scheme goes to lower case and the
    // space becomes %20.
    QTest::newRow("web") << "HTTPS://one.example.org/a b" << "https://one.example.org/a%20b";
    QTest::newRow("host only") << "www.example.org/" << "http://www.example.org/";
    QTest::newRow("ftp host") << "ftp.example.org" << "ftp://ftp.example.org";
    // The web button serves this row, so the mailbox is recognised by its form and not by the
    // button that was pressed.
    QTest::newRow("mailbox") << "one@example.org" << "mailto:one@example.org";
    QTest::newRow("backslashes") << "http://one.example.org\\dir\\page.htm" << "http://one.example.org/dir/page.htm";
    QTest::newRow("script") << "javascript:alert(1)" << "";
    QTest::newRow("local file") << "file:///etc/passwd" << "";
    QTest::newRow("option") << "--new-window" << "";
    QTest::newRow("no address") << "see the readme" << "";
}

void TestCommands::addressesHandedOver()
{
    QFETCH(QString, authorPage);
    QFETCH(QString, handed);

    AppHarness h;
    commandCatalogue(h.fx);
    // Overwrites the author's page before start(); the other fields of the site row stay as
    // commandCatalogue() set them.
    h.fx.sites[0].url = authorPage;
    h.start();
    h.select(fileNode(h, "A.ZIP"));
    const auto seen = h.deliver([] { control<kca::ImageButton>("ctrURL")->click(); }, {"OK"});
    if (!handed.isEmpty()) {
        QVERIFY2(seen.isEmpty(), qPrintable(seen.value(0).text));
        QCOMPARE(h.launcher.opened, QStringList{handed});
        return;
    }
    QVERIFY(h.launcher.opened.isEmpty());
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().title, QStringLiteral("KCA Explorer"));
    QCOMPARE(seen.first().icon, QMessageBox::Warning);
    // The box quotes text from the catalogue, so it has to be shown as plain text; otherwise
    // markup in an address would be rendered instead of displayed.
    QVERIFY(seen.first().plainText);
    // The text ends with an empty line and the address exactly as stored, before any normalising,
    // so the user sees what the catalogue really holds.
    QVERIFY2(seen.first().text.endsWith(QStringLiteral("\n\n") + authorPage), qPrintable(seen.first().text));
}

// The check is made on the finished address, not on the stored site alone. The site ends in a
// slash, so "ftp/pub/A.ZIP" follows it directly, and the refused address in the message is
// "javascript:alert(1)//ftp/pub/A.ZIP". The refusal leaves the setting as it was.
void TestCommands::storedSiteRefused()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.writeSetting("Settings", "URL", "javascript:alert(1)//");
    h.start();
    h.select(fileNode(h, "A.ZIP"));
    const auto seen = h.deliver([] { control<kca::ImageButton>("ctrFile")->click(); }, {"OK"});
    QVERIFY(h.launcher.opened.isEmpty());
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().text.endsWith(QStringLiteral("\n\njavascript:alert(1)//ftp/pub/A.ZIP")),
             qPrintable(seen.first().text));
    QCOMPARE(h.readSetting("Settings", "URL"), QStringLiteral("javascript:alert(1)//"));
}

void TestCommands::siteAddresses_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("address");

    const QStringList p1{"KCA", "Mirrors", "Europe", "Poland", "P1"};
    const QStringList p2{"KCA", "Mirrors", "Europe", "Poland", "P2"};
    const QStringList main{"KCA", "Main Site"};
    QTest::newRow("mirror KCA") << p1 << "ctrKCAURL" << "ftp://p1.example.org/";
    QTest::newRow("mirror provider") << p1 << "ctrProviderURL" << "http://host-p1.example.org/";
    QTest::newRow("mirror e-mail") << p1 << "ctrProviderEMail" << "mailto:p1@example.org";
    // An empty contact still opens: the bare "mailto:" is a mail address without a recipient. The
    // empty provider page in the next row is refused instead.
    QTest::newRow("mirror without contact") << p2 << "ctrProviderEMail" << "mailto:";
    QTest::newRow("mirror without provider page") << p2 << "ctrProviderURL" << "";
    // The main site's panel has buttons of its own, named like those of the mirror panel with a 2
    // at the end.
    QTest::newRow("main KCA") << main << "ctrKCAURL2" << MainSite;
    QTest::newRow("main provider") << main << "ctrProviderURL2" << "http://www.example.org/";
    QTest::newRow("main e-mail") << main << "ctrProviderEMail2" << "mailto:maintainer@example.org";
}

void TestCommands::siteAddresses()
{
    QFETCH(QStringList, path);
    QFETCH(QString, button);
    QFETCH(QString, address);

    AppHarness h;
    commandCatalogue(h.fx);
    h.start();
    h.select(h.open(path, false));
    // The local string named button hides the helper function, hence the leading colons.
    kca::ImageButton *pressed = ::button(button);
    QVERIFY(pressed);
    // findChild() also finds buttons on hidden panels, so visibility is what proves that selecting
    // the node brought up the right panel.
    QVERIFY(pressed->isVisible());
    QVERIFY(pressed->isEnabled());
    const auto seen = h.deliver([pressed] { pressed->click(); }, {"OK"});
    // No address is no web address: refused, with a message.
    QCOMPARE(h.launcher.opened, address.isEmpty() ? QStringList() : QStringList{address});
    QCOMPARE(seen.size(), address.isEmpty() ? 1 : 0);
    if (address.isEmpty())
        QCOMPARE(seen.first().text, QStringLiteral("There is no address to open."));
}

// The launcher records the address and then reports that no browser was found. The address
// therefore appears twice: as the one attempt in h.launcher.opened and in the message for the
// user.
void TestCommands::noBrowserShowsTheAddress()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.launcher.noBrowserFound = true;
    h.start();
    h.select(fileNode(h, "A.ZIP"));
    // Has to exist before the click, which may bring up the box at once.
    kca::test::ModalAnswerer answer({"OK"});
    control<kca::ImageButton>("ctrURL")->click();
    QCOMPARE(h.launcher.opened, QStringList{"http://one.example.org/"});
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().title, QStringLiteral("KCA Explorer"));
    QVERIFY2(answer.seen().first().text.contains(QStringLiteral("http://one.example.org/")),
             qPrintable(answer.onlyText()));
    QVERIFY(answer.seen().first().plainText);
}

// The desktop's real opener: a mail address goes to it as mailto:, for the desktop's mail program, a web address
// as it is; when the opener ends with an error (the desktop has no program for the address), the user is shown
// the address to copy.
void TestCommands::desktopOpens_data()
{
    QTest::addColumn<QString>("button");
    // Zero stands for success and any other code for failure. The two failing rows use different
    // codes and expect the same kind of message.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("address");
    QTest::newRow("mail") << "ctrEMail" << 0 << "mailto:one@example.org";
    QTest::newRow("web") << "ctrURL" << 0 << "http://one.example.org/";
    QTest::newRow("no mail program") << "ctrEMail" << 3 << "mailto:one@example.org";
    QTest::newRow("opener fails") << "ctrURL" << 4 << "http://one.example.org/";
}

void TestCommands::desktopOpens()
{
    QFETCH(QString, button);
    QFETCH(int, exitCode);
    QFETCH(QString, address);

    kca::test::StandInOpener opener(exitCode);
    kca::DesktopOpener desktop;
    AppHarness h;
    // From here on addresses go to the real opener instead of h.launcher. The call has to follow
    // the construction of the harness, whose own launcher serves the other tests. desktop is
    // declared before h and so is destroyed after it.
    kca::AddressLauncher::setInstance(&desktop);
    commandCatalogue(h.fx);
    h.start();
    h.select(fileNode(h, "A.ZIP"));
    kca::test::ModalAnswerer answer({"OK"});
    control<kca::ImageButton>(button)->click();
    // The opener runs as a separate process and the click does not wait for it, so its record is
    // polled for up to 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(opener.recorded(), QStringList{address}, 20000);
    if (exitCode == 0) {
        // A message that must not appear gives no event to wait for. The pause lets a late one
        // arrive before the check.
        QTest::qWait(300);
        QVERIFY2(answer.seen().isEmpty(), qPrintable(answer.onlyText()));
        return;
    }
    // The message depends on the opener's exit code, so it can come well after the address has
    // been recorded.
    QTRY_COMPARE_WITH_TIMEOUT(answer.seen().size(), 1, 20000);
    QCOMPARE(answer.seen().first().title, QStringLiteral("KCA Explorer"));
    QVERIFY(answer.seen().first().plainText);
    QVERIFY2(answer.seen().first().text.endsWith(QStringLiteral("\n\n") + address), qPrintable(answer.onlyText()));
}

void TestCommands::markAndUnmark()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.start();
    h.select(fileNode(h, "A.ZIP"));
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrFileMark"), kca::glyphUnmarked()));

    control<kca::ImageButton>("ctrFileMark")->click();
    // An entry holds the file name, then the number of its directory: A.ZIP is stored in directory
    // 2.
    QCOMPARE(state().markedFiles().entries(), QStringList{"A.ZIP,2,1"});
    QCOMPARE(control<kca::ImageButton>("ctrFileMark")->pictureState(), std::optional<bool>(true));
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrFileMark"), kca::glyphMarked()));

    control<kca::ImageButton>("ctrFileMark")->click();
    QVERIFY(state().markedFiles().entries().isEmpty());
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrFileMark"), kca::glyphUnmarked()));

    control<kca::ImageButton>("ctrFileMark")->click();
    QCOMPARE(state().markedFiles().entries(), QStringList{"A.ZIP,2,1"});

    // The branch shows the change at its next expansion, not before.
    QTreeWidgetItem *marked = h.open({"KCA", "Marked Files"});
    QCOMPARE(AppHarness::captions(marked), QStringList{"A.ZIP"});
    h.select(fileNode(h, "C.ZIP"));
    control<kca::ImageButton>("ctrFileMark")->click();
    QCOMPARE(AppHarness::captions(marked), QStringList{"A.ZIP"});
    // Closing and opening the branch rebuilds its children from the list. The branch node itself
    // survives, so marked can still be used, but child nodes fetched earlier cannot be relied on.
    marked->setExpanded(false);
    marked->setExpanded(true);
    QCOMPARE(AppHarness::captions(marked), (QStringList{"A.ZIP", "C.ZIP"}));

    // An entry that differs only in letter case: the file shows unmarked, marking adds nothing, and
    // unmarking finds nothing to remove.
    state().markedFiles().setEntries(QStringList{"a.zip,2,1"});
    // setEntries() goes past the window, so the selection has to move onto A.ZIP anew for the
    // button to take its picture from the new list.
    h.select(fileNode(h, "B.ZIP"));
    h.select(fileNode(h, "A.ZIP"));
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrFileMark"), kca::glyphUnmarked()));
    // Adding treats "A.ZIP,2,1" as a duplicate of "a.zip,2,1", while showing and removing compare
    // exactly. The button's picture follows the click, so it turns to marked although the list did
    // not change.
    control<kca::ImageButton>("ctrFileMark")->click();
    QCOMPARE(state().markedFiles().entries(), QStringList{"a.zip,2,1"});
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrFileMark"), kca::glyphMarked()));
    control<kca::ImageButton>("ctrFileMark")->click();
    QCOMPARE(state().markedFiles().entries(), QStringList{"a.zip,2,1"});
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrFileMark"), kca::glyphUnmarked()));
}

void TestCommands::removeFileMarks()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.start();
    h.select(fileNode(h, "B.ZIP"));
    control<kca::ImageButton>("ctrFileMark")->click();
    QCOMPARE(state().markedFiles().entries(), QStringList{"B.ZIP,1,1"});

    action("mRemove")->trigger();
    QVERIFY(state().markedFiles().entries().isEmpty());
    // Nothing else is refreshed: the file still shows as marked.
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrFileMark"), kca::glyphMarked()));
    // The button still shows the mark, so this click unmarks. Removing an entry that is already
    // gone must do nothing, above all not add it again.
    control<kca::ImageButton>("ctrFileMark")->click();
    QVERIFY(state().markedFiles().entries().isEmpty());
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrFileMark"), kca::glyphUnmarked()));
}

void TestCommands::marksAcrossRuns()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.start();
    // Marked in the order C, A but stored as A, C: the list keeps itself sorted.
    for (const char *name : {"C.ZIP", "A.ZIP"}) {
        h.select(fileNode(h, QLatin1String(name)));
        control<kca::ImageButton>("ctrFileMark")->click();
    }
    action("mExit")->trigger();
    h.stop();
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Item0"), QStringLiteral("A.ZIP,2,1"));
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Item1"), QStringLiteral("C.ZIP,3,1"));

    // The second run uses the same harness and so the same catalogue and settings file; the marks
    // can only have come from that file.
    h.start();
    QTreeWidgetItem *marked = h.open({"KCA", "Marked Files"});
    QCOMPARE(AppHarness::captions(marked), (QStringList{"A.ZIP", "C.ZIP"}));
    QCOMPARE(AppHarness::imageName(marked->child(1)), QStringLiteral("book"));   // directory 3
    h.select(marked->child(1));
    QCOMPARE(control<QLineEdit>("oFilename")->text(), QStringLiteral("C.ZIP"));
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrFileMark"), kca::glyphMarked()));

    // Unmarking everything leaves no stored entries behind.
    for (int i = 0; i < 2; ++i) {
        // Works because unmarking does not touch the open branch: after the first file is
        // unmarked, child(1) is still C.ZIP. If the branch were refreshed at once, C.ZIP would
        // move up to child(0).
        h.select(marked->child(i));
        control<kca::ImageButton>("ctrFileMark")->click();
    }
    action("mExit")->trigger();
    h.stop();
    // An emptied list takes its Count key away as well, rather than storing a zero.
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Count"), QStringLiteral("<none>"));
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Item0"), QStringLiteral("<none>"));
}

// The marked list reaches the settings file when it changes, not only at the close: a program ended by a crash or
// a kill keeps its marks.
void TestCommands::marksStoredAsTheyChange()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.start();
    h.select(fileNode(h, "C.ZIP"));
    control<kca::ImageButton>("ctrFileMark")->click();
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Count"), QStringLiteral("1"));
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Item0"), QStringLiteral("C.ZIP,3,1"));
    // A.ZIP sorts before C.ZIP, so the whole list is written again: the new entry takes Item0 and
    // the old one moves to Item1.
    h.select(fileNode(h, "A.ZIP"));
    control<kca::ImageButton>("ctrFileMark")->click();
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Count"), QStringLiteral("2"));
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Item0"), QStringLiteral("A.ZIP,2,1"));
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Item1"), QStringLiteral("C.ZIP,3,1"));
    // Only the list: the window's placement waits for the close.
    QCOMPARE(h.readSetting("fMain", "NormPos"), QStringLiteral("<none>"));

    // A.ZIP is still selected, so this second click unmarks it. The list gets shorter, and the
    // Item1 left over from the longer one has to disappear from the file.
    control<kca::ImageButton>("ctrFileMark")->click();
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Count"), QStringLiteral("1"));
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Item1"), QStringLiteral("<none>"));
    action("mRemove")->trigger();
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Count"), QStringLiteral("<none>"));
    QCOMPARE(h.readSetting("fMain.SL_Strings", "Item0"), QStringLiteral("<none>"));
}

// A list that cannot be written is said once, naming the file; the marks stay for the session.
void TestCommands::marksCannotBeStored()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.start();
    // The settings file becomes a folder: nothing can be written to it any more.
    QVERIFY(QFile::remove(h.settingsPath()));
    // A folder in the file's place stops writing even for a root user, whom a read-only flag would
    // not hold back.
    QVERIFY(QDir().mkpath(h.settingsPath()));

    h.select(fileNode(h, "A.ZIP"));
    auto seen = h.deliver([] { control<kca::ImageButton>("ctrFileMark")->click(); }, {"OK"});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().icon, QMessageBox::Warning);
    QVERIFY2(seen.first().text.contains(h.settingsPath()), qPrintable(seen.first().text));
    QCOMPARE(state().markedFiles().entries(), QStringList{"A.ZIP,2,1"});

    h.select(fileNode(h, "B.ZIP"));
    seen = h.deliver([] { control<kca::ImageButton>("ctrFileMark")->click(); }, {"OK"});
    // The second mark fails to reach the file in the same way, but the user has been told already,
    // so no box comes up.
    QVERIFY(seen.isEmpty());
    QCOMPARE(state().markedFiles().entries(), (QStringList{"A.ZIP,2,1", "B.ZIP,1,1"}));
    // The application is stopped while the folder is still in place, so the close meets the same
    // obstacle. rmdir() removes only an empty folder, which also shows that nothing was left
    // inside it.
    h.stop();
    QVERIFY(QDir().rmdir(h.settingsPath()));
}

void TestCommands::defaultSite()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.start();
    const QStringList p1{"KCA", "Mirrors", "Europe", "Poland", "P1"};
    const QStringList p2{"KCA", "Mirrors", "Europe", "Poland", "P2"};
    const QStringList mainSite{"KCA", "Main Site"};
    // The default site is shown by disabling its button, and the disabled picture is the marked
    // glyph. That is why the checks below look at isEnabled() for the chosen site and at the
    // unmarked glyph for the others.
    QCOMPARE(control<kca::ImageButton>("ctrDefaultSite")->disabledPicture().cacheKey(), kca::glyphMarked().cacheKey());
    QCOMPARE(control<kca::ImageButton>("ctrDefaultSite2")->disabledPicture().cacheKey(), kca::glyphMarked().cacheKey());

    h.select(h.open(p1, false));
    QVERIFY(control<kca::ImageButton>("ctrDefaultSite")->isEnabled());
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrDefaultSite"), kca::glyphUnmarked()));
    control<kca::ImageButton>("ctrDefaultSite")->click();
    QCOMPARE(h.readSetting("Settings", "URL"), QStringLiteral("ftp://p1.example.org/"));
    QVERIFY(!control<kca::ImageButton>("ctrDefaultSite")->isEnabled());

    // Going to P2 and back shows that the state is worked out from the stored address for each
    // record, not just left over from the click.
    h.select(h.open(p2, false));
    QVERIFY(control<kca::ImageButton>("ctrDefaultSite")->isEnabled());
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrDefaultSite"), kca::glyphUnmarked()));
    h.select(h.open(p1, false));
    QVERIFY(!control<kca::ImageButton>("ctrDefaultSite")->isEnabled());

    h.select(h.open(mainSite, false));
    QVERIFY(control<kca::ImageButton>("ctrDefaultSite2")->isEnabled());
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrDefaultSite2"), kca::glyphUnmarked()));
    control<kca::ImageButton>("ctrDefaultSite2")->click();
    QCOMPARE(h.readSetting("Settings", "URL"), MainSite);
    QVERIFY(!control<kca::ImageButton>("ctrDefaultSite2")->isEnabled());

    // A mirror whose record comes up differs from the stored main site.
    h.select(h.open(p2, false));
    QVERIFY(control<kca::ImageButton>("ctrDefaultSite")->isEnabled());
    h.select(h.open(p1, false));
    QVERIFY(control<kca::ImageButton>("ctrDefaultSite")->isEnabled());
    h.select(h.open(mainSite, false));
    QVERIFY(!control<kca::ImageButton>("ctrDefaultSite2")->isEnabled());

    // Letter case counts.
    h.writeSetting("Settings", "URL", MainSite.toUpper());
    // The panel compares with the setting when its record is selected. The main site is already
    // selected here, so the test has to leave it and come back for the changed setting to count.
    h.select(h.open(p1, false));
    h.select(h.open(mainSite, false));
    QVERIFY(control<kca::ImageButton>("ctrDefaultSite2")->isEnabled());
}

void TestCommands::defaultSiteCannotWrite()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.start();
    h.select(h.open({"KCA", "Mirrors", "Europe", "Poland", "P1"}, false));
    QVERIFY(control<kca::ImageButton>("ctrDefaultSite")->isEnabled());
    // The settings file becomes a folder: nothing can be written to it any more.
    QVERIFY(QFile::remove(h.settingsPath()));
    QVERIFY(QDir().mkpath(h.settingsPath()));

    const auto seen = h.deliver([] { control<kca::ImageButton>("ctrDefaultSite")->click(); }, {"OK"});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().text, QStringLiteral("Unable to write to %1.").arg(h.settingsPath()));
    // The button is disabled only after the address has been stored. After a failure it stays
    // enabled, so the panel does not show a default that was not saved and the user can try again.
    QVERIFY(control<kca::ImageButton>("ctrDefaultSite")->isEnabled());
    QVERIFY(QDir().rmdir(h.settingsPath()));
}

void TestCommands::navigation()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.start();
    QTreeWidgetItem *sub = h.open({"KCA", "Files", "Page", "Sub"});
    h.select(sub->child(0));

    // The steps form a chain in which each starts where the one before ended: from 0, Next goes to
    // 1, Last to 2, Prior to 1 and First to 0. Changing their order changes the expected
    // positions.
    const struct {
        kca::ImageButton *button;
        int expected;
    } steps[] = {{control<kca::ImageButton>("ctrNext"), 1}, {control<kca::ImageButton>("ctrLast"), 2}, {control<kca::ImageButton>("ctrPrior"), 1}, {control<kca::ImageButton>("ctrFirst"), 0}};
    for (const auto &step : steps) {
        QVERIFY(step.button->isEnabled());
        step.button->click();
        // The widget's own current item, the node that the tree class keeps and the file panel all
        // have to agree after each step.
        QCOMPARE(tree()->currentItem(), sub->child(step.expected));
        QCOMPARE(tree()->currentNode(), sub->child(step.expected));
        QCOMPARE(control<QLineEdit>("oFilename")->text(), sub->child(step.expected)->text(0));
    }
}

// Each starting row leaves room to move, so the button is enabled and from always differs from to.
void TestCommands::navigationInCollapsedMarkedFiles_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("Next") << "ctrNext" << 0 << 1;
    QTest::newRow("Last") << "ctrLast" << 0 << 2;
    QTest::newRow("Prior") << "ctrPrior" << 2 << 1;
    QTest::newRow("First") << "ctrFirst" << 1 << 0;
}

void TestCommands::navigationInCollapsedMarkedFiles()
{
    QFETCH(QString, button);
    QFETCH(int, from);
    QFETCH(int, to);

    // Showing the node to select opens the branch again; its rebuild must not delete that node.
    AppHarness h;
    commandCatalogue(h.fx);
    h.writeSetting("Settings", "Version", "1.1");
    // The same keys that marksStoredAsTheyChange() sees written: Count and one Item per entry,
    // already in sorted order.
    h.writeSetting("fMain.SL_Strings", "Count", "3");
    h.writeSetting("fMain.SL_Strings", "Item0", "A.ZIP,2,1");
    h.writeSetting("fMain.SL_Strings", "Item1", "B.ZIP,1,1");
    h.writeSetting("fMain.SL_Strings", "Item2", "C.ZIP,3,1");
    h.start();
    QTreeWidgetItem *marked = h.open({"KCA", "Marked Files"});
    h.select(marked->child(from));
    marked->setExpanded(false);

    control<kca::ImageButton>(button)->click();
    QVERIFY(marked->isExpanded());
    // The rebuilt branch must neither lose entries nor hold them twice.
    QCOMPARE(marked->childCount(), 3);
    // The child is fetched after the click, so this compares the current item with a node of the
    // reopened branch, not with one from before it.
    QCOMPARE(tree()->currentItem(), marked->child(to));
    QCOMPARE(tree()->currentNode(), marked->child(to));
    QCOMPARE(control<QLineEdit>("oFilename")->text(), QStringList({"A.ZIP", "B.ZIP", "C.ZIP"}).at(to));
    QVERIFY(control<QWidget>("PanelFiles")->isVisible());
}

void TestCommands::defaultSiteWithOneMirror()
{
    // The mirror table already stands on the mirror's row: selecting it again still brings its panel up to date.
    AppHarness h;
    commandCatalogue(h.fx);
    // Keeps P1 only. With no second mirror to visit, the way back to P1 leads over the main site,
    // and the mirror table never changes its row.
    h.fx.mirrors.resize(1);
    h.start();
    const QStringList p1{"KCA", "Mirrors", "Europe", "Poland", "P1"};
    h.select(h.open(p1, false));
    control<kca::ImageButton>("ctrDefaultSite")->click();
    QVERIFY(!control<kca::ImageButton>("ctrDefaultSite")->isEnabled());
    h.select(h.open({"KCA", "Main Site"}, false));
    control<kca::ImageButton>("ctrDefaultSite2")->click();
    QCOMPARE(h.readSetting("Settings", "URL"), MainSite);

    h.select(h.open(p1, false));
    // The stored site is now the main one, so P1 must be selectable as default again. A panel
    // refreshed only on a change of row would still show the button disabled.
    QVERIFY(control<kca::ImageButton>("ctrDefaultSite")->isEnabled());
    QVERIFY(showsGlyph(control<kca::ImageButton>("ctrDefaultSite"), kca::glyphUnmarked()));
    control<kca::ImageButton>("ctrDefaultSite")->click();
    QCOMPARE(h.readSetting("Settings", "URL"), QStringLiteral("ftp://p1.example.org/"));
}

void TestCommands::findFollowsFinder()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.start();
    QTreeWidgetItem *sub = h.open({"KCA", "Files", "Page", "Sub"});
    h.select(sub->child(0));

    // A search that finds nothing downwards leaves the list on its last record; the tree follows.
    QStringList messages;
    // The function runs while the dialog is open, and then Cancel is pressed. messages is captured
    // by reference and has to be declared before the answerer so that it outlives it.
    kca::test::ModalAnswerer answer({kca::test::ModalAnswer(
        [&messages](QWidget *dialog) {
            dialog->findChild<QLineEdit *>("Findwhat")->setText("nowhere");
            // The "not found" box comes up from inside the dialog during the next click, so it
            // needs an answerer of its own, in place beforehand. Its texts are copied out before
            // it goes out of scope.
            kca::test::BoxAnswerer boxes;
            dialog->findChild<kca::ImageButton *>("ctrNext")->click();
            messages = boxes.texts;
        },
        QStringLiteral("&Cancel"))});
    control<kca::ImageButton>("ctrFind")->click();
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().className, QStringLiteral("kca::RecordFindDialog"));
    QCOMPARE(messages, QStringList{"\"nowhere\" not found!"});
    // C.ZIP is the third and last file, which is also why the main window's Next button is
    // disabled below.
    QCOMPARE(tree()->currentItem(), sub->child(2));
    QCOMPARE(control<QLineEdit>("oFilename")->text(), QStringLiteral("C.ZIP"));
    QVERIFY(!control<kca::ImageButton>("ctrNext")->isEnabled());
}

void TestCommands::menu()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.start();

    QCOMPARE(action("mFilter")->text(), QStringLiteral("&Files Filtering"));
    QCOMPARE(action("mAbout")->text(), QStringLiteral("&About"));
    action("mdbDown")->trigger();
    QCOMPARE(h.launcher.opened, QStringList{"http://kca.example.org/off-line/kca_db.zip"});

    const struct {
        QAction *action;
        const char *window;
    } modal[] = {{action("mAbout"), "kca::AboutDialog"}, {action("mUploadStat"), "kca::UploadStatisticsWindow"}};
    for (const auto &item : modal) {
        // A new answerer for each window, so that the count of one starts afresh and does not
        // include the window before.
        kca::test::ModalAnswerer answer({""});
        item.action->trigger();
        QCOMPARE(answer.seen().size(), 1);
        QCOMPARE(answer.seen().first().className, QLatin1String(item.window));
    }
    QVERIFY(mainWindow()->isVisible());
}

// Find and Exit take the desktop's standard keys, shown beside the commands; Find's only while its button can be
// pressed.
void TestCommands::standardShortcuts()
{
    AppHarness h;
    commandCatalogue(h.fx);
    h.writeSetting("Settings", "Version", "1.1");
    h.writeSetting("fMain.SL_Strings", "Count", "1");
    h.writeSetting("fMain.SL_Strings", "Item0", "A.ZIP,2,1");
    h.start();
    const QKeySequence find(QKeySequence::Find);
    // Ctrl+Q on Linux desktops; the offscreen platform of the tests names no key for it.
    const QKeySequence quit = QKeySequence::keyBindings(QKeySequence::Quit).value(0, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QVERIFY(!find.isEmpty());
    QCOMPARE(action("mExit")->shortcut(), quit);
    QVERIFY(control<kca::ImageButton>("ctrFind")->toolTip().contains(find.toString(QKeySequence::NativeText)));
    // Shortcuts are matched only in the active window, so the key presses below would go nowhere
    // without this.
    mainWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow()));

    h.select(fileNode(h, "B.ZIP"));
    tree()->setFocus();
    {
        kca::test::ModalAnswerer answer({QStringLiteral("&Cancel")});
        QTest::keySequence(mainWindow(), find);
        QCOMPARE(answer.seen().size(), 1);
        QCOMPARE(answer.seen().first().className, QStringLiteral("kca::RecordFindDialog"));
    }
    // A marked file has no Find.
    QTreeWidgetItem *marked = h.open({"KCA", "Marked Files"});
    h.select(marked->child(0));
    QVERIFY(!control<kca::ImageButton>("ctrFind")->isVisible());
    {
        // Has no answers prepared, as no dialog is expected. Pending events are processed before
        // the check so that one opened late would still be noticed.
        kca::test::ModalAnswerer answer;
        QTest::keySequence(mainWindow(), find);
        QCoreApplication::processEvents();
        QVERIFY(answer.seen().isEmpty());
    }

    // The dialog took the activation away, so the window has to be active again before the Exit
    // key is sent.
    mainWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
    QTest::keySequence(mainWindow(), quit);
    QTRY_VERIFY(!mainWindow()->isVisible());
    // Read without h.stop(): closing the window by itself has already written its state.
    QCOMPARE(h.readSetting("fMain", "Visible"), QStringLiteral("0"));
}

void TestCommands::filterResetsFiles()
{
    AppHarness h;
    commandCatalogue(h.fx);
    // One date before the limit of 1 January 1997, one exactly on it and one after it. B.ZIP
    // staying in the list below shows that the limit itself is included.
    h.fx.files[0].uploadDate = QDate(1996, 6, 1);
    h.fx.files[1].uploadDate = QDate(1997, 1, 1);
    h.fx.files[2].uploadDate = QDate(1999, 3, 1);
    h.start();
    QTreeWidgetItem *files = h.open({"KCA", "Files"});
    QTreeWidgetItem *sub = h.open({"KCA", "Files", "Page", "Sub"});
    QCOMPARE(AppHarness::captions(sub), (QStringList{"A.ZIP", "B.ZIP", "C.ZIP"}));
    h.select(sub->child(0));

    kca::test::ModalAnswerer answer({kca::test::ModalAnswer(
        [](QWidget *) {
            sideControl<kca::GlyphCheckBox>("fFilter", "BitCheckBox1")->setChecked(true);
            sideControl<kca::DateEdit>("fFilter", "DateEdit1")->setDate(QDate(1997, 1, 1));
        },
        QStringLiteral("&Ok"))});
    action("mFilter")->trigger();
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().className, QStringLiteral("kca::DateFilterDialog"));
    // The branch is emptied and keeps only the mark that it has children; they are built again
    // when it is next opened. The selected file is deleted with them, so the selection falls back
    // to the root and the file panel is hidden.
    QCOMPARE(files->childCount(), 0);
    QVERIFY(kca::test::hasChildrenMark(files));
    QCOMPARE(tree()->currentItem(), h.root());
    QVERIFY(!control<QWidget>("PanelFiles")->isVisible());
    // The query node went with the branch: the rebuilt category runs its list again, now filtered.
    QCOMPARE(tree()->queryNode(), nullptr);
    // sub was deleted along with the branch and must not be used any more, so the path is opened
    // afresh.
    QTreeWidgetItem *again = h.open({"KCA", "Files", "Page", "Sub"});
    QVERIFY(again);
    QCOMPARE(AppHarness::captions(again), (QStringList{"B.ZIP", "C.ZIP"}));
    // The first visible file is now B.ZIP. The panel showing the same name proves that tree
    // positions and filtered records still match.
    h.select(again->child(0));
    QCOMPARE(control<QLineEdit>("oFilename")->text(), again->child(0)->text(0));
}

// Runs after main() has created the application object, which the widgets need. qExec() returns
// zero only if no test failed; main() merges the value with the other group's by a bitwise or, so
// the exit code tells of failure but is not a count.
int runCommandTests(int argc, char *argv[])
{
    TestCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commands.moc"
