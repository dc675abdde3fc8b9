#pragma once

#include "db/DbError.h"
#include "db/Table.h"
#include "db/TableEngine.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <memory>

// A small table on disk: a few typed fields, a primary index and a secondary one.
class DbTest : public ::testing::Test {
protected:
    static orvanto::FieldDefs Fields() {
        using orvanto::FieldType;
        return {{"Name", FieldType::String, 8},  {"Band", FieldType::String, 7},
                {"Nr", FieldType::SmallInt, 0},  {"Day", FieldType::Date, 0},
                {"Flag", FieldType::Boolean, 0}, {"Note", FieldType::String, 10}};
    }
    static orvanto::IndexDefs Indexes() {
        using orvanto::IndexKind;
        return {{"", "Band;Nr", IndexKind::Primary}, {"ByName", "Name;Nr", IndexKind::Plain}};
    }

    QString Dir() const { return dir_.path() + u'/'; }

    std::unique_ptr<orvanto::Table> NewTable(const QString& name = QStringLiteral("t")) {
        auto table = std::make_unique<orvanto::Table>(engine_);
        table->SetDatabaseName(Dir());
        table->SetTableName(name);
        return table;
    }

    // Creates and opens the table, with rows (name, band, nr) appended in the given order.
    std::unique_ptr<orvanto::Table> Filled(
        std::initializer_list<std::tuple<const char*, const char*, int>> rows) {
        auto table = NewTable();
        table->CreateTable(Fields(), Indexes());
        table->Open();
        for (const auto& [name, band, nr] : rows) {
            table->AppendRecord({QString::fromLatin1(name), QString::fromLatin1(band), nr});
        }
        return table;
    }

    // The Name field of every row in view order.
    static QStringList Names(orvanto::Table& table) {
        QStringList names;
        for (table.First(); !table.Eof(); table.Next()) {
            names << table.AsString(u"Name");
        }
        return names;
    }

    QTemporaryDir dir_;
    orvanto::TableEngine engine_{dir_.path() + QStringLiteral("/Temp")};
};
