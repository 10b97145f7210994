// What a screen reader reads of every window, through the interfaces Qt hands to the accessibility bus: names
// as a sighted user reads them beside each control, roles, states, label relations and actions; and the keyboard
// paths that reach the same controls.
#include "support/AppHarness.h"

#include "app/Application.h"
#include "catalogue/Database.h"
#include "catalogue/ShortDate.h"
#include "finder/RecordFindDialog.h"
#include "widgets/DateEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"
#include "widgets/LinkLabel.h"
#include "windows/AboutDialog.h"
#include "windows/AboutTexts.h"
#include "windows/DateFilterDialog.h"
#include "windows/UploadStatisticsWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <memory>

using namespace kca::test;

namespace {

// Node captions from the root down. They repeat texts of browsedCatalogue: page title, subtitle
// and file name for a file; continent, country and provider name for a mirror. A caption changed
// there must be changed here too.
const QStringList FilePath{"KCA", "Files", "Page", "Sub", "A.ZIP"};
const QStringList MirrorPath{"KCA", "Mirrors", "Europe", "Poland", "P1"};
const QStringList OtherMirrorPath{"KCA", "Mirrors", "Europe", "Poland", "P2"};
const QStringList MainSitePath{"KCA", "Main Site"};

// Replaces the whole catalogue in place. Two files and two mirrors are the least the tests need:
// one file marked and one not, one mirror that is the download site and one that is not.
void browsedCatalogue(FixtureCatalogue &fx)
{
    fx = FixtureCatalogue::minimal();
    fx.sites = {SiteRow{.id = 1, .url = "http://one.example.org/", .contactEmail = "one@example.org"}};
    fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "Sub", .category = 1, .d30 = false, .fileType = "share"}};
    fx.dirs = {{1, "pub"}};
    // These values come back in screenReaderReads_data, some in another form: type "share" reads
    // "Shareware", and 5 March 1998 reads "05.03.1998". With a day and month that differ and are
    // both below 13, swapping them would show.
    fx.files = {FileRow{.fileName = "A.ZIP", .fileType = "share", .d10 = true, .d20 = false, .d30 = true,
                        .c10 = false, .description = "First file", .fileVersion = "1.5",
                        .uploadDate = QDate(1998, 3, 5), .fileSize = 123456, .withSource = true,
                        .withDemo = false, .condition = "Free to use", .authorName = "Ann"},
                FileRow{.fileName = "B.ZIP", .fileType = "share"}};
    fx.mirrors = {MirrorRow{.continent = "Europe", .country = "Poland", .providerName = "P1",
                            .url = "ftp://p1.example.org/", .providerURL = "http://host-p1.example.org/",
                            .contactName = "Pat", .contactEMail = "p1@example.org", .updateFrequency = "weekly",
                            .date = QDate(1999, 2, 1)},
                  MirrorRow{.continent = "Europe", .country = "Poland", .providerName = "P2",
                            .url = "ftp://p2.example.org/"}};
}

// Gives null for a null object, so a failed lookup can be passed on. Qt keeps the interface in its
// own cache; callers must not delete it.
QAccessibleInterface *accessible(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// The states a sighted user sees in some form, as a screen reader is told them.
QStringList statesOf(QAccessibleInterface *iface)
{
    const QAccessible::State s = iface->state();
    // The order of this table is the order of the names returned, so expected lists must follow
    // it: "disabled" before "focusable", "focusable" before "checkable". States missing here, such
    // as focused, do not affect the comparison.
    const std::pair<bool, const char *> flags[] = {
        {bool(s.invisible), "invisible"}, {bool(s.disabled), "disabled"}, {bool(s.focusable), "focusable"},
        {bool(s.checkable), "checkable"}, {bool(s.checked), "checked"},   {bool(s.readOnly), "read-only"},
        {bool(s.linked), "linked"}};
    QStringList names;
    for (const auto &[on, name] : flags) {
        if (on)
            names << QLatin1String(name);
    }
    return names;
}

// Names of the objects standing in this relation to the interface, in Qt's order and with
// duplicates kept. Comparing with a list of one name therefore also proves that there is just one
// such object.
QStringList related(QAccessibleInterface *iface, QAccessible::Relation relation)
{
    QStringList names;
    for (const auto &[other, how] : iface->relations(relation))
        names << other->text(QAccessible::Name);
    return names;
}

// Every object below `iface` that a screen reader reads with this name.
QList<QObject *> objectsNamed(QAccessibleInterface *iface, const QString &name)
{
    // Walks depth first, a child before its own descendants, and does not test the starting object
    // itself.
    QList<QObject *> found;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        // An interface without a QObject adds a null pointer. It still counts as a find, so a
        // comparison with an exact list fails on it.
        if (child->text(QAccessible::Name) == name)
            found << child->object();
        found << objectsNamed(child, name);
    }
    return found;
}

