// The program under a German desktop: message languages apart from the formats, the German texts of the menus,
// the tree and the message boxes, and Qt's own texts in the same language.
#include "support/AppHarness.h"

#include "app/Translations.h"
#include "settings/ProfileFile.h"

#include <QMenuBar>
#include <QTest>
#include <QTreeWidgetItem>

using namespace kca::test;

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void messagesFollowTheDesktopLanguage();
    void noTranslationForEnglish();
    void mainWindowInGerman();
    void missingTablesBoxInGerman();
    void errorsInGerman();
};

void TestTranslations::initTestCase()
{
    // As the program does at start-up; main() below sets the desktop's languages.
    QCOMPARE(kca::installTranslations(*qApp), QStringLiteral("de_DE"));
}

void TestTranslations::messagesFollowTheDesktopLanguage()
{
    // German messages, English dates.
    QCOMPARE(QLocale::system().uiLanguages().value(0), QStringLiteral("de-DE"));
    QCOMPARE(QLocale::system().dateFormat(QLocale::ShortFormat),
             QLocale(QLocale::English, QLocale::UnitedStates).dateFormat(QLocale::ShortFormat));
    // Qt's own texts come in the same language.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
}

void TestTranslations::noTranslationForEnglish()
{
    QCOMPARE(kca::installTranslations(*qApp, QLocale(QLocale::English, QLocale::UnitedStates)), QString());
}

void TestTranslations::mainWindowInGerman()
{
    AppHarness h;
    h.fx = FixtureCatalogue::minimal();
    h.start();
    QStringList menus;
    for (QAction *menu : mainWindow()->menuBar()->actions())
        menus << menu->text();
    QCOMPARE(menus, (QStringList{"&Optionen", "&Ansicht", "&Über"}));
    QCOMPARE(action("mFilter")->text(), QStringLiteral("&Dateifilter"));
    QCOMPARE(action("mExit")->text(), QStringLiteral("&Beenden"));
    QCOMPARE(h.captions(h.root()),
             (QStringList{"Autoren", "Dateien", "Hauptsite", "Markierte Dateien", "Spiegelserver"}));
}

void TestTranslations::missingTablesBoxInGerman()
{
    AppHarness h;
    h.fx = FixtureCatalogue::minimal();
    h.fx.omit = {QStringLiteral("FILES.DB")};
    h.start({"&Nein"}, false);
    QCOMPARE(h.startBoxes.size(), 1);
    QVERIFY(h.startBoxes.first().answered);
    QVERIFY(h.startBoxes.first().text.startsWith(QStringLiteral("Die KCA-Tabellen fehlen.")));
    QVERIFY(h.startBoxes.first().buttons.contains(QStringLiteral("&Ja")));
}

void TestTranslations::errorsInGerman()
{
    // Errors are shown by the general error report with their own text.
    QCOMPARE(QString::fromUtf8(kca::ProfileError(QStringLiteral("/x/KCAExplr.INI")).what()),
             QStringLiteral("In /x/KCAExplr.INI kann nicht geschrieben werden"));
}

int main(int argc, char *argv[])
{
    // Messages in German, dates and numbers in English, as LC_MESSAGES apart from LANG gives them.
    qunsetenv("LANGUAGE");
    qunsetenv("LC_ALL");
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LC_MESSAGES", "de_DE.UTF-8");
    QApplication app(argc, argv);
    TestTranslations test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_i18n.moc"
