// Filter expressions become SQL: whatever the text, parsing either fails with the engine's
// error or yields a predicate whose values are all bound (no text of the expression reaches the
// SQL but field names checked against the table).
#include "db/DbError.h"
#include "db/Predicate.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const orvanto::FieldDefs fields = {
        {"Band", orvanto::FieldType::String, 7},
        {"Nr", orvanto::FieldType::SmallInt, 0},
        {"Day", orvanto::FieldType::Date, 0},
    };
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const orvanto::Predicate predicate = orvanto::ParsePredicate(text, fields);
        if (predicate.sql.contains(u'\'') || predicate.sql.contains(u';')) {
            std::abort();
        }
    } catch (const orvanto::DbError&) {
    }
    return 0;
}
