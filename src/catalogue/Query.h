#pragma once
#include "catalogue/DataSet.h"
#include "catalogue/Statements.h"

namespace kca {

class Database;

// One statement run on the catalogue's SQLite connection; its rows are found at open. Results that are columns of
// the tables are read from the tables, where they lie; computed ones are held.
class Query final : public DataSet {
    Q_OBJECT
public:
    explicit Query(Database &db, QObject *parent = nullptr);
    ~Query() override;

    // On the closed query; clears the bound values. Written as the program's statements are: table files as
    // double-quoted names ("FILES.DB"), each made a table of the connection when first named; "" is the empty
    // text constant.
    void setSql(const QString &sql);
    // Values are bound by number, from 1, to the statement's "?" parameters; never spliced into its text.
    void bindValue(int index, const QVariant &value);

    // Closes the query and opens it on `statement` with its values bound. The filter is switched off, or, with
    // a condition, set to it and switched on.
    void run(const Statement &statement, const std::optional<RowCondition> &condition = std::nullopt);

protected:
    void doOpen() override;
    void doClose() override;
    int rowCount() const override;
    bool cellIsNull(int row, int field) const override;
    QVariant cellValue(int row, int field) const override;
    QString cellText(int row, int field) const override;
private:
    Database &m_db;
    QString m_sql;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kca
