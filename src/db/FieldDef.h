#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace orvanto {

enum class FieldType { Date, Time, DateTime, String, SmallInt, Integer, Float, Boolean };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;  // characters of a String field; 0 for the other types
};

enum class IndexKind {
    Primary,  // primary and unique; its name is empty
    Plain,    // secondary, duplicates allowed
};

struct IndexDef {
    QString name;    // empty for the primary index
    QString fields;  // field names separated by ";"
    IndexKind kind = IndexKind::Plain;
};

// The definitions tables are written with: a text field of so many characters, and a field of
// another type.
inline FieldDef TextFieldDef(const char* name, int size) {
    return FieldDef{QString::fromLatin1(name), FieldType::String, size};
}
inline FieldDef TypedFieldDef(const char* name, FieldType type) {
    return FieldDef{QString::fromLatin1(name), type, 0};
}

using FieldDefs = std::vector<FieldDef>;
using IndexDefs = std::vector<IndexDef>;

// The field names of an index definition ("Band;Sent_QSO_number").
QStringList SplitFieldList(const QString& fields);

// Position of the named field (compared without regard to case), or -1.
int FindField(const FieldDefs& fields, QStringView name);

// The SQLite column type that stands for a field type; it gives the column the right affinity
// and lets the field type be read back from the schema.
QString DeclaredType(const FieldDef& field);
// The inverse of DeclaredType; false when the declared type is not one of ours.
bool FieldFromDeclaredType(const QString& name, const QString& declared, FieldDef& field);

}  // namespace orvanto
