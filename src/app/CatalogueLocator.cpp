/*
 * Picks the folder to look in at start and turns a user's choice into a folder to open. prepare()
 * sorts the choice into folder, table or archive; unpackInto() does the unpacking, after
 * canWriteIn() has settled the target. A failure to unpack comes back as text in the Outcome.
 */
#include "app/CatalogueLocator.h"

#include "catalogue/CatalogueArchive.h"
#include "catalogue/CatalogueCheck.h"
#include "catalogue/paradox/Paradox.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kca {

namespace {

bool canWriteIn(const QString &folder)
{
    // Tried rather than read from the mode bits, which say nothing true for root or on a read-only mount.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kca-probe-XXXXXX")));
    // Opening creates the file and the probe's destructor removes it; isDir() is asked first, so
    // nothing is created for a missing folder.
    return QFileInfo(folder).isDir() && probe.open();
}

CatalogueLocator::Outcome unpackInto(const QString &archive, const QString &folder, const QString &fallback)
{
    const bool here = canWriteIn(folder);
    const QString target = here ? folder : fallback;
    if (!here)
        QDir().mkpath(target);
    const CatalogueArchive::Result result = CatalogueArchive::unpack(archive, target);
    if (result.unpacked)
        return {target, QString()};
    // Names the folder looked in even when the fallback was the target.
    return {folder, result.problem};
}

} // namespace

QString CatalogueLocator::startFolder(const QString &workingFolder, const QString &storedFolder)
{
    if (holdsCatalogue(workingFolder) || storedFolder.isEmpty() || !QFileInfo(storedFolder).isDir())
        return workingFolder;
    return storedFolder;
}

bool CatalogueLocator::holdsCatalogue(const QString &folder)
{
    if (!CatalogueArchive::findIn(folder).isEmpty())
        return true;
    for (const QString &name : CatalogueCheck::tableNames()) {
        if (!px::findTableFile(folder, name).isEmpty())
            return true;
    }
    return false;
}

CatalogueLocator::Outcome CatalogueLocator::prepare(const QString &chosen, const QString &lookedIn,
                                                    const QString &fallback)
{
    const QFileInfo info(chosen);
    // The suffix alone marks a table: FILES.DB and files.db both stand for their folder.
    const bool table = info.isFile() && info.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) == 0;
    if (info.isFile() && !table)
        return unpackInto(info.absoluteFilePath(), lookedIn, fallback);
    const QString folder = table ? info.absolutePath() : info.absoluteFilePath();
    const QString archive = CatalogueArchive::findIn(folder);
    // Usable tables win over an archive beside them. Without an archive the folder is returned
    // unchecked, with no problem set even if its tables do not open.
    if (archive.isEmpty() || CatalogueCheck::checkFolder(folder).usable())
        return {folder, QString()};
    return unpackInto(archive, folder, fallback);
}

QString CatalogueLocator::fallbackFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("catalogue"));
}

} // namespace kca
