#include "DbTestFixture.h"

#include "db/Sqlite.h"

#include <QFile>
#include <cmath>

using namespace orvanto;

TEST_F(DbTest, CreateMakesBothFilesAndRefusesASecondCreate) {
    auto table = NewTable();
    EXPECT_FALSE(table->Exists());
    table->CreateTable(Fields(), Indexes());
    EXPECT_TRUE(table->Exists());
    EXPECT_TRUE(QFile::exists(Dir() + "t.dat"));
    EXPECT_TRUE(QFile::exists(Dir() + "t.idx"));
    EXPECT_THROW(table->CreateTable(Fields(), Indexes()), DbError);
    // The name may carry the extension.
    auto same = NewTable("t.dat");
    EXPECT_TRUE(same->Exists());
}

TEST_F(DbTest, OpenReadsFieldsBackFromTheFile) {
    Filled({});
    auto table = NewTable();
    table->Open();
    ASSERT_EQ(table->Fields().size(), Fields().size());
    EXPECT_EQ(table->Fields()[0].type, FieldType::String);
    EXPECT_EQ(table->Fields()[0].size, 8);
    EXPECT_EQ(table->Fields()[3].type, FieldType::Date);
    EXPECT_EQ(table->GetState(), Table::State::Browse);
    EXPECT_EQ(table->RecordCount(), 0);
    EXPECT_TRUE(table->Bof());
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(table->RecNo(), 0);
    table->Close();
    EXPECT_FALSE(table->Active());
    EXPECT_EQ(table->GetState(), Table::State::Inactive);
}

TEST_F(DbTest, OpeningAMissingTableFails) {
    auto table = NewTable("missing");
    try {
        table->Open();
        FAIL() << "opened a missing table";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::NotFound);
    }
}

TEST_F(DbTest, CursorWalksInIndexOrder) {
    auto table = Filled({{"C", "144", 3}, {"A", "144", 1}, {"B", "432", 1}, {"D", "144", 2}});
    EXPECT_EQ(Names(*table), QStringList({"A", "D", "C", "B"}));  // primary: Band;Nr
    table->SetIndexName("ByName");
    EXPECT_EQ(Names(*table), QStringList({"A", "B", "C", "D"}));

    table->First();
    EXPECT_TRUE(table->Bof());
    EXPECT_EQ(table->RecNo(), 1);
    table->MoveBy(2);
    EXPECT_EQ(table->AsString(u"Name"), "C");
    EXPECT_EQ(table->RecNo(), 3);
    table->Last();
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(table->AsString(u"Name"), "D");
    table->Next();  // stays on the last row
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(table->AsString(u"Name"), "D");
    table->Prior();
    EXPECT_FALSE(table->Eof());
    EXPECT_EQ(table->AsString(u"Name"), "C");
    table->SetRecNo(2);
    EXPECT_EQ(table->AsString(u"Name"), "B");
    table->MoveBy(-5);
    EXPECT_TRUE(table->Bof());
    EXPECT_EQ(table->RecNo(), 1);
}

TEST_F(DbTest, RangeOnTheFirstIndexFieldLimitsCountAndOrder) {
    auto table = Filled({{"X", "144 MHz", 2},
                         {"Y", "432 MHz", 1},
                         {"Z", "144 MHz", 1},
                         {"W", "144 MHx", 9},
                         {"V", "1,3 GHz", 1}});
    table->SetIndexName("");
    // The band selection of the log: from the label up to the label with "{" for its last
    // character.
    table->SetRange(QStringLiteral("144 MHz"), QStringLiteral("144 MH{"));
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(Names(*table), QStringList({"Z", "X"}));
    table->Last();
    EXPECT_EQ(table->RecNo(), 2);
    table->CancelRange();
    EXPECT_EQ(table->RecordCount(), 5);
}