// "DateEdit1.lineEdit" and "DateEdit1.dropDownButton" are the date edit's unnamed parts.
QWidget *findIn(QWidget *window, const QString &control)
{
    // A plain name gives one part and is returned as found. "DateEdit1.lineEdit" gives two: the
    // first finds the widget, the second chooses its part, and a second part other than "lineEdit"
    // means the drop-down button.
    const QStringList parts = control.split(QLatin1Char('.'));
    QWidget *found = window->findChild<QWidget *>(parts.first());
    if (parts.size() == 1 || !found)
        return found;
    auto *date = qobject_cast<kca::DateEdit *>(found);
    // A dotted name on another kind of widget gives null, which the caller reports with the
    // control's name.
    if (!date)
        return nullptr;
    return parts.at(1) == QLatin1String("lineEdit") ? static_cast<QWidget *>(date->lineEdit())
                                                    : static_cast<QWidget *>(date->dropDownButton());
}

// One file per date, in the order given, with the rest of the minimal catalogue unchanged. Names
// are numbered by the list's size before the file is added, so three dates give F0.ZIP, F1.ZIP and
// F2.ZIP.
kca::test::FixtureCatalogue uploadsCatalogue(const QList<QDate> &dates)
{
    FixtureCatalogue fx = FixtureCatalogue::minimal();
    // The minimal catalogue's own files must go, or they could add to the counts expected.
    fx.files.clear();
    for (const QDate &date : dates)
        fx.files.push_back(FileRow{.fileName = QStringLiteral("F%1.ZIP").arg(fx.files.size()), .uploadDate = date});
    return fx;
}

// Taken from Qt and not spelled out, so that they match what actionNames returns and doAction
// accepts.
const QString Press = QAccessibleActionInterface::pressAction();
const QString Toggle = QAccessibleActionInterface::toggleAction();
const QString Focus = QAccessibleActionInterface::setFocusAction();

} // namespace

// One main window serves the whole run. A test that changes the marks or the download site must
// therefore leave A.ZIP marked and P1 as the site, or later tests fail. Side windows are made for
// one test, or one data row, and dropped in cleanup.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void screenReaderReads_data();
    void screenReaderReads();
    void chartDescribesCounts_data();
    void chartDescribesCounts();
    void marksRefuseAssistiveToggle();
    void buttonsTellTheirState();
    void markedStateToldOnce();
    void tabThroughPanel_data();
    void tabThroughPanel();
    void tabStopsAreNamed_data();
    void tabStopsAreNamed();
    void linkFromKeyboard_data();
    void linkFromKeyboard();

private:
    // Selects a node of the main window and returns it; the main window holds file A.ZIP marked and mirror P1
    // as the download site.
    QWidget *mainWindowAt(const QStringList &path);
    // A side window as a user meets it, made afresh.
    QWidget *sideWindow(const QString &window);

    std::unique_ptr<AppHarness> m_harness;
    std::unique_ptr<QWidget> m_side;
    std::unique_ptr<kca::Database> m_database;
    // Takes the settings file of the statistics windows, so that their placement is kept out of
    // the user's own settings. The folder is removed with the test object.
    QTemporaryDir m_settings;
    // A member, so that it lives on after sideWindow returns, while the database written from it
    // is in use.
    FixtureCatalogue m_uploads;
};

void TestAccessibility::initTestCase()
{
    // Makes the dates independent of the machine's own pattern. It is set before the harness
    // exists, so no window is built under another one.
    kca::shortdate::setSystemPatternOverride(QStringLiteral("dd/MM/yyyy"));
    m_harness = std::make_unique<AppHarness>();
    // Catalogue and setting have to be in place before start, which brings up the application on
    // them.
    browsedCatalogue(m_harness->fx);
    m_harness->writeSetting("Settings", "URL", "ftp://p1.example.org/");
    m_harness->start();
    // Marks A.ZIP through the state and not through the button, so the tests of the button begin
    // from a mark it did not make.
    state().markedFiles().setEntries({"A.ZIP,1,1"});
    // Proves that the setting written above was taken up. A failure in initTestCase makes Qt Test
    // skip the test functions, which would otherwise fail one by one for the same reason.
    QCOMPARE(state().downloadSite(), QStringLiteral("ftp://p1.example.org/"));
}

