/*
 * Answers the duplicate question with a fresh PartialCallSearch over the given table, using the
 * entry's call, band, sent number and mode. The table is detached again before the result is
 * returned.
 */
#include "cli/DupeCheck.h"

#include "db/Table.h"
#include "log/Posting.h"
#include "reference/PartialCallSearch.h"

namespace orvanto::cli {

bool IsDuplicate(Table& partialCallTable, const QsoEntry& entry) {
    PartialCallSearch search;
    search.SetLogDataSet(&partialCallTable);
    search.SearchCall(entry.call, entry.band, entry.sentNumber, entry.mode);
    const bool duplicate = search.IsDupe();
    search.SetLogDataSet(nullptr);
    return duplicate;
}

}  // namespace orvanto::cli