TEST_F(DbTest, LocateFindsTheFirstMatchInViewOrder) {
    auto table = Filled({{"A", "144", 5}, {"B", "144", 2}, {"A", "432", 1}});
    EXPECT_TRUE(table->Locate("Name", {"A"}));
    EXPECT_EQ(table->AsString(u"Band"), "144");
    EXPECT_EQ(table->AsInteger(u"Nr"), 5);
    EXPECT_TRUE(table->Locate("Name;Band", {"A", "432"}));
    EXPECT_EQ(table->RecNo(), 3);
    const int before = table->RecNo();
    EXPECT_FALSE(table->Locate("Name", {"Q"}));
    EXPECT_EQ(table->RecNo(), before);
    // The empty text finds an empty field.
    EXPECT_TRUE(table->Locate("Note", {""}));
    EXPECT_THROW(table->Locate("Nobody", {"x"}), DbError);
}

TEST_F(DbTest, FilterExpressionsTreatEmptyTextAsAnEmptyField) {
    auto table = Filled({{"A", "144", 1}, {"B", "144", 2}, {"C", "432", 3}});
    table->SetRecNo(2);
    table->Edit();
    table->SetValue(u"Note", "D");
    table->Post();

    struct Case {
        const char* filter;
        QStringList names;
    };
    const Case cases[] = {
        {"Band='144' AND Note=''", {"A"}},
        {"Note<>'D'", {"A", "C"}},  // an empty field differs from "D"
        {"Note='D' OR Nr>2", {"B", "C"}},
        {"NOT (Band='144')", {"C"}},
        {"Nr>=2 AND Nr<3", {"B"}},
        {"nr = '3'", {"C"}},  // field names ignore case; the literal takes the field's type
        {"Name='it''s'", {}},
    };
    table->SetFiltered(true);
    for (const Case& c : cases) {
        table->SetFilter(QString::fromLatin1(c.filter));
        EXPECT_EQ(Names(*table), c.names) << c.filter;
        EXPECT_EQ(table->RecordCount(), c.names.size()) << c.filter;
    }
    table->SetFiltered(false);
    EXPECT_EQ(table->RecordCount(), 3);
}

TEST_F(DbTest, BadFilterExpressionsAreRefusedWithAMessage) {
    auto table = Filled({{"A", "144", 1}});
    for (const char* bad : {"Band=", "Nobody='x'", "Band='144", "Band='1' AND", "Nr=abc",
                            "Band='1'; DROP TABLE rows", "Nr='x'"}) {
        EXPECT_THROW(table->SetFilter(QString::fromLatin1(bad)), DbError) << bad;
    }
    // Nesting deep enough to exhaust the stack is refused, moderate nesting is fine.
    EXPECT_THROW(table->SetFilter(QString(5000, u'(') + "Nr=1" + QString(5000, u')')), DbError);
    EXPECT_THROW(table->SetFilter(QString("NOT ").repeated(5000) + "Nr=1"), DbError);
    EXPECT_NO_THROW(table->SetFilter(QString(20, u'(') + "Nr=1" + QString(20, u')')));
    // A refused filter leaves the table as it was.
    EXPECT_EQ(table->RecordCount(), 1);
}

TEST_F(DbTest, FilterCallbackSeesEachRow) {
    auto table = Filled({{"A", "144", 1}, {"B", "144", 2}, {"C", "432", 3}});
    table->SetFilterCallback([](const Dataset& row) { return row.AsInteger(u"Nr") % 2 == 1; });
    table->SetFiltered(true);
    EXPECT_EQ(Names(*table), QStringList({"A", "C"}));
    table->SetFiltered(false);
    EXPECT_EQ(Names(*table), QStringList({"A", "B", "C"}));
}