void TestAccessibility::cleanupTestCase()
{
    // The harness goes first, so its windows live under one date pattern to the end.
    m_harness.reset();
    kca::shortdate::setSystemPatternOverride(QString());
}

void TestAccessibility::cleanup()
{
    // The window goes before the database, since the statistics window keeps a reference to it. Qt
    // Test calls cleanup after each data row as well, also after a failed one.
    m_side.reset();
    m_database.reset();
    // The opener set in linkFromKeyboard refers to a list local to that test, so it must not
    // outlast it.
    kca::LinkLabel::setMailOpener({});
}

// The window returned is the same at each call; what changes is the node selected and with it the
// panel shown. A control pointer fetched earlier can be used again after another call, as
// buttonsTellTheirState does.
QWidget *TestAccessibility::mainWindowAt(const QStringList &path)
{
    m_harness->select(m_harness->open(path, false));
    return mainWindow();
}

// Knows the four names below; with another one m_side would still be null at show. The window
// belongs to m_side, so the pointer returned is good until cleanup.
QWidget *TestAccessibility::sideWindow(const QString &window)
{
    if (window == QLatin1String("filter")) {
        auto *dialog = new kca::DateFilterDialog;
        // A fixed date in place of today's, so that the row for the line edit can expect
        // "05.03.2001" on whatever day the test runs.
        dialog->findChild<kca::DateEdit *>("DateEdit1")->setDate(QDate(2001, 3, 5));
        m_side.reset(dialog);
    } else if (window == QLatin1String("find")) {
        m_side = std::make_unique<kca::RecordFindDialog>(nullptr);
    } else if (window == QLatin1String("about")) {
        m_side = std::make_unique<kca::AboutDialog>();
    } else if (window == QLatin1String("statistics")) {
        m_uploads = uploadsCatalogue({QDate(1995, 1, 10), QDate(1995, 1, 20), QDate(1996, 3, 1)});
        // The catalogue has to be written before the database is made on it, and the database
        // before the window that refers to it.
        m_database = std::make_unique<kca::Database>(m_uploads.write());
        m_side = std::make_unique<kca::UploadStatisticsWindow>(*m_database, m_settings.filePath("KCAExplr.INI"));
    }
    m_side->show();
    // A window that is not exposed in time gives just a warning; the comparisons made afterwards
    // decide the result.
    if (!QTest::qWaitForWindowExposed(m_side.get()))
        qWarning("side window not exposed");
    return m_side.get();
}

