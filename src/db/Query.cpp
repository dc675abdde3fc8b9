/*
 * Query::Open parses a small SELECT language (DISTINCT, constants, parameters, WHERE, UNION and
 * UNION ALL, ORDER BY) over table files, rewrites it into one SQLite statement, runs it and loads
 * every row into rows_. Sources gives each FROM table a schema: the first file becomes the main
 * connection and later files are attached to it just before the statement runs. The result's
 * fields come from the first SELECT, with made-up fields for constants, and every later SELECT
 * must match its width. Values are collected in the order their placeholders appear, then bound by
 * position.
 */
#include "db/Query.h"

#include "db/DbError.h"
#include "db/FieldCodec.h"
#include "db/Predicate.h"
#include "db/Sqlite.h"
#include "db/TableEngine.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <memory>

namespace orvanto {

namespace {

// One item of a select list as written: a field (resolved once the table is known) or a
// constant value.
struct Item {
    // True for a field name; otherwise constant holds the value.
    bool isField = false;
    Token name;
    QVariant constant;
};

// One SELECT of the text.
struct Select {
    bool distinct = false;
    // Set for the SELECT that follows UNION ALL; the first SELECT always has it false.
    bool unionAll = false;  // joined to the SELECT before it by UNION ALL
    std::vector<Item> items;
    bool star = false;
    // "main" for the first table file, otherwise the name it is attached under.
    QString schema;  // the SQLite schema that holds its table
    FieldDefs tableFields;
    Predicate where;
};

// The table files a query reads: the first is the connection's own database, every other one
// is attached to it under a schema name of its own.
class Sources {
public:
    Sources(TableEngine& engine, QString directory)
        : engine_(engine), directory_(std::move(directory)) {}

    // The table named by a FROM token: its schema name, its fields.
    QString Schema(const Token& file, const QString& sql, FieldDefs& fields) {
        // Only a bare or double-quoted name can name a table; a string literal or number is
        // refused.
        if (file.type != Token::Type::QuotedIdentifier && file.type != Token::Type::Identifier) {
            throw DbError(DbError::Kind::Usage,
                          QStringLiteral("Expected a table name in: %1").arg(sql));
        }
        // The table is named relative to the database folder, or by its full path.
        const QFileInfo named(file.text);
        // An absolute path is split into its folder and file name; a relative name is used as
        // written inside the database folder.
        const QString directory = named.isAbsolute() ? named.absolutePath() : directory_;
        const QString table = named.isAbsolute() ? named.fileName() : file.text;
        if (!engine_.Exists(directory, table)) {
            throw DbError(DbError::Kind::NotFound,
                          QStringLiteral("Table %1 does not exist").arg(file.text));
        }
        // The absolute data file path is the key, so one table named twice, even once relatively
        // and once by full path, shares one schema and is opened once.
        const QString path = QFileInfo(TableEngine::DataFile(directory, table)).absoluteFilePath();
        for (const Source& source : sources_) {
            if (source.path == path) {
                fields = source.fields;
                return source.schema;
            }
        }
        Source source{path, QString(), {}};
        if (!main_) {
            // The first table opened becomes the main connection that later runs the whole
            // statement.
            main_ = std::make_unique<Connection>(path, false);
            source.fields = ReadSchema(*main_);
            source.schema = QStringLiteral("main");
        } else {
            // Opened on its own first, so it is checked as every table file is.
            Connection own(path, false);
            source.fields = ReadSchema(own);
            // Names count the sources already held, so the second table is "t1", the third "t2",
            // and so on.
            source.schema = QStringLiteral("t%1").arg(sources_.size());
        }
        fields = source.fields;
        sources_.push_back(std::move(source));
        return sources_.back().schema;
    }

