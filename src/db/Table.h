#pragma once

#include "db/Dataset.h"
#include "db/Predicate.h"

#include <QVariantList>
#include <functional>
#include <memory>
#include <unordered_map>

namespace orvanto {

class Connection;
class TableEngine;

// One table object: its own connection to the table's file, a current index, an optional
// range on the index's first field, an optional filter, and a cursor over a snapshot of the
// rows in index order. Posts made through other table objects on the same file show after
// Refresh. Every post is on disk when Post returns (unless a transaction is open).
class Table : public Dataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Table(TableEngine& engine);
    ~Table() override;

    // The folder of the table ("" with TableEngine::kMemory for an in-memory table) and its
    // name, with or without ".dat".
    void SetDatabaseName(const QString& directory);
    void SetTableName(const QString& name);
    const QString& DatabaseName() const { return directory_; }
    TableEngine& Engine() const { return engine_; }
    const QString& TableName() const { return name_; }

    bool Exists() const;
    // Creates the table's files (or in-memory table); throws if it already exists.
    void CreateTable(const FieldDefs& fields, const IndexDefs& indexes);

    void Open();
    void Close();
    State GetState() const { return state_; }
    // Re-reads the rows, so posts of other table objects on the file show. True when something
    // may have changed since the rows were last read (false: nothing was committed elsewhere).
    bool Refresh();
    // A number that changes when another connection (another table object, another program)
    // commits to the table: two equal readings mean nothing was committed elsewhere in between.
    // Posts through this object leave it as it is.
    qint64 DataVersion() const;
    // How many times a row of the table was inserted, updated or deleted, through any table
    // object or program: two equal readings mean no row changed in between. -1 for a file that
    // keeps no count (one that could not be written when it was opened).
    qint64 ChangeCount() const;

    // For a reader that holds its own copy of the rows and catches up with rows appended
    // elsewhere: every row whose row id is at least fromRowId, read whole and in row-id order
    // outside the view (its index, range and filter do not apply), with the number of rows in
    // the table and DataVersion, all read in one read transaction so that they agree.
    struct Tail {
        std::vector<Row> rows;
        qint64 tableRows = 0;
        qint64 dataVersion = 0;
    };
    Tail ReadTail(qint64 fromRowId) const;

    // The current index by name; "" selects the primary index. Cancels the range.
    void SetIndexName(const QString& name);
    const QString& IndexName() const { return indexName_; }
    // Restricts the view to rows whose first index field lies in [start, end].
    void SetRange(const QVariant& start, const QVariant& end);
    void CancelRange();

    // A filter expression such as "Band='144 MHz' AND Duplicate_QSO=''", or a per-row
    // callback; either applies while Filtered is on.
    void SetFilter(const QString& expression);
    void SetFilterCallback(std::function<bool(const Dataset&)> accept);
    void SetFiltered(bool filtered);
    bool Filtered() const { return filtered_; }

    // Moves to the first row in the current view whose fields ("A;B") equal the values.
    bool Locate(const QString& fields, const QVariantList& values);
    // The current row's identity in its file: it stays the same while the row exists, whatever
    // its fields, the order or the cursor do meanwhile. 0 for none.
    qint64 RowId() const { return CurrentRowId(); }
    // Moves to the row with that identity; false when the current view does not hold it.
    bool LocateRowId(qint64 rowId);

    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Appends a row with the values in field order and posts it.
    void AppendRecord(const QVariantList& values);

    // Assignments while editing; values are converted to the field's type (strings are cut
    // to the field's length). Throws DbError(Usage) outside Edit or Insert state.
    void SetValue(int field, const QVariant& value);
    void SetValue(QStringView name, const QVariant& value) { SetValue(FieldIndex(name), value); }
    void Clear(QStringView name) { SetValue(name, QVariant()); }

    std::function<void(Table&)> BeforePost;
    std::function<void(Table&)> AfterPost;
    std::function<void(Table&)> AfterOpen;
    // Called when the rows or the cursor changed, unless grid updates are suspended.
    std::function<void()> DataChanged;

    void DisableControls() { ++controlsDisabled_; }
    void EnableControls();
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }

    // Writes a complete copy of the open table as directory/name (".dat" and ".idx").
    void CopyTable(const QString& directory, const QString& name);

    // Posts inside a transaction reach the disk together at Commit.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Field definitions and indexes of the open table.
    const IndexDefs& Indexes() const { return indexes_; }

protected:
    int ViewSize() const override;
    const Row& ViewRow(int position, int field) const override;
    const std::vector<QVariant>* EditValues() const override;
    void Prepare() const override;

private:
    void RequireActive() const;
    void RequireInactive() const;
    bool InMemory() const;
    QString DisplayName() const;
    void CheckFileSize(Connection& connection) const;
    void AddChangeCounter(Connection& connection) const;
    void EnsureIndexes(Connection& connection, const FieldDefs& fields,
                       const IndexDefs& indexes) const;
    bool ChangesOrder() const;
    bool AppendToView(qint64 rowId);
    void RequireBrowse(const char* operation) const;
    void BeginEdit(State state);
    void Invalidate();
    void RebuildSnapshot() const;
    QString ViewCondition(std::vector<QVariant>& values) const;
    void LoadBlock(int position) const;
    QString KeyViolationMessage() const;
    void Notify();
    QStringList OrderFields() const;
    qint64 CurrentRowId() const;

    TableEngine& engine_;
    QString directory_;
    QString name_;
    std::unique_ptr<Connection> connection_;
    IndexDefs indexes_;
    bool hasChangeCounter_ = false;
    State state_ = State::Inactive;

    QString indexName_;
    bool rangeActive_ = false;
    QVariant rangeStart_;
    QVariant rangeEnd_;
    QString filterText_;
    Predicate filter_;
    std::function<bool(const Dataset&)> filterCallback_;
    bool filtered_ = false;

    std::vector<QVariant> edit_;
    std::vector<bool> changed_;
    qint64 editRowId_ = 0;
    int controlsDisabled_ = 0;

    // The view: row ids in index order, re-read lazily after a change.
    std::vector<bool> textColumns_;  // fields stored as text, for reading rows quickly
    // Fields read through the cursor since the rows were last re-read: the blocks read only
    // these, so a scan over a few fields does not pay for all of them. A field asked for that
    // a cached row lacks has that row read again in full.
    mutable std::vector<bool> wanted_;
    void ReloadRow(qint64 rowId) const;
    const Row* CachedRow(qint64 rowId) const;
    mutable std::vector<qint64> snapshot_;
    mutable qint64 dataVersion_ = -1;
    mutable bool snapshotStale_ = true;
    mutable qint64 followRowId_ = 0;  // row to keep the cursor on across a re-read
    mutable std::unordered_map<qint64, Row> cache_;
    mutable const Row* lastRow_ = nullptr;  // the row ViewRow gave last, while it is cached
    mutable const Row* filterRow_ = nullptr;
    mutable Row emptyRow_;
};

}  // namespace orvanto
