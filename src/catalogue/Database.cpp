#include "catalogue/Database.h"
#include "catalogue/paradox/Paradox.h"

#include <QDateTime>
#include <QSet>

#include <sqlite3.h>

namespace kca {

struct Database::Impl {
    sqlite3 *db = nullptr;
    QSet<QString> loaded;
};

namespace {

QString sqliteMessage(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

void exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "SQLite error");
        sqlite3_free(error);
        throw CatalogueError(message);
    }
}

QString quoted(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// The declared type keeps the Paradox kind visible to statement results (sqlite3_column_decltype); the last
// word gives SQLite the affinity that stores the value unchanged.
QString declaredType(const px::FieldDef &f)
{
    using px::FieldType;
    switch (f.type) {
    case FieldType::Alpha: return QStringLiteral("ALPHA TEXT(%1)").arg(f.size);
    case FieldType::Date: return QStringLiteral("DATE INTEGER");
    case FieldType::Short: return QStringLiteral("SHORT INTEGER");
    case FieldType::Long: return QStringLiteral("LONG INTEGER");
    case FieldType::AutoIncrement: return QStringLiteral("AUTOINC INTEGER");
    case FieldType::Logical: return QStringLiteral("LOGICAL INTEGER");
    case FieldType::Time: return QStringLiteral("TIME INTEGER");
    case FieldType::Timestamp: return QStringLiteral("TIMESTAMP INTEGER");
    case FieldType::Currency: return QStringLiteral("CURRENCY REAL");
    case FieldType::Number:
    case FieldType::Bcd: return QStringLiteral("NUMBER REAL");
    case FieldType::Memo:
    case FieldType::FormattedMemo: return QStringLiteral("MEMO TEXT");
    case FieldType::Graphic: return QStringLiteral("GRAPHIC BLOB");
    case FieldType::Bytes: return QStringLiteral("BYTES BLOB");
    case FieldType::Blob:
    case FieldType::Ole: return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

class Statement {
public:
    Statement(sqlite3 *db, const QString &sql) : m_db(db)
    {
        if (sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &m_stmt, nullptr) != SQLITE_OK)
            throw CatalogueError(sqliteMessage(db));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt *get() const { return m_stmt; }
private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace

Database::Database(QString folder) : m_folder(std::move(folder)), d(std::make_unique<Impl>())
{
    if (sqlite3_open_v2(":memory:", &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw CatalogueError(QStringLiteral("Cannot start the SQL engine"));
    // Texts are QStrings on both sides, so UTF-16 storage spares a conversion per value.
    exec(d->db, QStringLiteral("PRAGMA encoding = 'UTF-16le'"));
    // Large pages: loading FILES.DB allocates and links a sixteenth as many of them.
    exec(d->db, QStringLiteral("PRAGMA page_size = 65536"));
    // A double-quoted name is always an identifier: a misspelt column fails instead of reading as a text.
    sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

Database::~Database()
{
    sqlite3_close(d->db);
}

QString Database::tablePath(const QString &tableName) const
{
    const QString path = px::findTableFile(m_folder, tableName);
    if (path.isEmpty())
        throw CatalogueError(QStringLiteral("Table '%1' does not exist").arg(tableName));
    return path;
}

sqlite3 *Database::handle()
{
    return d->db;
}

void Database::ensureLoaded(const QString &tableName)
{
    const QString name = tableName.toUpper();
    if (d->loaded.contains(name))
        return;
    const QString path = tablePath(name);
    try {
        px::Reader reader(path);
        const QVector<px::FieldDef> &fields = reader.fields();
        QStringList columns, params;
        for (const px::FieldDef &f : fields) {
            columns << quoted(f.name) + u' ' + declaredType(f);
            params << QStringLiteral("?");
        }
        exec(d->db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(name)));
        exec(d->db, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(name), columns.join(QLatin1String(", "))));
        exec(d->db, QStringLiteral("BEGIN"));
        try {
            Statement insert(d->db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted(name), params.join(u',')));
            sqlite3_stmt *st = insert.get();
            const int n = int(fields.size());
            // The texts of one record stay alive until it is inserted, so SQLite reads them without a copy.
            std::vector<QString> texts(static_cast<size_t>(n));
            reader.scan([&](const px::Reader::Record &r) {
                for (int i = 0; i < n; ++i) {
                    const int p = i + 1;
                    if (r.isBlank(i)) {
                        sqlite3_bind_null(st, p);
                        continue;
                    }
                    using px::FieldType;
                    switch (fields[i].type) {
                    case FieldType::Alpha:
                    case FieldType::Memo:
                    case FieldType::FormattedMemo: {
                        QString &text = texts[size_t(i)];
                        text = r.text(i);
                        sqlite3_bind_text16(st, p, text.utf16(), int(text.size() * 2), SQLITE_STATIC);
                        break;
                    }
                    case FieldType::Short:
                    case FieldType::Long:
                    case FieldType::AutoIncrement:
                        sqlite3_bind_int(st, p, r.integer(i));
                        break;
                    case FieldType::Logical:
                        sqlite3_bind_int(st, p, r.logical(i) ? 1 : 0);
                        break;
                    case FieldType::Date:
                        sqlite3_bind_int64(st, p, r.date(i).toJulianDay());
                        break;
                    case FieldType::Time:
                        sqlite3_bind_int(st, p, r.value(i).toTime().msecsSinceStartOfDay());
                        break;
                    case FieldType::Timestamp: {
                        const QDateTime dt = r.value(i).toDateTime();
                        sqlite3_bind_int64(st, p, QDateTime(dt.date(), dt.time(), Qt::UTC).toMSecsSinceEpoch());
                        break;
                    }
                    case FieldType::Currency:
                    case FieldType::Number:
                    case FieldType::Bcd:
                        sqlite3_bind_double(st, p, r.value(i).toDouble());
                        break;
                    default: {
                        const QByteArray bytes = r.value(i).toByteArray();
                        sqlite3_bind_blob(st, p, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                        break;
                    }
                    }
                }
                if (sqlite3_step(st) != SQLITE_DONE)
                    throw CatalogueError(sqliteMessage(d->db));
                sqlite3_reset(st);
                return true;
            });
            const px::Header &h = reader.header();
            if (h.keyed && h.keyFieldCount > 0 && !fields.isEmpty())
                exec(d->db, QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                .arg(quoted(name + QStringLiteral("#key")), quoted(name), quoted(fields[0].name)));
            exec(d->db, QStringLiteral("COMMIT"));
        } catch (...) {
            sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const px::Error &e) {
        sqlite3_exec(d->db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(name)).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
        throw CatalogueError(QStringLiteral("%1: %2").arg(name, e.message()));
    } catch (const CatalogueError &) {
        sqlite3_exec(d->db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(name)).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
        throw;
    }
    d->loaded.insert(name);
}

} // namespace kca
