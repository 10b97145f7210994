#pragma once
// Uploads per month of the years the statistics chart shows.
#include <QtGlobal>

#include <array>

namespace kca {

class DataSet;

class UploadCounts final {
public:
    static constexpr int FirstYear = 1995;
    static constexpr int LastYear = 2000;
    static constexpr int YearCount = LastYear - FirstYear + 1;

    // Counts every record of an open data set by its UploadDate, from the first record to the last; dates outside
    // FirstYear to LastYear are left out. A record without a valid upload date stops the count with an error.
    static UploadCounts count(DataSet &files);

    quint32 at(int year, int month) const { return m_counts[(month - 1) * YearCount + (year - FirstYear)]; }
    bool operator==(const UploadCounts &) const = default;

private:
    std::array<quint32, 12 * YearCount> m_counts{};
};

} // namespace kca
