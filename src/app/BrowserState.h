#pragma once
// What the tree, the panels and the commands of the main window share: the catalogue, the file panel's and the
// mirror panel's data sources, the marked files, the directory list, the date filter and the settings file with
// the download site. Data only: no widget, no tree node.
#include "app/MarkedFiles.h"
#include "catalogue/Catalogue.h"
#include "catalogue/DateFilter.h"
#include "catalogue/DataSource.h"
#include "settings/ProfileFile.h"

#include <QDate>
#include <QObject>

#include <memory>

namespace kca {

class BrowserState final : public QObject {
    Q_OBJECT
public:
    // What the date filter dialog held when it last closed; off until then. Category lists built from then on
    // show only the files uploaded on or after `from`.
    explicit BrowserState(const QString &catalogueFolder, QObject *parent = nullptr);

    Catalogue &catalogue() { return m_catalogue; }
    // The file list query: one category's or author's files at a time.
    Query &fileList() { return m_catalogue.fileList(); }
    // Behind the file panel: FILES.DB for a marked file, the file list for the others; off for any other node.
    DataSource &fileSource() { return m_fileSource; }
    DataSource &mirrorSource() { return m_mirrorSource; }

    MarkedFiles &markedFiles() { return m_markedFiles; }

    const DateFilter &dateFilter() const { return m_dateFilter; }
    void setDateFilter(DateFilter filter) { m_dateFilter = std::move(filter); }

    // Entry 0 is a placeholder; entry k the k-th directory of DIR.DB in ID order.
    const QStringList &directories() const { return m_directories; }
    void setDirectories(QStringList directories) { m_directories = std::move(directories); }

    // The settings file, open from start-up to the window's closing.
    void openSettings(const QString &path) { m_settings = std::make_unique<ProfileFile>(path); }
    void closeSettings() { m_settings.reset(); }
    ProfileFile *settings() const { return m_settings.get(); }
    // The prefix of every download address; empty until a site is chosen.
    QString downloadSite() const;
    void setDownloadSite(const QString &address);

private:
    Catalogue m_catalogue;
    DataSource m_fileSource;
    DataSource m_mirrorSource;
    MarkedFiles m_markedFiles;
    QStringList m_directories;
    DateFilter m_dateFilter;
    std::unique_ptr<ProfileFile> m_settings;
};

} // namespace kca
