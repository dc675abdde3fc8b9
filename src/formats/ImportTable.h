#pragma once

#include "db/Table.h"

namespace orvanto {

// A table object of an import's own on the log's file, without range or filter, in a
// transaction from its start: what the import posts is committed together, and rolled back when
// the object goes before Commit (or the commit fails).
class ImportTable {
public:
    // Throws DbError when the log cannot be opened or locked.
    explicit ImportTable(const Table& log);
    ~ImportTable();
    ImportTable(const ImportTable&) = delete;
    ImportTable& operator=(const ImportTable&) = delete;

    Table& table() { return table_; }
    void Commit() { table_.Commit(); }

private:
    Table table_;
};

}  // namespace orvanto
