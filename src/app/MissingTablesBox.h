#pragma once
// The box shown when the catalogue does not open: the archive's own text, icon, caption, Yes and No, and besides
// them "Open...", for a catalogue folder or a kca_db.zip, and details that say what was found where.
#include "catalogue/CatalogueCheck.h"

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace kca {

class MissingTablesBox final {
    Q_DECLARE_TR_FUNCTIONS(kca::MissingTablesBox)
public:
    enum class Answer { Download, Close, Open };

    // `folder`: the folder the tables were looked for in.
    MissingTablesBox(const QString &folder, QWidget *parent);
    Q_DISABLE_COPY_MOVE(MissingTablesBox)

    // Shows the box until the user answers Yes or No, or opens a folder or an archive that holds the five readable
    // tables. A choice that does not is shown in the box again, with its own details.
    Answer ask();
    // The folder that holds the catalogue opened; empty unless ask() answered Open.
    const QString &openedFolder() const { return m_opened; }

    // The details: the folder searched, each table's state, what was wrong with an archive (when `archiveProblem`
    // says so) and how to try the program on a generated catalogue.
    static QString details(const CatalogueCheck::Report &report, const QString &archiveProblem);

private:
    QString m_folder;
    QString m_archiveProblem;
    QString m_opened;
    QWidget *m_parent;
};

} // namespace kca
