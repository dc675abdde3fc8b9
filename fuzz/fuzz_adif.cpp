// ADIF files come from other loggers and may be anything: the import must take them whole or
// refuse them with a message, never crash, and never leave a part of a file in the log.
#include "db/Table.h"
#include "db/TableEngine.h"
#include "formats/AdifReader.h"
#include "formats/AdifTag.h"
#include "formats/AdifWriter.h"
#include "formats/ExportText.h"
#include "log/ContestHeader.h"
#include "log/QsoRecord.h"
#include "platform/TextCodec.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

struct Fixture {
    QTemporaryDir dir;
    orvanto::TableEngine engine{dir.filePath("Temp")};
    orvanto::Table log{engine};
    orvanto::ContestHeader header;

    Fixture() {
        header.WWL_sent = QStringLiteral("JN76TO");
        log.SetDatabaseName(orvanto::TableEngine::kMemory);
        log.SetTableName(QStringLiteral("log"));
        log.CreateTable(orvanto::LogFields(), orvanto::LogIndexes());
        log.Open();
        Seed();
    }

    // One QSO logged before every import, for the import's duplicate check to find.
    void Seed() {
        orvanto::QsoRecord qso;
        qso.Date = QDate(2024, 3, 9);
        qso.Time = QTime(7, 0);
        qso.Band = QStringLiteral("144 MHz");
        qso.Call = QStringLiteral("Q0ABC");
        qso.BaseCall = qso.Call;
        qso.Mode = QStringLiteral("CW");
        qso.Sent_QSO_number = 1;
        qso.QSO_points = 10;
        log.AppendRecord(qso.ToValues());
    }

    void RemoveImported() {
        log.Refresh();
        for (log.First(); !log.IsEmpty();) {
            log.Delete();
        }
        Seed();
    }
};

// Input bytes below the size of this list stand for these pieces of ADIF, so that short inputs
// reach the records; other bytes stand for themselves.
const char* const kPieces[] = {
    "<EOH>",
    "<EOR>",
    "<CALL:",
    "<QSO_DATE:",
    "<TIME_ON:",
    "<BAND:",
    "<MODE:",
    "<RST_SENT:",
    "<RST_RCVD:",
    "<GRIDSQUARE:",
    "<STX:",
    "<SRX:",
    "<call:5>q0abc",
    "<QSO_DATE:8>20240309",
    "<TIME_ON:4>0705",
    "<BAND:2>2m",
    "<MODE:2>CW",
    "<GRIDSQUARE:6>JN75AA",
    "<STX:1>",
    "<SRX:3>",
    "\r\n",
    "<eor>",
    ":8>",
    "<CALL:5>Q0ABD",
};

QString Text(const uint8_t* data, size_t size) {
    if (size == 0 || data[0] % 2 == 0) {
        return orvanto::DecodeText(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    }
    QByteArray bytes;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] < std::size(kPieces)) {
            bytes += kPieces[data[i]];
        } else {
            bytes += static_cast<char>(data[i]);
        }
    }
    return orvanto::DecodeText(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    const QString text = Text(data, size);

    // The line reader takes any text as a line; a value is at most as long as the line's bytes.
    const orvanto::AdifTagValue call = orvanto::FindAdifTagValue(u"CALL", text);
    if (call.found && call.error.isEmpty() && call.value.size() > text.toUtf8().size()) {
        std::abort();
    }

    fixture.log.Refresh();
    const int before = fixture.log.RecordCount();
    const orvanto::AdifImportResult result =
        orvanto::ImportAdifText(text, fixture.log, fixture.header, QDateTime());
    fixture.log.Refresh();
    const int after = fixture.log.RecordCount();
    if (fixture.log.InTransaction() || fixture.log.GetState() != orvanto::Table::State::Browse) {
        std::abort();
    }
    if (result.Ok() ? after != before + result.imported
                    : (after != before || result.imported != 0)) {
        std::abort();
    }
    if (result.Ok() && result.imported > 0) {
        // What was imported can be written again.
        std::vector<orvanto::QsoRecord> qsos;
        for (fixture.log.First(); !fixture.log.Eof(); fixture.log.Next()) {
            qsos.push_back(orvanto::QsoRecord::FromDataset(fixture.log));
        }
        const QStringList lines =
            orvanto::AdifLines(qsos, QStringLiteral("KVP"), QString(), QString());
        if (lines.size() != 3 + 4 * static_cast<qsizetype>(qsos.size())) {
            std::abort();
        }
        // Written as plain ASCII, the file reads back with the same calls. (Other bytes may
        // happen to form UTF-8, which a reader takes as such.)
        const QByteArray written = orvanto::ExportBytes(lines);
        if (std::all_of(written.begin(), written.end(), [](char c) { return c > 0; })) {
            const orvanto::AdifParseResult again = orvanto::ParseAdif(QString::fromLatin1(written));
            if (!again.error.isEmpty() || again.records.size() != qsos.size()) {
                std::abort();
            }
            for (std::size_t i = 0; i < qsos.size(); ++i) {
                if (again.records[i].call != qsos[i].Call.toUpper()) {
                    std::abort();
                }
            }
        }
        fixture.RemoveImported();
    }
    return 0;
}
