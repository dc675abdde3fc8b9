// Speed of the ADIF import on 5,000 QSOs from another logger: byte-counted tags, UTF-8 names,
// the band taken from FREQ on every other record.
#include "db/Table.h"
#include "db/TableEngine.h"
#include "formats/AdifReader.h"
#include "log/ContestHeader.h"
#include "log/LogTable.h"

#include <benchmark/benchmark.h>
#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

using namespace orvanto;

namespace {

constexpr int kAdifQsos = 5000;

// Builds one ADIF tag whose length is the byte count of the value, not its character count:
// Field("BAND", "80m") gives "<BAND:3>80m", and the UTF-8 name "Jože Šuštar", 11 characters of
// which ž, Š and š take two bytes each, gets "<NAME:14>".
QByteArray Field(const char* name, const QByteArray& value) {
    return '<' + QByteArray(name) + ':' + QByteArray::number(value.size()) + '>' + value;
}

QByteArray AdifFile() {
    // Free text and an ADIF_VER field come before <EOH>, so the reader must get past a header
    // before the first record.
    QByteArray file = "Exported by another logger\n<ADIF_VER:5>3.1.4<EOH>\n";
    const QDateTime start(QDate(2024, 6, 1), QTime(0, 0));
    for (int n = 1; n <= kAdifQsos; ++n) {
        // Each QSO is one minute after the one before, from 00:01 on 1 June; 5,000 minutes run
        // into later days, so QSO_DATE changes within the file.
        const QDateTime at = start.addSecs(n * 60LL);
        // For n = 7 this gives "Q7X00007", so every call is different.
        file += Field("CALL", QStringLiteral("Q%1X%2").arg(n % 10).arg(n, 5, 10, QLatin1Char('0')).toUtf8());
        file += Field("QSO_DATE", at.toString(QStringLiteral("yyyyMMdd")).toUtf8());
        file += Field("TIME_ON", at.toString(QStringLiteral("HHmm")).toUtf8());
        // Even records carry BAND; odd ones carry only FREQ, from which the band must be found: n
        // = 1 gives "3.5" + "11" = "3.511".
        if (n % 2 == 0) {
            file += Field("BAND", "80m");
        } else {
            file += Field("FREQ", "3.5" + QByteArray::number(10 + n % 80));
        }
        file += Field("MODE", n % 3 == 0 ? "CW" : "SSB");
        file += Field("NAME", QStringLiteral("Jože Šuštar").toUtf8());
        file += Field("STX", QByteArray::number(n));
        file += Field("SRX_STRING", QByteArray::number(10 + n % 90));
        file += "<EOR>\n";
    }
    return file;
}

// One import of the whole file into a new, empty log table per iteration.
void BM_ImportAdif5000(benchmark::State& state) {
    // The file is built once, outside the timed loop.
    const QByteArray bytes = AdifFile();
    QTemporaryDir dir;
    TableEngine engine(dir.filePath(QStringLiteral("Temp")));
    int round = 0;
    int imported = 0;
    ContestHeader header;
    header.WWL_sent = QStringLiteral("JN76TO");
    for (auto _ : state) {
        // Making a new table each round keeps every import going into an empty log; the round
        // counter gives each table its own file name.
        state.PauseTiming();
        const QString name = QStringLiteral("log%1.dat").arg(round++);
        CreateLogTable(engine, dir.filePath(name));
        auto log = std::make_unique<Table>(engine);
        OpenLogTable(*log, dir.path(), name);
        state.ResumeTiming();
        const AdifImportResult result = ImportAdif(bytes, *log, header);
        state.PauseTiming();
        // A run that is short of 5,000 QSOs fails just as an import error does, so a partial
        // import is never timed as a full one.
        if (!result.Ok() || result.imported != kAdifQsos) {
            state.SkipWithError(result.Ok() ? "not every QSO was imported"
                                            : result.error.toStdString().c_str());
            break;
        }
        imported = result.imported;
        // The table object is destroyed before its files are deleted through the engine.
        log.reset();
        engine.DeleteTable(dir.path(), name);
        state.ResumeTiming();
    }
    // This is the count from the last round.
    state.counters["qsos"] = imported;
}
BENCHMARK(BM_ImportAdif5000)->Unit(benchmark::kMillisecond);

}  // namespace
