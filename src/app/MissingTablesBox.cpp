/*
 * Asks the user what to do about a catalogue folder without usable tables. ask() shows the box in
 * a loop; on Open it lets the user choose, prepares the choice and checks the result. A usable
 * folder ends the loop, and any other is kept in m_folder and m_archiveProblem, from which the
 * details of the next showing are made.
 */
#include "app/MissingTablesBox.h"

#include "app/CatalogueFileDialog.h"
#include "app/CatalogueLocator.h"
#include "gui/ScopeGuards.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace kca {

MissingTablesBox::MissingTablesBox(const QString &folder, QWidget *parent) : m_folder(folder), m_parent(parent) {}

QString MissingTablesBox::details(const CatalogueCheck::Report &report, const QString &archiveProblem)
{
    QStringList lines{tr("Folder searched: %1").arg(QDir::toNativeSeparators(report.folder))};
    for (const CatalogueCheck::Table &table : report.tables)
        lines.append(tr("%1: %2").arg(table.name, CatalogueCheck::describe(table)));
    if (!report.openError.isEmpty())
        lines.append(tr("The tables do not open as a catalogue: %1").arg(report.openError));
    if (!archiveProblem.isEmpty())
        lines.append(archiveProblem);
    // An empty line sets the hint apart from the findings.
    lines.append(QString());
    lines.append(tr("To try the program on a generated sample catalogue, run kca-sample FOLDER and open FOLDER."));
    return lines.join(QLatin1Char('\n'));
}

MissingTablesBox::Answer MissingTablesBox::ask()
{
    for (;;) {
        // A box of its own for every showing: each shows the folder it is about.
        QMessageBox box(QMessageBox::Information, tr("Information"),
                        tr("KCA Tables not exists. Clicking the \"Yes\" yo will download kca_db.zip. Then you need "
                           "to UnZip kca_db.zip to folder where you have KCA Explorer. After that you can restart "
                           "KCA Explorer. Download?"),
                        QMessageBox::NoButton, m_parent);
        box.setObjectName(QStringLiteral("MissingTables"));
        QPushButton *yes = box.addButton(tr("&Yes"), QMessageBox::YesRole);
        box.addButton(tr("&No"), QMessageBox::NoRole);
        QPushButton *open = box.addButton(tr("&Open..."), QMessageBox::ActionRole);
        open->setObjectName(QStringLiteral("OpenCatalogue"));
        open->setAccessibleName(tr("Open a catalogue folder or kca_db.zip"));
        // The folder is checked again for every showing, so the details follow the disk as it is
        // now.
        box.setDetailedText(details(CatalogueCheck::checkFolder(m_folder), m_archiveProblem));
        box.exec();
        if (box.clickedButton() == yes)
            return Answer::Download;
        // Whatever is neither Yes nor Open counts as Close, dismissing the box with Escape
        // included.
        if (box.clickedButton() != open)
            return Answer::Close;

        CatalogueFileDialog dialog(m_folder, m_parent);
        // Cancelling the dialog returns to the box with the folder and the archive message
        // unchanged.
        if (dialog.exec() != QDialog::Accepted)
            continue;
        BusyCursor busy;
        const CatalogueLocator::Outcome outcome =
            CatalogueLocator::prepare(dialog.choice(), m_folder, CatalogueLocator::fallbackFolder());
        // No problem reported is not enough: the resulting folder must also pass the table check
        // before it is accepted.
        if (outcome.problem.isEmpty() && CatalogueCheck::checkFolder(outcome.folder).usable()) {
            m_opened = outcome.folder;
            return Answer::Open;
        }
        m_folder = outcome.folder;
        // Assigned even when empty, so that the message of an earlier archive does not linger
        // beside a later choice.
        m_archiveProblem = outcome.problem;
    }
}

} // namespace kca
