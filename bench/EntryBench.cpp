// Per-keystroke latency of the log window's entry line: from a key press in the call field to
// the dupe mark, band strip and candidate locators drawn, with a 20,000-QSO log and the
// super-check-partial library, through the real window drawing off screen.
#include "SharedFixture.h"
#include "app/PartialCallLookup.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/BaseCall.h"
#include "log/Contest.h"
#include "log/ContestHeader.h"
#include "log/EntryLine.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "reference/LibraryImport.h"
#include "reference/PartialCallSearch.h"
#include "reference/ReferenceLibrary.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace orvanto;

namespace {

const QString kScpFile = QStringLiteral("/usr/share/hamradio-files/MASTER.SCP");
constexpr int kQsos = 20000;

// Calls typed key by key; some are in the log (dupes), some only in the library, some nowhere.
const char* const kTyped[] = {"DL1ABC", "OK1DX", "S57AB", "W1AW",  "G4ABC",  "9A2AA",
                              "JA1XYZ", "SP9KR", "F5JY",  "OH2BH", "IK2QPR", "S59XYZ"};

struct EntryFixture {
    QTemporaryDir dir;
    IniFile ini{dir.path() + QStringLiteral("/Orvanto.ini")};
    Settings settings{ini};
    TableEngine engine{dir.path() + QStringLiteral("/Temp")};
    Table library{engine};
    Table log{engine};
    Table partial{engine};
    LogStore store{log, engine};
    TContest contest;
    PartialCallSearch search;
    PartialCallLookup lookup{search};
    EntryLine entry{settings};
    std::unique_ptr<T_LogForm> form;
    bool ok = false;

    QString path() const { return dir.path() + u'/'; }

    EntryFixture() {
        if (!QFile::exists(kScpFile)) {
            return;
        }
        OpenLibraryTable(library, path());
        if (!ImportSuperCheckPartial(library, kScpFile).Ok()) {
            return;
        }
        std::vector<QString> calls;
        for (library.First(); !library.Eof(); library.Next()) {
            calls.push_back(library.AsString(library::CallPos));
        }
        CreateLogTable(engine, path() + QStringLiteral("log.dat"));
        OpenLogTable(log, path(), QStringLiteral("log"));
        log.StartTransaction();
        for (int n = 1; n <= kQsos; ++n) {
            QsoRecord qso;
            qso.Date = QDate(2024, 3, 9);
            qso.Time = QTime(0, 0).addSecs((n % 1440) * 60);
            qso.Band = n % 7 == 0 ? QStringLiteral("144 MHz") : QStringLiteral("3,5 MHz");
            qso.Sent_QSO_number = n;
            qso.Call = calls[static_cast<std::size_t>(n) * calls.size() / (kQsos + 1)];
            qso.BaseCall = MakeBaseCall(qso.Call);
            qso.Mode = n % 3 == 0 ? QStringLiteral("SSB") : QStringLiteral("CW");
            qso.Received_Exchange = QString::number(40 + n % 60);
            qso.Received_WWL = n % 5 == 0 ? QStringLiteral("JN76TO") : QString();
            qso.QSO_points = 2;
            log.AppendRecord(qso.ToValues());
        }
        log.Commit();
        OpenLogTable(partial, path(), QStringLiteral("log"));
        search.SetLibDataSet(&library);
        search.SetLogDataSet(&partial);

        ContestHeader header;
        header.LetnicaLicence = QStringLiteral("85");
        header.WWL_sent = QStringLiteral("JN76TO");
        header.Band(BandIndex(u"3,5 MHz")).Band = true;
        entry.SetCallLookup(&lookup);
        form = std::make_unique<T_LogForm>(settings, entry);
        form->SetCallLookup(&lookup);
        form->resize(900, 500);
        form->show();
        entry.AttachLog({&store, nullptr, &contest, 0, 1}, header, ApplyHeader(header));
        QApplication::processEvents();
        ok = true;
    }
};

EntryFixture& Shared() {
    return SharedFixture<EntryFixture>();
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

// One key press into the call field and the window drawn again; milliseconds.
double TimedKeystroke(EntryFixture& f, char key) {
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(f.form->CallField(), key);
    f.form->repaint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void ReportLatency(benchmark::State& state, const std::vector<double>& samples) {
    state.counters["median_ms"] = Percentile(samples, 0.5);
    state.counters["p99_ms"] = Percentile(samples, 0.99);
    state.counters["keys"] = static_cast<double>(samples.size());
}

// Each timed step: one key press into the call field and the window drawn again.
void BM_CallFieldKeystroke(benchmark::State& state) {
    EntryFixture& f = Shared();
    if (!f.ok) {
        state.SkipWithError("MASTER.SCP is not installed (hamradio-files)");
        return;
    }
    QLineEdit* call = f.form->CallField();
    std::vector<double> samples;
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const char* text = kTyped[next++ % std::size(kTyped)];
        call->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        for (const char* c = text; *c != '\0'; ++c) {
            samples.push_back(TimedKeystroke(f, *c));
        }
    }
    ReportLatency(state, samples);
}
BENCHMARK(BM_CallFieldKeystroke)->Unit(benchmark::kMillisecond)->Iterations(60);

// Each timed step: the first key press into the call field after a QSO was posted with Enter,
// and the window drawn again. The post itself (on disk when Enter returns) is not timed.
void BM_PostThenFirstKeystroke(benchmark::State& state) {
    EntryFixture& f = Shared();
    if (!f.ok) {
        state.SkipWithError("MASTER.SCP is not installed (hamradio-files)");
        return;
    }
    QLineEdit* call = f.form->CallField();
    std::vector<double> samples;
    int posted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        call->setFocus();
        call->setText(QStringLiteral("Q0P%1").arg(posted++));
        f.form->ExchangeField()->setText(QStringLiteral("72"));
        QTest::keyClick(call, Qt::Key_Return);
        QApplication::processEvents();
        state.ResumeTiming();
        samples.push_back(TimedKeystroke(f, 'S'));
    }
    ReportLatency(state, samples);
}
BENCHMARK(BM_PostThenFirstKeystroke)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
