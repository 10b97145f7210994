#pragma once
// The settings file KCAExplr.INI, read and written with the semantics of the Windows profile-file service.
//
// Every call reads or rewrites the file itself; nothing is cached, so two ProfileFile objects on the same path see
// each other's writes at once.
//
// Reading: section and key names are matched without regard to letter case and with blanks around them trimmed;
// the value is trimmed, one pair of matching double or single quotes around it is removed, and at most
// MaxValueLength characters are returned. Lines that are neither "[section]" nor "key=value" are skipped; a section
// line missing its "]" names the rest of the line. The first matching section and key win. Values are UTF-8; a
// value that is not valid UTF-8 (a file written in a Windows code page) is read as Latin-1.
//
// Writing: names are written as given, values without surrounding blanks. A value is cut at its first line break,
// so a value from outside (a catalogue text) can never add a key or a section. The file is replaced atomically
// (temporary file in the same folder, then rename), once per write or erase, or once for a whole Batch; all other
// lines, comments and blank lines are kept byte for byte. Failures throw ProfileError.
#include <QList>
#include <QString>
#include <stdexcept>
#include <utility>

namespace kca {

class ProfileError final : public std::runtime_error {
public:
    explicit ProfileError(const QString &path); // what() = "Unable to write to <path>"
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

class ProfileFile final {
public:
    static constexpr int MaxValueLength = 1023;

    explicit ProfileFile(QString path);

    // <GenericConfigLocation>/KCAExplr.INI: one file per user, the same for every reader and writer.
    static QString defaultPath();

    const QString &path() const { return m_path; }

    // The stored value, or defaultValue when the file, the section or the key is missing.
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Creates the file, the section or the key as needed and replaces an earlier value.
    void writeString(const QString &section, const QString &key, const QString &value);
    // Every key of the first section of that name with its value (read as readString does), in file order.
    // Empty when the file or the section is missing.
    QList<std::pair<QString, QString>> readSection(const QString &section) const;
    // Removes every section of that name with all its lines; a missing section (or file) is no failure.
    void eraseSection(const QString &section);

    // Writes and erases collected and then made in one atomic replace of the file, in the order given, with the
    // result of making them one by one: a window's whole state is stored at once, or not at all. The file is read
    // when the batch is committed, so what others wrote since stays. A batch that changes nothing (erases of
    // missing sections only) leaves the file alone.
    class Batch {
    public:
        explicit Batch(const ProfileFile &file) : m_path(file.path()) {}
        void writeString(const QString &section, const QString &key, const QString &value);
        void eraseSection(const QString &section);
        // Makes the changes and empties the batch; throws ProfileError, and then the file is as it was.
        void commit();

    private:
        struct Change {
            QString section;
            QString key;
            QString value;
            bool erase = false;
        };
        QString m_path;
        QList<Change> m_changes;
    };

private:
    QString m_path;
};

} // namespace kca