// Each row streams its values in the order of the columns. The state and action lists are compared
// in order too, so states follow the table in statesOf and actions follow actionNames.
void TestAccessibility::screenReaderReads_data()
{
    QTest::addColumn<QString>("window");      // file, mirror, main site: the main window on that node
    QTest::addColumn<QString>("control");     // objectName
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QString>("value");       // "-": not a value
    QTest::addColumn<QString>("label");       // the label it is labelled by; "" for none
    QTest::addColumn<QStringList>("actions");

    using A = QAccessible;
    const QStringList none;
    const QStringList focusable{"focusable"};
    const QStringList readOnlyField{"focusable", "read-only"};
    const QStringList button{Press, Focus};

    // Fills the first two columns and names the row after both, as in "find ctrFirst". The window
    // is needed in the name because the file panel has a ctrFirst as well. Returning the row lets
    // the caller stream the other six values.
    auto row = [](const char *window, const char *control) -> QTestData & {
        return QTest::addRow("%s %s", window, control) << QString::fromLatin1(window) << QString::fromLatin1(control);
    };
    // The file panel of A.ZIP, the first of two files, marked.
    row("file", "TreeView1") << "Catalogue" << A::Tree << focusable << "-" << "" << none;
    // First is disabled because A.ZIP is the first file. A disabled button still reads as
    // focusable but offers no actions.
    row("file", "ctrFirst") << "First" << A::Button << QStringList{"disabled", "focusable"} << "-" << "" << none;
    row("file", "ctrNext") << "Next" << A::Button << focusable << "-" << "" << button;
    // An image button that reads as a check box: it offers Toggle where the plain buttons offer
    // Press, and its picture is told as the state "checked".
    row("file", "ctrFileMark") << "Marked" << A::CheckBox << QStringList{"focusable", "checkable", "checked"} << "-"
                               << "" << QStringList{Toggle, Focus};
    row("file", "ctrFile") << "DL File" << A::Button << focusable << "-" << "" << button;
    row("file", "ctrEMail") << "E-Mail" << A::Button << focusable << "-" << "" << button;
    row("file", "ctrURL") << "URL" << A::Button << focusable << "-" << "" << button;
    row("file", "ctrFind") << "Find" << A::Button << focusable << "-" << "" << button;
    row("file", "oFilename") << "File Name" << A::EditableText << readOnlyField << "A.ZIP" << "File Name:"
                             << QStringList{Focus};
    row("file", "DBEdit6") << "Version" << A::EditableText << readOnlyField << "1.5" << "Version:"
                           << QStringList{Focus};
    row("file", "oSize") << "Size" << A::EditableText << readOnlyField << "123456" << "Size:" << QStringList{Focus};
    row("file", "oFileType") << "FileType" << A::EditableText << readOnlyField << "Shareware" << "FileType:"
                             << QStringList{Focus};
    row("file", "DBEdit5") << "Upload Date" << A::EditableText << readOnlyField << "05.03.1998" << "Upload Date:"
                           << QStringList{Focus};
    row("file", "DBEdit2") << "Author" << A::EditableText << readOnlyField << "Ann" << "Author:" << QStringList{Focus};
    // The address and the URL are those of the site row in browsedCatalogue, not of the file row.
    row("file", "oEMail") << "e-mail" << A::EditableText << readOnlyField << "one@example.org" << "e-mail:"
                          << QStringList{Focus};
    row("file", "oURL") << "URL" << A::EditableText << readOnlyField << "http://one.example.org/" << "URL:"
                        << QStringList{Focus};
    // For the two memos "-" leaves out both the value comparison and the check of the text
    // interface; name, role, states, label and actions are still compared.
    row("file", "DBMemo1") << "Description" << A::EditableText << readOnlyField << "-" << "Description:"
                           << QStringList{Focus};
    row("file", "DBMemo2") << "Condition" << A::EditableText << readOnlyField << "-" << "Condition:"
                           << QStringList{Focus};
    // The ticks follow the file row: d10, d30 and withSource are true; d20, c10 and withDemo are
    // false. These boxes show data and take no input, so they offer Focus and no Toggle.
    const QStringList ticked{"focusable", "checkable", "checked", "read-only"};
    const QStringList unticked{"focusable", "checkable", "read-only"};
    row("file", "oD10") << "Delphi 1.0x" << A::CheckBox << ticked << "-" << "" << QStringList{Focus};
    row("file", "oD20") << "Delphi 2.0x" << A::CheckBox << unticked << "-" << "" << QStringList{Focus};
    row("file", "oD30") << "Delphi 3.0" << A::CheckBox << ticked << "-" << "" << QStringList{Focus};
    row("file", "oC10") << "C++ Builder" << A::CheckBox << unticked << "-" << "" << QStringList{Focus};
    row("file", "oWithSource") << "Source" << A::CheckBox << ticked << "-" << "" << QStringList{Focus};
    row("file", "oWithDemo") << "Demo" << A::CheckBox << unticked << "-" << "" << QStringList{Focus};

    // Mirror P1, the download site.
    row("mirror", "ctrKCAURL") << "KCA" << A::Button << focusable << "-" << "" << button;
    // P1 is already the download site, so Default is checked and disabled and offers no action.
    // The main site row below shows the other case: enabled, unchecked and with Toggle.
    row("mirror", "ctrDefaultSite") << "Default" << A::CheckBox
                                    << QStringList{"disabled", "focusable", "checkable", "checked"} << "-" << ""
                                    << none;
    row("mirror", "ctrProviderURL") << "Provider" << A::Button << focusable << "-" << "" << button;
    row("mirror", "ctrProviderEMail") << "E-Mail" << A::Button << focusable << "-" << "" << button;
    row("mirror", "DBEdit1") << "Provider Name" << A::EditableText << readOnlyField << "P1" << "Provider Name:"
                             << QStringList{Focus};
    row("mirror", "oKCAURL") << "KCA URL" << A::EditableText << readOnlyField << "ftp://p1.example.org/"
                             << "KCA URL:" << QStringList{Focus};
    row("mirror", "oProviderURL") << "Provider URL" << A::EditableText << readOnlyField
                                  << "http://host-p1.example.org/" << "Provider URL:" << QStringList{Focus};
    row("mirror", "DBEdit8") << "Contact Name" << A::EditableText << readOnlyField << "Pat" << "Contact Name:"
                             << QStringList{Focus};
    row("mirror", "oProviderEMail") << "Contact E-Mail" << A::EditableText << readOnlyField << "p1@example.org"
                                    << "Contact E-Mail:" << QStringList{Focus};
    // This label has a space before its colon; the name read for the field must have neither.
    row("mirror", "DBEdit10") << "Update Frequency" << A::EditableText << readOnlyField << "weekly"
                              << "Update Frequency :" << QStringList{Focus};
    row("mirror", "DBEdit11") << "From" << A::EditableText << readOnlyField << "01.02.1999" << "From:"
                              << QStringList{Focus};

    // The main site, not the download site.
    row("main site", "ctrKCAURL2") << "KCA" << A::Button << focusable << "-" << "" << button;
    row("main site", "ctrDefaultSite2") << "Default" << A::CheckBox << QStringList{"focusable", "checkable"} << "-"
                                        << "" << QStringList{Toggle, Focus};
    row("main site", "Edit5") << "Provider Name" << A::EditableText << readOnlyField << "Example Hosting Organisation"
                              << "Provider Name:" << QStringList{Focus};
    row("main site", "oKCAURL2") << "KCA URL" << A::EditableText << readOnlyField << "http://kca.example.org/"
                                 << "KCA URL:" << QStringList{Focus};
    row("main site", "oProviderURL2") << "Provider URL" << A::EditableText << readOnlyField
                                      << "http://www.example.org/" << "Provider URL:" << QStringList{Focus};
    row("main site", "Edit3") << "KCA Author" << A::EditableText << readOnlyField << "Archive Maintainer"
                              << "KCA Author:" << QStringList{Focus};
    row("main site", "oProviderEMail2") << "KCA Author E-Mail" << A::EditableText << readOnlyField
                                        << "maintainer@example.org" << "KCA Author E-Mail:" << QStringList{Focus};

    // The side windows.
    row("filter", "DateEdit1.lineEdit") << "Date" << A::EditableText << focusable << "05.03.2001" << ""
                                        << QStringList{Focus};
    // The drop-down button takes no focus, so it offers Press alone.
    row("filter", "DateEdit1.dropDownButton") << "Calendar" << A::Button << none << "-" << "" << QStringList{Press};
    row("filter", "BitCheckBox1") << "Filtered" << A::CheckBox << QStringList{"focusable", "checkable"} << "-"
                                  << "" << QStringList{Toggle, Focus};
    row("filter", "BitBtn2") << "Ok" << A::Button << focusable << "-" << "" << button;
    row("filter", "BitBtn1") << "Cancel" << A::Button << focusable << "-" << "" << button;
    row("find", "ctrFirst") << "First" << A::Button << focusable << "-" << "" << button;
    row("find", "ctrCancel") << "Cancel" << A::Button << focusable << "-" << "" << button;
    // An empty value is compared, unlike "-": the field must read as empty.
    row("find", "Findwhat") << "Find what" << A::EditableText << focusable << "" << "Find what"
                            << QStringList{Focus};
    // On this desktop Qt names a combo box by the item it shows; the reader takes the label from the relation.
    row("find", "CBwhere") << "(All columns)" << A::ComboBox << focusable << "(All columns)" << "Find where"
                           << QStringList{QAccessibleActionInterface::showMenuAction(), Press};
    // Unlike a disabled button, a disabled combo box still lists its actions.
    row("find", "BoxPosition") << "Anywhere" << A::ComboBox << QStringList{"disabled", "focusable"} << "Anywhere"
                               << "Position" << QStringList{QAccessibleActionInterface::showMenuAction(), Press};
    row("find", "CBmatchcase") << "Match case" << A::CheckBox << QStringList{"focusable", "checkable"} << "-" << ""
                               << QStringList{Toggle, Focus};
    // The link's name is the mail address itself, and it offers the same two actions as a button.
    row("about", "ASLink1") << kca::about::AuthorMail << A::Link << QStringList{"focusable", "linked"} << "-" << ""
                            << button;
    row("about", "Button1") << "Ok" << A::Button << focusable << "-" << "" << button;
    row("statistics", "AABsoftGraph1") << "Upload Statistics" << A::Chart << focusable << "-" << ""
                                       << QStringList{Focus};
}

