// Speed of the statistics window's work on show for a 20,000-QSO band: reading the band through
// the band query, every statistic, and the prefix table filled.
#include "SharedFixture.h"
#include "db/Query.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/BandQuery.h"
#include "log/Locator.h"
#include "log/LogTable.h"
#include "log/MemoryTables.h"
#include "log/QsoRecord.h"
#include "reference/BandStatistics.h"
#include "reference/PrefixSplit.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

using namespace orvanto;

namespace {

constexpr int kQsos = 20000;
const QString kBand = QStringLiteral("144 MHz");
const QString kOwn = QStringLiteral("JN76TO");

QsoRecord MakeQso(int number) {
    QsoRecord qso;
    qso.Date = QDate(2024, 3, 9);
    // 20,000 × 4 s = 80,000 s, which is under a day, so the times never pass midnight and every
    // QSO keeps the same date.
    qso.Time = QTime(0, 0).addSecs(number * 4);  // 20,000 QSOs over 22 hours
    qso.Band = kBand;
    qso.Freq = QStringLiteral("144300");
    qso.Sent_QSO_number = number;
    const char* prefixes[] = {"S5", "9A", "OE", "HA", "OK", "I", "DL", "YU"};
    // The prefix cycles with number % 8. For example, number 9 gives "9A9X00009".
    qso.Call = QStringLiteral("%1%2X%3")
                   .arg(QLatin1String(prefixes[number % 8]))
                   .arg(number % 10)
                   .arg(number, 5, 10, QLatin1Char('0'));
    // No call is portable, so the base call is the call itself.
    qso.BaseCall = qso.Call;
    qso.Mode = QStringLiteral("CW");
    // Locators over 20 x 20 squares around the own one, varied sub-squares.
    const int east = 2 + number % 20;
    // East runs from 2 to 21 and north from 1 to 20, and north moves on every 20 QSOs, so the 400
    // square pairs repeat every 400 numbers.
    const int north = 1 + (number / 20) % 20;
    const QChar field1(u'A' + east / 2);
    const QChar field2(u'A' + 4 + north / 2);
    // For example, number 1 gives east 3 and north 1, which make field "BE", digits 5 and 3 and
    // sub-square "BA", so the locator is "BE53BA".
    qso.Received_WWL = QString(field1) + field2 + QString::number((east * 5) % 10) +
                       QString::number((north * 3) % 10) + QChar(u'A' + number % 24) +
                       QChar(u'A' + (number / 24) % 24);
    qso.QSO_distance = Qrb(kOwn, qso.Received_WWL);
    // Points equal the distance from the own locator, except for every fiftieth QSO, which scores
    // 0.
    qso.QSO_points = number % 50 == 0 ? 0 : qso.QSO_distance;
    qso.Last_updated = QDateTime(qso.Date, qso.Time);
    return qso;
}

struct BenchBand {
    QTemporaryDir dir;
    TableEngine engine{dir.path() + QStringLiteral("/Temp")};
    QString path() const { return dir.path() + u'/'; }

    // The band table is written in one transaction and shared by way of Band(), so each process
    // writes it once.
    BenchBand() {
        CreateLogTable(engine, path() + QStringLiteral("stats.dat"));
        Table table(engine);
        OpenLogTable(table, path(), QStringLiteral("stats"));
        table.StartTransaction();
        for (int n = 1; n <= kQsos; ++n) {
            table.AppendRecord(MakeQso(n).ToValues());
        }
        table.Commit();
    }
};

BenchBand& Band() {
    return SharedFixture<BenchBand>();
}

// The QSOs are taken by value and moved into the input, so callers can hand over a temporary
// without a copy.
StatisticsInput Input(std::vector<QsoRecord> qsos) {
    StatisticsInput input;
    input.qsos = std::move(qsos);
    input.ownLocator = kOwn;
    input.antennaAngle = 30;
    input.bandPointSum = 1000000;
    // The prefix of a call is whatever SplitPrefix returns as its prefix.
    input.basePrefix = [](const QString& call) { return SplitPrefix(call).prefix; };
    return input;
}

// What the window does on show, from the band query to the filled prefix table.
void BM_StatisticsOnShow(benchmark::State& state) {
    BenchBand& band = Band();
    Query query(band.engine);
    Table prefixes(band.engine);
    // The query and the in-memory prefix table are made outside the loop. Each iteration repeats
    // the band query, the read, the statistics and the table fill.
    OpenMemoryTable(prefixes, kPrefixTableName, PrefixCountFields(), PrefixCountIndexes());
    size_t bars = 0;
    for (auto _ : state) {
        SelectBandQuery(query, band.dir.path(), QStringLiteral("stats.dat"), kBand);
        const StatisticsInput input = Input(ReadQsosBySerial(query));
        const BandStatistics statistics = ComputeBandStatistics(input);
        FillPrefixTable(prefixes, statistics.prefixes);
        // The bar count of the hours chart is kept so that it can be reported as a counter after
        // the loop.
        bars = statistics.hours.bars.size();
    }
    state.counters["qsos"] = kQsos;
    state.counters["bars"] = static_cast<double>(bars);
}
BENCHMARK(BM_StatisticsOnShow)->Unit(benchmark::kMillisecond);

// The statistics alone, over QSOs already read.
void BM_StatisticsCompute(benchmark::State& state) {
    // The QSOs are built outside the timed loop, so only ComputeBandStatistics is measured here,
    // with no database read.
    std::vector<QsoRecord> qsos;
    for (int n = 1; n <= kQsos; ++n) {
        qsos.push_back(MakeQso(n));
    }
    const StatisticsInput input = Input(std::move(qsos));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeBandStatistics(input));
    }
}
BENCHMARK(BM_StatisticsCompute)->Unit(benchmark::kMillisecond);

}  // namespace
