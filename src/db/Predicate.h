#pragma once

#include "db/FieldDef.h"
#include "db/QueryParameters.h"
#include "db/Tokenizer.h"

#include <QVariant>
#include <vector>

namespace orvanto {

// A condition over a table's fields, turned into an SQL fragment whose values are all bound
// parameters. Field names are checked against the table; literals are converted to the
// field's stored form. An empty field counts as the empty text and sorts below every value.
struct Predicate {
    QString sql;  // empty when there is no condition
    std::vector<QVariant> values;
};

// Parses an expression such as "Band='144 MHz' AND Duplicate_QSO=''": comparisons
// (=, <>, !=, <, <=, >, >=) of a field with a quoted text or a number, joined by AND and OR,
// with NOT and parentheses. Throws DbError(Usage) on a syntax error or an unknown field.
Predicate ParsePredicate(const QString& expression, const FieldDefs& fields);

// Parses the same grammar from a token stream, stopping before a token it cannot use. With
// parameters, a comparison may take a named parameter (":Name") in place of a literal.
Predicate ParsePredicate(TokenStream& tokens, const FieldDefs& fields,
                         const QueryParameters* parameters = nullptr);

// Resolves a field name token against the table; throws DbError(NotFound) when unknown.
const FieldDef& ResolveField(const Token& token, const FieldDefs& fields);

}  // namespace orvanto
