/*
 * Tries each table with ever costlier questions: does the file exist, does it hold bytes, can this
 * process open it, does the Paradox reader accept it. The first one that fails decides the State,
 * and the reader's px::Error is turned into a State and a detail text, so one bad table does not
 * hide the condition of the others. Only when all the tables read is a whole Catalogue opened on
 * the folder, and what that throws ends up in openError.
 */
#include "catalogue/CatalogueCheck.h"

#include "catalogue/Catalogue.h"
#include "catalogue/paradox/Paradox.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kca {

namespace {

CatalogueCheck::State stateOf(px::Error::Kind kind)
{
    using Kind = px::Error::Kind;
    using State = CatalogueCheck::State;
    switch (kind) {
    case Kind::NotATable: return State::NotATable;
    case Kind::CutShort: return State::CutShort;
    case Kind::Encrypted: return State::Encrypted;
    case Kind::CannotOpen: return State::Unreadable;
    // These two leave the switch for the return below it, so a failure with no state of its own is
    // shown as damage.
    case Kind::Damaged:
    case Kind::Other: break;
    }
    return State::Damaged;
}

} // namespace

bool CatalogueCheck::Report::allRead() const
{
    // all_of is true of an empty list, so a report not yet filled needs the first test to count as
    // not read.
    return !tables.isEmpty()
           && std::all_of(tables.begin(), tables.end(), [](const Table &t) { return t.state == State::Found; });
}

const QStringList &CatalogueCheck::tableNames()
{
    static const QStringList names{QStringLiteral("FILES.DB"), QStringLiteral("SITES.DB"),
                                   QStringLiteral("MIRRORS.DB"), QStringLiteral("HTML.DB"),
                                   QStringLiteral("DIR.DB")};
    return names;
}

CatalogueCheck::Table CatalogueCheck::checkFile(const QString &name, const QString &path)
{
    Table table{name, path, State::NotFound, {}};
    const QFileInfo info(path);
    // The path is empty when the folder search found no such table; exists() is also false for a
    // link whose target is gone.
    if (path.isEmpty() || !info.exists())
        return table;
    if (info.size() == 0) {
        table.state = State::Empty;
        return table;
    }
    // Asked of the file itself: the permission bits alone mislead root, and a check by the real user misleads a
    // program running as another.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Copied at once, as later calls may overwrite errno.
        const int error = errno;
        table.state = error == EACCES || error == EPERM ? State::NoPermission : State::Unreadable;
        table.detail = QString::fromLocal8Bit(std::strerror(error));
        return table;
    }
    ::close(fd);
    try {
        // Built only for what its constructor throws: the next line is reached only if the reader
        // took the file.
        px::Reader reader(path);
        table.state = State::Found;
    } catch (const px::Error &error) {
        table.state = stateOf(error.kind());
        table.detail = error.reason().isEmpty() ? error.message() : error.reason();
    }
    return table;
}

CatalogueCheck::Report CatalogueCheck::checkFolder(const QString &folder)
{
    Report report;
    report.folder = folder;
    for (const QString &name : tableNames())
        report.tables.append(checkFile(name, px::findTableFile(folder, name)));
    // With a table already known to be bad, opening would only report the same trouble again in
    // other words.
    if (report.allRead()) {
        try {
            Catalogue catalogue(folder);
            catalogue.open();
        } catch (const std::exception &error) {
            report.openError = QString::fromUtf8(error.what());
        }
    }
    return report;
}

QString CatalogueCheck::describe(const Table &table)
{
    switch (table.state) {
    case State::Found: return tr("found");
    case State::NotFound: return tr("not found");
    case State::Empty: return tr("empty (0 bytes)");
    case State::NoPermission: return tr("no permission to read it");
    case State::CutShort: return tr("cut short (%1)").arg(table.detail);
    case State::NotATable: return tr("not a Paradox table (%1)").arg(table.detail);
    case State::Encrypted: return tr("encrypted");
    case State::Damaged: return tr("damaged (%1)").arg(table.detail);
    case State::Unreadable: return tr("cannot be read (%1)").arg(table.detail);
    }
    return QString();
}

} // namespace kca
