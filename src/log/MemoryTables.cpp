/*
 * Defines the field and index layouts of the in-memory tables for the band map, packet spots and
 * prefix counts, and opens such tables. Each layout is built once into a function-local static and
 * returned by reference, so all callers share one definition; OpenMemoryTable creates a table from
 * a layout only when it is missing.
 */
#include "log/MemoryTables.h"

#include "db/Dataset.h"
#include "db/Table.h"
#include "db/TableEngine.h"

namespace orvanto {

const FieldDefs& BandMapFields() {
    static const FieldDefs fields = {
        TextFieldDef(spot::Call, spot::kCallSize),
        TypedFieldDef(spot::Time, FieldType::Time),
        TypedFieldDef(spot::Freq, FieldType::Float),
        TextFieldDef(spot::Band, spot::kBandSize),
        TextFieldDef(spot::Remarks, spot::kRemarksSize),
        TypedFieldDef(spot::Duplicate_QSO, FieldType::Boolean),
        TextFieldDef(spot::Received_exchange, spot::kExchangeSize),
        TextFieldDef(spot::Multiplier, spot::kMultiplierSize),
        TextFieldDef(spot::Display, spot::kDisplaySize),
        TextFieldDef(spot::DeCall, spot::kDeCallSize),
        TypedFieldDef(spot::OffSet, FieldType::Float),
        TextFieldDef(spot::SpotType, spot::kSpotTypeSize),
    };
    return fields;
}

const IndexDefs& BandMapIndexes() {
    // Rows are ordered by offset, with time breaking ties between equal offsets.
    static const IndexDefs indexes = {
        {QStringLiteral("ByOffset"),
         QString::fromLatin1(spot::OffSet) + u';' + QString::fromLatin1(spot::Time),
         IndexKind::Plain},
    };
    return indexes;
}

const FieldDefs& PacketSpotFields() {
    static const FieldDefs fields = [] {
        FieldDefs all = BandMapFields();
        // Packet spots use the band map layout without OffSet and SpotType, with the other fields
        // in the same order.
        std::erase_if(all, [](const FieldDef& field) {
            return field.name == QLatin1String(spot::OffSet) ||
                   field.name == QLatin1String(spot::SpotType);
        });
        return all;
    }();
    return fields;
}

const IndexDefs& PacketSpotIndexes() {
    static const IndexDefs indexes;
    return indexes;
}

const FieldDefs& PrefixCountFields() {
    static const FieldDefs fields = [] {
        FieldDefs all{TextFieldDef(prefixcount::Prefix, prefixcount::kPrefixSize)};
        for (int digit = 0; digit <= 9; ++digit) {
            // Ten integer columns named "0" to "9" follow Prefix and come before Sum, Points and
            // PercentPoints.
            all.push_back(FieldDef{QString::number(digit), FieldType::Integer, 0});
        }
        all.push_back(TypedFieldDef(prefixcount::Sum, FieldType::Integer));
        all.push_back(TypedFieldDef(prefixcount::Points, FieldType::Integer));
        all.push_back(TypedFieldDef(prefixcount::PercentPoints, FieldType::Integer));
        return all;
    }();
    return fields;
}

const IndexDefs& PrefixCountIndexes() {
    static const IndexDefs indexes = {
        {QStringLiteral("ByPrefix"), QString::fromLatin1(prefixcount::Prefix), IndexKind::Plain},
    };
    return indexes;
}

QString PrefixCountTitle(const QString& field) {
    // The name is matched without regard to case, so "points" also becomes "pts"; any other name
    // is its own heading.
    if (field.compare(QLatin1String(prefixcount::Points), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("pts");
    }
    if (field.compare(QLatin1String(prefixcount::PercentPoints), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("% pts");
    }
    return field;
}

bool PrefixRowHasQsos(const Dataset& row) {
    // A prefix row whose Sum is 0 or less counts as having no QSOs.
    return row.AsInteger(QString::fromLatin1(prefixcount::Sum)) > 0;
}

void OpenMemoryTable(Table& table, const QString& name, const FieldDefs& fields,
                     const IndexDefs& indexes) {
    table.Close();
    table.SetDatabaseName(TableEngine::kMemory);
    table.SetTableName(name);
    // A table already present under this name is opened as it is, not created again with the given
    // layout.
    if (!table.Exists()) {
        table.CreateTable(fields, indexes);
    }
    table.Open();
}

}  // namespace orvanto
