/*
 * Tests that OpenLogTable writes again an index catalogue file that was edited or damaged, keeps
 * the log readable, and reports nothing. The fixture makes a log named kvp with three QSOs. Each
 * case overwrites kvp.idx, reopens the log, and checks its rows and band selection. It then reads
 * the catalogue back and compares it with LogIndexes().
 */
#include "db/Catalogue.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace orvanto;

namespace {

const QString k144 = QStringLiteral("144 MHz");
const QString k432 = QStringLiteral("432 MHz");

// The log's own catalogue with one line changed, dropped or added.
struct CatalogueCase {
    const char* name;
    QByteArray catalogue;
};

// A catalogue is a header line, then one line per index holding name, kind and semicolon-separated
// fields joined by tabs; the primary index has an empty name.
const QByteArray kHeader = "ORVANTO-INDEX-CATALOGUE 1\n";
const QByteArray kPrimary = "\tprimary\tDate;Time;Band;Sent_QSO_number;Call\n";
const QByteArray kByCall = "ByCall\tplain\tCall;Date;Time;Sent_QSO_number\n";
const QByteArray kByBand = "ByBand\tplain\tBand;Sent_QSO_number;Date;Time\n";
const QByteArray kRest =
    "ByWWL\tplain\tReceived_WWL;Call;Date;Time;Sent_QSO_number\n"
    "ByBaseCall\tplain\tBaseCall;Date;Time;Sent_QSO_number\n";

class LogTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateLogTable(engine_, dir_.filePath(QStringLiteral("kvp.dat")));
        Table log(engine_);
        ASSERT_TRUE(OpenLogTable(log, dir_.path(), QStringLiteral("kvp")).opened);
        int number = 0;
        // The QSOs get numbers and minutes 1 to 3: two on 144 MHz and one on 432 MHz.
        for (const QString& band : {k144, k144, k432}) {
            QsoRecord qso;
            qso.Date = QDate(2024, 3, 9);
            qso.Time = QTime(7, ++number);
            qso.Band = band;
            qso.Sent_QSO_number = number;
            qso.Call = QStringLiteral("Q0AB%1").arg(number);
            qso.BaseCall = qso.Call;
            qso.Mode = QStringLiteral("CW");
            log.AppendRecord(qso.ToValues());
        }
    }

    QString CatalogueFile() const { return dir_.filePath(QStringLiteral("kvp.idx")); }

    QTemporaryDir dir_;
    TableEngine engine_{dir_.filePath(QStringLiteral("Temp"))};
};

TEST_F(LogTableTest, AnEditedOrDamagedCatalogueIsWrittenAgainAndTheLogReadsWhole) {
    const CatalogueCase cases[] = {
        {"without the band index", kHeader + kPrimary + kByCall + kRest},
        {"the primary index over a field the log lacks",
         kHeader + "\tprimary\tNoSuchField\n" + kByCall + kByBand + kRest},
        {"the band index over a field cut by a NUL",
         kHeader + kPrimary + kByCall + QByteArray("ByBand\tplain\tBa\0nd\n", 19) + kRest},
        {"a unique index over the band", kHeader + "\tprimary\tBand\n" + kByCall + kByBand + kRest},
        {"an index the log never had",
         kHeader + kPrimary + kByCall + kByBand + kRest + "ByRemarks\tplain\tRemarks\n"},
    };
    for (const CatalogueCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile file(CatalogueFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.catalogue);
        }
        Table log(engine_);
        const LogOpenResult result = OpenLogTable(log, dir_.path(), QStringLiteral("kvp"));
        ASSERT_TRUE(result.opened) << result.message.toStdString();
        // Rewriting the catalogue is silent: the message stays empty, unlike the corrupted-table
        // report checked in LogStoreTest.
        EXPECT_EQ(result.message, "");
        EXPECT_EQ(log.RecordCount(), 3);
        SelectBand(log, k144);
        EXPECT_EQ(log.RecordCount(), 2);
        // After SelectBand the cursor stands on the band's highest-numbered QSO, Q0AB2.
        EXPECT_EQ(log.AsString(qso::CallPos), "Q0AB2");

        const std::optional<IndexDefs> catalogue = ReadCatalogue(CatalogueFile());
        ASSERT_TRUE(catalogue.has_value());
        // Whatever the case dropped, added or broke, the rewritten catalogue must match
        // LogIndexes() in count, order, names and fields.
        ASSERT_EQ(catalogue->size(), LogIndexes().size());
        for (std::size_t i = 0; i < catalogue->size(); ++i) {
            EXPECT_EQ((*catalogue)[i].name, LogIndexes()[i].name);
            EXPECT_EQ((*catalogue)[i].fields, LogIndexes()[i].fields);
        }
    }
}

}  // namespace
