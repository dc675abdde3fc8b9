/*
 * Keeps a query's parameter values under upper-cased names, so Set and the lookup of a ":Name"
 * token match without regard to case; a name never set throws instead of binding an empty value.
 */
#include "db/QueryParameters.h"

#include "db/DbError.h"
#include "db/Tokenizer.h"

namespace orvanto {

void QueryParameters::Set(const QString& name, const QVariant& value) {
    values_.insert(name.toUpper(), value);
}

QVariant QueryParameters::Value(const Token& token) const {
    const auto found = values_.constFind(token.text.toUpper());
    if (found == values_.constEnd()) {
        throw DbError(DbError::Kind::Usage,
                      QStringLiteral("Parameter :%1 has no value").arg(token.text));
    }
    return *found;
}

}  // namespace orvanto
