#include "db/Sqlite.h"

#include "db/DbError.h"

#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <chrono>
#include <thread>

namespace orvanto {

namespace {

constexpr int kLockRetries = 15;
constexpr auto kLockRetryPause = std::chrono::milliseconds(100);

// SQLite passes the number of earlier calls for the same lock. Returning 1 retries after the pause
// and 0 gives up, so a lock held for more than about 1.5 s (15 × 100 ms) ends in SQLITE_BUSY,
// which KindOf reports as Locked.
int BusyHandler(void*, int count) {
    if (count >= kLockRetries) {
        return 0;
    }
    std::this_thread::sleep_for(kLockRetryPause);
    return 1;
}

DbError::Kind KindOf(int code) {
    // Extended result codes are on, so only the low byte names the primary code;
    // SQLITE_IOERR_READ, for one, maps to Io.
    switch (code & 0xff) {
        case SQLITE_CONSTRAINT:
            return DbError::Kind::KeyViolation;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return DbError::Kind::Corrupt;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DbError::Kind::Locked;
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return DbError::Kind::Io;
        default:
            return DbError::Kind::Usage;
    }
}

}  // namespace

QString QuoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

Connection::Connection(const QString& path, bool create, Target target) : path_(path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (create) {
        flags |= SQLITE_OPEN_CREATE;
    }
    // An absolute path never reads as a URI, whatever the SQLite build's default: a log named
    // "file:x.dat" is that file, not a URI with parameters of its own.
    QString name = path;
    if (target == Target::SharedMemory) {
        flags |= SQLITE_OPEN_URI;
    } else {
        name = QFileInfo(path).absoluteFilePath();
    }
    const int rc = sqlite3_open_v2(QFile::encodeName(name).constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, holding the error text. It
        // is closed here, and sqlite3_close accepts a null handle.
        const QString message = db_ != nullptr ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError(KindOf(rc), QStringLiteral("Cannot open %1: %2").arg(path, message));
    }
    // KindOf masks these extended codes back to their primary code.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, BusyHandler, nullptr);
    try {
        Harden();
        // Before the first pragma: setting the journal mode may write to the file.
        RefuseForeignSchemaObjects();
        Exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        Exec(QStringLiteral("PRAGMA synchronous=FULL"));
        // A contest log of some ten thousand QSOs with its indexes stays in memory.
        Exec(QStringLiteral("PRAGMA cache_size=-16384"));
    } catch (...) {
        // A file that is not a database fails here; the destructor will not run.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

void Connection::Harden() {
    const struct {
        int option;
        int value;
    } settings[] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
    };
    for (const auto& setting : settings) {
        // Each option takes the new value and a pointer for the resulting setting, and nullptr
        // means the result is not wanted. An option the linked SQLite rejects throws, so the
        // connection is never used without every setting.
        const int rc = sqlite3_db_config(db_, setting.option, setting.value, nullptr);
        if (rc != SQLITE_OK) {
            Raise(rc, path_);
        }
    }
}

void Connection::RefuseForeignSchemaObjects() {
    QStringList objects;
    {
        Statement list(*this, QStringLiteral("SELECT type, name FROM sqlite_master "
                                             "WHERE type IN ('trigger', 'view') ORDER BY rowid"));
        while (list.Step()) {
            objects << QStringLiteral("the %1 \"%2\"").arg(list.ColumnText(0), list.ColumnText(1));
        }
    }
    // Every trigger and view is named in the message in schema order, as in: the trigger "t1", the
    // view "v".
    if (!objects.isEmpty()) {
        throw DbError(DbError::Kind::Untrusted,
                      QStringLiteral("%1 was not opened: it holds %2, which Orvanto never creates")
                          .arg(path_, objects.join(QStringLiteral(", "))));
    }
}

Connection::~Connection() {
    // Cached statements are finalised first, because sqlite3_close refuses to close a connection
    // that still has unfinalised statements.
    cache_.clear();
    sqlite3_close(db_);
}

void Connection::Exec(const QString& sql) {
    char* error = nullptr;
    // sqlite3_exec runs each statement in the text in turn and stops at the first error. SQLite
    // allocates that error's message, and this code frees it.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error != nullptr ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        throw DbError(KindOf(rc), QStringLiteral("%1: %2").arg(path_, message));
    }
}

Statement& Connection::Cached(const QString& sql) {
    // Keyed by the exact SQL text, so two spellings of one query get two statements. Each
    // Statement sits behind a unique_ptr, so the returned reference stays valid when the map
    // rehashes.
    const std::string key = sql.toStdString();
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        it = cache_.emplace(key, std::make_unique<Statement>(*this, sql)).first;
    }
    return *it->second;
}