TEST_F(DbTest, FieldsReadAndWriteInTheirTypes) {
    auto table = Filled({});
    table->Append();
    table->SetValue(u"Name", "ABCDEFGHIJK");  // longer than its 8 characters
    table->SetValue(u"Band", "144");
    table->SetValue(u"Nr", "42");
    table->SetValue(u"Day", QDate(2024, 3, 9));
    table->SetValue(u"Flag", true);
    // Reading during the edit gives the edited values.
    EXPECT_EQ(table->AsString(u"Name"), "ABCDEFGH");
    table->Post();

    table->First();
    EXPECT_EQ(table->AsString(u"Name"), "ABCDEFGH");
    EXPECT_EQ(table->AsInteger(u"Nr"), 42);
    EXPECT_EQ(table->AsString(u"Nr"), "42");
    EXPECT_EQ(table->AsDate(u"Day"), QDate(2024, 3, 9));
    EXPECT_EQ(table->AsString(u"Day"), "09.03.2024");
    EXPECT_TRUE(table->AsBoolean(u"Flag"));
    EXPECT_TRUE(table->IsNull(u"Note"));
    EXPECT_EQ(table->AsString(u"Note"), "");

    table->Edit();
    table->SetValue(u"Day", "10.04.2025");
    table->SetValue(u"Note", "");
    EXPECT_THROW(table->SetValue(u"Nr", "forty"), DbError);
    EXPECT_THROW(table->SetValue(u"Nr", 70000), DbError);  // beyond 16 bits
    EXPECT_THROW(table->SetValue(u"Nr", 8e58), DbError);   // beyond 64 bits
    EXPECT_THROW(table->SetValue(u"Nr", std::nan("")), DbError);
    EXPECT_THROW(table->SetValue(u"Day", "31.02.2025"), DbError);
    table->Post();
    EXPECT_EQ(table->AsDate(u"Day"), QDate(2025, 4, 10));
    EXPECT_EQ(table->AsInteger(u"Nr"), 42);
    EXPECT_THROW(table->SetValue(u"Nr", 1), DbError);  // not in edit mode
}

TEST_F(DbTest, KeyViolationNamesTheClashingKeyAndKeepsTheTable) {
    auto table = Filled({{"A", "144", 1}});
    try {
        table->AppendRecord({"B", "144", 1});
        FAIL() << "a second row with the same primary key was stored";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::KeyViolation);
        EXPECT_TRUE(error.Message().contains("Band=144")) << error.Message().toStdString();
        EXPECT_TRUE(error.Message().contains("Nr=1")) << error.Message().toStdString();
    }
    EXPECT_EQ(table->GetState(), Table::State::Browse);
    EXPECT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(table->AsString(u"Name"), "A");
}

TEST_F(DbTest, PostMovesTheCursorToThePostedRow) {
    auto table = Filled({{"A", "144", 1}, {"C", "144", 3}});
    table->AppendRecord({"B", "144", 2});
    EXPECT_EQ(table->AsString(u"Name"), "B");
    EXPECT_EQ(table->RecNo(), 2);
    table->Edit();
    table->SetValue(u"Nr", 9);
    table->Post();
    EXPECT_EQ(table->AsString(u"Name"), "B");
    EXPECT_EQ(table->RecNo(), 3);
}

TEST_F(DbTest, DeleteRemovesTheCurrentRow) {
    auto table = Filled({{"A", "144", 1}, {"B", "144", 2}, {"C", "144", 3}});
    table->SetRecNo(2);
    table->Delete();
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(table->AsString(u"Name"), "C");
    EXPECT_EQ(Names(*table), QStringList({"A", "C"}));
}

TEST_F(DbTest, CancelDropsTheEdit) {
    auto table = Filled({{"A", "144", 1}});
    table->Edit();
    table->SetValue(u"Name", "Z");
    table->Cancel();
    EXPECT_EQ(table->AsString(u"Name"), "A");
    table->Refresh();
    EXPECT_EQ(table->AsString(u"Name"), "A");
}

TEST_F(DbTest, HooksRunAroundPostAndOpen) {
    auto table = Filled({});
    table->Close();
    QStringList calls;
    table->AfterOpen = [&](Table&) { calls << "open"; };
    table->BeforePost = [&](Table& t) {
        calls << "before";
        t.SetValue(u"Note", "stamped");
    };
    table->AfterPost = [&](Table&) { calls << "after"; };
    table->Open();
    table->AppendRecord({"A", "144", 1});
    EXPECT_EQ(calls, QStringList({"open", "before", "after"}));
    EXPECT_EQ(table->AsString(u"Note"), "stamped");
}

