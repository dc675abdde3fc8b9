#pragma once

#include "db/Dataset.h"
#include "db/QueryParameters.h"

#include <QString>
#include <vector>

namespace orvanto {

class TableEngine;

// A read-only query over table files. The text is one SELECT, or several joined by UNION
// (duplicate rows removed) or UNION ALL, with one ORDER BY at the end:
//   SELECT [DISTINCT] * | item, ... FROM "<file>.dat" [WHERE <condition>]
//   [UNION [ALL] SELECT ...] ... [ORDER BY field [DESC], ...]
// An item is a field name, a quoted text, a number or a named parameter (":Name", its value set
// with SetParam). The condition is the filter language of the engine (field=quoted text,
// field>number, field=:Name, joined by AND and OR). The first SELECT names the result's fields;
// the SELECTs after it have as many items, and their constants are held as the first SELECT's
// field at that place holds values. The ORDER BY of a single SELECT names fields of its table,
// that of a UNION fields of the result. A file is looked up in the query's database folder
// unless its path is absolute. Every value reaches SQLite as a bound parameter. Open reads all
// rows.
class Query : public Dataset {
public:
    explicit Query(TableEngine& engine) : engine_(engine) {}

    void SetDatabaseName(const QString& directory) { directory_ = directory; }
    void SetSQL(const QString& text) { sql_ = text; }
    const QString& SQL() const { return sql_; }
    void SetParam(const QString& name, const QVariant& value) { parameters_.Set(name, value); }
    void ClearParams() { parameters_.Clear(); }

    // A file name as the query text names it: between double quotes, a quote in it doubled.
    static QString QuotedName(const QString& name);

    // Throws DbError on a syntax error, an unknown table or field, a parameter without a value,
    // a constant that does not fit its field, or a damaged file.
    void Open();
    void Close();

protected:
    int ViewSize() const override { return static_cast<int>(rows_.size()); }
    const Row& ViewRow(int position, int) const override { return rows_[position]; }

private:
    TableEngine& engine_;
    QString directory_;
    QString sql_;
    QueryParameters parameters_;
    std::vector<Row> rows_;
};

}  // namespace orvanto
