// Speed of the log's hot paths on a contest-sized log, each beside the bare SQLite work it
// stands on, measured in the same run.
#include "SharedFixture.h"
#include "db/Sqlite.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/ContestRules.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"
#include "log/Score.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace orvanto;

namespace {

constexpr int kQsos = 20000;
// The band name has a comma as its decimal mark, the same text the band query and RecalculateBand
// are given.
const QString kBand = QStringLiteral("3,5 MHz");
const QString kOwnYear = QStringLiteral("85");

const ContestRules& Rules() {
    return RulesForCode(kKvpContestCode);
}

// Every field comes from the number alone: 12345 gives call "Q5X12345", exchange "85", SSB, and
// one point. Every third number is SSB worth 1 point; the rest are CW worth 2. The date moves
// forward one day every 5,000 numbers, and the time wraps every 1,440.
QsoRecord MakeQso(int number) {
    QsoRecord qso;
    qso.Date = QDate(2024, 3, 9).addDays(number / 5000);
    qso.Time = QTime(0, 0).addSecs((number % 1440) * 60);
    qso.Band = kBand;
    qso.Freq = QStringLiteral("3550");
    qso.Sent_QSO_number = number;
    qso.Call = QStringLiteral("Q%1X%2").arg(number % 10).arg(number, 5, 10, QLatin1Char('0'));
    // BaseCall is the call itself, since the made-up calls have no prefix or suffix to remove.
    qso.BaseCall = qso.Call;
    qso.Mode = number % 3 == 0 ? QStringLiteral("SSB") : QStringLiteral("CW");
    qso.Sent_RST = QStringLiteral("599");
    qso.Received_RST = QStringLiteral("599");
    qso.Received_Exchange = QString::number(40 + number % 60);
    qso.QSO_points = qso.Mode == QLatin1String("CW") ? 2 : 1;
    qso.Operator = QStringLiteral("Q0OP");
    qso.Last_updated = QDateTime(qso.Date, qso.Time);
    return qso;
}

// A log of kQsos QSOs on one band, with correct multiplier marks, made once per process.
struct BenchLog {
    // Members are initialised in the order they are declared, so the temporary directory exists
    // before the engine is given a path inside it.
    QTemporaryDir dir;
    TableEngine engine{dir.path() + QStringLiteral("/Temp")};
    QString path() const { return dir.path() + u'/'; }

