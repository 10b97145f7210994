<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>kca::AboutDialog</name>
    <message>
        <source>About KCA Explorer</source>
        <translation>Über KCA Explorer</translation>
    </message>
    <message>
        <source>Version 1.1</source>
        <translation>Version 1.1</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Freeware. No warranty.</source>
        <translation>Freeware. Ohne Gewähr.</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>kca::AddressHandOff</name>
    <message>
        <source>There is no address to open.</source>
        <translation>Es gibt keine Adresse zum Öffnen.</translation>
    </message>
    <message>
        <source>Only web, ftp and mail addresses (http, https, ftp, mailto) are opened. This address is not:

%1</source>
        <translation>Geöffnet werden nur Web-, FTP- und Mail-Adressen (http, https, ftp, mailto). Diese Adresse ist keine:

%1</translation>
    </message>
</context>
<context>
    <name>kca::CatalogueArchive</name>
    <message>
        <source>%1 is not a file.</source>
        <translation>%1 ist keine Datei.</translation>
    </message>
    <message>
        <source>%1 is not a zip archive.</source>
        <translation>%1 ist kein ZIP-Archiv.</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2.</source>
        <translation>%1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>%1 is damaged: %2.</source>
        <translation>%1 ist beschädigt: %2.</translation>
    </message>
    <message>
        <source>%1 holds %2 more than once.</source>
        <translation>%1 enthält %2 mehr als einmal.</translation>
    </message>
    <message>
        <source>The tables in %1 lie in different folders.</source>
        <translation>Die Tabellen in %1 liegen in verschiedenen Ordnern.</translation>
    </message>
    <message>
        <source>%1 does not hold %2.</source>
        <translation>%1 enthält %2 nicht.</translation>
    </message>
    <message>
        <source>%2 in %1 is encrypted.</source>
        <translation>%2 in %1 ist verschlüsselt.</translation>
    </message>
    <message>
        <source>%2 in %1 is packed in a way this program cannot unpack.</source>
        <translation>%2 in %1 ist auf eine Weise gepackt, die dieses Programm nicht entpacken kann.</translation>
    </message>
    <message>
        <source>%2 in %1 is too large: %3, where a table may take at most %4.</source>
        <translation>%2 in %1 ist zu groß: %3, eine Tabelle darf höchstens %4 belegen.</translation>
    </message>
    <message>
        <source>The tables in %1 are too large together: %2, where a catalogue may take at most %3.</source>
        <translation>Die Tabellen in %1 sind zusammen zu groß: %2, ein Katalog darf höchstens %3 belegen.</translation>
    </message>
    <message>
        <source>There is not enough room in %1: the tables take %2, and %3 are free.</source>
        <translation>In %1 ist nicht genug Platz: Die Tabellen belegen %2, frei sind %3.</translation>
    </message>
    <message>
        <source>Cannot write to %1: %2.</source>
        <translation>In %1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>%2 in %1 cannot be read: %3.</source>
        <translation>%2 in %1 kann nicht gelesen werden: %3.</translation>
    </message>
    <message>
        <source>%2 in %1 is damaged: %3.</source>
        <translation>%2 in %1 ist beschädigt: %3.</translation>
    </message>
    <message>
        <source>%2 in %1 holds more than the %3 it declares.</source>
        <translation>%2 in %1 enthält mehr als die angegebenen %3.</translation>
    </message>
    <message>
        <source>%2 in %1 is cut short.</source>
        <translation>%2 in %1 ist unvollständig.</translation>
    </message>
    <message>
        <source>%2 in %1 cannot be used: %3.</source>
        <translation>%2 in %1 ist nicht verwendbar: %3.</translation>
    </message>
    <message>
        <source>The tables in %1 do not open as a catalogue: %2.</source>
        <translation>Die Tabellen in %1 lassen sich nicht als Katalog öffnen: %2.</translation>
    </message>
    <message>
        <source>Cannot write to %1.</source>
        <translation>In %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Cannot replace %1.</source>
        <translation>%1 kann nicht ersetzt werden.</translation>
    </message>
</context>
<context>
    <name>kca::CatalogueCheck</name>
    <message>
        <source>found</source>
        <translation>gefunden</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>empty (0 bytes)</source>
        <translation>leer (0 Byte)</translation>
    </message>
    <message>
        <source>no permission to read it</source>
        <translation>keine Leseberechtigung</translation>
    </message>
    <message>
        <source>cut short (%1)</source>
        <translation>unvollständig (%1)</translation>
    </message>
    <message>
        <source>not a Paradox table (%1)</source>
        <translation>keine Paradox-Tabelle (%1)</translation>
    </message>
    <message>
        <source>encrypted</source>
        <translation>verschlüsselt</translation>
    </message>
    <message>
        <source>damaged (%1)</source>
        <translation>beschädigt (%1)</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <translation>nicht lesbar (%1)</translation>
    </message>