    // The connection that runs the query, with every other table attached.
    Connection& Attached() {
        // Valid only after every Schema call, since the first one creates main_; the path is bound
        // as a parameter, while the generated schema name is written into the text.
        for (const Source& source : sources_) {
            if (source.schema != QLatin1String("main")) {
                Statement attach(*main_,
                                 QStringLiteral("ATTACH DATABASE ? AS %1").arg(source.schema));
                attach.Bind(1, source.path);
                attach.Step();
            }
        }
        return *main_;
    }

private:
    struct Source {
        QString path;
        QString schema;
        FieldDefs fields;
    };
    TableEngine& engine_;
    QString directory_;
    std::unique_ptr<Connection> main_;
    std::vector<Source> sources_;
};

// The field that holds a constant of the first SELECT.
FieldDef ConstantField(const QVariant& value, int column) {
    // Named by its 1-based position ("Column1", "Column2", ...); text constants get a String field
    // at least one character wide, so an empty text still has size 1.
    FieldDef field{QStringLiteral("Column%1").arg(column + 1), FieldType::String, 1};
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool: {
            const qint64 number = value.toLongLong();
            // Integers, and booleans as 0 or 1, fit an Integer field when inside 32 bits; a
            // constant such as 5000000000 gets a Float field instead.
            field.type = number >= std::numeric_limits<qint32>::min() &&
                                 number <= std::numeric_limits<qint32>::max()
                             ? FieldType::Integer
                             : FieldType::Float;
            field.size = 0;
            break;
        }
        case QMetaType::Double:
            field.type = FieldType::Float;
            field.size = 0;
            break;
        default:
            field.size = std::max(1, static_cast<int>(value.toString().size()));
    }
    return field;
}

}  // namespace

