/*
 * Builds the contest report's country lookup: it makes sure the country table exists, opens it,
 * and keeps the error of whichever step failed in problem_. The lookup is chosen by whether the
 * table ended up open.
 */
#include "formats/ReportCountries.h"

#include "db/DbError.h"
#include "reference/CtyImport.h"
#include "reference/PrefixSplit.h"

namespace orvanto {

ReportCountries::ReportCountries(TableEngine& engine, const QString& programDirectory)
    : table_(engine) {
    const CtyImportResult ensured = EnsureCountryTable(engine, programDirectory);
    problem_ = ensured.error;
    if (ensured.Ok()) {
        try {
            table_.Open(programDirectory);
        } catch (const DbError& error) {
            problem_ = error.Message();
        }
    }
    if (table_.IsOpen()) {
        // The lookup captures this, so it must not be used after this object is gone.
        lookup_ = [this](const QString& call) { return table_.BasePrefix(call); };
    } else {
        lookup_ = [](const QString& call) { return SplitPrefix(call).prefix; };
    }
}

}  // namespace orvanto
