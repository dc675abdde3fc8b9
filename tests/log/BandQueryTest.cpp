/*
 * Creates a log table in a temporary folder, appends QSOs through LogStore, then runs the band
 * query and reads back the calls. It checks that the query keeps one band's rows in date, time,
 * sent-number and call order, and that the band label is embedded as a quoted literal.
 */
#include "db/Query.h"
#include "db/TableEngine.h"
#include "log/BandQuery.h"
#include "log/LogStore.h"
#include "log/LogTable.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace orvanto;

TEST(BandQuery, ListsOneBandInDateTimeNumberAndCallOrder) {
    QTemporaryDir dir;
    TableEngine engine(dir.filePath("Temp"));
    CreateLogTable(engine, dir.filePath("log.dat"));
    Table log(engine);
    ASSERT_TRUE(OpenLogTable(log, dir.path(), "log.dat").opened);
    LogStore store(log, engine);
    struct Row {
        const char* band;
        int minute;
        int number;
        const char* call;
    };
    // Both 3,5 MHz rows at minute 5 share number 2, so the call decides their order: Q0ABC comes
    // before Q0BBB. The 144 MHz row must be left out.
    for (const Row& r : {Row{"3,5 MHz", 5, 2, "Q0BBB"}, Row{"3,5 MHz", 1, 1, "Q0AAA"},
                         Row{"144 MHz", 0, 1, "Q0XXX"}, Row{"3,5 MHz", 5, 2, "Q0ABC"}}) {
        QsoRecord qso;
        qso.Date = QDate(2024, 3, 9);
        qso.Time = QTime(7, r.minute);
        qso.Band = QString::fromLatin1(r.band);
        qso.Sent_QSO_number = r.number;
        qso.Call = QString::fromLatin1(r.call);
        store.AppendQso(qso);
    }
    Query query(engine);
    SelectBandQuery(query, dir.path(), "log.dat", "3,5 MHz");
    QStringList calls;
    for (query.First(); !query.Eof(); query.Next()) {
        calls << query.AsString(u"Call");
    }
    EXPECT_EQ(calls, QStringList({"Q0AAA", "Q0ABC", "Q0BBB"}));

    // A label with a quote reaches the query as a value, its quote doubled.
    EXPECT_TRUE(BandQueryText("/logs", "x.dat", "it's").contains("Band='it''s'"));
    SelectBandQuery(query, dir.path(), "log.dat", "it's");
    // The quoted label matches no band in the log, so the query still runs and returns no rows.
    EXPECT_EQ(query.RecordCount(), 0);
}