void TestAccessibility::screenReaderReads()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QStringList, states);
    QFETCH(QString, value);
    QFETCH(QString, label);
    QFETCH(QStringList, actions);

    // The first three names select a node in the shared main window; other names go to sideWindow.
    // The selection is made anew for each row, so rows do not depend on the one before.
    QWidget *shown = window == QLatin1String("file")     ? mainWindowAt(FilePath)
                     : window == QLatin1String("mirror") ? mainWindowAt(MirrorPath)
                     : window == QLatin1String("main site") ? mainWindowAt(MainSitePath)
                                                            : sideWindow(window);
    // Checked before use, so that a misspelt control name fails with that name and does not crash
    // the run.
    QWidget *widget = findIn(shown, control);
    QVERIFY2(widget, qPrintable(control));
    QAccessibleInterface *iface = accessible(widget);
    QVERIFY(iface);

    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), role);
    QCOMPARE(statesOf(iface), states);
    if (value != QLatin1String("-"))
        QCOMPARE(iface->text(QAccessible::Value), value);
    // A control without an action interface counts as one without actions, so a row expecting none
    // passes either way.
    QCOMPARE(iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList(), actions);

    // The label relates both ways: the control is labelled by it, and it labels the control.
    const QStringList labels = related(iface, QAccessible::Label);
    // Compares the whole list, so a second label fails as well as a missing or a wrong one.
    QCOMPARE(labels, label.isEmpty() ? QStringList() : QStringList{label});
    if (!label.isEmpty()) {
        // The comparison above has shown that there is exactly one label, so first cannot meet an
        // empty list.
        QAccessibleInterface *labelling = iface->relations(QAccessible::Label).first().first;
        QCOMPARE(related(labelling, QAccessible::Labelled), QStringList{name});
    }
    // A read-only text is read by assistive technology through its text interface.
    if (iface->role() == QAccessible::EditableText && value != QLatin1String("-")) {
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        // Read from 0 to the character count, so text beyond the expected value fails too.
        QCOMPARE(text->text(0, text->characterCount()), value);
    }
}

