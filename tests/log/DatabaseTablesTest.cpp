#include "log/DatabaseTables.h"

#include "db/DbError.h"
#include "db/TableEngine.h"
#include "log/LogStore.h"
#include "log/LogTable.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace orvanto;

namespace {

class DatabaseTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        tables_.StatistikaChanged = [this] { ++changes_; };
    }

    // A log on two bands, open in TekmovanjeTable restricted to 3,5 MHz as the log window's
    // band.
    void OpenLog() {
        CreateLogTable(engine_, dir_.filePath("log.dat"));
        Table& log = tables_.TekmovanjeTable();
        ASSERT_TRUE(OpenLogTable(log, dir_.path(), "log").opened);
        LogStore store(log, engine_);
        struct Row {
            int day;
            int minute;
            const char* band;
            int number;
            const char* call;
        };
        for (const Row& r : {Row{10, 0, "3,5 MHz", 1, "Q0LATE"}, Row{9, 5, "3,5 MHz", 2, "Q0BBB"},
                             Row{9, 1, "144 MHz", 1, "Q0VHF"}, Row{9, 5, "3,5 MHz", 2, "Q0ABC"},
                             Row{9, 5, "3,5 MHz", 1, "Q0ZZZ"}}) {
            QsoRecord qso;
            qso.Date = QDate(2024, 3, r.day);
            qso.Time = QTime(7, r.minute);
            qso.Band = QString::fromLatin1(r.band);
            qso.Sent_QSO_number = r.number;
            qso.Call = QString::fromLatin1(r.call);
            store.AppendQso(qso);
        }
        SelectBand(log, QStringLiteral("3,5 MHz"));
    }

    QStringList QueryCalls() {
        Query& query = tables_.StatistikaQuery();
        QStringList calls;
        for (query.First(); !query.Eof(); query.Next()) {
            calls << query.AsString(u"Call");
        }
        return calls;
    }

    QTemporaryDir dir_;
    TableEngine engine_{dir_.filePath("Temp")};
    DatabaseTables tables_{engine_};
    int changes_ = 0;
};

// Whatever band the database window's table is restricted to, the query holds every QSO of the
// log, by date, time, sent number and call.
TEST_F(DatabaseTablesTest, LogQueryHoldsTheWholeLogInDateTimeNumberAndCallOrder) {
    OpenLog();
    tables_.SelectLogQuery();
    Query& query = tables_.StatistikaQuery();
    ASSERT_TRUE(query.Active());
    EXPECT_EQ(query.SQL(), "SELECT * FROM \"log.dat\" ORDER BY Date,Time,Sent_QSO_Number,Call");
    EXPECT_EQ(QueryCalls(), QStringList({"Q0VHF", "Q0ZZZ", "Q0ABC", "Q0BBB", "Q0LATE"}));
    EXPECT_EQ(changes_, 1);

    // A band query in between narrows it; opening the log again widens it.
    tables_.SelectBandQuery(QStringLiteral("144 MHz"));
    EXPECT_EQ(QueryCalls(), QStringList({"Q0VHF"}));
    tables_.SelectLogQuery();
    EXPECT_EQ(query.RecordCount(), 5);
    EXPECT_EQ(changes_, 2);
}

TEST_F(DatabaseTablesTest, ClosingTheQueryTellsItsGridOnce) {
    OpenLog();
    tables_.SelectLogQuery();
    tables_.CloseStatistika();
    EXPECT_FALSE(tables_.StatistikaQuery().Active());
    EXPECT_EQ(changes_, 2);
    tables_.CloseStatistika();
    EXPECT_EQ(changes_, 2) << "nothing changed";
}

// Without an open log the query cannot open; its grid still hears of it.
TEST_F(DatabaseTablesTest, LogQueryWithoutALogFailsAndLeavesTheQueryClosed) {
    EXPECT_THROW(tables_.SelectLogQuery(), DbError);
    EXPECT_FALSE(tables_.StatistikaQuery().Active());
    EXPECT_EQ(changes_, 1);
}

}  // namespace
