#pragma once

#include <QString>
#include <QStringList>

namespace orvanto {

class ContestRules;
class TableEngine;
class TContest;

// Counts each band of the list afresh from the log table directory/tableName, each through a
// table object of its own restricted to the band, so that the log's own table objects keep
// their views and cursors. Bands not in the list keep their totals. Returns the errors met.
QStringList RecountBands(TContest& contest, TableEngine& engine, const QString& directory,
                         const QString& tableName, const QStringList& bands,
                         const ContestRules& rules, const QString& ownYear);

}  // namespace orvanto
