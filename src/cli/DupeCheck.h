#pragma once

namespace orvanto {
class Table;
struct QsoEntry;
}  // namespace orvanto

namespace orvanto::cli {

// Whether the entry is a duplicate, as the call check of the entry line finds it: the
// partial-call engine's search over the log, in the entry's mode.
bool IsDuplicate(Table& partialCallTable, const QsoEntry& entry);

}  // namespace orvanto::cli
