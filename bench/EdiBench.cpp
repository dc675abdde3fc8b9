// Speed of the EDI import and export on a 5,000-QSO band, the size of a big contest log.
#include "db/Table.h"
#include "db/TableEngine.h"
#include "formats/EdiReader.h"
#include "formats/EdiWriter.h"
#include "log/Contest.h"
#include "log/ContestHeader.h"
#include "log/LogTable.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <memory>

using namespace orvanto;

namespace {

// This number is also written into the "[QSORecords;5000]" section line.
constexpr int kEdiQsos = 5000;

QByteArray EdiFile() {
    // These are the REG1TEST header lines in their usual order, most of them left empty.
    QStringList lines = {
        "[REG1TEST;1]",  "TName=Bench",  "TDate=20240601;20240606",
        "PCall=Q0XYZ",   "PWWLo=JN76TO", "PExch=",
        "PAdr1=",        "PAdr2=",       "PSect=SINGLE",
        "PBand=144 MHz", "PClub=",       "RName=",
        "RCall=",        "RAdr1=",       "RAdr2=",
        "RPoCo=",        "RCity=",       "RCoun=",
        "RPhon=",        "RHBBS=",       "MOpe1=",
        "MOpe2=",        "STXEq=",       "SPowe=",
        "SRXEq=",        "SAnte=",       "SAntH=10;300",
        "CQSOs=",        "CQSOP=",       "CWWLs=",
        "CWWLB=",        "CExcs=;;",     "CExcB=",
        "CDXCs=;;",      "CDXCB=",       "CToSc=",
        "CODXC=",        "[Remarks]",    QStringLiteral("[QSORecords;%1]").arg(kEdiQsos),
    };
    const QDateTime start(QDate(2024, 6, 1), QTime(0, 0));
    for (int n = 1; n <= kEdiQsos; ++n) {
        const QDateTime at = start.addSecs(n * 60LL);
        // For n = 1 the digits are 1 and 0 and the letters 'A'+1 and 'A'+0, giving "JN10BA"; the
        // letters run from A to X because they are taken modulo 24.
        const QString wwl = QStringLiteral("JN%1%2%3")
                                .arg(n % 10)
                                .arg((n / 10) % 10)
                                .arg(QChar(u'A' + n % 24))
                                .append(QChar(u'A' + (n / 24) % 24));
        // Fields are date, time, call, mode code (alternating 1 and 2), sent RST, sent number,
        // received RST, received number, an empty field, then the locator. For n = 1:
        // "240601;0001;Q1X00001;2;59;001;59;002;;JN10BA;;;;;". The width 3 is a minimum, so from n
        // = 1000 on the sent number has four digits.
        lines << QStringLiteral("%1;%2;Q%3X%4;%5;59;%6;59;%7;;%8;;;;;")
                     .arg(at.toString(QStringLiteral("yyMMdd")),
                          at.toString(QStringLiteral("HHmm")))
                     .arg(n % 10)
                     .arg(n, 5, 10, QLatin1Char('0'))
                     .arg(1 + n % 2)
                     .arg(n, 3, 10, QLatin1Char('0'))
                     .arg(1 + n % 900, 3, 10, QLatin1Char('0'))
                     .arg(wwl);
    }
    lines << QStringLiteral("[END;converted from bench]");
    // Lines end in CR LF, including the one after the END line, and the text is encoded as
    // Latin-1.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// One import of the whole file into a new, empty log table per iteration.
void BM_ImportEdi5000(benchmark::State& state) {
    // The file is built once, outside the timed loop.
    const QByteArray bytes = EdiFile();
    QTemporaryDir dir;
    TableEngine engine(dir.filePath(QStringLiteral("Temp")));
    int round = 0;
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round imports into a new table with its own file name, so the log is always empty
        // at the start of an import.
        const QString name = QStringLiteral("log%1.dat").arg(round++);
        CreateLogTable(engine, dir.filePath(name));
        auto log = std::make_unique<Table>(engine);
        OpenLogTable(*log, dir.path(), name);
        ContestHeader header;
        state.ResumeTiming();
        const EdiImportResult result =
            ImportEdi(bytes, QStringLiteral("bench.edi"), header, *log, false);
        state.PauseTiming();
        // Only the error state is checked here; the count is kept for the counter.
        if (!result.Ok()) {
            state.SkipWithError(result.error.toStdString().c_str());
            break;
        }
        imported = result.imported;
        log.reset();
        engine.DeleteTable(dir.path(), name);
        state.ResumeTiming();
    }
    // This is the count from the last round.
    state.counters["qsos"] = imported;
}
BENCHMARK(BM_ImportEdi5000)->Unit(benchmark::kMillisecond);

// Writing the band back out: band query, recount on a copy, lines, file.
void BM_ExportEdi5000(benchmark::State& state) {
    QTemporaryDir dir;
    TableEngine engine(dir.filePath(QStringLiteral("Temp")));
    CreateLogTable(engine, dir.filePath(QStringLiteral("log.dat")));
    Table log(engine);
    OpenLogTable(log, dir.path(), QStringLiteral("log.dat"));
    ContestHeader header;
    // The log is filled once, before the loop, and the result of this import is not checked.
    ImportEdi(EdiFile(), QStringLiteral("bench.edi"), header, log, false);
    TContest contest;
    contest.ContestTypeCode = kContestTypeCode;
    // Every iteration writes to the same output path.
    const QString path = dir.filePath(QStringLiteral("out.edi"));
    for (auto _ : state) {
        const QString error =
            ExportEdi(engine, dir.path(), QStringLiteral("log.dat"), contest, header,
                      QStringLiteral("bench"), QStringLiteral("144 MHz"), path);
        // An empty string from ExportEdi means the export succeeded.
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_ExportEdi5000)->Unit(benchmark::kMillisecond);

}  // namespace
