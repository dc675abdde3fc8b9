// The country file is downloaded by the operator: any bytes must give rows or a message,
// never a crash, and every row must fit the table's fields.
#include "reference/CountryTable.h"
#include "reference/CtyImport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const orvanto::CtyParseResult result = orvanto::ParseCty(bytes);
    for (const orvanto::CountryRow& row : result.rows) {
        if (row.prefix.isEmpty() || row.prefix.size() > orvanto::CountryTable::kPrefixSize ||
            row.basePrefix.size() > orvanto::CountryTable::kBasePrefixSize) {
            std::abort();
        }
    }
    return 0;
}
