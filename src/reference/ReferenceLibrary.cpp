/*
 * Describes the layout of the library table and creates and opens it on demand. OpenLibraryTable
 * closes the object, creates the table files only when they are missing, then points the object at
 * the folder and opens it.
 */
#include "reference/ReferenceLibrary.h"

#include "db/Table.h"
#include "db/TableEngine.h"

namespace orvanto {

const FieldDefs& LibraryFields() {
    // The field order must match library::Position, which gives each field's index; the integer
    // fields take size 0.
    static const FieldDefs fields = {
        {QString::fromLatin1(library::Call), FieldType::String, library::kCallSize},
        {QString::fromLatin1(library::WWL), FieldType::String, library::kWwlSize},
        {QString::fromLatin1(library::QRV), FieldType::Integer, 0},
        {QString::fromLatin1(library::Last_active), FieldType::Integer, 0},
        {QString::fromLatin1(library::Info), FieldType::String, library::kInfoSize},
    };
    return fields;
}

const IndexDefs& LibraryIndexes() {
    static const IndexDefs indexes = {
        {QStringLiteral("ByCall"), QString::fromLatin1(library::Call), IndexKind::Plain},
    };
    return indexes;
}

void CreateLibraryTable(TableEngine& engine, const QString& directory) {
    if (!engine.Exists(directory, kLibraryTableName)) {
        engine.CreateTable(directory, kLibraryTableName, LibraryFields(), LibraryIndexes());
    }
}

void OpenLibraryTable(Table& table, const QString& directory) {
    // Closing first lets the same object be reopened on another folder.
    table.Close();
    CreateLibraryTable(table.Engine(), directory);
    table.SetDatabaseName(directory);
    table.SetTableName(kLibraryTableName);
    table.Open();
}

}  // namespace orvanto
