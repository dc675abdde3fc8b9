#pragma once

#include "db/FieldDef.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace orvanto {

class Connection;

// The table engine of the program: one instance, created at start. A table is the pair
// "<name>.dat" (an SQLite database holding the rows and the indexes) and "<name>.idx" (the
// index catalogue) in one folder. In-memory tables live as long as the engine.
class TableEngine {
public:
    // The database name of in-memory tables.
    static inline const QString kMemory = QStringLiteral(":memory:");

    explicit TableEngine(QString scratchDirectory);
    ~TableEngine();
    TableEngine(const TableEngine&) = delete;
    TableEngine& operator=(const TableEngine&) = delete;

    const QString& ScratchDirectory() const { return scratch_; }

    // "<directory>/<name>.dat" and ".idx"; name may carry ".dat" already.
    static QString DataFile(const QString& directory, const QString& name);
    static QString IndexFile(const QString& directory, const QString& name);
    static QString BaseName(const QString& name);

    bool Exists(const QString& directory, const QString& name) const;
    // Creates the table with the table held exclusively; throws DbError if it exists.
    void CreateTable(const QString& directory, const QString& name, const FieldDefs& fields,
                     const IndexDefs& indexes);
    // Removes the table's files; true when nothing is left.
    bool DeleteTable(const QString& directory, const QString& name);

    struct RepairResult {
        bool valid = false;  // nothing was wrong; the table is untouched
        int recovered = 0;   // rows copied into the rebuilt table when it was not valid
    };
    // Checks the table and, when damaged, rebuilds it from every row that can still be read.
    // The damaged file is kept beside it as "<name>.dat.damaged". Throws DbError when the
    // table cannot be rebuilt at all (no readable structure and no catalogue), and leaves a
    // file that holds schema objects of a stranger untouched (DbError::Kind::Untrusted).
    // fallbackFields stand in for the field definitions when the file's own are unreadable.
    RepairResult Repair(const QString& directory, const QString& name,
                        const FieldDefs* fallbackFields = nullptr);

    // The connection string of an in-memory table.
    QString MemoryUri(const QString& name) const;
    bool MemoryTableExists(const QString& name) const;
    void CreateMemoryTable(const QString& name, const FieldDefs& fields, const IndexDefs& indexes);
    IndexDefs MemoryTableIndexes(const QString& name) const;
    void DropMemoryTable(const QString& name);

private:
    static int CopyReadableRows(Connection& source, const QStringList& columns,
                                class Statement& insert);

    QString scratch_;
    // One connection per in-memory table keeps its database alive.
    struct MemoryTable {
        std::unique_ptr<Connection> keeper;
        IndexDefs indexes;
    };
    std::map<QString, MemoryTable> memoryTables_;
};

// Creates the table's schema on an open connection (columns, indexes), inside the caller's
// transaction.
void CreateSchema(Connection& connection, const FieldDefs& fields, const IndexDefs& indexes);
// Adds the change counter (see Table::ChangeCount) to a database that has none, inside the
// caller's transaction.
void EnsureChangeCounter(Connection& connection);
// Whether the open database holds a change counter of the right shape.
bool HasChangeCounter(Connection& connection);
// The CREATE INDEX statement of an index definition (field names already checked).
QString IndexSql(const IndexDef& index);
// Reads the field definitions from the schema of the open database.
FieldDefs ReadSchema(Connection& connection);

// The SQLite table that holds a table's rows.
inline constexpr const char* kRowsTable = "rows";
// The one-row SQLite table whose number the table objects raise with every row they insert,
// update or delete, in the transaction of the write.
inline constexpr const char* kChangesTable = "changes";

}  // namespace orvanto
