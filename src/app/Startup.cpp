/*
 * Finds the catalogue folder, prepares it and makes the main window on it, starting over while a
 * failed window names another catalogue. run() uses the stored folder only to settle where to
 * look; a command-line argument takes precedence over the result. A folder the user opened is
 * written back to the settings file once a window has started on it.
 */
#include "app/Startup.h"

#include "app/Application.h"
#include "app/CatalogueLocator.h"
#include "app/MainWindow.h"
#include "settings/ProfileFile.h"
#include "gui/ErrorReport.h"

#include <QDir>
#include <QMessageBox>

namespace kca {

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kCatalogue = QStringLiteral("Catalogue");

} // namespace

Startup::Startup(QString argument, QString workingFolder, QString settingsPath)
    : m_argument(std::move(argument)), m_workingFolder(std::move(workingFolder)),
      m_settingsPath(std::move(settingsPath))
{
}

// Defined here because the unique_ptr member needs the complete MainWindow to delete it.
Startup::~Startup() = default;

MainWindow &Startup::run()
{
    const QString stored = ProfileFile(m_settingsPath).readString(kSettings, kCatalogue, QString());
    const QString lookedIn = CatalogueLocator::startFolder(m_workingFolder, stored);
    const CatalogueLocator::Outcome outcome = CatalogueLocator::prepare(
        m_argument.isEmpty() ? lookedIn : m_argument, lookedIn, CatalogueLocator::fallbackFolder());
    // Only a given argument counts as opened by the user; a folder found by the search is not
    // remembered.
    bool opened = !m_argument.isEmpty() && outcome.problem.isEmpty();
    m_folder = outcome.folder;
    if (!outcome.problem.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, Application::title(), outcome.problem, QMessageBox::Ok);
        box.setObjectName(QStringLiteral("ArchiveProblem"));
        box.setInformativeText(tr("Nothing was unpacked; the folder %1 is as it was.")
                                   .arg(QDir::toNativeSeparators(outcome.folder)));
        box.exec();
    }

    for (;;) {
        m_window = std::make_unique<MainWindow>(m_folder, m_settingsPath);
        // A failed window without a new choice also ends the loop, so the caller gets a window in
        // either case.
        if (!m_window->startFailed() || m_window->chosenCatalogue().isEmpty())
            break;
        // Opened from the missing-tables box: everything starts anew on it.
        m_folder = m_window->chosenCatalogue();
        opened = true;
        // The old window is destroyed before the next is made; assigning alone would construct the
        // new one while the old still exists.
        m_window.reset();
    }
    if (opened && !m_window->startFailed())
        guarded([this] { remember(m_folder); })();
    return *m_window;
}

void Startup::remember(const QString &folder) const
{
    // Made absolute so that a relative argument still names the same folder when the next start
    // has another working folder.
    const QString value = QDir::toNativeSeparators(QDir(folder).absolutePath());
    // A path the settings file cannot give back whole is not kept.
    if (value.size() > ProfileFile::MaxValueLength || value.trimmed() != value || value.contains(QLatin1Char('\n'))
        || value.contains(QLatin1Char('\r')))
        return;
    ProfileFile(m_settingsPath).writeString(kSettings, kCatalogue, value);
}

} // namespace kca
