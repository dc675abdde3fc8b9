#include "db/Query.h"

#include "db/DbError.h"
#include "db/Predicate.h"
#include "db/Sqlite.h"
#include "db/TableEngine.h"

#include <QFileInfo>

namespace orvanto {

void Query::Open() {
    Close();
    TokenStream tokens(Tokenize(sql_));
    if (!tokens.TakeKeyword("SELECT")) {
        tokens.Fail(QStringLiteral("SELECT"));
    }
    const bool distinct = tokens.TakeKeyword("DISTINCT");
    std::vector<Token> selected;
    if (!tokens.TakeSymbol("*")) {
        do {
            const Token token = tokens.Take();
            if (token.type != Token::Type::Identifier &&
                token.type != Token::Type::QuotedIdentifier) {
                throw DbError(DbError::Kind::Usage,
                              QStringLiteral("Expected a field name in: %1").arg(sql_));
            }
            selected.push_back(token);
        } while (tokens.TakeSymbol(","));
    }
    if (!tokens.TakeKeyword("FROM")) {
        tokens.Fail(QStringLiteral("FROM"));
    }
    const Token file = tokens.Take();
    if (file.type != Token::Type::QuotedIdentifier && file.type != Token::Type::Identifier) {
        throw DbError(DbError::Kind::Usage,
                      QStringLiteral("Expected a table name in: %1").arg(sql_));
    }
    // The table is named relative to the database folder, or by its full path.
    const QFileInfo named(file.text);
    const QString directory = named.isAbsolute() ? named.absolutePath() : directory_;
    const QString table = named.isAbsolute() ? named.fileName() : file.text;
    if (!engine_.Exists(directory, table)) {
        throw DbError(DbError::Kind::NotFound,
                      QStringLiteral("Table %1 does not exist").arg(file.text));
    }
    Connection connection(TableEngine::DataFile(directory, table), false);
    const FieldDefs tableFields = ReadSchema(connection);

    FieldDefs fields;
    QStringList columns;
    if (selected.empty()) {
        fields = tableFields;
    } else {
        for (const Token& token : selected) {
            fields.push_back(ResolveField(token, tableFields));
        }
    }
    for (const FieldDef& field : fields) {
        columns << QuoteIdentifier(field.name);
    }

    Predicate where;
    if (tokens.TakeKeyword("WHERE")) {
        where = ParsePredicate(tokens, tableFields);
    }
    QStringList order;
    if (tokens.TakeKeyword("ORDER")) {
        if (!tokens.TakeKeyword("BY")) {
            tokens.Fail(QStringLiteral("BY"));
        }
        do {
            const FieldDef& field = ResolveField(tokens.Take(), tableFields);
            const bool descending = tokens.TakeKeyword("DESC");
            if (!descending) {
                tokens.TakeKeyword("ASC");
            }
            order << QuoteIdentifier(field.name) +
                         (descending ? QLatin1String(" DESC") : QLatin1String(""));
        } while (tokens.TakeSymbol(","));
    }
    if (!tokens.AtEnd()) {
        tokens.Fail(QStringLiteral("the end of the query"));
    }

    QString sql = QStringLiteral("SELECT %1%2 FROM %3")
                      .arg(distinct ? QStringLiteral("DISTINCT ") : QString(), columns.join(u','),
                           QString::fromLatin1(kRowsTable));
    if (!where.sql.isEmpty()) {
        sql += QLatin1String(" WHERE ") + where.sql;
    }
    if (!order.isEmpty()) {
        sql += QLatin1String(" ORDER BY ") + order.join(u',');
    }
    Statement statement(connection, sql);
    for (std::size_t i = 0; i < where.values.size(); ++i) {
        statement.Bind(static_cast<int>(i) + 1, where.values[i]);
    }
    const int count = static_cast<int>(fields.size());
    while (statement.Step()) {
        rows_.emplace_back().Load(statement, 0, count);
    }
    SetFields(std::move(fields));
    SetActive(true);
    Place(0);
}

void Query::Close() {
    rows_.clear();
    SetActive(false);
}

}  // namespace orvanto
