// Speed of the multiplier window's query, run at every paint of the window, on a contest-sized
// log, beside the same compound query straight through SQLite.
#include "SharedFixture.h"
#include "db/Query.h"
#include "db/Sqlite.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"
#include "reference/WorkedMultipliers.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

using namespace orvanto;

namespace {

// Twenty thousand QSOs, one a minute: the date moves on every 1440 QSOs, so the log spans 14 days
// (n/1440 runs from 0 to 13).
constexpr int kQsos = 20000;

// A log of kQsos QSOs in CW and SSB with exchanges 00 to 99, made once per process.
struct MultiplierBenchLog {
    // The directory is declared before engine and file because members are initialised in
    // declaration order, and both of them read dir.path().
    QTemporaryDir dir;
    TableEngine engine{dir.path() + QStringLiteral("/Temp")};
    QString file = dir.path() + QStringLiteral("/log.dat");

    MultiplierBenchLog() {
        CreateLogTable(engine, file);
        Table table(engine);
        OpenLogTable(table, dir.path(), QStringLiteral("log"));
        // All appends go in one transaction with a single commit, so building the log costs one
        // write of the file.
        table.StartTransaction();
        for (int n = 1; n <= kQsos; ++n) {
            QsoRecord qso;
            qso.Date = QDate(2024, 3, 9).addDays(n / 1440);
            qso.Time = QTime(0, 0).addSecs((n % 1440) * 60);
            qso.Band = QStringLiteral("3,5 MHz");
            qso.Sent_QSO_number = n;
            // For example, n = 123 gives "Q3X00123", so every call is different.
            qso.Call = QStringLiteral("Q%1X%2").arg(n % 10).arg(n, 5, 10, QLatin1Char('0'));
            qso.Mode = n % 3 == 0 ? QStringLiteral("SSB") : QStringLiteral("CW");
            // Because 7 and 100 share no factor, n*7%100 reaches every value from 00 to 99. For
            // example, n = 15 gives 105 % 100, which is "05".
            qso.Received_Exchange = QStringLiteral("%1").arg(n * 7 % 100, 2, 10, QLatin1Char('0'));
            // Every eleventh QSO scores 0, so the QSO_points>0 filter leaves it out. Other QSOs
            // score 2 in CW and 1 in SSB.
            qso.QSO_points = n % 11 == 0 ? 0 : (qso.Mode == QLatin1String("CW") ? 2 : 1);
            table.AppendRecord(qso.ToValues());
        }
        table.Commit();
    }
};

// Both benchmarks share this fixture, so the log is written once per process.
MultiplierBenchLog& Log() {
    return SharedFixture<MultiplierBenchLog>();
}

void BM_WorkedMultipliers(benchmark::State& state) {
    MultiplierBenchLog& log = Log();
    // The query object is built outside the loop, so only ReadWorkedMultipliers is timed.
    Query query(log.engine);
    for (auto _ : state) {
        const WorkedMultipliers worked = ReadWorkedMultipliers(query, log.file, QStringLiteral("85"));
        benchmark::DoNotOptimize(worked.cw.size());
    }
}
BENCHMARK(BM_WorkedMultipliers)->Unit(benchmark::kMillisecond);

// The same compound query prepared once and stepped straight through SQLite.
void BM_BareSqliteWorkedMultipliers(benchmark::State& state) {
    MultiplierBenchLog& log = Log();
    Connection db(log.file, false);
    // The statement is prepared once, outside the loop. Each ? adds that text as an exchange for a
    // mode whenever the log has any row of that mode.
    Statement select(db, QStringLiteral(
                             "SELECT DISTINCT Mode, Received_Exchange FROM rows WHERE QSO_points>0 "
                             "UNION SELECT 'CW', ? FROM rows WHERE Mode='CW' "
                             "UNION SELECT 'SSB', ? FROM rows WHERE Mode='SSB' ORDER BY 1, 2"));
    for (auto _ : state) {
        // Reset rewinds the stepped statement so it can be bound and run again.
        select.Reset();
        select.Bind(1, QStringLiteral("85"));
        select.Bind(2, QStringLiteral("85"));
        int rows = 0;
        while (select.Step()) {
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_BareSqliteWorkedMultipliers)->Unit(benchmark::kMillisecond);

}  // namespace
