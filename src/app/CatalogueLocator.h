#pragma once
// Where the catalogue is: the folder the program looks in when it starts, and what a folder or an archive the user
// names becomes, a folder that holds the tables (an archive unpacked into one). Knows no window.
#include <QString>

namespace kca {

class CatalogueLocator final {
public:
    // With no folder given: the working folder when it holds a catalogue, else the stored one when it is still a
    // folder, else the working folder.
    static QString startFolder(const QString &workingFolder, const QString &storedFolder);
    // One of the five tables, or kca_db.zip, lies in `folder`.
    static bool holdsCatalogue(const QString &folder);

    struct Outcome {
        QString folder;      // the folder to open
        QString problem;     // an archive that could not be unpacked, in words for a user; empty when none was
    };
    // The folder for what the user chose: a folder, a table in it (meaning its folder), or an archive. An archive,
    // or a kca_db.zip lying in a chosen folder whose tables do not open, is unpacked into the folder looked in
    // (`lookedIn`, for a chosen folder that folder) or, when that cannot be written, into `fallback`.
    static Outcome prepare(const QString &chosen, const QString &lookedIn, const QString &fallback);
    // Where a catalogue is unpacked when the folder looked in cannot be written: <AppDataLocation>/catalogue.
    static QString fallbackFolder();
};

} // namespace kca
