// Per-keystroke latency of the partial-call search with a real super-check-partial library and a
// 20,000-QSO log, beside a bare scan of the library's bytes for the same text in the same run.
#include "SharedFixture.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/BaseCall.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"
#include "reference/LibraryImport.h"
#include "reference/PartialCallSearch.h"
#include "reference/ReferenceLibrary.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace orvanto;

namespace {

const QString kScpFile = QStringLiteral("/usr/share/hamradio-files/MASTER.SCP");
constexpr int kQsos = 20000;
const QString kBand = QStringLiteral("3,5 MHz");

// Typed texts of 2 to 6 characters, some with "?"; no text is the one before it plus one
// character, so each search takes the full path.
const char* const kTyped[] = {
    "DL",  "K1",  "OK1", "G4A", "DL1AB", "W1AW",  "JA1",  "9A2",  "S5",  "S57",   "S59AB", "OH2",
    "PA3", "VE3", "IK2", "SP9", "F5?J",  "D??AB", "K?ZZ", "EA",   "ON4", "UA3",   "N2",    "LZ1",
    "YO",  "HA5", "OE1", "DJ",  "DL1A",  "K1Z",   "S51B", "OK2P", "W?A", "VK2",   "ZL",    "JH1",
    "I2?", "GM3", "EI",  "4X",  "DK5?R", "PY2",   "LU",   "KA",   "WB2", "F6",    "HB9",   "OZ",
    "SM5", "ES",  "R?X", "YU1", "9A",    "UR5",   "EW",   "CT1",  "EA8", "OK1DX", "G3",    "M0",
};

// Pairs typed one after the other: the second is the first plus one character and its suffix is
// not two letters long, so it only filters the list the first one built.
const char* const kRefined[][2] = {
    {"DL", "DL1"},   {"OK1", "OK1D"},   {"S5", "S57"},   {"DL1AB", "DL1ABC"}, {"K1", "K1Z"},
    {"G4", "G4A"},   {"W1AW", "W1AWX"}, {"JA", "JA1"},   {"S59AB", "S59ABC"}, {"OH", "OH2"},
    {"PA3", "PA3A"}, {"VE", "VE3"},     {"SP9", "SP9X"}, {"F5?J", "F5?JX"},   {"HA5", "HA5K"},
    {"OE", "OE1"},   {"DK?R", "DK?RX"}, {"I2", "I2?"},   {"OK1DX", "OK1DXA"}, {"EA8", "EA8C"},
};

struct Fixture {
    QTemporaryDir dir;
    TableEngine engine{dir.path() + QStringLiteral("/Temp")};
    Table library{engine};
    Table writer{engine};
    LogStore store{writer, engine};  // posts as the log window does, on the writer
    Table view{engine};
    PartialCallSearch search;
    std::vector<QString> libraryCalls;
    std::string packedLibrary;  // the library's calls, one per line, for the bare scan
    int nextNumber = kQsos + 1;
    std::size_t nextTyped = 0;
    double importSeconds = 0;
    double libraryLoadSeconds = 0;
    bool ok = false;

    QString path() const { return dir.path() + u'/'; }

    Fixture() {
        if (!QFile::exists(kScpFile)) {
            return;
        }
        OpenLibraryTable(library, path());
        auto start = std::chrono::steady_clock::now();
        const LibraryImportResult imported = ImportSuperCheckPartial(library, kScpFile);
        importSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!imported.Ok()) {
            return;
        }
        std::vector<QString>& calls = libraryCalls;
        for (library.First(); !library.Eof(); library.Next()) {
            calls.push_back(library.AsString(library::CallPos));
            packedLibrary += calls.back().toStdString();
            packedLibrary += '\n';
        }

        // A log of calls spread over the library, on two bands and two modes, some portable.
        CreateLogTable(engine, path() + QStringLiteral("log.dat"));
        OpenLogTable(writer, path(), QStringLiteral("log"));
        writer.StartTransaction();
        for (int n = 1; n <= kQsos; ++n) {
            writer.AppendRecord(
                MakeQso(n, calls[static_cast<std::size_t>(n) * calls.size() / (kQsos + 1)])
                    .ToValues());
        }
        writer.Commit();

        OpenLogTable(view, path(), QStringLiteral("log"));
        start = std::chrono::steady_clock::now();
        search.SetLibDataSet(&library);
        libraryLoadSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        search.SetLogDataSet(&view);
        search.SetShown(true);
        ok = true;
    }

