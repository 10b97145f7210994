/*
 * Qt Test cases for the INI store ProfileFile, its batches, and the version check that resets
 * outdated settings. Most are table-driven: a slot ending in _data fills rows, and the slot
 * without that ending runs once per row and fetches the columns by name. A run puts raw bytes at
 * m_path, calls through ProfileFile, then compares the returned string or the whole file byte for
 * byte. The failure tests use paths that cannot be written and expect ProfileError. The slots
 * share one temporary folder, of which init clears just the settings file.
 */
#include "SettingsTests.h"
#include "hardening/Unprivileged.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsVersion.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>


using kca::ProfileError;
using kca::ProfileFile;
using kca::test::readBytes;
using kca::test::writeBytes;

// Byte strings with NUL bytes inside.
#define BYTES(s) QByteArray(s, sizeof(s) - 1)

// Qt Test runs the slots in declaration order, and that order matters here. write() and batch()
// list the top of the shared folder and accept no file but KCAExplr.INI, while the later failure
// tests leave a file "blocker" there. A slot that leaves another file in the top folder therefore
// belongs after batch().
class TestProfileFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private slots:
    // Qt Test calls this before each data row, not once per slot. Without the removal, a row that
    // expects no file would see the result of the row before it.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("KCAExplr.INI"));
        // The result is not checked, because often there is no file to remove.
        QFile::remove(m_path);
    }

    void defaultPathIsInTheConfigFolder()
    {
        // Test mode sends QStandardPaths to a separate location instead of the user's own config
        // folder. Nothing in this class turns it on, so it has to be on before the class runs.
        QVERIFY(QStandardPaths::isTestModeEnabled());
        QCOMPARE(ProfileFile::defaultPath(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/KCAExplr.INI");
    }

    // "<default>" is the fallback that read() passes in. A row that expects it says the key was
    // not found, which is different from a key found with an empty value.
    void read_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        const QByteArray basic = "[Settings]\nVersion=1.1\nURL=ftp://mirror/\n";
        QTest::newRow("missing file") << false << QByteArray() << "Settings" << "Version" << "<default>";
        QTest::newRow("missing section") << true << basic << "fMain" << "Flags" << "<default>";
        QTest::newRow("missing key") << true << basic << "Settings" << "Other" << "<default>";
        QTest::newRow("plain") << true << basic << "Settings" << "URL" << "ftp://mirror/";
        // A key that is present wins over the fallback even when nothing follows the equals sign.
        QTest::newRow("empty value is not the default") << true << QByteArray("[Settings]\nURL=\n") << "Settings"
                                                        << "URL" << "";
        QTest::newRow("names ignore case") << true << QByteArray("[SETTINGS]\nversion=1.1\n") << "Settings"
                                           << "Version" << "1.1";
        // Blanks and tabs go in three places: inside the brackets, around the key and around the
        // value.
        QTest::newRow("blanks around names and value")
            << true << QByteArray("  [ Settings ]  \n\t Version   =   1.1  \t\n") << "Settings" << "Version" << "1.1";
        // Trimming comes before the quotes are taken off. The blank after the closing quote goes,
        // the one inside the quotes stays, so the result is "a b" with one blank at its end.
        QTest::newRow("double quotes removed") << true << QByteArray("[S]\nK= \"a b \" \n") << "S" << "K" << "a b ";
        QTest::newRow("single quotes removed") << true << QByteArray("[S]\nK='x'\n") << "S" << "K" << "x";
        QTest::newRow("unmatched quotes kept") << true << QByteArray("[S]\nK=\"x'\n") << "S" << "K" << "\"x'";
        // A single quote character is both the first and the last of the value. It makes no pair,
        // so removal needs at least two characters.
        QTest::newRow("lone quote kept") << true << QByteArray("[S]\nK=\"\n") << "S" << "K" << "\"";
        // The line is split at its first equals sign: the key is K and the rest, "a=b", is the
        // value.
        QTest::newRow("equals sign inside value") << true << QByteArray("[S]\nK=a=b\n") << "S" << "K" << "a=b";
        QTest::newRow("first of two keys") << true << QByteArray("[S]\nK=1\nk=2\n") << "S" << "K" << "1";
        QTest::newRow("first of two sections") << true << QByteArray("[S]\nK=1\n[s]\nK=2\n") << "S" << "K" << "1";
        // The search stays in the first section of that name. It does not go on to a later copy,
        // even when the key is missing from the first.
        QTest::newRow("key only in second copy of section")
            << true << QByteArray("[S]\nA=1\n[S]\nK=2\n") << "S" << "K" << "<default>";
        QTest::newRow("section name is not a prefix") << true << QByteArray("[Settings2]\nVersion=9\n")
                                                      << "Settings" << "Version" << "<default>";
        QTest::newRow("key before any section") << true << QByteArray("Version=1.1\n[Settings]\n") << "Settings"
                                                << "Version" << "<default>";
        // The next header ends the search, so K in [B] is not found for [A].
        QTest::newRow("key of the next section") << true << QByteArray("[A]\n[B]\nK=1\n") << "A" << "K"
                                                 << "<default>";
        // A header without its closing bracket still opens the section.
        QTest::newRow("missing closing bracket") << true << QByteArray("[Settings\nVersion=1.1\n") << "Settings"
                                                 << "Version" << "1.1";
        // A comment, a stray word and an empty line neither end the section nor stop the search.
        QTest::newRow("lines without equals sign skipped")
            << true << QByteArray("[S]\n; comment\nnonsense\n\nK=v\n") << "S" << "K" << "v";
        QTest::newRow("CRLF line ends") << true << QByteArray("[S]\r\nK=v\r\nL=w\r\n") << "S" << "K" << "v";
        QTest::newRow("no final line break") << true << QByteArray("[S]\nK=v") << "S" << "K" << "v";
        QTest::newRow("UTF-8 value") << true << QByteArray("[S]\nK=caf\xc3\xa9\n") << "S" << "K"
                                     << QString::fromUtf8("caf\xc3\xa9");
        // A lone 0xE9 is not valid UTF-8, so the value falls back to Latin-1, where that byte is
        // the same letter that the row above stores as two bytes.
        QTest::newRow("code page value read as Latin-1")
            << true << QByteArray("[S]\nK=caf\xe9\n") << "S" << "K" << QString::fromUtf8("caf\xc3\xa9");
        // BYTES is needed because QByteArray would otherwise stop at the first NUL, here after two
        // bytes. The malformed lines, one of them inside [S], must not disturb the reading of K.
        QTest::newRow("binary bytes elsewhere")
            << true << BYTES("\xff\xfe\x00\x01[\x80]\n[S]\n\x00\x9f=\xc3\n\nK=v\n") << "S" << "K" << "v";
        // The line must be skipped whole. If it were read in pieces of a fixed size, a piece could
        // be taken for a line of its own.
        QTest::newRow("very long line before the key")
            << true << QByteArray("[S]\nJunk=") + QByteArray(2'000'000, 'j') + "\nK=v\n" << "S" << "K" << "v";
        // A longer value is shortened, not refused: 5000 characters go in and the first 1023 come
        // back. The next row checks the limit itself, where nothing is lost.
        QTest::newRow("value cut at 1023 characters")
            << true << QByteArray("[S]\nK=") + QByteArray(5000, 'x') + "\n" << "S" << "K" << QString(1023, 'x');
        QTest::newRow("1023 characters kept whole")
            << true << QByteArray("[S]\nK=") + QByteArray(1023, 'y') + "\n" << "S" << "K" << QString(1023, 'y');
    }

    void read()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, contents);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Otherwise the file stays absent, as init() left it.
        if (fileExists)
            QVERIFY(writeBytes(m_path, contents));
        ProfileFile file(m_path);
        QCOMPARE(file.readString(section, key, QStringLiteral("<default>")), expected);
    }

    // The "after" column is the complete file, so a row also shows that the lines around the
    // change stay as they were.
    void write_data()
    {
        QTest::addColumn<QByteArray>("before"); // "<none>": no file
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("creates the file") << QByteArray("<none>") << "Settings" << "Version" << "1.1"
                                          << QByteArray("[Settings]\nVersion=1.1\n");
        QTest::newRow("replaces in place, keeps the rest")
            << QByteArray("; kept\n[Settings]\nVersion=1.0\nURL=x\n\n[fMain]\nFlags=0\n") << "Settings" << "Version"
            << "1.1" << QByteArray("; kept\n[Settings]\nVersion=1.1\nURL=x\n\n[fMain]\nFlags=0\n");
        // The header keeps the spelling it has in the file, but the key line is written anew with
        // the caller's spelling.
        QTest::newRow("replaces a key written in other case")
            << QByteArray("[SETTINGS]\nVERSION=1.0\n") << "Settings" << "Version" << "1.1"
            << QByteArray("[SETTINGS]\nVersion=1.1\n");
        // The new line goes after the section's last line that is not blank, here the note. The
        // blank line thus still separates [A] from [B].
        QTest::newRow("new key after the section's last line")
            << QByteArray("[A]\na=1\n; note\n\n[B]\nb=2\n") << "A" << "c" << "3"
            << QByteArray("[A]\na=1\n; note\nc=3\n\n[B]\nb=2\n");
        QTest::newRow("new key in an empty section")
            << QByteArray("[A]\n[B]\nb=2\n") << "A" << "c" << "3" << QByteArray("[A]\nc=3\n[B]\nb=2\n");
        // A blank line is put before a new section when text precedes it. The first row shows that
        // a new file does not start with one.
        QTest::newRow("new section after a blank line") << QByteArray("[A]\na=1\n") << "B" << "b" << "2"
                                                        << QByteArray("[A]\na=1\n\n[B]\nb=2\n");
        // The unterminated last line is given its line break first, or the result would be
        // "a=1b=2".
        QTest::newRow("no final line break") << QByteArray("[A]\na=1") << "A" << "b" << "2"
                                             << QByteArray("[A]\na=1\nb=2\n");
        // The new line takes over the line break already used in the file.
        QTest::newRow("CRLF file stays CRLF") << QByteArray("[A]\r\na=1\r\n") << "A" << "b" << "2"
                                              << QByteArray("[A]\r\na=1\r\nb=2\r\n");
        QTest::newRow("value written without blanks") << QByteArray("<none>") << "S" << "K" << "  v w  "
                                                      << QByteArray("[S]\nK=v w\n");
        QTest::newRow("line feed cuts the value")
            << QByteArray("[Settings]\nURL=old\n") << "Settings" << "URL" << "ftp://site/\n[Settings]\nURL=evil"
            << QByteArray("[Settings]\nURL=ftp://site/\n");
        // A carriage return alone also ends the value: "Item1=b" is dropped and does not become a
        // key.
        QTest::newRow("carriage return cuts the value")
            << QByteArray("<none>") << "fMain.SL_Strings" << "Item0" << "a.zip,1,2\rItem1=b" 
            << QByteArray("[fMain.SL_Strings]\nItem0=a.zip,1,2\n");
        // Lines that are not changed must not pass through a text decoder: 0xFF and 0x80 are not
        // valid UTF-8 here and would come back as other bytes.
        QTest::newRow("binary lines kept byte for byte")
            << BYTES("\xff\x00junk\n[A]\na=\x80\n") << "A" << "b" << "2"
            << BYTES("\xff\x00junk\n[A]\na=\x80\nb=2\n");
        QTest::newRow("UTF-8 value") << QByteArray("<none>") << "S" << "K" << QString::fromUtf8("\xc3\xa9t\xc3\xa9")
                                     << QByteArray("[S]\nK=\xc3\xa9t\xc3\xa9\n");
    }

    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (before != "<none>")
            QVERIFY(writeBytes(m_path, before));
        ProfileFile file(m_path);
        file.writeString(section, key, value);
        QCOMPARE(readBytes(m_path), after);
        // Hidden entries are listed too, so a temporary file with a leading dot would also show
        // up. Folders are not listed.
        QDir dir(m_dir.path());
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList{"KCAExplr.INI"}); // no temporary left
    }

    void writeCreatesTheFolder()
    {
        // Neither "a" nor "b" exists yet, so the write has to create two levels.
        const QString path = m_dir.filePath(QStringLiteral("a/b/KCAExplr.INI"));
        ProfileFile(path).writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
        QCOMPARE(readBytes(path), QByteArray("[S]\nK=v\n"));
    }

    // The same rule as in write_data, now seen through the reader. URL is cut to "x", and the
    // later write of Version must find the one real [Settings].
    void valueWithLineBreakAddsNoKey()
    {
        ProfileFile file(m_path);
        file.writeString(QStringLiteral("Settings"), QStringLiteral("URL"),
                         QStringLiteral("x\r\n[Settings]\r\nVersion=9\nURL2=y"));
        file.writeString(QStringLiteral("Settings"), QStringLiteral("Version"), QStringLiteral("1.1"));
        QCOMPARE(file.readString(QStringLiteral("Settings"), QStringLiteral("URL"), QString()), QStringLiteral("x"));
        QCOMPARE(file.readString(QStringLiteral("Settings"), QStringLiteral("URL2"), QStringLiteral("none")),
                 QStringLiteral("none"));
        // URL and Version make two entries. A third would mean that part of the cut text had
        // reached the file.
        QCOMPARE(file.readSection(QStringLiteral("Settings")).size(), 2);
    }

    // Two objects on one path take turns to write and read. An object that kept the contents from
    // its earlier call would fail: a wrote "one" itself and must still return "two" after b has
    // changed the file.
    void twoObjectsSeeEachOther()
    {
        ProfileFile a(m_path);
        ProfileFile b(m_path);
        a.writeString(QStringLiteral("Settings"), QStringLiteral("URL"), QStringLiteral("one"));
        QCOMPARE(b.readString(QStringLiteral("Settings"), QStringLiteral("URL"), QString()), QStringLiteral("one"));
        b.writeString(QStringLiteral("Settings"), QStringLiteral("URL"), QStringLiteral("two"));
        QCOMPARE(a.readString(QStringLiteral("Settings"), QStringLiteral("URL"), QString()), QStringLiteral("two"));
        b.eraseSection(QStringLiteral("Settings"));
        QCOMPARE(a.readString(QStringLiteral("Settings"), QStringLiteral("URL"), QStringLiteral("gone")),
                 QStringLiteral("gone"));
    }

    void erase_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QByteArray>("after");

        // A section runs from its header to the line before the next header, so the comment and
        // the blank line after x=1 go with it. The blank line above [X] belongs to [A] and stays.
        QTest::newRow("middle section") << QByteArray("[A]\na=1\n\n[X]\nx=1\n; c\n\n[B]\nb=2\n") << "X"
                                        << QByteArray("[A]\na=1\n\n[B]\nb=2\n");
        QTest::newRow("first section") << QByteArray("[X]\nx=1\n[B]\nb=2\n") << "X" << QByteArray("[B]\nb=2\n");
        // By the same rule the blank line above the erased section is left at the end of the file.
        // eraseAndRewriteIsStable() checks that the next write uses it again.
        QTest::newRow("last section") << QByteArray("[A]\na=1\n\n[X]\nx=1\n") << "X" << QByteArray("[A]\na=1\n\n");
        // Reading and writing use the first copy of a section, but erasing removes both copies
        // here, whatever their case or the blanks inside the brackets.
        QTest::newRow("every copy, any case") << QByteArray("[x]\n1=1\n[B]\n[ X ]\n2=2\n") << "X"
                                              << QByteArray("[B]\n");
        // The bytes stay the same: no line break is added to the unterminated last line.
        QTest::newRow("missing section leaves the file") << QByteArray("[A]\r\na=1") << "X"
                                                         << QByteArray("[A]\r\na=1");
    }

    void erase()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QByteArray, after);
        QVERIFY(writeBytes(m_path, before));
        ProfileFile(m_path).eraseSection(section);
        QCOMPARE(readBytes(m_path), after);
    }

    // A batch gives the file one writes and erases would give, one by one, in one replace.
    void batch_data()
    {
        QTest::addColumn<QByteArray>("before"); // "<none>": no file
        QTest::addColumn<QStringList>("changes"); // "section/key=value" writes, "-section" erases
        QTest::addColumn<QByteArray>("after");    // "<none>": still no file

        // The order of the changes counts. The erase drops the old list of three items, so the
        // writes after it start a new section at the end and no Item2 survives. In [fMain] the two
        // known keys are replaced in place, and Flags goes after them.
        QTest::newRow("a window's save over an older one")
            << QByteArray("[Settings]\nVersion=1.1\n\n[fMain.SL_Strings]\nCount=3\nItem0=a\nItem1=b\nItem2=c\n\n"
                          "[fMain]\nNormPos=1,2,3,4\nPanelLeft_Width=100\n")
            << QStringList{"fMain/Flags=0", "fMain/NormPos=5,6,7,8", "fMain/PanelLeft_Width=185", "-fMain.SL_Strings",
                           "fMain.SL_Strings/Count=2", "fMain.SL_Strings/Item0=x", "fMain.SL_Strings/Item1=y"}
            << QByteArray("[Settings]\nVersion=1.1\n\n[fMain]\nNormPos=5,6,7,8\nPanelLeft_Width=185\nFlags=0\n\n"
                          "[fMain.SL_Strings]\nCount=2\nItem0=x\nItem1=y\n");
        // A/c=3 comes after [B] was begun and still lands in [A].
        QTest::newRow("creates the file") << QByteArray("<none>") << QStringList{"A/a=1", "B/b=2", "A/c=3"}
                                          << QByteArray("[A]\na=1\nc=3\n\n[B]\nb=2\n");
        // Later changes see the earlier ones: A/a=1 adds a line after the note, and a/A=3 then
        // replaces that same line, taking the new spelling. A/X=4 replaces x=0 where it stands.
        QTest::newRow("back and forth between sections, keys in other case")
            << QByteArray("[A]\nx=0\n; note\n\n[B]\nb=1\n")
            << QStringList{"A/a=1", "B/B=2", "a/A=3", "A/X=4", "b/c=5"}
            << QByteArray("[A]\nX=4\n; note\nA=3\n\n[B]\nB=2\nc=5\n");
        // Both writes go to the first k of the first [A], so 10 overwrites 9 while k=2 and the
        // second section stay.
        QTest::newRow("the first of two keys, the first of two sections")
            << QByteArray("[A]\nk=1\nk=2\n[A]\nk=3\n") << QStringList{"A/K=9", "A/K=10"}
            << QByteArray("[A]\nK=10\nk=2\n[A]\nk=3\n");
        // Erasing B also drops the writes queued before it, so just d=3 is left in it. The blank
        // line between the sections belongs to [A] and goes with "-A", which is why the result
        // starts directly with [B].
        QTest::newRow("written, erased, written again") << QByteArray("[A]\na=1\n")
                                                        << QStringList{"B/b=1", "B/c=2", "-B", "B/d=3", "-A"}
                                                        << QByteArray("[B]\nd=3\n");
        QTest::newRow("CRLF, no final line break") << QByteArray("[A]\r\na=1") << QStringList{"A/b=2", "A/c=3"}
                                                   << QByteArray("[A]\r\na=1\r\nb=2\r\nc=3\r\n");
        // Found by fuzzing: the first write ends the unterminated "1\r" with "\n", which the next write takes for
        // the file's line break.
        QTest::newRow("a carriage return at the very end")
            << QByteArray("1\r") << QStringList{"S/Version=0", "fUploadStat/URL=1"}
            << QByteArray("1\r\n\n[S]\nVersion=0\n\r\n[fUploadStat]\r\nURL=1\r\n");
        QTest::newRow("erasing what is missing creates nothing") << QByteArray("<none>") << QStringList{"-A", "-B"}
                                                                 << QByteArray("<none>");
    }

    void batch()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, changes);
        QFETCH(QByteArray, after);
        if (before != "<none>")
            QVERIFY(writeBytes(m_path, before));
        ProfileFile file(m_path);
        ProfileFile::Batch batch(file);
        for (const QString &change : changes) {
            if (change.startsWith(u'-')) {
                batch.eraseSection(change.mid(1));
            } else {
                // Example: in "fMain/NormPos=5,6,7,8" the slash is at 5 and the equals sign at 13.
                // The key is the 13 - 5 - 1 = 7 characters from 6, and the value starts at 14. The
                // text must contain both signs.
                const qsizetype slash = change.indexOf(u'/'), equals = change.indexOf(u'=');
                batch.writeString(change.left(slash), change.mid(slash + 1, equals - slash - 1), change.mid(equals + 1));
            }
        }
        QCOMPARE(readBytes(m_path), before == "<none>" ? QByteArray() : before); // nothing before the commit
        batch.commit();
        // Existence is checked on its own, because the empty array from readBytes() cannot tell a
        // missing file from an empty one.
        QCOMPARE(QFile::exists(m_path), after != "<none>");
        if (after != "<none>")
            QCOMPARE(readBytes(m_path), after);
        // One file or none: a temporary file left by the commit would raise the count.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), after != "<none>" ? 1 : 0);
    }

    // A regular file stands where the path needs a folder, so the folder can neither exist nor be
    // created. This fails for root too, unlike a test built on permissions.
    void batchFailureChangesNothing()
    {
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        QVERIFY(writeBytes(blocker, "x"));
        const QString path = blocker + QStringLiteral("/KCAExplr.INI");
        ProfileFile file(path);
        ProfileFile::Batch batch(file);
        batch.writeString(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("1"));
        try {
            batch.commit();
            QFAIL("no error");
        } catch (const ProfileError &e) {
            // The message must name the full path of the settings file, not the folder that could
            // not be made.
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Unable to write to ") + path);
        }
        QCOMPARE(readBytes(blocker), QByteArray("x"));
        // An exception here would leave the slot and fail the test, so a commit without changes
        // must not try to write.
        batch.commit(); // the failed changes are gone: nothing left to write
    }

    void eraseOnMissingFileCreatesNothing()
    {
        ProfileFile(m_path).eraseSection(QStringLiteral("fMain.SL_Strings"));
        QVERIFY(!QFile::exists(m_path));
    }

    // A list saved again and again must not make the file grow.
    void eraseAndRewriteIsStable()
    {
        QVERIFY(writeBytes(m_path, "[Settings]\nVersion=1.1\n"));
        ProfileFile file(m_path);
        QByteArray first;
        // The first round adds a blank line and the section. Each later erase leaves that blank
        // line at the end of the file, and the next write must use it instead of adding another,
        // or the file would grow by one line per round.
        for (int round = 0; round < 3; ++round) {
            file.eraseSection(QStringLiteral("fMain.SL_Strings"));
            file.writeString(QStringLiteral("fMain.SL_Strings"), QStringLiteral("Count"), QStringLiteral("1"));
            file.writeString(QStringLiteral("fMain.SL_Strings"), QStringLiteral("Item0"), QStringLiteral("a,1,2"));
            if (round == 0)
                first = readBytes(m_path);
        }
        QCOMPARE(readBytes(m_path), first);
        QCOMPARE(first, QByteArray("[Settings]\nVersion=1.1\n\n[fMain.SL_Strings]\nCount=1\nItem0=a,1,2\n"));
    }

    void writeFailsWhereTheFolderIsAFile()
    {
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        QVERIFY(writeBytes(blocker, "not a folder"));
        const QString path = blocker + QStringLiteral("/KCAExplr.INI");
        ProfileFile file(path);
        try {
            file.writeString(QStringLiteral("Settings"), QStringLiteral("Version"), QStringLiteral("1.1"));
            QFAIL("no error");
        } catch (const ProfileError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Unable to write to ") + path);
        }
        // Erasing a section that is not there is no failure, even where nothing can be written.
        file.eraseSection(QStringLiteral("fMain.SL_Strings"));
        // Reading is different from writing: a path that cannot be opened gives the fallback and
        // no exception.
        QCOMPARE(file.readString(QStringLiteral("Settings"), QStringLiteral("Version"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    // Permission bits do not hold back root, so the calls under test run while an Unprivileged
    // object is alive.
    void writeAndEraseFailInAReadOnlyFolder()
    {
        const QString folder = m_dir.filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/KCAExplr.INI");
        const QByteArray original = "[Settings]\nVersion=1.0\n[fMain.SL_Strings]\nCount=1\nItem0=a\n";
        QVERIFY(writeBytes(path, original));
        const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const auto enterable = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        // QTemporaryDir makes its folder accessible to the owner alone. Another user needs the
        // right to enter it, or the calls would fail for that reason and not because of the
        // read-only folder.
        QVERIFY(QFile::setPermissions(m_dir.path(), readable | enterable | QFileDevice::WriteOwner));
        QVERIFY(QFile::setPermissions(path, readable));
        // Both the file and its folder are made read-only. The file's own bits would not stop a
        // replacement by renaming, which needs write access to the folder, and the folder's bits
        // would not stop writing into the existing file.
        QVERIFY(QFile::setPermissions(folder, readable | enterable));
        ProfileFile file(path);
        {
            const kca::test::Unprivileged user;
            // Without this check a process that still had root's rights would write successfully,
            // and the missing exception would look like an error in ProfileFile.
            QVERIFY2(user.isUnprivileged(), "cannot take the user nobody's permissions");
            QVERIFY_THROWS_EXCEPTION(ProfileError, file.writeString(QStringLiteral("Settings"),
                                                                    QStringLiteral("Version"), QStringLiteral("1.1")));
            // The section exists here, so erasing it has to write and must report the failure. In
            // writeFailsWhereTheFolderIsAFile() there was nothing to erase and so no error.
            try {
                file.eraseSection(QStringLiteral("fMain.SL_Strings"));
                QFAIL("no error");
            } catch (const ProfileError &e) {
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Unable to write to ") + path);
            }
        }
        // Done after the block, when the Unprivileged object is gone. The folder must be writable
        // again before QTemporaryDir can delete what is in it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readBytes(path), original);
    }

    // "reset" is the expected return value: true for anything but the exact version text "1.1".
    void versionCheck_data()
    {
        QTest::addColumn<QByteArray>("settings"); // "<none>": no file
        QTest::addColumn<bool>("reset");

        QTest::newRow("no file") << QByteArray("<none>") << true;
        QTest::newRow("no Version") << QByteArray("[Settings]\nURL=ftp://m/\n") << true;
        QTest::newRow("empty Version") << QByteArray("[Settings]\nVersion=\nURL=ftp://m/\n") << true;
        // The version is compared as text. As numbers, 1.10 and 1.1 would be equal and this row
        // would not reset.
        QTest::newRow("1.10") << QByteArray("[Settings]\nVersion=1.10\nURL=ftp://m/\n") << true;
        QTest::newRow("1.0") << QByteArray("[Settings]\nVersion=1.0\nURL=ftp://m/\n") << true;
        QTest::newRow("1.1") << QByteArray("[Settings]\nVersion=1.1\nURL=ftp://m/\n") << false;
    }

    void versionCheck()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, reset);
        // Appended to the file in each row that has one: window values that must outlive a reset,
        // and a saved list that must not.
        const QByteArray rest = "[fMain]\nFlags=0\nShowCmd=1\nNormPos=1,2,3,4\nPanelLeft_Width=200\n"
                                "[fMain.SL_Strings]\nCount=1\nItem0=a.zip,1,2\n";
        const bool fileExists = settings != "<none>";
        if (fileExists)
            QVERIFY(writeBytes(m_path, settings + rest));
        ProfileFile file(m_path);

        QCOMPARE(kca::resetOutdatedSettings(file), reset);

        // The current version is in the file afterwards in both cases, even when there was no file
        // before.
        QCOMPARE(file.readString("Settings", "Version", QString()), QStringLiteral("1.1"));
        QCOMPARE(file.readSection("fMain.SL_Strings").isEmpty(), reset || !fileExists);
        if (!reset)
            QCOMPARE(readBytes(m_path), settings + rest); // nothing written
        // A reset is narrow: URL, NormPos and PanelLeft_Width keep their values while the list is
        // dropped.
        if (fileExists) {
            QCOMPARE(file.readString("Settings", "URL", QString()), QStringLiteral("ftp://m/"));
            QCOMPARE(file.readString("fMain", "NormPos", QString()), QStringLiteral("1,2,3,4"));
            QCOMPARE(file.readString("fMain", "PanelLeft_Width", QString()), QStringLiteral("200"));
        }
    }

    void versionResetFailureThrows()
    {
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        QVERIFY(writeBytes(blocker, "x"));
        ProfileFile file(blocker + QStringLiteral("/KCAExplr.INI"));
        // The error from writing must reach the caller and not be swallowed by the reset.
        QVERIFY_THROWS_EXCEPTION(ProfileError, kca::resetOutdatedSettings(file));
    }
};

// Returns what qExec gives, 0 when no test failed. The temporary folder lives in the test object
// and is removed when this function ends.
int runProfileFileTests(int argc, char **argv)
{
    TestProfileFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_profilefile.moc"
