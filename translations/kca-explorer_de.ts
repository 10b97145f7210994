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
    <name>kca::CatalogueTree</name>
    <message>
        <source>Catalogue</source>
        <translation>Katalog</translation>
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
</context>
<context>
    <name>kca::FileLists</name>
    <message>
        <source>Files From </source>
        <translation>Dateien ab </translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
</context>
<context>
    <name>kca::FilePanel</name>
    <message>
        <source>Marked</source>
        <translation>Markiert</translation>
    </message>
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
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source> %1 Object(s)</source>
        <translation> %1 Objekt(e)</translation>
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
        <source> not found!</source>
        <translation> nicht gefunden!</translation>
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
</TS>