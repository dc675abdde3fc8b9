#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace orvanto {

class Statement;

// One SQLite connection: rollback journal, synchronous=FULL (a commit is on disk when it
// returns), and a busy handler that retries a lock 15 times, 100 ms apart.
//
// Contest logs travel between stations, so every file is opened as one from a stranger: in
// SQLite's defensive mode, with the schema untrusted (no function with side effects runs from
// it), triggers and views switched off, and a file whose schema holds a trigger or a view is
// refused (DbError::Kind::Untrusted) before anything is written to it. The program itself
// creates neither.
class Connection {
public:
    enum class Target {
        File,          // path names a file; a name beginning with "file:" is only a name
        SharedMemory,  // path is the "file:...?mode=memory&cache=shared" URI of an in-memory table
    };

    // Opens the database; create=false refuses a missing file.
    Connection(const QString& path, bool create, Target target = Target::File);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(const QString& sql);
    // A prepared statement kept for the life of the connection.
    Statement& Cached(const QString& sql);
    sqlite3* Handle() const { return db_; }
    const QString& Path() const { return path_; }
    bool InTransaction() const;

    // Throws the DbError that fits the SQLite result code; context names what was being done.
    [[noreturn]] void Raise(int code, const QString& context) const;

private:
    void Harden();
    void RefuseForeignSchemaObjects();

    sqlite3* db_ = nullptr;
    QString path_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
};

// A prepared statement. Binding is by 1-based position; values only ever reach SQL as bound
// parameters.
class Statement {
public:
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Reset();
    void Bind(int position, const QVariant& value);
    void BindInt(int position, qint64 value);
    void BindNull(int position);
    // True while a row is there; throws on error.
    bool Step();

    int ColumnCount() const;
    int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_NULL
    qint64 ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    QString ColumnText(int column) const;
    // Raw UTF-8 bytes of a text column, valid until the next Step or Reset.
    const char* ColumnBytes(int column, int& length) const;
    QVariant ColumnValue(int column) const;

    sqlite3_stmt* Handle() const { return stmt_; }

private:
    Connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
};

// Resets a statement when the scope ends, so no read lock outlives its use.
class StatementScope {
public:
    explicit StatementScope(Statement& statement) : statement_(statement) {}
    ~StatementScope() { statement_.Reset(); }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    Statement& statement_;
};

// Quotes an identifier that has already been checked against the table's fields.
QString QuoteIdentifier(const QString& name);

}  // namespace orvanto
