/*
 * Fills t.dat with kRows rows, damages the file in place by cutting it short or overwriting a
 * stretch of it, and checks what TableEngine::Repair reports and leaves behind. An intact file is
 * reported valid and kept; a damaged one is reported not valid and rebuilt from the rows still
 * readable, with recovered giving their count, which the reopened table's RecordCount must match.
 */
#include "DbTestFixture.h"

#include <QFile>
#include <QFileInfo>

using namespace orvanto;

namespace {

// Enough rows that halving the file or overwriting 8192 bytes loses some rows but not all.
constexpr int kRows = 2000;

// Damages a table file in place.
void Truncate(const QString& path, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(size));
}

void Overwrite(const QString& path, qint64 offset, qint64 length) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    file.write(QByteArray(length, '\x5a'));
}

}  // namespace

class RepairTest : public DbTest {
protected:
    void SetUp() override {
        auto table = Filled({});
        table->StartTransaction();
        for (int i = 1; i <= kRows; ++i) {
            table->AppendRecord({QStringLiteral("N%1").arg(i), "144", i});
        }
        table->Commit();
    }
    QString DataFile() const { return Dir() + "t.dat"; }
    qint64 FileSize() const { return QFileInfo(DataFile()).size(); }
};

TEST_F(RepairTest, AnIntactTableIsReportedValidAndLeftAlone) {
    const auto result = engine_.Repair(Dir(), "t");
    EXPECT_TRUE(result.valid);
    EXPECT_FALSE(QFile::exists(DataFile() + ".damaged"));
    auto table = NewTable();
    table->Open();
    EXPECT_EQ(table->RecordCount(), kRows);
}

TEST_F(RepairTest, ATableCutShortFailsToOpenAndIsRebuiltFromTheReadableRows) {
    Truncate(DataFile(), FileSize() / 2);
    auto table = NewTable();
    try {
        table->Open();
        FAIL() << "a table cut short opened";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::Corrupt);
    }
    const auto result = engine_.Repair(Dir(), "t");
    EXPECT_FALSE(result.valid);
    EXPECT_GT(result.recovered, 0);
    EXPECT_LT(result.recovered, kRows);
    EXPECT_TRUE(QFile::exists(DataFile() + ".damaged"));  // the original is kept

    // The same object that failed to open now opens the rebuilt file.
    table->Open();
    EXPECT_EQ(table->RecordCount(), result.recovered);
    EXPECT_TRUE(table->Locate("Name", {"N1"}));
    // The rebuilt table takes new rows and keeps its indexes.
    table->AppendRecord({"NEW", "432", 1});
    table->SetIndexName("ByName");
    // A new row and an index switch still leave a file that Repair reports valid.
    EXPECT_EQ(engine_.Repair(Dir(), "t").valid, true);
}

TEST_F(RepairTest, OverwrittenPagesLoseOnlyTheirRows) {
    // Pages in the middle of the file: some rows and index entries are destroyed.
    Overwrite(DataFile(), FileSize() / 3, 8192);
    const auto result = engine_.Repair(Dir(), "t");
    EXPECT_FALSE(result.valid);
    EXPECT_GT(result.recovered, kRows / 2);
    EXPECT_LT(result.recovered, kRows);
    auto table = NewTable();
    table->Open();
    EXPECT_EQ(table->RecordCount(), result.recovered);
    EXPECT_TRUE(table->Locate("Name", {QStringLiteral("N%1").arg(kRows)}));
}

TEST_F(RepairTest, AFileWithNoReadableStructureUsesTheFieldsItIsGiven) {
    Overwrite(DataFile(), 0, 4096);  // the header and the schema are gone
    // With the header and schema unreadable, Repair needs field definitions; given Fields(), it
    // makes an empty table holding none of the old rows.
    EXPECT_THROW(engine_.Repair(Dir(), "t"), DbError);
    const FieldDefs fields = Fields();
    const auto result = engine_.Repair(Dir(), "t", &fields);
    EXPECT_FALSE(result.valid);
    EXPECT_EQ(result.recovered, 0);
    auto table = NewTable();
    table->Open();
    EXPECT_EQ(table->RecordCount(), 0);
}
