/*
 * A recursive-descent parser turns a filter text into an SQL fragment with one "?" per literal,
 * collecting the converted literals in values. Expression handles OR, Term handles AND, which
 * therefore binds tighter, Factor handles NOT and parentheses, and Comparison handles field,
 * operator and literal. Values are pushed as each comparison is parsed left to right, which is the
 * order of the placeholders in the text, so binding them in sequence matches. Empty fields are
 * null in the table and are treated as the empty text that sorts below every value.
 */
#include "db/Predicate.h"

#include "db/DbError.h"
#include "db/FieldCodec.h"
#include "db/Sqlite.h"

namespace orvanto {

namespace {

class Parser {
public:
    Parser(TokenStream& tokens, const FieldDefs& fields, const QueryParameters* parameters)
        : tokens_(tokens), fields_(fields), parameters_(parameters) {}

    QString Expression() {
        QString sql = Term();
        while (tokens_.TakeKeyword("OR")) {
            // Every join is wrapped in parentheses and built left to right: "a OR b OR c" gives
            // "((a OR b) OR c)", so SQLite's own precedence never matters.
            sql = u'(' + sql + QLatin1String(" OR ") + Term() + u')';
        }
        return sql;
    }

    // One entry per "?" in the returned text, in the same order.
    std::vector<QVariant> values;

private:
    QString Term() {
        QString sql = Factor();
        while (tokens_.TakeKeyword("AND")) {
            sql = u'(' + sql + QLatin1String(" AND ") + Factor() + u')';
        }
        return sql;
    }

    QString Factor() {
        // Each NOT and "(" goes one level deeper; a text of thousands of them must not
        // exhaust the stack.
        const DepthGuard guard(depth_);
        // NOT before NOT recurses, so "NOT NOT x" counts two levels against the depth limit.
        if (tokens_.TakeKeyword("NOT")) {
            return QLatin1String("(NOT ") + Factor() + u')';
        }
        if (tokens_.TakeSymbol("(")) {
            QString sql = Expression();
            if (!tokens_.TakeSymbol(")")) {
                tokens_.Fail(QStringLiteral("')'"));
            }
            return sql;
        }
        return Comparison();
    }

    QString Comparison() {
        const Token& name = tokens_.Peek();
        // Peeked before taking so that the failure reports the position of the offending token.
        if (name.type != Token::Type::Identifier && name.type != Token::Type::QuotedIdentifier) {
            tokens_.Fail(QStringLiteral("a field name"));
        }
        const FieldDef& field = ResolveField(tokens_.Take(), fields_);
        const Token op = tokens_.Take();
        static const char* const kOperators[] = {"=", "<>", "!=", "<", "<=", ">", ">="};
        bool known = false;
        // Only these seven spellings are accepted; "==" and anything else raise a Usage error
        // naming the field.
        for (const char* symbol : kOperators) {
            known = known || op.IsSymbol(symbol);
        }
        if (!known) {
            throw DbError(DbError::Kind::Usage,
                          QStringLiteral("Expected a comparison after %1").arg(field.name));
        }
        // The literal takes the field's stored form, so '144' compared with an Integer field
        // becomes the number 144; a value that does not fit throws from ToStored.
        const QVariant stored = ToStored(field, Literal());
        const QString column = QuoteIdentifier(field.name);
        // "!=" is rewritten to the standard "<>", which the null handling below tests for.
        const QString sqlOp = op.IsSymbol("!=") ? QStringLiteral("<>") : op.text;

        if (stored.isNull()) {
            // The empty text: only an empty field equals it and nothing is below it.
            if (sqlOp == QLatin1String("=") || sqlOp == QLatin1String("<=")) {
                return column + QLatin1String(" IS NULL");
            }
            if (sqlOp == QLatin1String("<>") || sqlOp == QLatin1String(">")) {
                return column + QLatin1String(" IS NOT NULL");
            }
            // "<" the empty text is never true and ">=" the empty text is always true, so both
            // become constants.
            return sqlOp == QLatin1String("<") ? QStringLiteral("0") : QStringLiteral("1");
        }
        values.push_back(stored);
        const QString compare = column + u' ' + sqlOp + QLatin1String(" ?");
        // In SQL a comparison with null is never true, so for operators that should include empty
        // fields (empty sorts below every value and differs from it) an IS NULL test is added:
        // Band<>'144 MHz' then also matches rows with no band.
        if (sqlOp == QLatin1String("<>") || sqlOp == QLatin1String("<") ||
            sqlOp == QLatin1String("<=")) {
            return u'(' + column + QLatin1String(" IS NULL OR ") + compare + u')';
        }
        return compare;
    }

    QVariant Literal() {
        const bool negative = tokens_.TakeSymbol("-");
        const Token token = tokens_.Take();
        // A minus is allowed only before a number; "-'x'" and a negated parameter fall through to
        // the error.
        if (token.type == Token::Type::String && !negative) {
            return token.text;
        }
        // Named parameters are accepted only when the caller passed a QueryParameters; without one
        // a parameter token is an error.
        if (token.type == Token::Type::Parameter && !negative && parameters_ != nullptr) {
            return parameters_->Value(token);
        }
        if (token.type == Token::Type::Number) {
            // The minus is joined to the digits before conversion.
            return NumberTokenValue(negative ? u'-' + token.text : token.text, token.position);
        }
        throw DbError(DbError::Kind::Usage,
                      QStringLiteral("Expected a quoted text or a number at position %1")
                          .arg(token.position + 1));
    }

    struct DepthGuard {
        explicit DepthGuard(int& depth) : depth_(depth) {
            // The count rises before the check, so 64 levels pass and the 65th throws; the
            // destructor lowers it again, also when an exception unwinds.
            if (++depth_ > kMaxDepth) {
                throw DbError(DbError::Kind::Usage,
                              QStringLiteral("The expression is nested too deeply"));
            }
        }
        ~DepthGuard() { --depth_; }
        int& depth_;
    };
    static constexpr int kMaxDepth = 64;

    TokenStream& tokens_;
    const FieldDefs& fields_;
    const QueryParameters* parameters_;
    int depth_ = 0;
};

}  // namespace

// The reference points into fields and is valid only while that vector lives unchanged.
const FieldDef& ResolveField(const Token& token, const FieldDefs& fields) {
    const int index = FindField(fields, token.text);
    if (index < 0) {
        throw DbError(DbError::Kind::NotFound,
                      QStringLiteral("Field '%1' not found").arg(token.text));
    }
    return fields[index];
}

Predicate ParsePredicate(TokenStream& tokens, const FieldDefs& fields,
                         const QueryParameters* parameters) {
    Parser parser(tokens, fields, parameters);
    Predicate predicate;
    predicate.sql = parser.Expression();
    predicate.values = std::move(parser.values);
    return predicate;
}

Predicate ParsePredicate(const QString& expression, const FieldDefs& fields) {
    // A blank text is no condition: an empty sql and no values.
    if (expression.trimmed().isEmpty()) {
        return {};
    }
    TokenStream tokens(Tokenize(expression));
    Predicate predicate = ParsePredicate(tokens, fields);
    // The whole text must be used; a trailing token such as a second comparison without AND is
    // reported.
    if (!tokens.AtEnd()) {
        tokens.Fail(QStringLiteral("AND, OR or the end"));
    }
    return predicate;
}

}  // namespace orvanto
