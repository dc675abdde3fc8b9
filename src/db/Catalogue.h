#pragma once

#include "db/FieldDef.h"

#include <QString>
#include <optional>

namespace orvanto {

// The index catalogue "<name>.idx": a small text file listing the table's index definitions,
// one per line as "name<TAB>primary|plain<TAB>field;field;...". Open checks the SQLite indexes
// against it and rebuilds missing ones.
bool WriteCatalogue(const QString& path, const IndexDefs& indexes);
// nullopt when the file is missing or not a catalogue.
std::optional<IndexDefs> ReadCatalogue(const QString& path);

// The SQLite index name of an index definition.
QString SqliteIndexName(const IndexDef& index);

}  // namespace orvanto
