/*
 * Stores each table as an SQLite file of rows and indexes next to a catalogue file of index
 * definitions, and creates, checks, rebuilds and removes these pairs. CreateTable and Repair both
 * build a new database under a side name inside an exclusive transaction through CreateSchema,
 * then move it onto the real name with ReplaceFile. Repair reads a padded working copy made by
 * RepairSource and decides whether the table is sound; if it is not, it copies out what
 * CopyReadableRows can still read and keeps the old file under a damaged name. In-memory tables
 * are shared-cache SQLite databases named by MemoryUri, each kept open by its own connection in
 * memoryTables_.
 */
#include "db/TableEngine.h"

#include "db/Catalogue.h"
#include "db/DbError.h"
#include "db/Sqlite.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace orvanto {

namespace {

// The SQLite table name spliced into every statement here; it is written into the SQL text as is,
// not quoted.
const QString kRows = QString::fromLatin1(kRowsTable);

// After a damaged page, the repair probes this many row ids one by one at most.
constexpr qint64 kMaxProbes = 200000;

// Removes a database and its rollback journal together. A file that is already missing is ignored,
// so this also clears leftovers from an earlier failed run.
void RemoveDatabaseFiles(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Reads the index definitions back from the SQLite schema, for a table whose catalogue is lost.
IndexDefs IndexesFromSchema(Connection& connection) {
    IndexDefs indexes;
    // Automatic indexes that SQLite creates for constraints have no sql text, so only indexes made
    // by CREATE INDEX are listed.
    Statement list(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' "
                                              "AND tbl_name=? AND sql IS NOT NULL"));
    list.Bind(1, kRows);
    QStringList names;
    while (list.Step()) {
        names << list.ColumnText(0);
    }
    for (const QString& sqliteName : names) {
        Statement info(connection,
                       QStringLiteral("PRAGMA index_info(%1)").arg(QuoteIdentifier(sqliteName)));
        QStringList fields;
        while (info.Step()) {
            fields << info.ColumnText(2);
        }
        IndexDef index;
        index.fields = fields.join(u';');
        // This reverses the naming that SqliteIndexName applies in IndexSql: "primary_key" becomes
        // the primary index, and "ix_byCall" becomes the index named "byCall".
        if (sqliteName == QLatin1String("primary_key")) {
            index.kind = IndexKind::Primary;
        } else {
            index.name =
                sqliteName.startsWith(QLatin1String("ix_")) ? sqliteName.mid(3) : sqliteName;
        }
        indexes.push_back(index);
    }
    return indexes;
}

// A working copy of a damaged file for the repair to read, padded back to the size its header
// gives when it was cut short, so that SQLite can read the schema and the surviving pages.
QString RepairSource(const QString& data, const QString& scratch) {
    // With no scratch folder set, the copy goes next to the damaged file.
    const QString folder = scratch.isEmpty() ? QFileInfo(data).absolutePath() : scratch;
    const QString copy = WithTrailingSeparator(folder) + QFileInfo(data).fileName() +
                         QStringLiteral(".repair-source");
    RemoveDatabaseFiles(copy);
    // The repair works only on this copy. Copying the journal too lets SQLite roll it back into
    // the copy, and the original file is not written to.
    QFile::copy(data, copy);
    QFile::copy(data + QStringLiteral("-journal"), copy + QStringLiteral("-journal"));
    QFile file(copy);
    if (!file.open(QIODevice::ReadWrite)) {
        // If the copy cannot be opened, the repair reads the original file instead.
        return data;
    }
    const QByteArray header = file.read(100);
    // In the SQLite header, bytes 16-17 hold the page size big-endian, where the value 1 stands
    // for 65536, and bytes 28-31 hold the page count.
    if (header.size() == 100 && header.startsWith("SQLite format 3")) {
        const auto byte = [&](int i) {
            return static_cast<quint32>(static_cast<quint8>(header[i]));
        };
        quint32 pageSize = (byte(16) << 8) | byte(17);
        if (pageSize == 1) {
            pageSize = 65536;
        }
        const quint32 pages = (byte(28) << 24) | (byte(29) << 16) | (byte(30) << 8) | byte(31);
        const qint64 expected = static_cast<qint64>(pageSize) * pages;
        // Example: a page size of 4096 with 10 pages gives 40960 bytes, so a copy cut to 32768
        // bytes is grown to 40960. The missing tail reads as zero bytes.
        if (file.size() < expected) {
            file.resize(expected);
        }
    }
    return copy;
}

bool IntegrityOk(Connection& connection) {
    Statement check(connection, QStringLiteral("PRAGMA integrity_check"));
    return check.Step() && check.ColumnText(0) == QLatin1String("ok");
}

}  // namespace

