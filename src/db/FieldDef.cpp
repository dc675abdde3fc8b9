/*
 * Helpers over field definitions: splitting an index's field list, finding a field by name
 * regardless of case, and mapping each field type to an SQLite declared type and back.
 * DeclaredType and FieldFromDeclaredType are inverses, so a FieldDef written into a schema can be
 * rebuilt from the schema text.
 */
#include "db/FieldDef.h"

#include <QRegularExpression>

namespace orvanto {

QStringList SplitFieldList(const QString& fields) {
    // Empty parts are dropped before trimming, so "A;;B" gives two names while "A; ;B" keeps an
    // empty name between them.
    QStringList names = fields.split(u';', Qt::SkipEmptyParts);
    for (QString& name : names) {
        name = name.trimmed();
    }
    return names;
}

int FindField(const FieldDefs& fields, QStringView name) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The first field whose name matches without regard to case wins.
        if (QStringView(fields[i].name).compare(name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString DeclaredType(const FieldDef& field) {
    switch (field.type) {
        case FieldType::Date:
            return QStringLiteral("DATE");
        case FieldType::Time:
            return QStringLiteral("TIME");
        case FieldType::DateTime:
            return QStringLiteral("DATETIME");
        case FieldType::String:
            // The length travels in the declared type: size 30 gives "VARCHAR(30)", which
            // FieldFromDeclaredType reads back as size 30.
            return QStringLiteral("VARCHAR(%1)").arg(field.size);
        case FieldType::SmallInt:
            return QStringLiteral("SMALLINT");
        case FieldType::Integer:
            return QStringLiteral("INTEGER");
        case FieldType::Float:
            return QStringLiteral("REAL");
        case FieldType::Boolean:
            return QStringLiteral("BOOLEAN");
    }
    return {};
}

bool FieldFromDeclaredType(const QString& name, const QString& declared, FieldDef& field) {
    static const struct {
        const char* text;
        FieldType type;
    } kPlain[] = {{"DATE", FieldType::Date},         {"TIME", FieldType::Time},
                  {"DATETIME", FieldType::DateTime}, {"SMALLINT", FieldType::SmallInt},
                  {"INTEGER", FieldType::Integer},   {"REAL", FieldType::Float},
                  {"BOOLEAN", FieldType::Boolean}};
    // Matching is on the trimmed, uppercased text, so "integer" is recognised, but other spellings
    // such as "INT" or "VARCHAR (30)" are not.
    const QString upper = declared.trimmed().toUpper();
    for (const auto& plain : kPlain) {
        if (upper == QLatin1String(plain.text)) {
            field = FieldDef{name, plain.type, 0};
            return true;
        }
    }
    static const QRegularExpression kVarchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    const auto match = kVarchar.match(upper);
    if (match.hasMatch()) {
        // QString::toInt returns 0 when the digits overflow an int, so an oversized length reads
        // back as size 0.
        field = FieldDef{name, FieldType::String, match.captured(1).toInt()};
        return true;
    }
    // On false the out parameter is left as it was.
    return false;
}

}  // namespace orvanto