</context>
<context>
    <name>kca::CatalogueError</name>
    <message>
        <source>%1: Field '%2' not found</source>
        <translation>%1: Feld '%2' nicht gefunden</translation>
    </message>
    <message>
        <source>%1: Type mismatch for field '%2', expecting: %3 actual: %4</source>
        <translation>%1: Falscher Typ für Feld '%2', erwartet: %3, tatsächlich: %4</translation>
    </message>
    <message>
        <source>SITES.DB: Index does not exist. Index: ID</source>
        <translation>SITES.DB: Index existiert nicht. Index: ID</translation>
    </message>
    <message>
        <source>Table '%1' does not exist</source>
        <translation>Tabelle '%1' existiert nicht</translation>
    </message>
    <message>
        <source>Field '%1' not found</source>
        <translation>Feld '%1' nicht gefunden</translation>
    </message>
    <message>
        <source>Field '%1' holds no dates</source>
        <translation>Feld '%1' enthält keine Datumswerte</translation>
    </message>
    <message>
        <source>'%1' is not a valid boolean value</source>
        <translation>'%1' ist kein gültiger Wahrheitswert</translation>
    </message>
    <message>
        <source>'%1' is not a valid date</source>
        <translation>'%1' ist kein gültiges Datum</translation>
    </message>
    <message>
        <source>'%1' is not a valid integer value</source>
        <translation>'%1' ist kein gültiger ganzzahliger Wert</translation>
    </message>
    <message>
        <source>'%1' is not a valid upload date</source>
        <translation>'%1' ist kein gültiges Hochladedatum</translation>
    </message>
</context>
<context>
    <name>kca::CatalogueFileDialog</name>
    <message>
        <source>Open a Catalogue Folder or kca_db.zip</source>
        <translation>Katalogordner oder kca_db.zip öffnen</translation>
    </message>
    <message>
        <source>Choose the folder that holds the catalogue tables, one of its tables, or the catalogue archive kca_db.zip.</source>
        <translation>Wählen Sie den Ordner mit den Katalogtabellen, eine seiner Tabellen oder das Katalogarchiv kca_db.zip.</translation>
    </message>
    <message>
        <source>Catalogue folders and archives (*.zip *.ZIP *.db *.DB)</source>
        <translation>Katalogordner und -archive (*.zip *.ZIP *.db *.DB)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Folder or archive:</source>
        <translation>Ordner oder Archiv:</translation>
    </message>
</context>
<context>
    <name>kca::CatalogueTree</name>
    <message>
        <source>Catalogue</source>
        <translation>Katalog</translation>
    </message>
    <message>
        <source>Marked Files</source>
        <translation>Markierte Dateien</translation>
    </message>
    <message>
        <source>Main Site</source>
        <translation>Hauptsite</translation>
    </message>
    <message>
        <source>Mirrors</source>
        <translation>Spiegelserver</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Authors</source>
        <translation>Autoren</translation>
    </message>
</context>
<context>
    <name>kca::CommandLine</name>
    <message>
        <source>Browses the off-line catalogue of the Kestrel Component Archive: the five Paradox tables
FILES.DB, SITES.DB, MIRRORS.DB, HTML.DB and DIR.DB in a folder, or packed in kca_db.zip.</source>
        <translation>Durchsucht den Offline-Katalog des Kestrel Component Archive: die fünf Paradox-Tabellen
FILES.DB, SITES.DB, MIRRORS.DB, HTML.DB und DIR.DB in einem Ordner oder gepackt in kca_db.zip.</translation>
    </message>
    <message>
        <source>Displays this help and exits.</source>
        <translation>Zeigt diese Hilfe und beendet das Programm.</translation>
    </message>
    <message>
        <source>Displays the version and exits.</source>
        <translation>Zeigt die Version und beendet das Programm.</translation>
    </message>
    <message>
        <source>The catalogue folder, or a kca_db.zip to unpack into the catalogue folder. Without it, the working folder when it holds the tables, else the folder opened last.</source>
        <translation>Der Katalogordner oder eine kca_db.zip, die in den Katalogordner entpackt wird. Ohne Angabe der Arbeitsordner, wenn er die Tabellen enthält, sonst der zuletzt geöffnete Ordner.</translation>
    </message>
    <message>
        <source>Usage: %1 [options] [FOLDER|ZIP]</source>
        <translation>Aufruf: %1 [Optionen] [ORDNER|ZIP]</translation>
    </message>
    <message>
        <source>Give one folder or archive, not %1.</source>
        <translation>Geben Sie einen Ordner oder ein Archiv an, nicht %1.</translation>
    </message>
    <message>
        <source>%1: no such file or folder</source>
        <translation>%1: Datei oder Ordner nicht vorhanden</translation>
    </message>