    BenchLog() {
        CreateLogTable(engine, path() + QStringLiteral("log.dat"));
        Table table(engine);
        OpenLogTable(table, path(), QStringLiteral("log"));
        // All 20,000 appends are made in one transaction.
        table.StartTransaction();
        for (int n = 1; n <= kQsos; ++n) {
            table.AppendRecord(MakeQso(n).ToValues());
        }
        table.Commit();
        TContest contest;
        contest.ContestTypeCode = kKvpContestCode;
        // The band is selected before the recount, so the recount works on this band's rows; the
        // recount sets the multiplier marks the other benchmarks start from.
        SelectBand(table, kBand);
        RecalculateBand(contest, 16, &table, Rules(), kOwnYear, std::nullopt);
    }
};

BenchLog& Log() {
    return SharedFixture<BenchLog>();
}

void BM_PostQso(benchmark::State& state) {
    BenchLog& log = Log();
    {
        Table original(log.engine);
        OpenLogTable(original, log.path(), QStringLiteral("log"));
        // Posting goes into a copy, so the shared log keeps exactly kQsos rows for the other
        // benchmarks. The original is closed at the end of this block, before the copy is opened.
        original.CopyTable(log.path(), QStringLiteral("posting"));
    }
    Table table(log.engine);
    OpenLogTable(table, log.path(), QStringLiteral("posting"));
    LogStore store(table, log.engine);
    TContest contest;
    contest.ContestTypeCode = kKvpContestCode;
    SelectBand(table, kBand);
    // The copy is recounted first, so the band totals that ScoreNewQso reads match its rows.
    RecalculateBand(contest, 16, &table, Rules(), kOwnYear, std::nullopt);
    int number = NextQsoNumber(table);
    for (auto _ : state) {
        QsoRecord qso = MakeQso(number++);
        TBandInfo& band = contest.Band(16);
        // Each post follows the same order: score the QSO from the band's current totals, append
        // it, then add it to the totals. The totals include the number just given out,
        // NextQsoNumber minus one, and the table's change counts from before and after the append.
        const NewQsoScore score =
            ScoreNewQso(band, Rules(), kOwnYear, qso.Mode, qso.Received_Exchange, false);
        qso.QSO_points = score.points;
        qso.New_Exchange = score.newExchange;
        AppendedRow appended;
        appended.changeBefore = table.ChangeCount();
        store.AppendQso(qso);
        appended.changeAfter = table.ChangeCount();
        AddPostedQso(band, NextQsoNumber(table) - 1, score.points, qso.Mode, Rules(), appended);
    }
    state.counters["rows"] = table.RecordCount();
}
// With a fixed 200 iterations, the copy ends at 20,200 rows, which is what the rows counter shows.
BENCHMARK(BM_PostQso)->Unit(benchmark::kMillisecond)->Iterations(200);

// The same row written with the same durability straight through SQLite.
void BM_BareSqliteInsert(benchmark::State& state) {
    BenchLog& log = Log();
    const QString file = log.path() + QStringLiteral("bare.dat");
    // Any file left by an earlier run is removed, so the table starts with no rows.
    QFile::remove(file);
    Connection db(file, true);
    CreateSchema(db, LogFields(), LogIndexes());
    // The first 20,000 rows go into the table in one transaction, so the timed inserts land in a
    // table the same size as the log's.
    db.Exec(QStringLiteral("BEGIN"));
    {
        QString marks;
        for (int i = 0; i < qso::FieldCount; ++i) {
            // This builds one placeholder per field, e.g. "?,?,?" for three fields.
            marks += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
        }
        Statement insert(db, QStringLiteral("INSERT INTO rows VALUES (%1)").arg(marks));
        for (int n = 1; n <= kQsos; ++n) {
            insert.Reset();
            const QVariantList values = MakeQso(n).ToValues();
            for (int i = 0; i < qso::FieldCount; ++i) {
                // SQLite numbers its parameters from 1.
                insert.Bind(i + 1, values[i]);
            }
            insert.Step();
        }
    }
    db.Exec(QStringLiteral("COMMIT"));
    QString marks;
    for (int i = 0; i < qso::FieldCount; ++i) {
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    }
    Statement insert(db, QStringLiteral("INSERT INTO rows VALUES (%1)").arg(marks));
    // Numbering continues after the rows already in the table.
    int number = kQsos + 1;
    // No BEGIN is open after the COMMIT above, so each timed Step commits on its own.
    for (auto _ : state) {
        const QVariantList values = MakeQso(number++).ToValues();
        insert.Reset();
        for (int i = 0; i < qso::FieldCount; ++i) {
            insert.Bind(i + 1, values[i]);
        }
        insert.Step();
    }
}
BENCHMARK(BM_BareSqliteInsert)->Unit(benchmark::kMillisecond)->Iterations(200);

// A full recount (no trusted totals) by a table object that has read no rows yet, as after
// another station's post: every row comes from the file.
void BM_RecalculateBandInFullCold(benchmark::State& state) {
    BenchLog& log = Log();
    TContest contest;
    contest.ContestTypeCode = kKvpContestCode;
    for (auto _ : state) {
        // The new table object and the reset of the band totals are made while timing is paused,
        // so only the recount is measured.
        state.PauseTiming();
        auto table = std::make_unique<Table>(log.engine);
        OpenLogTable(*table, log.path(), QStringLiteral("log"));
        SelectBand(*table, kBand);
        // The totals are cleared so the recount starts from zero and relies on no totals from the
        // previous round.
        ResetBand(contest, 16);
        state.ResumeTiming();
        RecalculateBand(contest, 16, table.get(), Rules(), kOwnYear, std::nullopt);
        benchmark::DoNotOptimize(contest.Band(16).Score);
    }
    // This shows how many QSOs the last recount found on the band.
    state.counters["rows"] = contest.Band(16).QsoCount;
}
BENCHMARK(BM_RecalculateBandInFullCold)->Unit(benchmark::kMillisecond);

// The same recount repeated by one table object whose rows are already read.
void BM_RecalculateBandInFullWarm(benchmark::State& state) {
    BenchLog& log = Log();
    Table table(log.engine);
    OpenLogTable(table, log.path(), QStringLiteral("log"));
    SelectBand(table, kBand);
    TContest contest;
    contest.ContestTypeCode = kKvpContestCode;
    for (auto _ : state) {
        // The totals are cleared again each round; only the table object is reused.
        ResetBand(contest, 16);
        RecalculateBand(contest, 16, &table, Rules(), kOwnYear, std::nullopt);
        benchmark::DoNotOptimize(contest.Band(16).Score);
    }
    state.counters["rows"] = contest.Band(16).QsoCount;
}
BENCHMARK(BM_RecalculateBandInFullWarm)->Unit(benchmark::kMillisecond);

// The same rows and columns read straight through SQLite in the band's order.
void BM_BareSqliteBandScan(benchmark::State& state) {
    BenchLog& log = Log();
    Connection db(TableEngine::DataFile(log.path(), QStringLiteral("log")), false);
    Statement scan(
        db,
        QStringLiteral("SELECT Received_Exchange, Mode, QSO_points, New_Exchange, "
                       "QSO_distance, Call, Received_WWL, Sent_QSO_number FROM rows "
                       "WHERE Band BETWEEN ? AND ? ORDER BY Band, Sent_QSO_number, Date, Time"));
    for (auto _ : state) {
        scan.Reset();
        scan.Bind(1, kBand);
        // The upper bound is the band name with its last character replaced by '{', which follows
        // 'z' in byte order. The range "3,5 MHz" to "3,5 MH{" therefore holds the band name and
        // any longer text that starts with it.
        scan.Bind(2, kBand.chopped(1) + u'{');
        qint64 points = 0;
        int length = 0;
        // The integer columns are summed and the text columns passed to DoNotOptimize, so that no
        // read can be left out.
        while (scan.Step()) {
            benchmark::DoNotOptimize(scan.ColumnBytes(0, length));
            benchmark::DoNotOptimize(scan.ColumnBytes(1, length));
            points += scan.ColumnInt(2);
            benchmark::DoNotOptimize(scan.ColumnBytes(3, length));
            points += scan.ColumnInt(4);
            benchmark::DoNotOptimize(scan.ColumnBytes(5, length));
            benchmark::DoNotOptimize(scan.ColumnBytes(6, length));
            points += scan.ColumnInt(7);
        }
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(BM_BareSqliteBandScan)->Unit(benchmark::kMillisecond);

// The three table objects a log is opened in, and the band selection of two of them.
void BM_OpenLogInThreeTablesAndSelectBand(benchmark::State& state) {
    BenchLog& log = Log();
    for (auto _ : state) {
        Table database(log.engine);
        Table logWindow(log.engine);
        Table partialCall(log.engine);
        OpenLogTable(database, log.path(), QStringLiteral("log"));
        OpenLogTable(logWindow, log.path(), QStringLiteral("log"));
        OpenLogTable(partialCall, log.path(), QStringLiteral("log"));
        // Only the log window's and the database's table objects get a band; the third is only
        // opened.
        SelectBand(logWindow, kBand);
        SelectBand(database, kBand);
        benchmark::DoNotOptimize(NextQsoNumber(logWindow));
    }
}
BENCHMARK(BM_OpenLogInThreeTablesAndSelectBand)->Unit(benchmark::kMillisecond);

}  // namespace