TEST_F(DbTest, SecondTableObjectSeesPostsAfterRefresh) {
    auto writer = Filled({{"A", "144", 1}});
    auto reader = NewTable();
    reader->Open();
    EXPECT_EQ(reader->RecordCount(), 1);

    writer->AppendRecord({"B", "144", 2});
    writer->First();
    writer->Edit();
    writer->SetValue(u"Note", "changed");
    writer->Post();
    EXPECT_TRUE(reader->Refresh());
    EXPECT_EQ(reader->RecordCount(), 2);
    EXPECT_FALSE(reader->Refresh());  // nothing new since
    reader->First();
    EXPECT_EQ(reader->AsString(u"Note"), "changed");

    // A row deleted elsewhere is gone after the refresh.
    writer->Last();
    writer->Delete();
    reader->Refresh();
    EXPECT_EQ(Names(*reader), QStringList({"A"}));
}

// A reader keeping its own copy of the rows catches up with rows appended elsewhere: it reads
// them from a row id on, whatever its view, and sees from the data version whether anything
// was committed elsewhere since.
TEST_F(DbTest, ReadTailGivesRowsFromARowIdOutsideTheView) {
    auto writer = Filled({{"C", "144", 1}, {"A", "432", 2}, {"B", "144", 3}});
    auto reader = NewTable();
    reader->Open();
    reader->SetIndexName("ByName");
    reader->SetRange(QStringLiteral("C"), QStringLiteral("C"));
    reader->SetFilter(QStringLiteral("Band='144'"));
    reader->SetFiltered(true);
    const qint64 version = reader->DataVersion();

    const auto names = [](const Table::Tail& tail) {
        QStringList list;
        for (const Row& row : tail.rows) {
            list << QStringLiteral("%1:%2/%3")
                        .arg(row.RowId())
                        .arg(row.TextAt(0))
                        .arg(row.IntegerAt(2));
        }
        return list;
    };
    Table::Tail tail = reader->ReadTail(2);
    EXPECT_EQ(names(tail), QStringList({"2:A/2", "3:B/3"}));
    EXPECT_EQ(tail.tableRows, 3);
    EXPECT_EQ(tail.dataVersion, version);
    EXPECT_TRUE(reader->ReadTail(4).rows.empty());

    // Another object's commit changes the version, the reader's own post does not.
    writer->AppendRecord({"D", "50", 4});
    const qint64 afterPost = reader->DataVersion();
    EXPECT_NE(afterPost, version);
    tail = reader->ReadTail(4);
    EXPECT_EQ(names(tail), QStringList({"4:D/4"}));
    EXPECT_EQ(tail.tableRows, 4);
    EXPECT_EQ(tail.dataVersion, afterPost);
    reader->AppendRecord({"E", "144", 5});
    EXPECT_EQ(reader->DataVersion(), afterPost);

    // A deletion elsewhere shows in the count; the rows read inside a transaction of the
    // reader's own include what it has not committed yet.
    writer->First();
    writer->Delete();
    reader->StartTransaction();
    reader->AppendRecord({"F", "144", 6});
    tail = reader->ReadTail(5);
    EXPECT_EQ(names(tail), QStringList({"5:E/5", "6:F/6"}));
    EXPECT_EQ(tail.tableRows, 5);
    EXPECT_TRUE(reader->InTransaction());
    reader->Rollback();
}

TEST_F(DbTest, PostsAreOnDiskWhenPostReturns) {
    auto table = Filled({{"A", "144", 1}});
    table->AppendRecord({"B", "144", 2});
    // A separate engine, as another program would see the file.
    TableEngine other(dir_.path() + QStringLiteral("/Temp2"));
    Table fresh(other);
    fresh.SetDatabaseName(Dir());
    fresh.SetTableName("t");
    fresh.Open();
    EXPECT_EQ(fresh.RecordCount(), 2);
}