void TestAccessibility::chartDescribesCounts_data()
{
    QTest::addColumn<QList<QDate>>("uploads");
    QTest::addColumn<QString>("description");

    // With no year to show, the description is a sentence of its own and not an empty list.
    QTest::newRow("none") << QList<QDate>{} << "No files uploaded from 1995 to 2000.";
    // The file of 1994 lies before the first year and is counted nowhere. Two files in January
    // 1995 give total 2, one in March 1996 gives total 1. March is the last month with a file in
    // either year, so both years list three months.
    QTest::newRow("two years")
        << QList<QDate>{QDate(1995, 1, 10), QDate(1995, 1, 20), QDate(1996, 3, 1), QDate(1994, 5, 5)}
        << "1995 (total 2): January 2, February 0, March 0. 1996 (total 1): January 0, February 0, March 1.";
    // Years begin at 1995 even when empty, and months stop at February, the last one with a file:
    // 1995 and 1996 read as zeros, 1997 as 0 and 1.
    QTest::newRow("a later year shows the years before it")
        << QList<QDate>{QDate(1997, 2, 1)}
        << "1995 (total 0): January 0, February 0. 1996 (total 0): January 0, February 0. "
           "1997 (total 1): January 0, February 1.";
}

void TestAccessibility::chartDescribesCounts()
{
    QFETCH(QList<QDate>, uploads);
    QFETCH(QString, description);

    // Locals are destroyed in reverse order, so the window goes before the database it refers to.
    FixtureCatalogue fx = uploadsCatalogue(uploads);
    kca::Database database(fx.write());
    kca::UploadStatisticsWindow window(database, m_settings.filePath("KCAExplr.INI"));
    // The window counts inside its show event, so the description can be read as soon as show
    // returns, without waiting for the window to appear.
    window.show();
    QAccessibleInterface *chart = accessible(window.findChild<QWidget *>("AABsoftGraph1"));
    QCOMPARE(chart->text(QAccessible::Description), description);
    // The chart is read as one object: the view that draws it adds no unnamed containers.
    QCOMPARE(chart->childCount(), 0);
    // Opened, the window puts the keyboard focus on the chart, so a screen reader reads it at once; it is the only
    // stop of the window's Tab round.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget *focused = window.findChild<QWidget *>("AABsoftGraph1");
    QCOMPARE(QApplication::focusWidget(), focused);
    // With a single stop, Tab has to bring the focus back to where it was.
    QTest::keyClick(focused, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), focused);
}