</context>
<context>
    <name>kca::DateEdit</name>
    <message>
        <source>mm.dd.yyyy</source>
        <translation>MM.TT.JJJJ</translation>
    </message>
    <message>
        <source>yyyy.mm.dd</source>
        <translation>JJJJ.MM.TT</translation>
    </message>
    <message>
        <source>dd.mm.yyyy</source>
        <translation>TT.MM.JJJJ</translation>
    </message>
</context>
<context>
    <name>kca::DateFilterDialog</name>
    <message>
        <source>Files Filtering</source>
        <translation>Dateifilter</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Filtered</source>
        <translation>Gefiltert</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>No date is typed. Type the date as %1, for example %2.</source>
        <translation>Es ist kein Datum eingegeben. Geben Sie das Datum als %1 ein, zum Beispiel %2.</translation>
    </message>
    <message>
        <source>"%1" is not a date. Type the date as %2, for example %3.</source>
        <translation>„%1“ ist kein Datum. Geben Sie das Datum als %2 ein, zum Beispiel %3.</translation>
    </message>
</context>
<context>
    <name>kca::ErrorReport</name>
    <message>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
</context>
<context>
    <name>kca::FileLists</name>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Files From %1</source>
        <translation>Dateien ab %1</translation>
    </message>
</context>
<context>
    <name>kca::FilePanel</name>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>&amp;First</source>
        <translation>&amp;Erste</translation>
    </message>
    <message>
        <source>Goto First Record</source>
        <translation>Zum ersten Datensatz</translation>
    </message>
    <message>
        <source>&amp;Prior</source>
        <translation>&amp;Vorige</translation>
    </message>
    <message>
        <source>Goto Prior Record</source>
        <translation>Zum vorigen Datensatz</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Nächste</translation>
    </message>
    <message>
        <source>Goto Next Record</source>
        <translation>Zum nächsten Datensatz</translation>
    </message>
    <message>
        <source>&amp;Last</source>
        <translation>&amp;Letzte</translation>
    </message>
    <message>
        <source>Goto Last Record</source>
        <translation>Zum letzten Datensatz</translation>
    </message>
    <message>
        <source>&amp;Marked</source>
        <translation>&amp;Markiert</translation>
    </message>
    <message>
        <source>Mark File</source>
        <translation>Datei markieren</translation>
    </message>
    <message>
        <source>&amp;DL File</source>
        <translation>&amp;Herunterladen</translation>
    </message>
    <message>
        <source>Download File</source>
        <translation>Datei herunterladen</translation>
    </message>
    <message>
        <source>&amp;E-Mail</source>
        <translation>&amp;E-Mail</translation>
    </message>
    <message>
        <source>Send E-Mail</source>
        <translation>E-Mail senden</translation>
    </message>
    <message>
        <source>&amp;URL</source>
        <translation>&amp;URL</translation>
    </message>
    <message>
        <source>Goto URL</source>
        <translation>URL öffnen</translation>
    </message>
    <message>
        <source>F&amp;ind</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Freeware</source>
        <translation>Freeware</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>FileType:</source>
        <translation>Dateityp:</translation>
    </message>
    <message>
        <source>Upload Date:</source>
        <translation>Hochgeladen am:</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>e-mail:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Delphi 1.0x</source>
        <translation>Delphi 1.0x</translation>
    </message>
    <message>
        <source>Delphi 2.0x</source>
        <translation>Delphi 2.0x</translation>
    </message>
    <message>
        <source>Delphi 3.0</source>
        <translation>Delphi 3.0</translation>
    </message>
    <message>
        <source>C++ Builder</source>
        <translation>C++ Builder</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>Demo</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelltext</translation>
    </message>
    <message>
        <source>Versions:</source>
        <translation>Versionen:</translation>
    </message>
    <message>
        <source>Include:</source>
        <translation>Enthält:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Condition:</source>
        <translation>Bedingungen:</translation>
    </message>
    <message>
        <source>Shareware</source>
        <translation>Shareware</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>List index out of bounds</source>
        <translation>Listenindex außerhalb des gültigen Bereichs</translation>
    </message>