// An empty scratch directory is allowed; in that case RepairSource works next to each table.
TableEngine::TableEngine(QString scratchDirectory) : scratch_(std::move(scratchDirectory)) {
    if (!scratch_.isEmpty()) {
        QDir().mkpath(scratch_);
    }
}

TableEngine::~TableEngine() = default;

// Only a trailing ".dat" is dropped, in any case: "Log.DAT" gives "Log", while "Log.idx" stays
// "Log.idx".
QString TableEngine::BaseName(const QString& name) {
    return name.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

QString TableEngine::DataFile(const QString& directory, const QString& name) {
    // The table name is reduced by BaseName first, so "Log" and "Log.dat" both map to the same
    // file.
    return WithTrailingSeparator(directory) + BaseName(name) + QStringLiteral(".dat");
}

QString TableEngine::IndexFile(const QString& directory, const QString& name) {
    return WithTrailingSeparator(directory) + BaseName(name) + QStringLiteral(".idx");
}

bool TableEngine::Exists(const QString& directory, const QString& name) const {
    // A table counts as present only when both its data file and its catalogue are present.
    return QFile::exists(DataFile(directory, name)) && QFile::exists(IndexFile(directory, name));
}

QString IndexSql(const IndexDef& index) {
    QStringList columns;
    for (const QString& field : SplitFieldList(index.fields)) {
        columns << QuoteIdentifier(field);
    }
    // A primary index becomes UNIQUE, so it also enforces distinct keys. IF NOT EXISTS lets the
    // statement run on a schema that already has the index.
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(index.kind == IndexKind::Primary ? QStringLiteral("UNIQUE ") : QString(),
             QuoteIdentifier(SqliteIndexName(index)), kRows, columns.join(u','));
}

void CreateSchema(Connection& connection, const FieldDefs& fields, const IndexDefs& indexes) {
    if (fields.empty()) {
        throw DbError(DbError::Kind::Usage, QStringLiteral("A table needs at least one field"));
    }
    QStringList columns;
    for (const FieldDef& field : fields) {
        // FindField gives the first position holding the name. For fields [a, b, a], the third
        // field looks up position 0, which is not 2, so the call throws.
        if (FindField(fields, field.name) != &field - fields.data()) {
            throw DbError(DbError::Kind::Usage,
                          QStringLiteral("Field %1 is defined twice").arg(field.name));
        }
        columns << QuoteIdentifier(field.name) + u' ' + DeclaredType(field);
    }
    connection.Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(kRows, columns.join(u',')));
    for (const IndexDef& index : indexes) {
        for (const QString& field : SplitFieldList(index.fields)) {
            // Every index field is checked before that index's SQL runs. A throw leaves the
            // earlier statements inside the caller's transaction.
            if (FindField(fields, field) < 0) {
                throw DbError(
                    DbError::Kind::NotFound,
                    QStringLiteral("Index field '%1' is not a field of the table").arg(field));
            }
        }
        connection.Exec(IndexSql(index));
    }
    // Every new schema gets the one-row change counter in the same transaction.
    EnsureChangeCounter(connection);
}