TEST_F(DbTest, RolledBackTransactionLeavesNoRows) {
    auto table = Filled({{"A", "144", 1}});
    table->StartTransaction();
    table->AppendRecord({"B", "144", 2});
    table->AppendRecord({"C", "144", 3});
    table->Rollback();
    EXPECT_EQ(Names(*table), QStringList({"A"}));
    table->StartTransaction();
    table->AppendRecord({"B", "144", 2});
    table->Commit();
    EXPECT_EQ(table->RecordCount(), 2);
}

TEST_F(DbTest, CopyTableWritesACompleteOpenableCopy) {
    auto table = Filled({{"A", "144", 1}, {"B", "432", 2}});
    QTemporaryDir target;
    table->CopyTable(target.path(), "copy");
    Table copy(engine_);
    copy.SetDatabaseName(target.path());
    copy.SetTableName("copy.dat");
    copy.Open();
    EXPECT_EQ(Names(copy), QStringList({"A", "B"}));
    copy.SetIndexName("ByName");  // the indexes came along
    EXPECT_EQ(copy.Indexes().size(), Indexes().size());
    // Copying again over an existing copy replaces it.
    table->AppendRecord({"C", "432", 3});
    copy.Close();
    table->CopyTable(target.path(), "copy");
    copy.Open();
    EXPECT_EQ(copy.RecordCount(), 3);
}

TEST_F(DbTest, MissingSqliteIndexIsRebuiltFromTheCatalogue) {
    Filled({{"A", "144", 1}});
    const QString file = Dir() + "t.dat";
    auto countIndexes = [&] {
        Connection raw(file, false);
        Statement count(raw, "SELECT count(*) FROM sqlite_master WHERE type='index'");
        count.Step();
        return count.ColumnInt(0);
    };
    const qint64 before = countIndexes();
    {
        Connection raw(file, false);
        raw.Exec("DROP INDEX ix_ByName");
    }
    EXPECT_EQ(countIndexes(), before - 1);
    auto table = NewTable();
    table->Open();
    EXPECT_EQ(countIndexes(), before);
    table->SetIndexName("ByName");
    EXPECT_EQ(table->RecordCount(), 1);
}

// Every row written, through whichever table object, counts; the readers of a table tell by the
// count whether anything changed since they last looked, which the row count cannot show when a
// deletion and an append cancel out.
TEST_F(DbTest, ChangeCountFollowsEveryRowWrittenByAnyTableObject) {
    auto writer = Filled({{"A", "144", 1}, {"B", "144", 2}});
    auto other = NewTable();
    other->Open();
    const qint64 start = writer->ChangeCount();
    ASSERT_GE(start, 2);
    EXPECT_EQ(other->ChangeCount(), start);

    other->Last();
    other->Delete();
    writer->AppendRecord({"C", "144", 3});
    EXPECT_EQ(writer->RecordCount(), 2);  // as many rows as before
    EXPECT_EQ(writer->ChangeCount(), start + 2);

    writer->First();
    writer->Edit();
    writer->SetValue(u"Note", "x");
    writer->Post();
    EXPECT_EQ(other->ChangeCount(), start + 3);

    // A write rolled back leaves the count as it was.
    writer->StartTransaction();
    writer->AppendRecord({"D", "144", 4});
    writer->Rollback();
    EXPECT_EQ(other->ChangeCount(), start + 3);
}

// A table file written before its writes were counted gets the counter when it is opened, and
// counts from then on.
TEST_F(DbTest, TableWithoutAChangeCounterGetsOneWhenOpened) {
    Filled({{"A", "144", 1}});
    {
        Connection raw(Dir() + "t.dat", false);
        raw.Exec("DROP TABLE changes");
    }
    auto table = NewTable();
    table->Open();
    const qint64 opened = table->ChangeCount();
    EXPECT_EQ(opened, 0);
    table->AppendRecord({"B", "144", 2});
    EXPECT_EQ(table->ChangeCount(), opened + 1);
    EXPECT_EQ(table->RecordCount(), 2);
}

