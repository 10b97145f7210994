#pragma once
// The catalogue search's results as a table: one row per file found, in the order the search gave them. The rows
// read their texts from the search's texts, which never change, so a table of a hundred thousand files costs
// nothing until its rows are drawn. Sorting is asked of the search (sortRequested); the answer comes back as new
// results.
#include "catalogue/CatalogueSearch.h"
#include "catalogue/FileIdentity.h"

#include <QAbstractTableModel>

#include <memory>

namespace kca {

class SearchResultModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // The columns, as SearchOrder numbers them.
    enum Column { FileName, Version, Category, Author, UploadDate, Size, ColumnCount };

    explicit SearchResultModel(QObject *parent = nullptr);

    void setResults(std::shared_ptr<const SearchResults> results);
    void clear();
    const SearchResults *results() const { return m_results.get(); }

    // The file of a row, and the row of a file (its FILES.DB record), -1 when not among the results.
    int fileOf(int row) const;
    int rowOf(int file) const;
    FileIdentity identity(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order) override;

signals:
    // The view asked for another order (-1: the catalogue's own).
    void sortRequested(int column, Qt::SortOrder order);

private:
    QString text(int row, int column) const;

    std::shared_ptr<const SearchResults> m_results;
};

} // namespace kca