void TestAccessibility::marksRefuseAssistiveToggle()
{
    mainWindowAt(FilePath);
    for (const char *name : {"oD10", "oD20", "oD30", "oC10", "oWithSource", "oWithDemo"}) {
        auto *mark = control<kca::GlyphCheckBox>(QLatin1String(name));
        QVERIFY2(mark, name);
        // Each box is compared with its own earlier state, so the loop covers ticked boxes such as
        // oD10 and unticked ones such as oD20 alike.
        const bool ticked = mark->isChecked();
        accessible(mark)->actionInterface()->doAction(Toggle);
        QVERIFY2(mark->isChecked() == ticked, name);
        // Press is tried besides Toggle, although the boxes list neither, since a client may still
        // ask for an action that is not offered.
        accessible(mark)->actionInterface()->doAction(Press);
        QVERIFY2(mark->isChecked() == ticked, name);
    }
    // The refused actions must not have reached the list of marked files either.
    QCOMPARE(state().markedFiles().entries(), QStringList{"A.ZIP,1,1"});

    // A box the user may work is ticked by the same action.
    kca::DateFilterDialog filter;
    auto *filtered = filter.findChild<kca::GlyphCheckBox *>("BitCheckBox1");
    // Counterpart to the loop: it shows that the same class does obey Toggle, so the refusals
    // above come from the boxes being read-only. The dialog need not be shown for this.
    accessible(filtered)->actionInterface()->doAction(Toggle);
    QVERIFY(filtered->isChecked());
    QVERIFY(accessible(filtered)->state().checked);
}

void TestAccessibility::buttonsTellTheirState()
{
    // Marked reads checked exactly while its picture shows the file marked, whichever way it was pressed.
    mainWindowAt(FilePath);
    auto *mark = control<kca::ImageButton>("ctrFileMark");
    QAccessibleInterface *marked = accessible(mark);
    QVERIFY(marked->state().checked);
    // Unmarks by the assistive action, then marks again by a click, so both ways are seen to
    // change the list and the state together. The click restores the very entry that initTestCase
    // set.
    marked->actionInterface()->doAction(Toggle);
    QVERIFY(state().markedFiles().entries().isEmpty());
    QVERIFY(!marked->state().checked);
    mark->click();
    QCOMPARE(state().markedFiles().entries(), QStringList{"A.ZIP,1,1"});
    QVERIFY(marked->state().checked);
    // The button and its interface stay the same while the file changes; the state must follow the
    // file shown. Going back to A.ZIP proves that the mark was kept and not lost on the way.
    mainWindowAt({"KCA", "Files", "Page", "Sub", "B.ZIP"});
    QVERIFY(!marked->state().checked);
    mainWindowAt(FilePath);
    QVERIFY(marked->state().checked);

    // Default reads checked while the site shown is the download site.
    mainWindowAt(OtherMirrorPath);
    auto *byDefault = control<kca::ImageButton>("ctrDefaultSite");
    QVERIFY(!accessible(byDefault)->state().checked);
    accessible(byDefault)->actionInterface()->doAction(Toggle);
    QCOMPARE(state().downloadSite(), QStringLiteral("ftp://p2.example.org/"));
    QVERIFY(accessible(byDefault)->state().checked);
    // Once its site is the download site the button is disabled, so the choice ends by choosing
    // another site and not by unchecking this one.
    QVERIFY(accessible(byDefault)->state().disabled);
    mainWindowAt(MirrorPath);
    QVERIFY(!accessible(byDefault)->state().checked);
    // Also puts the download site back to P1, which the rows for the mirror and later tests count
    // on.
    byDefault->click();
    QVERIFY(accessible(byDefault)->state().checked);
    QCOMPARE(state().downloadSite(), QStringLiteral("ftp://p1.example.org/"));
}

// The marked state of the file shown reaches a screen reader on Marked alone: nothing else in the panel, shown or
// not, is read as "Marked".
void TestAccessibility::markedStateToldOnce()
{
    mainWindowAt(FilePath);
    auto *mark = control<kca::ImageButton>("ctrFileMark");
    // Comparing with a list of just this button proves both that it is found and that no other
    // object has the name. The search goes through the interfaces, so hidden children that Qt
    // lists are covered too.
    QCOMPARE(objectsNamed(accessible(control("PanelFiles")), QStringLiteral("Marked")), QList<QObject *>{mark});
    QVERIFY(accessible(mark)->state().checked);
}

void TestAccessibility::tabThroughPanel_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QStringList>("order");   // from the first value on, Tab by Tab

    // The order runs through the fields, then the six boxes, then the two memos. A control added
    // to the panel has to be entered at its place here.
    QTest::newRow("file") << FilePath
                          << QStringList{"oFilename", "DBEdit6", "oSize", "oFileType", "DBEdit5", "DBEdit2", "oEMail",
                                         "oURL", "oD10", "oD20", "oD30", "oC10", "oWithSource", "oWithDemo", "DBMemo1",
                                         "DBMemo2"};
    QTest::newRow("mirror") << MirrorPath
                            << QStringList{"DBEdit1", "oKCAURL", "oProviderURL", "DBEdit8", "oProviderEMail",
                                           "DBEdit10", "DBEdit11"};
    QTest::newRow("main site") << MainSitePath
                               << QStringList{"Edit5", "oKCAURL2", "oProviderURL2", "Edit3", "oProviderEMail2"};
}