TEST_F(DbTest, InMemoryTablesShareTheInterface) {
    Table table(engine_);
    table.SetDatabaseName(TableEngine::kMemory);
    table.SetTableName("spots");
    EXPECT_FALSE(table.Exists());
    table.CreateTable(Fields(), Indexes());
    table.Open();
    table.AppendRecord({"B", "144", 2});
    table.AppendRecord({"A", "144", 1});
    EXPECT_EQ(Names(table), QStringList({"A", "B"}));
    // A second object on the same in-memory table sees the rows.
    Table other(engine_);
    other.SetDatabaseName(TableEngine::kMemory);
    other.SetTableName("spots");
    other.Open();
    EXPECT_EQ(other.RecordCount(), 2);
    EXPECT_FALSE(QFile::exists(Dir() + "spots.dat"));
    // Its data version tells of the first object's commits, as on a file.
    const qint64 version = other.DataVersion();
    table.AppendRecord({"C", "144", 3});
    EXPECT_NE(other.DataVersion(), version);
}

TEST_F(DbTest, ViewKeptUpToDateByPostsMatchesAFreshRead) {
    auto table = Filled({});
    table->SetIndexName("");
    table->SetRange(QStringLiteral("144"), QStringLiteral("144"));
    auto fresh = [&] {
        auto other = NewTable();
        other->Open();
        other->SetRange(QStringLiteral("144"), QStringLiteral("144"));
        return Names(*other);
    };
    // At the end of the view, in the middle, outside the range, and equal first key.
    const std::tuple<const char*, const char*, int> posts[] = {
        {"A", "144", 5},  {"B", "144", 9}, {"C", "144", 7}, {"D", "432", 1},
        {"E", "144", 10}, {"F", "14", 99}, {"G", "144", 1}, {"H", "144", 11},
    };
    for (const auto& [name, band, nr] : posts) {
        table->AppendRecord({QString::fromLatin1(name), QString::fromLatin1(band), nr});
        EXPECT_EQ(Names(*table), fresh()) << "after " << name;
        EXPECT_EQ(table->RecordCount(), fresh().size());
    }
    table->Last();
    EXPECT_EQ(table->AsString(u"Name"), "H");
}

TEST_F(DbTest, FieldsReadInAnyOrderAcrossManyRowsGiveTheStoredValues) {
    constexpr int kCount = 700;  // several of the blocks the engine reads at a time
    auto table = Filled({});
    table->StartTransaction();
    for (int i = 1; i <= kCount; ++i) {
        table->AppendRecord({QStringLiteral("N%1").arg(i), "144", i, QDate(2024, 1, 1).addDays(i),
                             i % 2 == 0, QStringLiteral("note%1").arg(i)});
    }
    table->Commit();
    table->Refresh();

    // One field over all rows, then more fields, then a field on rows met out of order.
    qint64 sum = 0;
    for (table->First(); !table->Eof(); table->Next()) {
        sum += table->AsInteger(u"Nr");
    }
    EXPECT_EQ(sum, kCount * (kCount + 1) / 2);
    int n = 0;
    for (table->First(); !table->Eof(); table->Next()) {
        ++n;
        ASSERT_EQ(table->AsString(u"Name"), QStringLiteral("N%1").arg(n));
        ASSERT_EQ(table->AsDate(u"Day"), QDate(2024, 1, 1).addDays(n));
    }
    for (const int recNo : {650, 3, 257, 256, 699, 1}) {
        table->SetRecNo(recNo);
        EXPECT_EQ(table->AsString(u"Note"), QStringLiteral("note%1").arg(recNo));
        EXPECT_EQ(table->AsBoolean(u"Flag"), recNo % 2 == 0);
    }
    // Editing a row read with few fields keeps its other fields.
    table->SetRecNo(500);
    table->Edit();
    table->SetValue(u"Note", "edited");
    table->Post();
    auto other = NewTable();
    other->Open();
    ASSERT_TRUE(other->Locate("Nr", {500}));
    EXPECT_EQ(other->AsString(u"Note"), "edited");
    EXPECT_EQ(other->AsString(u"Name"), "N500");
    EXPECT_EQ(other->AsDate(u"Day"), QDate(2024, 1, 1).addDays(500));
}
