// EDI files come from other loggers and from contest robots: any bytes must import or stop with
// a message, never crash, and leave the log table consistent with what the import reports.
#include "db/Table.h"
#include "db/TableEngine.h"
#include "formats/EdiReader.h"
#include "log/ContestHeader.h"
#include "log/QsoRecord.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// A valid header up to its remarks, so that most inputs reach the QSO lines.
constexpr char kHeader[] =
    "[REG1TEST;1]\r\nTName=Fuzz\r\nTDate=20240601;20240602\r\nPCall=Q0XYZ\r\nPWWLo=JN76TO\r\n"
    "PExch=\r\nPAdr1=\r\nPAdr2=\r\nPSect=\r\nPBand=144 MHz\r\nPClub=\r\nRName=\r\nRCall=\r\n"
    "RAdr1=\r\nRAdr2=\r\nRPoCo=\r\nRCity=\r\nRCoun=\r\nRPhon=\r\nRHBBS=\r\nMOpe1=\r\nMOpe2=\r\n"
    "STXEq=\r\nSPowe=\r\nSRXEq=\r\nSAnte=\r\nSAntH=\r\nCQSOs=\r\nCQSOP=\r\nCWWLs=\r\nCWWLB=\r\n"
    "CExcs=;;\r\nCExcB=\r\nCDXCs=;;\r\nCDXCB=\r\nCToSc=\r\nCODXC=\r\n[Remarks]\r\n";

struct Fixture {
    QTemporaryDir dir;
    orvanto::TableEngine engine{dir.filePath("Temp")};
    orvanto::Table log{engine};

    Fixture() {
        log.SetDatabaseName(orvanto::TableEngine::kMemory);
        log.SetTableName(QStringLiteral("log"));
        log.CreateTable(orvanto::LogFields(), orvanto::LogIndexes());
        log.Open();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    if (size == 0) {
        return 0;
    }
    const bool withHeader = data[0] % 2 == 0;
    const bool deleteExisting = data[0] % 4 < 2;
    QByteArray bytes = withHeader ? QByteArray(kHeader) : QByteArray();
    bytes.append(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    orvanto::Table& log = fixture.log;
    log.Refresh();
    const int before = log.RecordCount();
    orvanto::ContestHeader header;
    const orvanto::EdiImportResult result = orvanto::ImportEdi(
        bytes, QStringLiteral("fuzz.edi"), header, log, [deleteExisting] { return deleteExisting; },
        QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
    log.Refresh();
    const int after = log.RecordCount();
    const bool countsAdd =
        after == before + result.imported || (deleteExisting && after == result.imported);
    if (log.InTransaction() || log.GetState() != orvanto::Table::State::Browse ||
        result.imported < 0 || !countsAdd || result.logRecords != after ||
        result.Ok() != result.error.isEmpty()) {
        std::abort();
    }
    // Keep the table small so the runs stay fast.
    if (after > 2000) {
        for (log.First(); !log.IsEmpty();) {
            log.Delete();
        }
    }
    return 0;
}
