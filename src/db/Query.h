#pragma once

#include "db/Dataset.h"

#include <QString>
#include <vector>

namespace orvanto {

class TableEngine;

// A read-only query over one table file. The text is
//   SELECT * | SELECT [DISTINCT] field, ... FROM "<file>.dat"
//   [WHERE <condition>] [ORDER BY field [DESC], ...]
// where the condition is the filter language of the engine (field=quoted text, field>number,
// joined by AND). The file is looked up in the query's database folder. Open reads all rows.
class Query : public Dataset {
public:
    explicit Query(TableEngine& engine) : engine_(engine) {}

    void SetDatabaseName(const QString& directory) { directory_ = directory; }
    void SetSQL(const QString& text) { sql_ = text; }
    const QString& SQL() const { return sql_; }

    // Throws DbError on a syntax error, an unknown table or field, or a damaged file.
    void Open();
    void Close();

protected:
    int ViewSize() const override { return static_cast<int>(rows_.size()); }
    const Row& ViewRow(int position, int) const override { return rows_[position]; }

private:
    TableEngine& engine_;
    QString directory_;
    QString sql_;
    std::vector<Row> rows_;
};

}  // namespace orvanto