bool HasChangeCounter(Connection& connection) {
    Statement exists(connection,
                     QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
    exists.Bind(1, QString::fromLatin1(kChangesTable));
    if (!exists.Step()) {
        return false;
    }
    // A table of that name in a file from elsewhere may have another shape.
    try {
        // If the table has no column n, preparing this statement throws, and the catch turns that
        // into false. Exactly one non-null n row is required.
        Statement rows(connection, QStringLiteral("SELECT count(n) FROM %1")
                                       .arg(QLatin1String(kChangesTable)));
        return rows.Step() && rows.ColumnInt(0) == 1;
    } catch (const DbError&) {
        return false;
    }
}

void EnsureChangeCounter(Connection& connection) {
    const QString changes = QString::fromLatin1(kChangesTable);
    // The INSERT adds its single zero row only to an empty table, so calling this again never adds
    // a second row.
    connection.Exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (n INTEGER NOT NULL)").arg(changes));
    connection.Exec(
        QStringLiteral("INSERT INTO %1 SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM %1)").arg(changes));
}

FieldDefs ReadSchema(Connection& connection) {
    Statement info(connection, QStringLiteral("PRAGMA table_info(%1)").arg(kRows));
    FieldDefs fields;
    while (info.Step()) {
        FieldDef field;
        if (!FieldFromDeclaredType(info.ColumnText(1), info.ColumnText(2), field)) {
            throw DbError(DbError::Kind::Corrupt,
                          QStringLiteral("Unknown field type %1").arg(info.ColumnText(2)));
        }
        fields.push_back(field);
    }
    // No columns means that the rows table is missing, so the file is reported as holding no
    // table.
    if (fields.empty()) {
        throw DbError(DbError::Kind::Corrupt,
                      QStringLiteral("%1 holds no table").arg(connection.Path()));
    }
    return fields;
}

void TableEngine::CreateTable(const QString& directory, const QString& name,
                              const FieldDefs& fields, const IndexDefs& indexes) {
    const QString data = DataFile(directory, name);
    if (QFile::exists(data)) {
        throw DbError(DbError::Kind::Usage,
                      QStringLiteral("Table %1 already exists").arg(BaseName(name)));
    }
    // The table is built under a side name and appears under its real name only after it is
    // complete.
    const QString building = data + QStringLiteral(".creating");
    RemoveDatabaseFiles(building);
    try {
        // Any failure while building, whatever its type, removes the partial file and is rethrown
        // unchanged.
        Connection connection(building, true);
        connection.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
        CreateSchema(connection, fields, indexes);
        connection.Exec(QStringLiteral("COMMIT"));
    } catch (...) {
        RemoveDatabaseFiles(building);
        throw;
    }
    // The catalogue is written before the data file is moved into place, so the moment the .dat
    // exists the table has both of the files that Exists requires.
    if (!WriteCatalogue(IndexFile(directory, name), indexes) || !ReplaceFile(building, data)) {
        RemoveDatabaseFiles(building);
        throw DbError(
            DbError::Kind::Io,
            QStringLiteral("Cannot create table %1 in %2").arg(BaseName(name), directory));
    }
}

bool TableEngine::DeleteTable(const QString& directory, const QString& name) {
    const QString data = DataFile(directory, name);
    // The data file is removed together with its journal. The return value also reports true when
    // the files never existed.
    RemoveDatabaseFiles(data);
    QFile::remove(IndexFile(directory, name));
    return !QFile::exists(data) && !QFile::exists(IndexFile(directory, name));
}

TableEngine::RepairResult TableEngine::Repair(const QString& directory, const QString& name,
                                              const FieldDefs* fallbackFields) {
    const QString data = DataFile(directory, name);
    if (!QFile::exists(data)) {
        throw DbError(DbError::Kind::NotFound,
                      QStringLiteral("Table %1 does not exist").arg(BaseName(name)));
    }
    // The catalogue, when it is readable, takes precedence over the index list found in the
    // schema.
    std::optional<IndexDefs> indexes = ReadCatalogue(IndexFile(directory, name));
    FieldDefs fields;
    std::unique_ptr<Connection> source;
    bool valid = indexes.has_value();
    try {
        // The original is opened only to test whether its schema reads. The repair itself reads
        // the working copy.
        Connection original(data, false);
        ReadSchema(original);
    } catch (const DbError& error) {
        // A stranger's file is refused as it is: rebuilding it would drop what it holds and
        // put an empty table in its place.
        if (error.kind() == DbError::Kind::Untrusted) {
            throw;
        }
        // Every other failure only marks the table as needing a rebuild.
        valid = false;
    }
    const QString sourcePath = RepairSource(data, scratch_);
    try {
        source = std::make_unique<Connection>(sourcePath, false);
        // If this throws, fields stays empty and the rebuild falls back to fallbackFields.
        fields = ReadSchema(*source);
        if (!indexes) {
            indexes = IndexesFromSchema(*source);
        }
        Statement pages(*source, QStringLiteral("PRAGMA page_count"));
        Statement size(*source, QStringLiteral("PRAGMA page_size"));
        pages.Step();
        size.Step();
        // The file counts as sound only if all of these hold: the catalogue was read, the original
        // opened, the original is at least as large as its header's pages times page size (the
        // copy may have been padded), the integrity check passes, and each catalogued index exists
        // under its SQLite name.
        valid = valid && QFileInfo(data).size() >= pages.ColumnInt(0) * size.ColumnInt(0) &&
                IntegrityOk(*source);
        if (valid) {
            for (const IndexDef& index : *indexes) {
                Statement exists(*source, QStringLiteral("SELECT 1 FROM sqlite_master WHERE "
                                                         "type='index' AND name=?"));
                exists.Bind(1, SqliteIndexName(index));
                valid = valid && exists.Step();
            }
        }
    } catch (const DbError& error) {
        if (error.kind() == DbError::Kind::Untrusted) {
            // The working copy is closed before it is deleted.
            source.reset();
            RemoveDatabaseFiles(sourcePath);
            throw;
        }
        valid = false;
    }
    // A sound table is left untouched, and only the working copy is removed.
    if (valid) {
        source.reset();
        RemoveDatabaseFiles(sourcePath);
        return RepairResult{true, 0};
    }
    if (fields.empty()) {
        if (fallbackFields == nullptr) {
            throw DbError(DbError::Kind::Corrupt,
                          QStringLiteral("Table %1 is damaged beyond repair").arg(BaseName(name)));
        }
        fields = *fallbackFields;
    }
    // If neither the catalogue nor the schema gave indexes, the table is rebuilt with none.
    if (!indexes) {
        indexes = IndexDefs{};
    }

    const QString rebuilt = data + QStringLiteral(".repairing");
    RemoveDatabaseFiles(rebuilt);
    int recovered = 0;
    {
        Connection target(rebuilt, true);
        target.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
        CreateSchema(target, fields, *indexes);
        QStringList columns;
        QString marks;
        for (const FieldDef& field : fields) {
            columns << QuoteIdentifier(field.name);
            // One placeholder per field; for three fields this builds "?,?,?".
            marks += marks.isEmpty() ? QLatin1String("?") : QLatin1String(",?");
        }
        // OR IGNORE drops rows that would break the unique primary index, instead of failing the
        // whole copy.
        Statement insert(target, QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                     .arg(kRows, columns.join(u','), marks));
        if (source != nullptr) {
            // If the working copy could not be opened, the rebuilt table stays empty.
            recovered = CopyReadableRows(*source, columns, insert);
        }
        target.Exec(QStringLiteral("COMMIT"));
    }
    // The working copy is closed before its file is removed.
    source.reset();
    RemoveDatabaseFiles(sourcePath);

    const QString damaged = data + QStringLiteral(".damaged");
    RemoveDatabaseFiles(damaged);
    // A journal left beside the damaged file must go with it, or it would be played back
    // into the rebuilt table.
    ReplaceFile(data + QStringLiteral("-journal"), damaged + QStringLiteral("-journal"));
    // The damaged file is moved aside first, so the rebuilt file can take its name. The catalogue
    // is rewritten last, with the indexes actually used for the rebuild.
    if (!ReplaceFile(data, damaged) || !ReplaceFile(rebuilt, data) ||
        !WriteCatalogue(IndexFile(directory, name), *indexes)) {
        throw DbError(DbError::Kind::Io,
                      QStringLiteral("Cannot replace the damaged table %1").arg(BaseName(name)));
    }
    return RepairResult{false, recovered};
}

// Copies rows from source in rowid order and returns how many it passed to insert; rows that
// INSERT OR IGNORE drops are counted as well.
int TableEngine::CopyReadableRows(Connection& source, const QStringList& columns,
                                  Statement& insert) {
    const int count = static_cast<int>(columns.size());
    Statement scan(source,
                   QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid")
                       .arg(columns.join(u','), kRows));
    // Stays -1 when max(rowid) cannot be read; then only kMaxProbes limits the retries.
    qint64 maxRowId = -1;
    try {
        Statement max(source, QStringLiteral("SELECT max(rowid) FROM %1").arg(kRows));
        if (max.Step()) {
            maxRowId = max.ColumnInt(0);
        }
    } catch (const DbError&) {
    }
    int copied = 0;
    qint64 next = 0;
    // Each pass scans from rowid next. A read error restarts the scan one rowid further on.
    // Example: rows 1 to 10 with row 5 unreadable: the first pass copies 1 to 4 and sets next to
    // 5, the error moves next to 6, and the second pass copies 6 to 10 and ends.
    for (qint64 probes = 0; probes < kMaxProbes; ++probes) {
        scan.Reset();
        scan.BindInt(1, next);
        try {
            while (scan.Step()) {
                next = scan.ColumnInt(0) + 1;
                insert.Reset();
                for (int i = 0; i < count; ++i) {
                    insert.Bind(i + 1, scan.ColumnValue(i + 1));
                }
                insert.Step();
                ++copied;
            }
            // A scan that runs to its end without an error finishes the copy.
            break;
        } catch (const DbError&) {
            // A damaged page: step past the row id that could not be read.
            ++next;
            if (maxRowId >= 0 && next > maxRowId) {
                break;
            }
        }
    }
    // Resetting ends the read on source before the caller closes it.
    scan.Reset();
    return copied;
}

QString TableEngine::MemoryUri(const QString& name) const {
    // The engine's address in hex keeps the databases of two engines apart, and the name is
    // percent-encoded, so "my log" becomes "my%20log".
    const QString id = QStringLiteral("orvanto-%1-%2")
                           .arg(reinterpret_cast<quintptr>(this), 0, 16)
                           .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)));
    // With mode=memory and cache=shared, every connection opened on the same URI reaches the same
    // in-memory database.
    return QStringLiteral("file:%1?mode=memory&cache=shared").arg(id);
}

bool TableEngine::MemoryTableExists(const QString& name) const {
    return memoryTables_.contains(BaseName(name));
}

void TableEngine::CreateMemoryTable(const QString& name, const FieldDefs& fields,
                                    const IndexDefs& indexes) {
    // The keeper is opened first so the database exists while its schema is created. If
    // CreateSchema throws, the keeper is destroyed and nothing is recorded.
    auto keeper = std::make_unique<Connection>(MemoryUri(BaseName(name)), true,
                                               Connection::Target::SharedMemory);
    CreateSchema(*keeper, fields, indexes);
    // Assigning to an existing name destroys that name's previous keeper connection.
    memoryTables_[BaseName(name)] = MemoryTable{std::move(keeper), indexes};
}

IndexDefs TableEngine::MemoryTableIndexes(const QString& name) const {
    const auto it = memoryTables_.find(BaseName(name));
    // An unknown name gives an empty list rather than an error.
    return it != memoryTables_.end() ? it->second.indexes : IndexDefs{};
}

void TableEngine::DropMemoryTable(const QString& name) {
    // Erasing the entry closes its keeper connection. SQLite frees the shared in-memory database
    // once no connection to its URI remains open.
    memoryTables_.erase(BaseName(name));
}

}  // namespace orvanto
