#include "log/LogTable.h"

#include "db/Catalogue.h"
#include "db/DbError.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/QsoRecord.h"

#include <QFileInfo>
#include <algorithm>

namespace orvanto {

namespace {

bool SameIndexes(const IndexDefs& a, const IndexDefs& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const IndexDef& x, const IndexDef& y) {
                          return x.name == y.name && x.fields == y.fields && x.kind == y.kind;
                      });
}

// A log's index catalogue lists the log's own indexes and nothing else. One that says otherwise
// was edited or damaged: it would open the log without an index the log is read by, or name
// fields the table lacks, and the first read would fail. It is written again before the open.
void RestoreLogCatalogue(const QString& directory, const QString& tableName) {
    const QString path = TableEngine::IndexFile(directory, tableName);
    const std::optional<IndexDefs> indexes = ReadCatalogue(path);
    if (indexes && !SameIndexes(*indexes, LogIndexes())) {
        WriteCatalogue(path, LogIndexes());
    }
}

}  // namespace

void CreateLogTable(TableEngine& engine, const QString& dataFilePath) {
    const QFileInfo file(dataFilePath);
    const QString directory = file.absolutePath();
    const QString name = file.fileName();
    if (engine.Exists(directory, name)) {
        return;
    }
    engine.CreateTable(directory, name, LogFields(), LogIndexes());
}

LogOpenResult OpenLogTable(Table& table, const QString& directory, const QString& tableName) {
    table.Close();
    table.SetDatabaseName(directory);
    table.SetTableName(tableName);
    RestoreLogCatalogue(directory, tableName);
    try {
        table.Open();
        return {true, QString()};
    } catch (const DbError& error) {
        // A log from another station carrying a trigger or a view: said as it is, not repaired.
        if (error.kind() == DbError::Kind::Untrusted) {
            return {false, error.Message()};
        }
    }
    try {
        const auto repair = table.Engine().Repair(directory, tableName, &LogFields());
        if (repair.valid) {
            return {false, QStringLiteral("Table was valid!")};
        }
        table.Open();
        return {true,
                QStringLiteral("Table was corrupted, %1 QSO's recovered").arg(table.RecordCount())};
    } catch (const std::exception&) {
        return {false, QStringLiteral("Unknown error!!")};
    }
}

void SelectBand(Table& table, const QString& bandLabel) {
    table.SetIndexName(QStringLiteral("ByBand"));
    table.SetRange(bandLabel, bandLabel.chopped(bandLabel.isEmpty() ? 0 : 1) + u'{');
    table.Last();
}

int NextQsoNumber(Table& table) {
    return table.RecordCount() + 1;
}

}  // namespace orvanto