    static QsoRecord MakeQso(int number, const QString& call) {
        QsoRecord qso;
        qso.Date = QDate(2024, 3, 9).addDays(number / 1440);
        qso.Time = QTime(0, 0).addSecs((number % 1440) * 60);
        qso.Band = number % 7 == 0 ? QStringLiteral("144 MHz") : kBand;
        qso.Freq = QStringLiteral("3550");
        qso.Sent_QSO_number = number;
        qso.Call = number % 40 == 0 ? call + QStringLiteral("/P") : call;
        qso.BaseCall = MakeBaseCall(qso.Call);
        qso.Mode = number % 3 == 0 ? QStringLiteral("SSB") : QStringLiteral("CW");
        qso.Sent_RST = QStringLiteral("599");
        qso.Received_RST = QStringLiteral("599");
        qso.Received_Exchange = QString::number(40 + number % 60);
        qso.Received_WWL = number % 5 == 0 ? QStringLiteral("JN76TO") : QString();
        qso.QSO_points = number % 50 == 0 ? 0 : 2;
        qso.Operator = QStringLiteral("Q0OP");
        return qso;
    }
};

Fixture& Shared() {
    return SharedFixture<Fixture>();
}

double Microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

double Percentile(std::vector<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[at];
}

double Percentile99(const std::vector<double>& samples) {
    return Percentile(samples, 0.99);
}

// Every occurrence of the first piece of the typed text in the packed library calls.
std::size_t BareScan(const std::string& bytes, const char* typed) {
    std::string piece = typed;
    piece = piece.substr(0, piece.find('?'));
    if (piece.empty()) {
        return 0;
    }
    std::size_t found = 0;
    const char* at = bytes.data();
    const char* end = bytes.data() + bytes.size();
    while (at < end) {
        const void* hit =
            memmem(at, static_cast<std::size_t>(end - at), piece.data(), piece.size());
        if (hit == nullptr) {
            break;
        }
        ++found;
        at = static_cast<const char*>(hit) + 1;
    }
    return found;
}

// One SearchCall on the full path for each typed text, timed one by one, with the bare scan of
// the same text timed beside it.
void BM_FullSearchPerKeystroke(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ok) {
        state.SkipWithError("MASTER.SCP is not installed");
        return;
    }
    std::vector<double> search;
    std::vector<double> bare;
    std::size_t listed = 0;
    for (auto _ : state) {
        for (const char* typed : kTyped) {
            const QString text = QString::fromLatin1(typed);
            auto start = std::chrono::steady_clock::now();
            f.search.SearchCall(text, kBand, 0, QString());
            search.push_back(Microseconds(std::chrono::steady_clock::now() - start));
            listed += static_cast<std::size_t>(f.search.ResultCount());

            start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(BareScan(f.packedLibrary, typed));
            bare.push_back(Microseconds(std::chrono::steady_clock::now() - start));
        }
    }
    const double searchMedian = Percentile(search, 0.5);
    const double bareMedian = Percentile(bare, 0.5);
    state.counters["median_us"] = searchMedian;
    state.counters["p99_us"] = Percentile(search, 0.99);
    state.counters["max_us"] = Percentile(search, 1.0);
    state.counters["bare_median_us"] = bareMedian;
    state.counters["ratio_median"] = searchMedian / bareMedian;
    // The ratio text by text, as the slowest texts see it.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < search.size(); ++i) {
        ratios.push_back(search[i] / bare[i]);
    }
    state.counters["ratio_p90"] = Percentile(ratios, 0.9);
    state.counters["listed_avg"] = static_cast<double>(listed) / static_cast<double>(search.size());
}
BENCHMARK(BM_FullSearchPerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(30);

// The second text of each pair, typed after the first: the list is only filtered.
void BM_RefinementPerKeystroke(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ok) {
        state.SkipWithError("MASTER.SCP is not installed");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        for (const auto& pair : kRefined) {
            f.search.SearchCall(QString::fromLatin1(pair[0]), kBand, 0, QString());
            const auto start = std::chrono::steady_clock::now();
            f.search.SearchCall(QString::fromLatin1(pair[1]), kBand, 0, QString());
            samples.push_back(Microseconds(std::chrono::steady_clock::now() - start));
        }
    }
    state.counters["median_us"] = Percentile(samples, 0.5);
    state.counters["p99_us"] = Percentile(samples, 0.99);
}
BENCHMARK(BM_RefinementPerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(30);

// With the window hidden: the duplicate check and the library's bands and locators only.
void BM_HiddenSearchPerKeystroke(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ok) {
        state.SkipWithError("MASTER.SCP is not installed");
        return;
    }
    f.search.SetShown(false);
    std::vector<double> samples;
    for (auto _ : state) {
        for (const char* typed : kTyped) {
            const auto start = std::chrono::steady_clock::now();
            f.search.SearchCall(QString::fromLatin1(typed), kBand, 0, QString());
            samples.push_back(Microseconds(std::chrono::steady_clock::now() - start));
        }
    }
    f.search.SetShown(true);
    state.counters["median_us"] = Percentile(samples, 0.5);
    state.counters["p99_us"] = Percentile(samples, 0.99);
}
BENCHMARK(BM_HiddenSearchPerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(30);

// After another table object posted a QSO, the engine catches up with the log. The entry line
// clears the call field after its post, and that short text is when it does, so the next
// keystroke finds the columns current.
void BM_CatchUpAfterPost(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ok) {
        state.SkipWithError("MASTER.SCP is not installed");
        return;
    }
    const int reloads = f.search.LogReloads();
    std::vector<double> catchUp;
    std::vector<double> keystroke;
    for (auto _ : state) {
        f.writer.AppendRecord(Fixture::MakeQso(f.nextNumber, QStringLiteral("Q0NEW")).ToValues());
        ++f.nextNumber;
        auto start = std::chrono::steady_clock::now();
        f.search.SearchCall(QString(), kBand, 0, QString());
        catchUp.push_back(Microseconds(std::chrono::steady_clock::now() - start));
        start = std::chrono::steady_clock::now();
        f.search.SearchCall(QStringLiteral("DL1AB"), kBand, 0, QString());
        keystroke.push_back(Microseconds(std::chrono::steady_clock::now() - start));
    }
    state.counters["catch_up_median_ms"] = Percentile(catchUp, 0.5) / 1000;
    state.counters["catch_up_max_ms"] = Percentile(catchUp, 1.0) / 1000;
    state.counters["next_keystroke_median_us"] = Percentile(keystroke, 0.5);
    state.counters["full_reads"] = f.search.LogReloads() - reloads;
    state.counters["log_rows"] = f.writer.RecordCount();
}
BENCHMARK(BM_CatchUpAfterPost)->Unit(benchmark::kMillisecond)->Iterations(20);

