/*
 * Implements Table, a dataset over the rows table of one SQLite file or shared in-memory table.
 * Open checks the file and its indexes and only then keeps the connection. The view is snapshot_:
 * the row ids in the order of the chosen index and then rowid, narrowed by the range and filters.
 * Invalidate marks it stale and Prepare rebuilds it on next use. Rows are read in blocks of 256
 * ids into cache_, holding only the fields asked for so far. Edits gather in edit_ until Post
 * writes them through CountedWrite, which also raises the change counter, and Post patches the
 * view instead of rebuilding it where it can.
 */
#include "db/Table.h"

#include "db/Catalogue.h"
#include "db/DbError.h"
#include "db/FieldCodec.h"
#include "db/Sqlite.h"
#include "db/StoredOrder.h"
#include "db/TableEngine.h"
#include "platform/AtomicFile.h"

#include <sqlite3.h>
#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace orvanto {

namespace {

// Rows are read from the file in blocks of this many, in view order.
constexpr int kBlockSize = 256;
// The row cache is emptied when it grows beyond this many rows.
constexpr std::size_t kCacheLimit = 32768;

const QString kRows = QString::fromLatin1(kRowsTable);

// A row write and the raise of the change count that goes with it reach the file together:
// inside the caller's transaction when the connection is in one, else in a transaction of their
// own. Rolled back unless committed; nothing is counted for a table without a counter.
class CountedWrite {
public:
    // own_ is set only when there is something to count and no outer transaction, so an uncounted
    // write runs in autocommit. BEGIN IMMEDIATE takes the write lock at once, so another writer
    // cannot come between the row write and the counter raise.
    CountedWrite(Connection& connection, bool counted)
        : connection_(connection), counted_(counted), own_(counted && !connection.InTransaction()) {
        if (own_) {
            connection_.Exec(QStringLiteral("BEGIN IMMEDIATE"));
        }
    }
    // own_ is still set here only when Commit did not run, such as after a throwing write. The
    // rollback drops that write, and its own error is swallowed because a destructor must not
    // throw.
    ~CountedWrite() {
        if (own_) {
            try {
                connection_.Exec(QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
            }
        }
    }
    CountedWrite(const CountedWrite&) = delete;
    CountedWrite& operator=(const CountedWrite&) = delete;

    // written: whether a row did change (an edit that changed no field writes nothing).
    void Commit(bool written) {
        // Inside a caller's transaction the raise joins that transaction and is committed or
        // rolled back with it.
        if (counted_ && written) {
            Statement& raise = connection_.Cached(
                QStringLiteral("UPDATE %1 SET n = n + 1").arg(QLatin1String(kChangesTable)));
            StatementScope scope(raise);
            raise.Step();
        }
        if (own_) {
            connection_.Exec(QStringLiteral("COMMIT"));
            // Cleared so the destructor does not roll back what was just committed.
            own_ = false;
        }
    }

private:
    Connection& connection_;
    bool counted_;
    bool own_;
};

// Reads the listed columns ("*" for all) of up to kBlockSize rows by row id.
QString BlockSql(const QString& columns) {
    // Always kBlockSize placeholders, so each column list makes one cached statement. Placeholders
    // left unbound are NULL after Reset, and rowid IN (NULL) matches nothing, so a last block of
    // 10 ids reads just 10 rows.
    QString sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (").arg(columns, kRows);
    for (int i = 0; i < kBlockSize; ++i) {
        sql += i == 0 ? QLatin1String("?") : QLatin1String(",?");
    }
    return sql + u')';
}

}  // namespace

Table::Table(TableEngine& engine) : engine_(engine) {}

Table::~Table() {
    // An open transaction, as StartTransaction leaves one until Commit, is rolled back before the
    // connection closes.
    if (connection_ != nullptr && connection_->InTransaction()) {
        try {
            connection_->Exec(QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {
        }
    }
}

void Table::SetDatabaseName(const QString& directory) {
    RequireInactive();
    directory_ = directory;
}

void Table::SetTableName(const QString& name) {
    RequireInactive();
    name_ = name;
}

// Names can change only while closed, because the connection, schema and view all derive from
// them.
void Table::RequireInactive() const {
    if (Active()) {
        throw DbError(DbError::Kind::Usage,
                      QStringLiteral("Cannot change the name of the open table %1").arg(name_));
    }
}

bool Table::InMemory() const {
    // An in-memory table is picked by the directory being TableEngine::kMemory, not by its name.
    return directory_ == TableEngine::kMemory;
}

bool Table::Exists() const {
    return InMemory() ? engine_.MemoryTableExists(name_) : engine_.Exists(directory_, name_);
}

void Table::CreateTable(const FieldDefs& fields, const IndexDefs& indexes) {
    RequireInactive();
    // Creating an in-memory table whose name is taken throws Usage.
    if (InMemory()) {
        if (engine_.MemoryTableExists(name_)) {
            throw DbError(DbError::Kind::Usage,
                          QStringLiteral("Table %1 already exists").arg(name_));
        }
        engine_.CreateMemoryTable(name_, fields, indexes);
        return;
    }
    engine_.CreateTable(directory_, name_, fields, indexes);
}

void Table::Open() {
    if (Active()) {
        return;
    }
    if (!Exists()) {
        throw DbError(DbError::Kind::NotFound,
                      QStringLiteral("Table %1 does not exist").arg(DisplayName()));
    }
    // The connection stays local until every check has passed, so a throw below closes it and
    // leaves the table closed.
    auto connection =
        InMemory() ? std::make_unique<Connection>(engine_.MemoryUri(name_), false,
                                                  Connection::Target::SharedMemory)
                   : std::make_unique<Connection>(TableEngine::DataFile(directory_, name_), false);
    if (InMemory()) {
        indexes_ = engine_.MemoryTableIndexes(name_);
    } else {
        // A file table is checked before use: its length, its index file, the indexes that file
        // lists and its change counter. An in-memory table takes its indexes from the engine.
        CheckFileSize(*connection);
        const auto catalogue = ReadCatalogue(TableEngine::IndexFile(directory_, name_));
        if (!catalogue) {
            throw DbError(
                DbError::Kind::Corrupt,
                QStringLiteral("The index file of table %1 is damaged").arg(DisplayName()));
        }
        indexes_ = *catalogue;
    }
    FieldDefs fields = ReadSchema(*connection);
    if (!InMemory()) {
        EnsureIndexes(*connection, fields, indexes_);
        AddChangeCounter(*connection);
    }
    // False when the file still has no counter after AddChangeCounter; ChangeCount then returns -1
    // and writes raise no count.
    hasChangeCounter_ = HasChangeCounter(*connection);
    // Walks the whole row tree, so a damaged page shows now rather than in mid-contest.
    Statement& count = connection->Cached(QStringLiteral("SELECT count(*) FROM %1").arg(kRows));
    {
        StatementScope scope(count);
        count.Step();
    }
    connection_ = std::move(connection);
    // A field is read as text unless its type is one of the four numeric ones, so a text field
    // keeps text form even where SQLite holds a number.
    textColumns_.clear();
    for (const FieldDef& field : fields) {
        textColumns_.push_back(field.type != FieldType::SmallInt &&
                               field.type != FieldType::Integer && field.type != FieldType::Float &&
                               field.type != FieldType::Boolean);
    }
    // No field has been asked for yet, and a block read while none is wanted fetches every column.
    wanted_.assign(fields.size(), false);
    SetFields(std::move(fields));
    indexName_.clear();
    rangeActive_ = false;
    state_ = State::Browse;
    SetActive(true);
    Invalidate();
    // The position and the hooks are set after the table is active, so AfterOpen can already read
    // rows.
    Place(0);
    if (AfterOpen) {
        AfterOpen(*this);
    }
    Notify();
}

void Table::Close() {
    if (!Active()) {
        return;
    }
    // Uncommitted changes of an open transaction are dropped when the table closes.
    if (connection_->InTransaction()) {
        connection_->Exec(QStringLiteral("ROLLBACK"));
    }
    connection_.reset();
    state_ = State::Inactive;
    SetActive(false);
    // The view and every cached row go with the connection, and the next Open builds them again.
    snapshot_.clear();
    cache_.clear();
    lastRow_ = nullptr;
    edit_.clear();
    Notify();
}

QString Table::DisplayName() const {
    return TableEngine::BaseName(name_);
}

// Compares the size SQLite expects from its header, page_count times page_size, with the file's
// length. With 10 pages of 4096 bytes the file must hold at least 40960 bytes, so a file cut to
// 32768 is refused as Corrupt.
void Table::CheckFileSize(Connection& connection) const {
    Statement pages(connection, QStringLiteral("PRAGMA page_count"));
    Statement size(connection, QStringLiteral("PRAGMA page_size"));
    pages.Step();
    size.Step();
    const qint64 expected = pages.ColumnInt(0) * size.ColumnInt(0);
    const qint64 actual = QFileInfo(TableEngine::DataFile(directory_, name_)).size();
    if (actual < expected) {
        throw DbError(
            DbError::Kind::Corrupt,
            QStringLiteral("Table %1 is damaged: its file is cut short").arg(DisplayName()));
    }
}

void Table::EnsureIndexes(Connection& connection, const FieldDefs& fields,
                          const IndexDefs& indexes) const {
    // Recreates any index the catalogue lists that the SQLite file lacks, after checking that
    // every field it names is in the schema.
    Statement exists(connection,
                     QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?"));
    for (const IndexDef& index : indexes) {
        exists.Reset();
        exists.Bind(1, SqliteIndexName(index));
        if (exists.Step()) {
            continue;
        }
        // Ended before CREATE INDEX runs, so the lookup holds no read on the file meanwhile.
        exists.Reset();
        for (const QString& field : SplitFieldList(index.fields)) {
            if (FindField(fields, field) < 0) {
                throw DbError(DbError::Kind::Corrupt,
                              QStringLiteral("Table %1 is damaged: index field %2 is missing")
                                  .arg(DisplayName(), field));
            }
        }
        try {
            connection.Exec(IndexSql(index));
        } catch (const DbError& error) {
            throw DbError(
                DbError::Kind::Corrupt,
                QStringLiteral("Table %1 is damaged: %2").arg(DisplayName(), error.Message()));
        }
    }
}

bool Table::Refresh() {
    RequireActive();
    // Nothing committed through another connection since the last read: the view and the
    // rows read so far still hold (this object's own posts keep them up to date).
    if (!InMemory() && !snapshotStale_ && DataVersion() == dataVersion_) {
        Notify();
        return false;
    }
    // An in-memory table is always rebuilt, as is a stale view or one behind another connection's
    // commit. Invalidate defers the rebuild to the next read, and the result true tells the caller
    // it happened.
    Invalidate();
    Notify();
    return true;
}

// A table written before its writes were counted gets its counter now. A file that cannot be
// written (read-only media) opens without one: its readers then always count afresh.
void Table::AddChangeCounter(Connection& connection) const {
    // Any failure below is swallowed after rolling back whatever part of the counter was made;
    // ROLLBACK's own error is ignored too.
    if (HasChangeCounter(connection)) {
        return;
    }
    try {
        connection.Exec(QStringLiteral("BEGIN IMMEDIATE"));
        EnsureChangeCounter(connection);
        connection.Exec(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        if (connection.InTransaction()) {
            try {
                connection.Exec(QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
            }
        }
    }
}

qint64 Table::ChangeCount() const {
    RequireActive();
    if (!hasChangeCounter_) {
        // -1 when the table has no counter, and also when the counter's row is missing.
        return -1;
    }
    Statement& statement =
        connection_->Cached(QStringLiteral("SELECT n FROM %1").arg(QLatin1String(kChangesTable)));
    StatementScope scope(statement);
    return statement.Step() ? statement.ColumnInt(0) : -1;
}

qint64 Table::DataVersion() const {
    RequireActive();
    // SQLite changes this value when another connection commits to the file, not on this
    // connection's own commits.
    Statement& statement = connection_->Cached(QStringLiteral("PRAGMA data_version"));
    StatementScope scope(statement);
    statement.Step();
    return statement.ColumnInt(0);
}

Table::Tail Table::ReadTail(qint64 fromRowId) const {
    RequireActive();
    // Within a transaction of this connection the reads agree already.
    const bool ownTransaction = !connection_->InTransaction();
    if (ownTransaction) {
        // Count, rows and data version are read in one read transaction, so all three describe the
        // same state of the file.
        connection_->Exec(QStringLiteral("BEGIN"));
    }
    Tail tail;
    try {
        Statement& count =
            connection_->Cached(QStringLiteral("SELECT count(*) FROM %1").arg(kRows));
        {
            StatementScope scope(count);
            count.Step();
            tail.tableRows = count.ColumnInt(0);
        }
        Statement& rows = connection_->Cached(
            QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid >= ? ORDER BY rowid").arg(kRows));
        {
            StatementScope scope(rows);
            rows.BindInt(1, fromRowId);
            std::vector<int> columnOf(Fields().size());
            // Result column 0 is rowid, so field i comes from column i + 1 and no field is left
            // Absent.
            std::iota(columnOf.begin(), columnOf.end(), 1);
            while (rows.Step()) {
                Row& row = tail.rows.emplace_back();
                row.SetRowId(rows.ColumnInt(0));
                row.Load(rows, columnOf, textColumns_);
            }
        }
        // Read in the same transaction, so a later DataVersion equal to it means nothing was
        // committed elsewhere since these rows.
        tail.dataVersion = DataVersion();
    } catch (...) {
        if (ownTransaction) {
            try {
                connection_->Exec(QStringLiteral("ROLLBACK"));
            } catch (const DbError&) {
            }
        }
        throw;
    }
    if (ownTransaction) {
        connection_->Exec(QStringLiteral("COMMIT"));
    }
    return tail;
}

void Table::Invalidate() {
    // The current row id is kept so the rebuilt view can return to the same row, wherever it now
    // sorts.
    followRowId_ = CurrentRowId();
    snapshotStale_ = true;
    // Forgets which fields were asked for, so block reads narrow again to the fields read from now
    // on.
    std::fill(wanted_.begin(), wanted_.end(), false);
    cache_.clear();
    lastRow_ = nullptr;
}

qint64 Table::CurrentRowId() const {
    // While the view is stale its positions mean nothing, and the remembered id stands for the
    // current row.
    if (snapshotStale_ || snapshot_.empty()) {
        return followRowId_;
    }
    // Clamped so a position outside the view still names one of its rows.
    return snapshot_[std::clamp(Position(), 0, static_cast<int>(snapshot_.size()) - 1)];
}

void Table::Prepare() const {
    // No rebuild while filterRow_ is set, that is while the filter callback runs, so the
    // callback's reads cannot start a second rebuild inside the one running.
    if (snapshotStale_ && Active() && filterRow_ == nullptr) {
        RebuildSnapshot();
    }
}

QStringList Table::OrderFields() const {
    for (const IndexDef& index : indexes_) {
        // Index names match without regard to case. With no index selected, or an unknown name,
        // there are no order fields and the view sorts by rowid alone.
        if (index.name.compare(indexName_, Qt::CaseInsensitive) == 0) {
            return SplitFieldList(index.fields);
        }
    }
    return {};
}

QString Table::ViewCondition(std::vector<QVariant>& values) const {
    QStringList conditions;
    // The range applies only to the first field of the index, and only while an index is selected.
    if (rangeActive_) {
        const QStringList order = OrderFields();
        if (!order.isEmpty()) {
            const QString column = QuoteIdentifier(order.front());
            // A null end selects only rows whose field is null. A null start takes the nulls too,
            // as they sort first: start null and end 10 give "f" IS NULL OR "f" <= ?. Otherwise
            // start "A" and end "C" bind A and C to BETWEEN.
            if (rangeEnd_.isNull()) {
                conditions << column + QLatin1String(" IS NULL");
            } else if (rangeStart_.isNull()) {
                conditions << u'(' + column + QLatin1String(" IS NULL OR ") + column +
                                  QLatin1String(" <= ?)");
                values.push_back(rangeEnd_);
            } else {
                conditions << column + QLatin1String(" BETWEEN ? AND ?");
                values.push_back(rangeStart_);
                values.push_back(rangeEnd_);
            }
        }
    }
    if (filtered_ && !filter_.sql.isEmpty()) {
        conditions << filter_.sql;
        // The filter's values follow the range values, matching the order of the placeholders in
        // the text.
        values.insert(values.end(), filter_.values.begin(), filter_.values.end());
    }
    return conditions.isEmpty()
               ? QString()
               : QLatin1String(" WHERE ") + conditions.join(QLatin1String(" AND "));
}

void Table::RebuildSnapshot() const {
    // Marked fresh and the version read before the query, so a commit elsewhere from here on shows
    // in Refresh as a new version.
    snapshotStale_ = false;
    dataVersion_ = DataVersion();
    std::vector<QVariant> values;
    QString sql = QStringLiteral("SELECT rowid FROM %1").arg(kRows) + ViewCondition(values);
    QStringList order;
    for (const QString& field : OrderFields()) {
        order << QuoteIdentifier(field);
    }
    // rowid last, so rows with equal keys keep row id order; AppendToView breaks ties the same
    // way.
    order << QStringLiteral("rowid");
    sql += QLatin1String(" ORDER BY ") + order.join(u',');

    // Cached by its text, so each distinct range and filter shape keeps its own prepared
    // statement.
    Statement& statement = connection_->Cached(sql);
    std::vector<qint64> rows;
    rows.reserve(snapshot_.size() + 1);
    {
        StatementScope scope(statement);
        for (std::size_t i = 0; i < values.size(); ++i) {
            statement.Bind(static_cast<int>(i) + 1, values[i]);
        }
        while (statement.Step()) {
            rows.push_back(statement.ColumnInt(0));
        }
    }
    if (filtered_ && filterCallback_) {
        std::vector<qint64> accepted;
        // The callback reads each candidate through ViewRow, which works on snapshot_, so
        // snapshot_ holds every candidate while filtering.
        snapshot_ = rows;
        for (int position = 0; position < static_cast<int>(rows.size()); ++position) {
            const Row& row = ViewRow(position, kAllFields);
            // With filterRow_ set the table shows this one row: ViewSize is 1 and ViewRow returns
            // it for whatever position is asked.
            filterRow_ = &row;
            bool keep = false;
            try {
                keep = filterCallback_(*this);
            } catch (...) {
                // Cleared before rethrowing so the table does not stay fixed on one row.
                filterRow_ = nullptr;
                throw;
            }
            filterRow_ = nullptr;
            if (keep) {
                accepted.push_back(rows[position]);
            }
        }
        rows = std::move(accepted);
    }
    const int previous = Position();
    snapshot_ = std::move(rows);
    const auto found = std::find(snapshot_.begin(), snapshot_.end(), followRowId_);
    // Goes back to the followed row if it is still in the view, otherwise keeps the same position.
    Place(found != snapshot_.end() ? static_cast<int>(found - snapshot_.begin()) : previous);
}

int Table::ViewSize() const {
    return filterRow_ != nullptr ? 1 : static_cast<int>(snapshot_.size());
}

const Row& Table::ViewRow(int position, int field) const {
    if (filterRow_ != nullptr) {
        return *filterRow_;
    }
    // A negative field asks for the whole row; a field index also marks that field as wanted for
    // later block reads.
    if (field >= 0) {
        wanted_[field] = true;
    }
    const qint64 rowId = snapshot_[position];
    // Repeated reads of one row, such as one field after another, skip the map lookup.
    const Row* row = lastRow_ != nullptr && lastRow_->RowId() == rowId ? lastRow_ : nullptr;
    if (row == nullptr) {
        // A miss reads a block starting at this position, so a forward scan reads each 256 rows
        // once.
        if (!cache_.contains(rowId)) {
            LoadBlock(position);
        }
        row = CachedRow(rowId);
    }
    if (field >= 0 && row->IsAbsent(field)) {
        // A field newly asked for: read it for this and the following rows at once.
        LoadBlock(position);
        row = CachedRow(rowId);
    } else if (field < 0 && row->HasAbsent()) {
        ReloadRow(rowId);
        row = CachedRow(rowId);
    }
    lastRow_ = row;
    return *row;
}

// emptyRow_ is shared by every miss, so the pointer given for a missing row holds only until the
// next miss.
const Row* Table::CachedRow(qint64 rowId) const {
    const auto it = cache_.find(rowId);
    if (it != cache_.end()) {
        return &it->second;
    }
    // Deleted through another table object since the last refresh.
    emptyRow_.Clear(static_cast<int>(Fields().size()));
    emptyRow_.SetRowId(rowId);
    return &emptyRow_;
}

void Table::LoadBlock(int position) const {
    lastRow_ = nullptr;
    // Past 32768 rows the whole cache is dropped instead of evicting single rows; lastRow_ was
    // cleared first because it could point into it.
    if (cache_.size() > kCacheLimit) {
        cache_.clear();
    }
    const int count = static_cast<int>(Fields().size());
    std::vector<int> columnOf(count, -1);
    QStringList columns;
    for (int i = 0; i < count; ++i) {
        if (wanted_[i]) {
            // Maps each wanted field to its place in the SELECT after rowid. With fields 1 and 3
            // of 5 wanted the list is "f1","f3" and columnOf is -1, 1, -1, 2, -1, so the others
            // load as Absent.
            columnOf[i] = static_cast<int>(columns.size()) + 1;
            columns << QuoteIdentifier(Fields()[i].name);
        }
    }
    // Nothing wanted yet: every column is read, field i from column i + 1.
    if (columns.isEmpty()) {
        for (int i = 0; i < count; ++i) {
            columnOf[i] = i + 1;
        }
    }
    Statement& statement =
        connection_->Cached(BlockSql(columns.isEmpty() ? QStringLiteral("*") : columns.join(u',')));
    StatementScope scope(statement);
    const int end = std::min(position + kBlockSize, static_cast<int>(snapshot_.size()));
    int parameter = 1;
    for (int p = position; p < end; ++p) {
        statement.BindInt(parameter++, snapshot_[p]);
    }
    // Rows come back in any order and are stored by row id. An id deleted since the view was built
    // returns no row and later reads as an empty row from CachedRow.
    while (statement.Step()) {
        const qint64 rowId = statement.ColumnInt(0);
        Row& row = cache_[rowId];
        row.SetRowId(rowId);
        row.Load(statement, columnOf, textColumns_);
    }
}

void Table::ReloadRow(qint64 rowId) const {
    lastRow_ = nullptr;
    // This SELECT has no rowid column, so field i is column i.
    Statement& statement =
        connection_->Cached(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(kRows));
    StatementScope scope(statement);
    statement.BindInt(1, rowId);
    Row& row = cache_[rowId];
    if (statement.Step()) {
        std::vector<int> columnOf(Fields().size());
        for (std::size_t i = 0; i < columnOf.size(); ++i) {
            columnOf[i] = static_cast<int>(i);
        }
        row.Load(statement, columnOf, textColumns_);
    } else {
        // A row no longer in the file becomes all nulls under its id.
        row.Clear(static_cast<int>(Fields().size()));
    }
    row.SetRowId(rowId);
}

const std::vector<QVariant>* Table::EditValues() const {
    // The pending values are visible only during an edit or insert.
    return state_ == State::Edit || state_ == State::Insert ? &edit_ : nullptr;
}

void Table::RequireActive() const {
    if (!Active()) {
        throw DbError(DbError::Kind::Usage,
                      QStringLiteral("Table %1 is not open").arg(DisplayName()));
    }
}

void Table::RequireBrowse(const char* operation) const {
    RequireActive();
    if (state_ != State::Browse) {
        throw DbError(DbError::Kind::Usage,
                      QStringLiteral("Cannot %1 table %2 while a row is being edited")
                          .arg(QLatin1String(operation), DisplayName()));
    }
}

void Table::SetIndexName(const QString& name) {
    // An unknown name is accepted while the table is closed and checked only while it is open. Any
    // change of index cancels the range, which belonged to the old index's first field.
    bool known = false;
    for (const IndexDef& index : indexes_) {
        known = known || index.name.compare(name, Qt::CaseInsensitive) == 0;
    }
    if (Active() && !known) {
        throw DbError(DbError::Kind::NotFound,
                      QStringLiteral("Index '%1' not found in table %2").arg(name, DisplayName()));
    }
    indexName_ = name;
    rangeActive_ = false;
    if (Active()) {
        Invalidate();
        Notify();
    }
}

void Table::SetRange(const QVariant& start, const QVariant& end) {
    RequireActive();
    const QStringList order = OrderFields();
    if (order.isEmpty()) {
        throw DbError(DbError::Kind::Usage, QStringLiteral("No index selected for the range"));
    }
    const FieldDef& field = Fields()[FieldIndex(order.front())];
    // Start and end are converted as the first index field stores its values, so they compare with
    // what is in the file.
    rangeStart_ = ToStored(field, start);
    rangeEnd_ = ToStored(field, end);
    rangeActive_ = true;
    Invalidate();
    Notify();
}

void Table::CancelRange() {
    rangeActive_ = false;
    if (Active()) {
        Invalidate();
        Notify();
    }
}

void Table::SetFilter(const QString& expression) {
    RequireActive();
    // Parsed into SQL and bound values at once, even while filtering is off; it takes effect when
    // SetFiltered(true) is called.
    filter_ = ParsePredicate(expression, Fields());
    filterText_ = expression;
    if (filtered_) {
        Invalidate();
        Notify();
    }
}

void Table::SetFilterCallback(std::function<bool(const Dataset&)> accept) {
    // Kept even while the table is closed, and it takes effect once the table is open and
    // filtered.
    filterCallback_ = std::move(accept);
    if (filtered_ && Active()) {
        Invalidate();
        Notify();
    }
}

void Table::SetFiltered(bool filtered) {
    // One switch covers both the SQL filter and the callback.
    filtered_ = filtered;
    if (Active()) {
        Invalidate();
        Notify();
    }
}

bool Table::Locate(const QString& fieldList, const QVariantList& values) {
    RequireBrowse("search");
    const QStringList names = SplitFieldList(fieldList);
    if (names.size() != values.size()) {
        throw DbError(DbError::Kind::Usage,
                      QStringLiteral("Locate needs one value for each of %1").arg(fieldList));
    }
    QStringList conditions;
    std::vector<QVariant> bound;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const FieldDef& field = Fields()[FieldIndex(names[i])];
        // Converted as stored values. A value that converts to null searches with IS NULL, since =
        // never matches null.
        const QVariant stored = ToStored(field, values[i]);
        if (stored.isNull()) {
            conditions << QuoteIdentifier(field.name) + QLatin1String(" IS NULL");
        } else {
            conditions << QuoteIdentifier(field.name) + QLatin1String(" = ?");
            bound.push_back(stored);
        }
    }
    Prepare();
    // Not cached, because its text depends on the fields searched.
    Statement statement(*connection_, QStringLiteral("SELECT rowid FROM %1 WHERE ").arg(kRows) +
                                          conditions.join(QLatin1String(" AND ")));
    std::unordered_set<qint64> hits;
    {
        StatementScope scope(statement);
        for (std::size_t i = 0; i < bound.size(); ++i) {
            statement.Bind(static_cast<int>(i) + 1, bound[i]);
        }
        while (statement.Step()) {
            hits.insert(statement.ColumnInt(0));
        }
    }
    // All hits are gathered first and then the view is walked, so the hit placed is the first in
    // view order, not the lowest row id. A hit outside the range or filter is passed over, and
    // with no hit the position stays.
    for (std::size_t position = 0; position < snapshot_.size(); ++position) {
        if (hits.contains(snapshot_[position])) {
            Place(static_cast<int>(position));
            Notify();
            return true;
        }
    }
    return false;
}

bool Table::LocateRowId(qint64 rowId) {
    RequireBrowse("search");
    Prepare();
    const auto found = std::find(snapshot_.begin(), snapshot_.end(), rowId);
    // Row id 0 always gives false.
    if (rowId == 0 || found == snapshot_.end()) {
        return false;
    }
    Place(static_cast<int>(found - snapshot_.begin()));
    Notify();
    return true;
}

void Table::BeginEdit(State state) {
    RequireBrowse("edit");
    const int count = static_cast<int>(Fields().size());
    // An insert starts with every field null; an edit copies the current row's stored values
    // below.
    edit_.assign(count, QVariant());
    // No field is marked changed yet, so an edit that sets nothing posts no UPDATE.
    changed_.assign(count, false);
    editRowId_ = 0;
    if (state == State::Edit) {
        if (RecordCount() == 0) {
            throw DbError(DbError::Kind::Usage,
                          QStringLiteral("Table %1 has no row to edit").arg(DisplayName()));
        }
        const Row& row = ViewRow(Position(), kAllFields);
        for (int i = 0; i < count; ++i) {
            edit_[i] = row.StoredAt(i);
        }
        // The row to update is fixed now, so moving through the view during the edit does not
        // change which row Post writes.
        editRowId_ = CurrentRowId();
    }
    state_ = state;
}

void Table::Append() {
    BeginEdit(State::Insert);
}

void Table::Insert() {
    BeginEdit(State::Insert);
}

void Table::Edit() {
    BeginEdit(State::Edit);
}

void Table::Cancel() {
    if (state_ == State::Edit || state_ == State::Insert) {
        state_ = State::Browse;
        edit_.clear();
        Notify();
    }
}

void Table::SetValue(int field, const QVariant& value) {
    CheckField(field);
    if (state_ != State::Edit && state_ != State::Insert) {
        throw DbError(DbError::Kind::Usage,
                      QStringLiteral("Table %1 is not in edit or insert mode").arg(DisplayName()));
    }
    edit_[field] = ToStored(Fields()[field], value);
    // Marked even when the new value equals the old one, so Post writes it.
    changed_[field] = true;
}

void Table::Post() {
    if (state_ != State::Edit && state_ != State::Insert) {
        throw DbError(DbError::Kind::Usage,
                      QStringLiteral("Table %1 is not in edit or insert mode").arg(DisplayName()));
    }
    if (BeforePost) {
        // Runs before the SQL is built, so values it sets are posted.
        BeforePost(*this);
    }
    const int count = static_cast<int>(Fields().size());
    QStringList columns;
    for (const FieldDef& field : Fields()) {
        columns << QuoteIdentifier(field.name);
    }
    qint64 rowId = editRowId_;
    int rc = SQLITE_OK;
    bool written = true;
    // Opened before the write, so the row and its counter raise share one transaction.
    CountedWrite write(*connection_, hasChangeCounter_);
    if (state_ == State::Insert) {
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(kRows, columns.join(u','));
        for (int i = 0; i < count; ++i) {
            sql += i == 0 ? QLatin1String("?") : QLatin1String(",?");
        }
        Statement& insert = connection_->Cached(sql + u')');
        StatementScope scope(insert);
        for (int i = 0; i < count; ++i) {
            insert.Bind(i + 1, edit_[i]);
        }
        // Stepped directly rather than through Statement::Step, so a constraint error is caught
        // here and reported with the key values.
        rc = sqlite3_step(insert.Handle());
        // For an insert the new row id is the connection's last inserted row id.
        rowId = sqlite3_last_insert_rowid(connection_->Handle());
    } else {
        QStringList assignments;
        std::vector<QVariant> values;
        for (int i = 0; i < count; ++i) {
            if (changed_[i]) {
                assignments << columns[i] + QLatin1String(" = ?");
                values.push_back(edit_[i]);
            }
        }
        if (!assignments.isEmpty()) {
            Statement& update =
                connection_->Cached(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                        .arg(kRows, assignments.join(u',')));
            StatementScope scope(update);
            int position = 1;
            for (const QVariant& value : values) {
                update.Bind(position++, value);
            }
            update.BindInt(position, rowId);
            rc = sqlite3_step(update.Handle());
        } else {
            written = false;
        }
    }
    // A failed write throws before Commit, so CountedWrite rolls it back. The table stays in edit
    // or insert mode with its values, ready for another Post or a Cancel.
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_CONSTRAINT) {
            throw DbError(DbError::Kind::KeyViolation, KeyViolationMessage());
        }
        connection_->Raise(rc, QStringLiteral("Cannot post to table %1").arg(DisplayName()));
    }
    write.Commit(written);
    const bool inserted = state_ == State::Insert;
    // An edit that touches no index field, with no filter on, leaves every row in place, so only
    // the row's cached copy is dropped.
    const bool reorder = inserted || filtered_ || ChangesOrder();
    state_ = State::Browse;
    cache_.erase(rowId);
    lastRow_ = nullptr;
    if (inserted && !snapshotStale_ && !filtered_ && AppendToView(rowId)) {
        // The usual post: the new row sorts after every row of the view (the next number of
        // the band), so the view grows by one without being read again.
    } else if (reorder) {
        snapshotStale_ = true;
        // The view is rebuilt on next use, and the posted row is followed there.
        followRowId_ = rowId;
    }
    edit_.clear();
    if (AfterPost) {
        AfterPost(*this);
    }
    Notify();
}

bool Table::AppendToView(qint64 rowId) {
    // Returns true when the view needs no rebuild: either the new row is outside the range, or it
    // sorts after the last row and has been added.
    const QStringList order = OrderFields();
    std::vector<int> fields;
    for (const QString& name : order) {
        fields.push_back(FindField(Fields(), name));
    }
    if (rangeActive_ && !fields.empty()) {
        const QVariant& first = edit_[fields.front()];
        // Mirrors ViewCondition's range: with a null end only null keys are in range, and with a
        // null start every key up to the end is.
        const bool inRange = rangeEnd_.isNull() ? first.isNull()
                                                : CompareStored(first, rangeEnd_) <= 0 &&
                                                      (rangeStart_.isNull() ||
                                                       CompareStored(first, rangeStart_) >= 0);
        if (!inRange) {
            return true;  // not in the view: nothing to add
        }
    }
    if (!snapshot_.empty()) {
        const Row& last = ViewRow(static_cast<int>(snapshot_.size()) - 1, kAllFields);
        int comparison = 0;
        for (const int field : fields) {
            // Compares the key fields in index order. With order "Nr" and a last Nr of 41, a new
            // 42 gives 1 and the row is appended; a new 40 gives -1 and the view is rebuilt.
            comparison = CompareStored(edit_[field], last.StoredAt(field));
            if (comparison != 0) {
                break;
            }
        }
        // Equal keys fall back on the row ids.
        if (comparison < 0 || (comparison == 0 && rowId < last.RowId())) {
            return false;
        }
    }
    Row row;
    row.SetRowId(rowId);
    // The row is built from the posted values, not read back from the file.
    row.Store(edit_);
    cache_[rowId] = std::move(row);
    lastRow_ = nullptr;
    snapshot_.push_back(rowId);
    Place(static_cast<int>(snapshot_.size()) - 1);
    return true;
}

bool Table::ChangesOrder() const {
    const QStringList order = OrderFields();
    for (std::size_t i = 0; i < changed_.size(); ++i) {
        // Field names match the index's list without regard to case.
        if (changed_[i] && order.contains(Fields()[i].name, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QString Table::KeyViolationMessage() const {
    QStringList parts;
    for (const IndexDef& index : indexes_) {
        if (index.kind != IndexKind::Primary) {
            continue;
        }
        for (const QString& name : SplitFieldList(index.fields)) {
            const int field = FindField(Fields(), name);
            if (field >= 0) {
                // Names each primary key field together with the value being posted.
                parts << Fields()[field].name + u'=' + DisplayText(Fields()[field], edit_[field]);
            }
        }
    }
    return QStringLiteral("Key violation: table %1 already holds a record with %2")
        .arg(DisplayName(), parts.join(QLatin1String(", ")));
}

void Table::Delete() {
    RequireBrowse("delete from");
    if (RecordCount() == 0) {
        throw DbError(DbError::Kind::Usage,
                      QStringLiteral("Table %1 has no row to delete").arg(DisplayName()));
    }
    const int position = Position();
    const qint64 rowId = snapshot_[position];
    Statement& statement =
        connection_->Cached(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(kRows));
    {
        CountedWrite write(*connection_, hasChangeCounter_);
        {
            StatementScope scope(statement);
            statement.BindInt(1, rowId);
            // The write is counted as a change even when another connection had already removed
            // the row.
            statement.Step();
        }
        write.Commit(true);
    }
    // The view loses the row without a rebuild, and the same position now shows the row that
    // followed it.
    snapshot_.erase(snapshot_.begin() + position);
    cache_.erase(rowId);
    lastRow_ = nullptr;
    Place(position);
    Notify();
}

void Table::AppendRecord(const QVariantList& values) {
    Append();
    try {
        // Extra values are ignored, and fields without a value stay null.
        const int count =
            std::min(static_cast<int>(values.size()), static_cast<int>(Fields().size()));
        for (int i = 0; i < count; ++i) {
            SetValue(i, values[i]);
        }
        Post();
    } catch (...) {
        // A failed Post leaves insert mode open; Cancel returns the table to browsing before
        // rethrowing.
        Cancel();
        throw;
    }
}

void Table::EnableControls() {
    // Disabling nests, and only the call that brings the count back to 0 notifies.
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0) {
        Notify();
    }
}

void Table::Notify() {
    if (DataChanged && controlsDisabled_ == 0) {
        DataChanged();
    }
}

void Table::CopyTable(const QString& directory, const QString& name) {
    RequireActive();
    const QString target = TableEngine::DataFile(directory, name);
    // The copy is built under a temporary name so the target is replaced only by a complete copy;
    // a temporary left by an earlier copy is removed first.
    const QString temporary = target + QStringLiteral(".copying");
    QFile::remove(temporary);
    {
        // Kept in its own scope so the copy's connection is closed before its file is moved.
        Connection destination(temporary, true);
        sqlite3_backup* backup =
            sqlite3_backup_init(destination.Handle(), "main", connection_->Handle(), "main");
        if (backup == nullptr) {
            destination.Raise(sqlite3_errcode(destination.Handle()),
                              QStringLiteral("Cannot copy table %1").arg(DisplayName()));
        }
        // -1 copies every page in a single step.
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            QFile::remove(temporary);
            destination.Raise(rc, QStringLiteral("Cannot copy table %1").arg(DisplayName()));
        }
    }
    QFile::remove(temporary + QStringLiteral("-journal"));
    // The index catalogue is written before the data file is moved into place.
    if (!WriteCatalogue(TableEngine::IndexFile(directory, name), indexes_) ||
        !ReplaceFile(temporary, target)) {
        QFile::remove(temporary);
        throw DbError(DbError::Kind::Io, QStringLiteral("Cannot write the copy %1").arg(target));
    }
}

void Table::StartTransaction() {
    RequireActive();
    // Posts and deletes made until Commit or Rollback join this transaction, and CountedWrite
    // opens none of its own meanwhile.
    connection_->Exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void Table::Commit() {
    RequireActive();
    connection_->Exec(QStringLiteral("COMMIT"));
}

void Table::Rollback() {
    RequireActive();
    connection_->Exec(QStringLiteral("ROLLBACK"));
    // Rows cached or added to the view inside the transaction may no longer exist, so the view is
    // rebuilt.
    Invalidate();
    Notify();
}

bool Table::InTransaction() const {
    return connection_ != nullptr && connection_->InTransaction();
}

}  // namespace orvanto