QString Query::QuotedName(const QString& name) {
    QString quoted = name;
    // Embedded double quotes are doubled, so a"b becomes "a""b".
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

void Query::Open() {
    // The earlier result is cleared first, so a query that fails to parse or run is left closed
    // with no rows.
    Close();
    TokenStream tokens(Tokenize(sql_));
    Sources sources(engine_, directory_);

    const auto parseSelect = [&](bool unionAll) {
        Select select;
        select.unionAll = unionAll;
        if (!tokens.TakeKeyword("SELECT")) {
            tokens.Fail(QStringLiteral("SELECT"));
        }
        select.distinct = tokens.TakeKeyword("DISTINCT");
        // With "*" there is no item list; the next token must be FROM.
        select.star = tokens.TakeSymbol("*");
        if (!select.star) {
            do {
                // A minus is valid only before a number; before a name, text or parameter it falls
                // through to the error.
                const bool negative = tokens.TakeSymbol("-");
                const Token token = tokens.Take();
                Item item;
                if ((token.type == Token::Type::Identifier ||
                     token.type == Token::Type::QuotedIdentifier) &&
                    !negative) {
                    item.isField = true;
                    item.name = token;
                } else if (token.type == Token::Type::String && !negative) {
                    item.constant = token.text;
                } else if (token.type == Token::Type::Number) {
                    item.constant =
                        NumberTokenValue(negative ? u'-' + token.text : token.text, token.position);
                } else if (token.type == Token::Type::Parameter && !negative) {
                    // The parameter's value is read now, while parsing, not when the statement
                    // runs.
                    item.constant = parameters_.Value(token);
                } else {
                    throw DbError(
                        DbError::Kind::Usage,
                        QStringLiteral("Expected a field name or a value in: %1").arg(sql_));
                }
                select.items.push_back(std::move(item));
            } while (tokens.TakeSymbol(","));
        }
        if (!tokens.TakeKeyword("FROM")) {
            tokens.Fail(QStringLiteral("FROM"));
        }
        select.schema = sources.Schema(tokens.Take(), sql_, select.tableFields);
        if (tokens.TakeKeyword("WHERE")) {
            // The WHERE clause is parsed against this SELECT's own table and stops before UNION or
            // ORDER, which the loops below take.
            select.where = ParsePredicate(tokens, select.tableFields, &parameters_);
        }
        return select;
    };

    std::vector<Select> selects;
    selects.push_back(parseSelect(false));
    while (tokens.TakeKeyword("UNION")) {
        // ALL is optional after UNION; without it SQLite drops duplicate rows across the SELECTs.
        selects.push_back(parseSelect(tokens.TakeKeyword("ALL")));
    }

    // The result's fields come from the first SELECT.
    FieldDefs fields;
    const Select& first = selects.front();
    if (first.star) {
        fields = first.tableFields;
    } else {
        for (std::size_t i = 0; i < first.items.size(); ++i) {
            const Item& item = first.items[i];
            // A field item of the first SELECT takes that table's definition; an unknown name
            // throws NotFound here.
            fields.push_back(item.isField ? ResolveField(item.name, first.tableFields)
                                          : ConstantField(item.constant, static_cast<int>(i)));
        }
        // A text column of constants is as wide as its longest text in any SELECT.
        for (const Select& select : selects) {
            // Only a column that is a constant both here and in the first SELECT widens; a field
            // of a later SELECT never changes the result's definition.
            for (std::size_t i = 0; i < select.items.size() && i < fields.size(); ++i) {
                if (!select.items[i].isField && !first.items[i].isField &&
                    fields[i].type == FieldType::String) {
                    fields[i].size = std::max(
                        fields[i].size, static_cast<int>(select.items[i].constant.toString().size()));
                }
            }
        }
    }

    std::vector<QVariant> values;
    QString sql;
    for (const Select& select : selects) {
        const std::size_t width = select.star ? select.tableFields.size() : select.items.size();
        // Each SELECT must give as many columns as the first: three items followed by "SELECT *"
        // over a five-field table throws.
        if (width != fields.size()) {
            throw DbError(DbError::Kind::Usage,
                          QStringLiteral("Every SELECT of a UNION needs %1 items: %2")
                              .arg(fields.size())
                              .arg(sql_));
        }
        QStringList columns;
        if (select.star) {
            for (const FieldDef& field : select.tableFields) {
                columns << QuoteIdentifier(field.name);
            }
        } else {
            for (std::size_t i = 0; i < width; ++i) {
                const Item& item = select.items[i];
                if (item.isField) {
                    columns << QuoteIdentifier(ResolveField(item.name, select.tableFields).name);
                } else {
                    // Constants are converted with the result column's field, so in an Integer
                    // column a text constant must read as an integer; String columns were widened
                    // above, so constants are not cut.
                    values.push_back(ToStored(fields[i], item.constant));
                    columns << QStringLiteral("?");
                }
            }
        }
        if (!sql.isEmpty()) {
            sql += select.unionAll ? QLatin1String(" UNION ALL ") : QLatin1String(" UNION ");
        }
        // Each SELECT reads the rows table inside its own schema, so equal table names in
        // different files do not clash.
        sql += QStringLiteral("SELECT %1%2 FROM %3.%4")
                   .arg(select.distinct ? QStringLiteral("DISTINCT ") : QString(),
                        columns.join(u','), select.schema, QString::fromLatin1(kRowsTable));
        if (!select.where.sql.isEmpty()) {
            sql += QLatin1String(" WHERE ") + select.where.sql;
        }
        // A SELECT's constants come before its WHERE values, as their placeholders do in the text,
        // and each SELECT's values follow the previous one's.
        values.insert(values.end(), select.where.values.begin(), select.where.values.end());
    }

    // A single SELECT orders by fields of its table; a UNION by the result's columns.
    const bool compound = selects.size() > 1;
    QStringList order;
    if (tokens.TakeKeyword("ORDER")) {
        if (!tokens.TakeKeyword("BY")) {
            tokens.Fail(QStringLiteral("BY"));
        }
        do {
            const Token name = tokens.Take();
            QString term;
            if (compound) {
                const int column = FindField(fields, name.text);
                // The name is looked up among the result's fields, which are named after the first
                // SELECT; a quoted text equal to a column name is still refused.
                if (column < 0 || (name.type != Token::Type::Identifier &&
                                   name.type != Token::Type::QuotedIdentifier)) {
                    throw DbError(DbError::Kind::NotFound,
                                  QStringLiteral("Field '%1' not found").arg(name.text));
                }
                // A compound result is ordered by the 1-based number of the matching result
                // column: a name found third among the result's fields gives 3.
                term = QString::number(column + 1);
            } else {
                // A single SELECT orders by any field of its table, also one missing from the
                // select list.
                term = QuoteIdentifier(ResolveField(name, first.tableFields).name);
            }
            const bool descending = tokens.TakeKeyword("DESC");
            if (!descending) {
                // ASC is optional and ascending is the default.
                tokens.TakeKeyword("ASC");
            }
            order << term + (descending ? QLatin1String(" DESC") : QLatin1String(""));
        } while (tokens.TakeSymbol(","));
    }
    // Any token left over, such as a misspelled keyword, is reported here.
    if (!tokens.AtEnd()) {
        tokens.Fail(QStringLiteral("the end of the query"));
    }
    if (!order.isEmpty()) {
        sql += QLatin1String(" ORDER BY ") + order.join(u',');
    }

    Connection& connection = sources.Attached();
    Statement statement(connection, sql);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite parameters are numbered from 1.
        statement.Bind(static_cast<int>(i) + 1, values[i]);
    }
    const int count = static_cast<int>(fields.size());
    while (statement.Step()) {
        // Each row reads exactly the result's columns, starting at column 0.
        rows_.emplace_back().Load(statement, 0, count);
    }
    SetFields(std::move(fields));
    SetActive(true);
    // Once loaded, the query is active with its cursor on the first row.
    Place(0);
}

void Query::Close() {
    // Rows are dropped before the query is marked inactive.
    rows_.clear();
    SetActive(false);
}

}  // namespace orvanto
