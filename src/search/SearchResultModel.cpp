/*
 * Shows one shared, constant result set as a table. Each row holds only a file number, and a
 * cell's text is looked up by that number when the view asks for it. New rows come in through
 * setResults() alone, which skips the model reset if the rows and their texts are the same. sort()
 * moves no row; it passes the wish on as a signal.
 */
#include "search/SearchResultModel.h"

#include "catalogue/SearchTexts.h"
#include "catalogue/ShortDate.h"

namespace kca {

SearchResultModel::SearchResultModel(QObject *parent) : QAbstractTableModel(parent) {}

void SearchResultModel::setResults(std::shared_ptr<const SearchResults> results)
{
    // A letter typed that finds the same files in the same order changes nothing that is shown.
    if (m_results && results && m_results->texts == results->texts && m_results->rows == results->rows) {
        // Still taken over, as the request number in it may be newer. Without a reset the view
        // keeps its current row and scroll position.
        m_results = std::move(results);
        return;
    }
    beginResetModel();
    m_results = std::move(results);
    endResetModel();
}

void SearchResultModel::clear()
{
    setResults(nullptr);
}

int SearchResultModel::fileOf(int row) const
{
    // rowCount() is 0 without results or texts, so a row that passes the check can be read from
    // m_results.
    return row >= 0 && row < rowCount() ? m_results->rows[size_t(row)] : -1;
}

int SearchResultModel::rowOf(int file) const
{
    if (!m_results || file < 0)
        return -1;
    // A walk through the rows from the start, as they follow the search's order and not the file
    // numbers.
    const auto found = std::find(m_results->rows.cbegin(), m_results->rows.cend(), file);
    return found == m_results->rows.cend() ? -1 : int(found - m_results->rows.cbegin());
}

FileIdentity SearchResultModel::identity(int row) const
{
    const int file = fileOf(row);
    return file < 0 ? FileIdentity() : m_results->texts->identity(file);
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() || !m_results || !m_results->texts ? 0 : int(m_results->rows.size());
}

int SearchResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString SearchResultModel::text(int row, int column) const
{
    // No checks here: data() has made sure of the row.
    const SearchTexts &texts = *m_results->texts;
    const int file = m_results->rows[size_t(row)];
    switch (column) {
    case FileName:
        return texts.fileName(file);
    case Version:
        return texts.version(file);
    case Category: {
        // Both arguments go in at once, so a category name containing %2 stays as it is.
        const SearchCategory *category = texts.category(file);
        return category ? tr("%1 (%2)").arg(category->name, category->page) : QString();
    }
    case Author:
        return texts.author(file);
    case UploadDate:
        return shortdate::format(texts.uploadDate(file));
    case Size: {
        // An absent size leaves the cell empty; a size of 0 shows as 0.
        const std::optional<qint32> size = texts.fileSize(file);
        return size ? QString::number(*size) : QString();
    }
    default:
        return QString();
    }
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() == Size)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case FileName: return tr("File Name");
    case Version: return tr("Version");
    case Category: return tr("Category");
    case Author: return tr("Author");
    case UploadDate: return tr("Upload Date");
    case Size: return tr("Size");
    default: return QVariant();
    }
}

void SearchResultModel::sort(int column, Qt::SortOrder order)
{
    emit sortRequested(column, order);
}

} // namespace kca