// The first keystroke after the log window posted a QSO through its own table object (argument
// 1), with no short text between them: the engine finds the commit and catches up before it
// searches. Argument 0 is the same keystrokes without posts. Each repetition times one
// keystroke, so the aggregates are those of single keystrokes.
void BM_FirstKeystrokeAfterPost(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ok) {
        state.SkipWithError("MASTER.SCP is not installed");
        return;
    }
    const bool post = state.range(0) != 0;
    const int reloads = f.search.LogReloads();
    for (auto _ : state) {
        if (post) {
            // Calls spread over the library, so a post lands anywhere in call order.
            const QString& call = f.libraryCalls[static_cast<std::size_t>(f.nextNumber) * 7919 %
                                                 f.libraryCalls.size()];
            f.store.AppendQso(Fixture::MakeQso(f.nextNumber++, call));
        }
        const QString typed = QString::fromLatin1(kTyped[f.nextTyped++ % std::size(kTyped)]);
        const auto start = std::chrono::steady_clock::now();
        f.search.SearchCall(typed, kBand, 0, QString());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["full_reads"] = f.search.LogReloads() - reloads;
}
BENCHMARK(BM_FirstKeystrokeAfterPost)
    ->ArgName("post")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(300)
    ->ComputeStatistics("p99", Percentile99)
    ->ReportAggregatesOnly(true);

// A full reading of the log's columns, as after an edit or a deletion elsewhere.
void BM_FullLogRead(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ok) {
        state.SkipWithError("MASTER.SCP is not installed");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        f.search.SetLogDataSet(&f.view);
        samples.push_back(Microseconds(std::chrono::steady_clock::now() - start) / 1000);
    }
    state.counters["median_ms"] = Percentile(samples, 0.5);
    state.counters["log_rows"] = f.writer.RecordCount();
}
BENCHMARK(BM_FullLogRead)->Unit(benchmark::kMillisecond)->Iterations(15);

// One-off costs of the fixture: importing MASTER.SCP in one transaction and reading it into the
// engine.
void BM_LibraryImportAndLoad(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ok) {
        state.SkipWithError("MASTER.SCP is not installed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.ok);
    }
    state.counters["import_ms"] = f.importSeconds * 1000;
    state.counters["library_load_ms"] = f.libraryLoadSeconds * 1000;
    state.counters["records"] = f.library.RecordCount();
}
BENCHMARK(BM_LibraryImportAndLoad)->Iterations(1);

}  // namespace
