#include "clipboard/Database.h"

#include "clipboard/StoreError.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <utility>

#include <sqlite3.h>

namespace vantor {

namespace {

// A reader of a write-ahead-logged file makes its -wal and -shm files when no connection has
// them, and cannot remove them again (nor make them in a folder it may not write). Without
// them no connection has the file open; one that opens it now writes to its own log, not to
// the file, until it has logged far more than a start-up writes. So such a file is read as
// it is, without those files.
bool isClosedWriteAheadLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The file format's read and write versions: 2 means write-ahead logging.
    const QByteArray header = file.read(20);
    return header.size() == 20 && header[18] == 2 && header[19] == 2
        && !QFileInfo::exists(path + QStringLiteral("-wal")) && !QFileInfo::exists(path + QStringLiteral("-shm"));
}

} // namespace

StoreError::StoreError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QString StoreError::message() const
{
    return QString::fromStdString(what());
}

Query::Query(Database& database, sqlite3_stmt* statement)
    : m_database(database)
    , m_statement(statement)
{
}

Query::~Query()
{
    // The result of reset repeats the last step's error, which was already thrown.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

bool Query::next()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    m_database.fail(result, sqlite3_sql(m_statement));
}

void Query::run()
{
    while (next()) {
    }
}

Query::Type Query::type(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER: return Type::Integer;
    case SQLITE_FLOAT: return Type::Float;
    case SQLITE_TEXT: return Type::Text;
    case SQLITE_BLOB: return Type::Blob;
    default: return Type::Null;
    }
}

qint64 Query::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString Query::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

QUtf8StringView Query::utf8View(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QUtf8StringView(data, sqlite3_column_bytes(m_statement, column));
}

void Query::bindAt(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_statement, index, value));
}

void Query::bindAt(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    check(sqlite3_bind_text64(m_statement, index, utf8.constData(), quint64(utf8.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Query::bindAt(int index, const std::optional<QString>& value)
{
    if (value)
        bindAt(index, *value);
    else
        bindAt(index, nullptr);
}

void Query::bindAt(int index, const std::optional<qint64>& value)
{
    if (value)
        bindAt(index, *value);
    else
        bindAt(index, nullptr);
}

void Query::bindAt(int index, std::nullptr_t)
{
    check(sqlite3_bind_null(m_statement, index));
}

void Query::check(int resultCode) const
{
    if (resultCode != SQLITE_OK)
        m_database.fail(resultCode, sqlite3_sql(m_statement));
}

Database::Database(const QString& path, Access access)
    : m_path(path)
{
    open(path, access, access == Access::ReadOnly && isClosedWriteAheadLog(path));
}

void Database::open(const QString& path, Access access, bool immutable)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    QByteArray name = path.toUtf8();
    if (access == Access::ReadWrite) {
        flags |= SQLITE_OPEN_READWRITE;
    } else {
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = "file:" + QUrl::toPercentEncoding(path, "/") + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
    }
    const int result = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (result != SQLITE_OK) {
        const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                    : QString::fromUtf8(sqlite3_errstr(result));
        sqlite3_close_v2(std::exchange(m_db, nullptr));
        throw StoreError(QStringLiteral("Cannot open %1: %2").arg(path, reason));
    }
    sqlite3_extended_result_codes(m_db, 1);
}

Database::~Database()
{
    for (const auto& [sql, statement] : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

void Database::execute(const char* sql)
{
    const int result = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        fail(result, sql);
}

Query Database::query(const char* sql)
{
    auto [it, inserted] = m_statements.try_emplace(sql, nullptr);
    if (inserted) {
        const int result = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT,
                                              &it->second, nullptr);
        if (result != SQLITE_OK) {
            m_statements.erase(it);
            fail(result, sql);
        }
    }
    return Query(*this, it->second);
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool Database::isAutocommit() const
{
    return sqlite3_get_autocommit(m_db) != 0;
}

void Database::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_db, milliseconds);
}

void Database::fail(int resultCode, const char* doing) const
{
    QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
    if ((resultCode & 0xff) == SQLITE_NOTADB)
        reason = QStringLiteral("the file is not a SQLite database");
    throw StoreError(QStringLiteral("%1: %2 (while running \"%3\")")
                         .arg(m_path, reason, QString::fromUtf8(doing)));
}

Transaction::Transaction(Database& database, Kind kind)
    : m_database(database)
{
    // A writer takes the write lock at once: a read that later turned into a write could
    // fail with SQLITE_BUSY, which the busy timeout cannot wait out.
    m_database.query(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN").run();
}

Transaction::~Transaction()
{
    if (!m_open || m_database.isAutocommit())
        return;
    try {
        m_database.query("ROLLBACK").run();
    } catch (const StoreError&) {
        // Nothing more can be done; SQLite rolls back when the connection closes.
    }
}

void Transaction::commit()
{
    if (m_database.isAutocommit()) {
        m_open = false;
        throw StoreError(QStringLiteral("%1: the transaction was rolled back after an error")
                             .arg(m_database.path()));
    }
    m_database.query("COMMIT").run();
    m_open = false;
}

} // namespace vantor