bool Connection::InTransaction() const {
    // SQLite leaves autocommit mode while a BEGIN is open, so 0 means a transaction is active.
    return sqlite3_get_autocommit(db_) == 0;
}

void Connection::Raise(int code, const QString& context) const {
    // The message is the connection's latest error, so Raise must come before any other call on
    // the connection replaces it.
    const QString detail = QString::fromUtf8(sqlite3_errmsg(db_));
    throw DbError(KindOf(code), QStringLiteral("%1: %2").arg(context, detail));
}

Statement::Statement(Connection& connection, const QString& sql)
    : connection_(connection), sql_(sql) {
    const QByteArray text = sql.toUtf8();
    // The byte length is passed so SQLite need not search for a terminating zero; only the first
    // statement in the text is prepared.
    const int rc = sqlite3_prepare_v2(connection.Handle(), text.constData(),
                                      static_cast<int>(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        // The throw leaves the constructor, so the destructor does not run for a statement that
        // failed to prepare.
        connection.Raise(rc, connection.Path());
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    // Clearing the bindings sets every parameter back to NULL, so a reused statement never carries
    // a value from its last use.
    sqlite3_clear_bindings(stmt_);
}

void Statement::Bind(int position, const QVariant& value) {
    int rc = SQLITE_OK;
    // A null QVariant of any type binds SQL NULL.
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt_, position);
    } else {
        switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            // UInt widens to 64 bits without loss. Every type not listed, such as a QString or a
            // date, is bound as its text.
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt_, position, value.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt_, position, value.toDouble());
                break;
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text(stmt_, position, text.constData(),
                                       static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
    }
    if (rc != SQLITE_OK) {
        connection_.Raise(rc, connection_.Path());
    }
}

void Statement::BindInt(int position, qint64 value) {
    sqlite3_bind_int64(stmt_, position, value);
}

void Statement::BindNull(int position) {
    sqlite3_bind_null(stmt_, position);
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // The failed statement is reset before the error is thrown, so it is not left mid-step.
    sqlite3_reset(stmt_);
    connection_.Raise(rc, connection_.Path());
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

int Statement::ColumnType(int column) const {
    return sqlite3_column_type(stmt_, column);
}

qint64 Statement::ColumnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::ColumnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

QString Statement::ColumnText(int column) const {
    int length = 0;
    const char* bytes = ColumnBytes(column, length);
    return QString::fromUtf8(bytes, length);
}

const char* Statement::ColumnBytes(int column, int& length) const {
    // The text call comes before the length call, as SQLite requires for the length to count the
    // bytes of the converted text.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    length = sqlite3_column_bytes(stmt_, column);
    return bytes;
}

QVariant Statement::ColumnValue(int column) const {
    switch (ColumnType(column)) {
        case SQLITE_INTEGER:
            return QVariant(ColumnInt(column));
        case SQLITE_FLOAT:
            return QVariant(ColumnDouble(column));
        case SQLITE_NULL:
            return QVariant();
        // Text and blobs both come back as a QString.
        default:
            return QVariant(ColumnText(column));
    }
}

}  // namespace orvanto