void TestAccessibility::tabThroughPanel()
{
    QFETCH(QStringList, path);
    QFETCH(QStringList, order);

    QWidget *window = mainWindowAt(path);
    window->activateWindow();
    // QApplication has no focus widget until one of its windows is active, so both the waiting and
    // the order of these calls matter: a key sent earlier would have no receiver.
    QVERIFY(QTest::qWaitForWindowActive(window));
    control(order.first())->setFocus(Qt::TabFocusReason);
    // Starts with the widget that really has the focus, not with the one asked for, so a first
    // control that refuses the focus fails the comparison as well.
    QStringList visited{QApplication::focusWidget()->objectName()};
    // One Tab fewer than there are names, since the first is already entered: 16 names in the file
    // row take 15 presses.
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);

    // A value shown as a label draws a focus frame while it has the focus.
    if (order.contains(QLatin1String("oSize"))) {
        QWidget *size = control("oSize");
        size->setFocus(Qt::TabFocusReason);
        // The same widget is pictured with the focus and again after it has moved to oFilename.
        // The two images must differ, which proves that a frame is drawn without fixing what it
        // looks like.
        const QImage focused = size->grab().toImage();
        control("oFilename")->setFocus(Qt::TabFocusReason);
        QVERIFY(size->grab().toImage() != focused);
    }
}

// Tab goes round the whole window and stops only on controls that a screen reader can name.
void TestAccessibility::tabStopsAreNamed_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::newRow("file") << FilePath;
    QTest::newRow("mirror") << MirrorPath;
    QTest::newRow("main site") << MainSitePath;
}

void TestAccessibility::tabStopsAreNamed()
{
    QFETCH(QStringList, path);

    QWidget *window = mainWindowAt(path);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWidget *start = control("TreeView1");
    start->setFocus(Qt::TabFocusReason);
    QStringList unnamed;
    int stops = 0;
    // The press comes before the test because the round starts on the tree itself. The tree is
    // thus examined last, on the pass that ends the loop.
    do {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(focused);
        // A name made of spaces counts as none.
        if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(focused->objectName(), focused->metaObject()->className());
    } while (QApplication::focusWidget() != start && ++stops < 60);
    QVERIFY2(stops < 60, "Tab never came back to the tree");
    // The names are gathered first, so one run reports all unnamed stops together, with the class
    // for those that have no object name.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
}

void TestAccessibility::linkFromKeyboard_data()
{
    QTest::addColumn<int>("key");
    // Qt has separate codes for the main Return key and the keypad's Enter, so each needs its own
    // row.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestAccessibility::linkFromKeyboard()
{
    QFETCH(int, key);

    QList<QUrl> opened;
    // Takes the place of the mail program, so none is started, and records each address for
    // comparison.
    kca::LinkLabel::setMailOpener([&](const QUrl &url) { opened << url; });
    kca::AboutDialog box;
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    auto *link = box.findChild<kca::LinkLabel *>("ASLink1");
    // The box opens with the focus on Ok, so the link can be pictured unfocused here, before the
    // Tab below moves the focus to it.
    QCOMPARE(QApplication::focusWidget(), box.findChild<QWidget *>("Button1"));
    const QImage unfocused = link->grab().toImage();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), link);
    QVERIFY(link->grab().toImage() != unfocused);
    QTest::keyClick(link, Qt::Key(key));
    // The whole list is compared, so one key press must open the address once and not twice.
    QCOMPARE(opened, QList<QUrl>{QUrl("mailto:" + kca::about::AuthorMail)});
    // The key must stop at the link; if it went on to the dialog, Return could press Ok and close
    // the box.
    QVERIFY(box.isVisible());

    // Pressed by assistive technology, it does the same.
    accessible(link)->actionInterface()->doAction(Press);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.last(), opened.first());

    // Tab goes on to Ok: the link is one stop of the round.
    QTest::keyClick(link, Qt::Key_Tab);
    // Ok to link and back to Ok closes the round, so the box has two stops.
    QCOMPARE(QApplication::focusWidget(), box.findChild<QWidget *>("Button1"));
}

// Has its own main because the tests need a kca::Application. Test mode is switched on before that
// is made, so standard paths point to test folders from the first lookup on. The test object is
// declared after the application and so destroyed before it.
int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    kca::Application app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