</context>
<context>
    <name>kca::MainWindow</name>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Files Filtering</source>
        <translation>&amp;Dateifilter</translation>
    </message>
    <message>
        <source>&amp;Remove File Marks</source>
        <translation>Dateimarkierungen &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Download kca_db.zip</source>
        <translation>kca_db.zip &amp;herunterladen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Upload Statistics</source>
        <translation>&amp;Upload-Statistik</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source> %1 Object(s)</source>
        <translation> %1 Objekt(e)</translation>
    </message>
    <message>
        <source>&amp;Search Catalogue...</source>
        <translation>Katalog &amp;durchsuchen...</translation>
    </message>
</context>
<context>
    <name>kca::MarkedFilesWriter</name>
    <message>
        <source>The marked files could not be written to %1. The marks are kept while the program runs and written again when it closes; this is not said again.</source>
        <translation>Die markierten Dateien konnten nicht in %1 geschrieben werden. Die Markierungen bleiben erhalten, solange das Programm läuft, und werden beim Beenden erneut geschrieben; dieser Hinweis erscheint nicht noch einmal.</translation>
    </message>
</context>
<context>
    <name>kca::MissingTablesBox</name>
    <message>
        <source>Folder searched: %1</source>
        <translation>Durchsuchter Ordner: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The tables do not open as a catalogue: %1</source>
        <translation>Die Tabellen lassen sich nicht als Katalog öffnen: %1</translation>
    </message>
    <message>
        <source>To try the program on a generated sample catalogue, run kca-sample FOLDER and open FOLDER.</source>
        <translation>Um das Programm mit einem erzeugten Beispielkatalog auszuprobieren, führen Sie kca-sample ORDNER aus und öffnen ORDNER.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>KCA Tables not exists. Clicking the "Yes" yo will download kca_db.zip. Then you need to UnZip kca_db.zip to folder where you have KCA Explorer. After that you can restart KCA Explorer. Download?</source>
        <translation>Die KCA-Tabellen fehlen. Mit „Ja“ laden Sie kca_db.zip herunter. Entpacken Sie kca_db.zip danach in den Ordner, in dem KCA Explorer liegt, und starten Sie KCA Explorer neu. Herunterladen?</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open a catalogue folder or kca_db.zip</source>
        <translation>Katalogordner oder kca_db.zip öffnen</translation>
    </message>
</context>
<context>
    <name>kca::NoBrowserMessage</name>
    <message>
        <source>No web browser or mail program could be started for this address. Copy it to open it yourself:

%1</source>
        <translation>Für diese Adresse konnte kein Webbrowser und kein Mailprogramm gestartet werden. Kopieren Sie sie, um sie selbst zu öffnen:

%1</translation>
    </message>
</context>
<context>
    <name>kca::ProfileFile</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>In %1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>kca::RecordFindDialog</name>
    <message>
        <source>(All columns)</source>
        <translation>(Alle Spalten)</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>&amp;First</source>
        <translation>&amp;Erste</translation>
    </message>
    <message>
        <source>Search from the first record</source>
        <translation>Ab dem ersten Datensatz suchen</translation>
    </message>
    <message>
        <source>&amp;Prior</source>
        <translation>&amp;Vorige</translation>
    </message>
    <message>
        <source>Search upwards</source>
        <translation>Aufwärts suchen</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Nächste</translation>
    </message>
    <message>
        <source>Search downwards</source>
        <translation>Abwärts suchen</translation>
    </message>
    <message>
        <source>&amp;Last</source>
        <translation>&amp;Letzte</translation>
    </message>
    <message>
        <source>Search from the last record</source>
        <translation>Ab dem letzten Datensatz suchen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Stop the search and close</source>
        <translation>Suche beenden und schließen</translation>
    </message>
    <message>
        <source>Find what</source>
        <translation>Suchen nach</translation>
    </message>
    <message>
        <source>Find where</source>
        <translation>Suchen in</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Beginning</source>
        <translation>Anfang</translation>
    </message>
    <message>
        <source>Anywhere</source>
        <translation>Beliebig</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>DBFind error!</source>
        <translation>Fehler bei der Suche!</translation>
    </message>
    <message>
        <source>"%1" not found!</source>
        <translation>„%1“ nicht gefunden!</translation>
    </message>
</context>
<context>
    <name>kca::SearchResultModel</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Upload Date</source>
        <translation>Hochgeladen am</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
