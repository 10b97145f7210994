#include "app/CatalogueFileDialog.h"

#include <QFileInfo>

namespace kca {

CatalogueFileDialog::CatalogueFileDialog(const QString &folder, QWidget *parent) : QFileDialog(parent)
{
    setObjectName(QStringLiteral("CatalogueFileDialog"));
    setWindowTitle(tr("Open a Catalogue Folder or kca_db.zip"));
    setAccessibleName(windowTitle());
    setAccessibleDescription(tr("Choose the folder that holds the catalogue tables, one of its tables, or the "
                                "catalogue archive kca_db.zip."));
    // The desktop's own dialogs choose either a folder or a file, never one or the other.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters({tr("Catalogue folders and archives (*.zip *.ZIP *.db *.DB)"), tr("All files (*)")});
    setLabelText(QFileDialog::FileName, tr("Folder or archive:"));
    setDirectory(folder);
}

void CatalogueFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    if (chosen.size() != 1)
        return;
    const QFileInfo info(chosen.first());
    if (info.isDir()) {
        // Where the file dialog would enter the folder, the folder is the answer.
        m_choice = info.absoluteFilePath();
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
    if (result() == QDialog::Accepted)
        m_choice = info.absoluteFilePath();
}

} // namespace kca
