#include "formats/ImportTable.h"

#include "db/DbError.h"

namespace orvanto {

ImportTable::ImportTable(const Table& log) : table_(log.Engine()) {
    table_.SetDatabaseName(log.DatabaseName());
    table_.SetTableName(log.TableName());
    table_.Open();
    table_.StartTransaction();
}

ImportTable::~ImportTable() {
    try {
        if (table_.InTransaction()) {
            table_.Rollback();
        }
    } catch (const DbError&) {
        // The connection rolls the transaction back when it closes.
    }
}

}  // namespace orvanto
