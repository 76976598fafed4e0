#pragma once

#include <QString>
#include <QUtf8StringView>

#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace vantor {

class Database;

// One use of a prepared statement: bind, step, read columns. Destroying it resets the
// statement and clears its bindings, so the cached statement holds no lock afterwards.
// Failures throw StoreError.
class Query {
public:
    Query(Database& database, sqlite3_stmt* statement);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Binds the values to the parameters 1, 2, 3, … in order.
    template <typename... Values>
    Query& bind(const Values&... values)
    {
        int index = 1;
        (bindAt(index++, values), ...);
        return *this;
    }

    // Steps to the next row; false when there is none.
    bool next();
    // Steps through a statement that returns no rows.
    void run();

    enum class Type { Integer, Float, Text, Blob, Null };
    Type type(int column) const;
    bool isText(int column) const { return type(column) == Type::Text; }
    qint64 integer(int column) const;
    QString text(int column) const;
    // Valid until the next step; no copy is made.
    QUtf8StringView utf8View(int column) const;

private:
    void bindAt(int index, qint64 value);
    void bindAt(int index, const QString& value);
    void bindAt(int index, const std::optional<QString>& value);
    void bindAt(int index, const std::optional<qint64>& value);
    void bindAt(int index, std::nullptr_t);
    void check(int resultCode) const;

    Database& m_database;
    sqlite3_stmt* m_statement;
};

// One SQLite connection with a cache of prepared statements: every SQL text is prepared
// once, on first use, and kept until the connection closes. Not thread-safe by itself: the
// owner serialises all calls. Failures throw StoreError.
class Database {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Opens an existing file; never creates one. A read-only connection changes nothing on
    // disk, not even SQLite's -wal and -shm files.
    explicit Database(const QString& path, Access access = Access::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const { return m_path; }

    // For statements without parameters and results (schema changes, pragmas).
    void execute(const char* sql);
    Query query(const char* sql);
    qint64 lastInsertId() const;
    // False while a transaction is open; SQLite may end one by itself after some errors.
    bool isAutocommit() const;
    void setBusyTimeout(int milliseconds);

    // Throws StoreError describing the connection's last error.
    [[noreturn]] void fail(int resultCode, const char* doing) const;

private:
    void open(const QString& path, Access access, bool immutable);

    sqlite3* m_db = nullptr;
    QString m_path;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
};

// Runs the statements of its scope as one transaction that is rolled back as a whole unless
// commit() succeeded. When SQLite has already rolled the transaction back on an error,
// commit() throws instead of committing what came after, and nothing is rolled back twice.
class Transaction {
public:
    enum class Kind { Read, Write };

    Transaction(Database& database, Kind kind);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& m_database;
    bool m_open = true;
};

} // namespace vantor