</context>
<context>
    <name>kca::SearchWindow</name>
    <message>
        <source>Search Catalogue</source>
        <translation>Katalog durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Words, or a "phrase" in double quotes</source>
        <translation>Wörter oder eine „Wortfolge“ in Anführungszeichen</translation>
    </message>
    <message>
        <source>Delphi &amp;1.0x</source>
        <translation>Delphi &amp;1.0x</translation>
    </message>
    <message>
        <source>Delphi &amp;2.0x</source>
        <translation>Delphi &amp;2.0x</translation>
    </message>
    <message>
        <source>Delphi &amp;3.0</source>
        <translation>Delphi &amp;3.0</translation>
    </message>
    <message>
        <source>C++ &amp;Builder</source>
        <translation>C++ &amp;Builder</translation>
    </message>
    <message>
        <source>S&amp;ource</source>
        <translation>&amp;Quelltext</translation>
    </message>
    <message>
        <source>De&amp;mo</source>
        <translation>De&amp;mo</translation>
    </message>
    <message>
        <source>&amp;Date filter: off</source>
        <translation>Datums&amp;filter: aus</translation>
    </message>
    <message>
        <source>So&amp;rt by:</source>
        <translation>So&amp;rtieren nach:</translation>
    </message>
    <message>
        <source>Catalogue order</source>
        <translation>Katalogreihenfolge</translation>
    </message>
    <message>
        <source>Descendin&amp;g</source>
        <translation>Ab&amp;steigend</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>&amp;Date filter: files from %1 on</source>
        <translation>Datums&amp;filter: Dateien ab %1</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>Reading the catalogue...</source>
        <translation>Katalog wird gelesen...</translation>
    </message>
    <message>
        <source>%1 is in no list of the catalogue tree.</source>
        <translation>%1 steht in keiner Liste des Katalogbaums.</translation>
    </message>
</context>
<context>
    <name>kca::SitePanel</name>
    <message>
        <source>Provider Name:</source>
        <translation>Anbieter:</translation>
    </message>
    <message>
        <source>KCA URL:</source>
        <translation>KCA-URL:</translation>
    </message>
    <message>
        <source>Provider URL:</source>
        <translation>Anbieter-URL:</translation>
    </message>
    <message>
        <source>Contact Name:</source>
        <translation>Kontakt:</translation>
    </message>
    <message>
        <source>Contact E-Mail:</source>
        <translation>Kontakt-E-Mail:</translation>
    </message>
    <message>
        <source>Update Frequency :</source>
        <translation>Aktualisierung :</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Seit:</translation>
    </message>
    <message>
        <source>KCA Author:</source>
        <translation>KCA-Autor:</translation>
    </message>
    <message>
        <source>KCA Author E-Mail:</source>
        <translation>E-Mail des KCA-Autors:</translation>
    </message>
    <message>
        <source>&amp;KCA</source>
        <translation>&amp;KCA</translation>
    </message>
    <message>
        <source>Goto KCA URL</source>
        <translation>KCA-URL öffnen</translation>
    </message>
    <message>
        <source>De&amp;fault</source>
        <translation>Stan&amp;dard</translation>
    </message>
    <message>
        <source>Default Downloading Site</source>
        <translation>Standard-Downloadsite</translation>
    </message>
    <message>
        <source>&amp;Provider</source>
        <translation>&amp;Anbieter</translation>
    </message>
    <message>
        <source>Goto Provider URL</source>
        <translation>Anbieter-URL öffnen</translation>
    </message>
    <message>
        <source>&amp;E-Mail</source>
        <translation>&amp;E-Mail</translation>
    </message>
    <message>
        <source>Send E-Mail</source>
        <translation>E-Mail senden</translation>
    </message>
</context>
<context>
    <name>kca::Startup</name>
    <message>
        <source>Nothing was unpacked; the folder %1 is as it was.</source>
        <translation>Es wurde nichts entpackt; der Ordner %1 ist unverändert.</translation>
    </message>
</context>
<context>
    <name>kca::UploadStatisticsWindow</name>
    <message>
        <source>No files uploaded from %1 to %2.</source>
        <translation>Von %1 bis %2 wurden keine Dateien hochgeladen.</translation>
    </message>
    <message>
        <source>%1 (total %2): %3.</source>
        <translation>%1 (insgesamt %2): %3.</translation>
    </message>
    <message>
        <source>Upload Statistics</source>
        <translation>Upload-Statistik</translation>
    </message>
</context>
<context>
    <name>kca::px::Reader</name>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>%1 is not a Paradox table: %2</source>
        <translation>%1 ist keine Paradox-Tabelle: %2</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 is encrypted</source>
        <translation>%1 ist verschlüsselt</translation>
    </message>
</context>
</TS>