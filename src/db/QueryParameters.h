#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace orvanto {

struct Token;

// The values of a query's named parameters (":Name" in its text), by name without regard to
// case. A value reaches SQLite only as a bound parameter, so whatever text it holds (quotes
// included) never changes the query.
class QueryParameters {
public:
    void Set(const QString& name, const QVariant& value);
    void Clear() { values_.clear(); }
    bool IsEmpty() const { return values_.isEmpty(); }

    // The value of a parameter token; throws DbError(Usage) when it has none.
    QVariant Value(const Token& token) const;

private:
    QHash<QString, QVariant> values_;
};

}  // namespace orvanto
