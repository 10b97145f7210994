#pragma once
#include <QString>
#include <stdexcept>

namespace kca {

// Every failure of the engine; the text is what the user sees in the general error report.
class CatalogueError final : public std::runtime_error {
public:
    explicit CatalogueError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace kca
