// The index catalogue "<name>.idx" beside a log is a text file anyone can edit or damage:
// whatever it holds, opening the log (with the repair that follows a failed open) must never
// crash and never lose a row, and a catalogue that reads must be written and read back the same.
#include "db/Catalogue.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

constexpr int kRows = 3;

// Tables in memory where the machine has a memory file system: every post is synced to disk,
// which would make each run wait for the disk.
QString TemporaryRoot() {
    return QDir(QStringLiteral("/dev/shm")).exists()
               ? QStringLiteral("/dev/shm/fuzz_catalogue-XXXXXX")
               : QDir::tempPath() + QStringLiteral("/fuzz_catalogue-XXXXXX");
}

struct Fixture {
    QTemporaryDir dir{TemporaryRoot()};
    orvanto::TableEngine engine{dir.filePath(QStringLiteral("Temp"))};
    QString pristine = dir.filePath(QStringLiteral("pristine.dat"));
    QString work = dir.filePath(QStringLiteral("log/"));
    QString data = work + QStringLiteral("log.dat");
    QString index = work + QStringLiteral("log.idx");

    // A log of a few QSOs, kept aside; every run starts from a copy of its data file.
    Fixture() {
        QDir().mkpath(work);
        orvanto::CreateLogTable(engine, data);
        orvanto::Table log(engine);
        log.SetDatabaseName(work);
        log.SetTableName(QStringLiteral("log.dat"));
        log.Open();
        for (int n = 1; n <= kRows; ++n) {
            orvanto::QsoRecord qso;
            qso.Date = QDate(2024, 3, 9);
            qso.Time = QTime(7, n);
            qso.Band = QStringLiteral("144 MHz");
            qso.Call = QStringLiteral("Q0AB%1").arg(n);
            qso.BaseCall = qso.Call;
            qso.Mode = QStringLiteral("CW");
            qso.Sent_QSO_number = n;
            log.AppendRecord(qso.ToValues());
        }
        log.Close();
        Check(QFile::copy(data, pristine));
    }

    // The log's files with the given catalogue; nothing else left from an earlier run.
    void Prepare(const QByteArray& catalogue) {
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        Check(QFile::copy(pristine, data));
        QFile out(index);
        Check(out.open(QIODevice::WriteOnly) &&
              out.write(catalogue) == static_cast<qint64>(catalogue.size()));
    }

    // The QSOs of the log as the log window reads them (by band), or -1 when it did not open.
    int RowsWhenOpened() {
        orvanto::Table log(engine);
        const orvanto::LogOpenResult result =
            orvanto::OpenLogTable(log, work, QStringLiteral("log.dat"));
        if (!result.opened) {
            return -1;
        }
        Check(log.RecordCount() == kRows);
        orvanto::SelectBand(log, QStringLiteral("144 MHz"));
        return log.RecordCount();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    fixture.Prepare(bytes);

    const std::optional<orvanto::IndexDefs> read = orvanto::ReadCatalogue(fixture.index);
    if (read) {
        const QString copy = fixture.dir.filePath(QStringLiteral("copy.idx"));
        Check(orvanto::WriteCatalogue(copy, *read));
        const std::optional<orvanto::IndexDefs> again = orvanto::ReadCatalogue(copy);
        Check(again.has_value() && again->size() == read->size());
        for (std::size_t i = 0; i < read->size(); ++i) {
            const orvanto::IndexDef& a = (*read)[i];
            const orvanto::IndexDef& b = (*again)[i];
            Check(a.name == b.name && a.fields == b.fields && a.kind == b.kind);
        }
    }

    // Opened as the program opens a log: a failed open is repaired. Either way every QSO is
    // still there, and the log opens with its own catalogue afterwards.
    const int rows = fixture.RowsWhenOpened();
    Check(rows == -1 || rows == kRows);
    Check(orvanto::WriteCatalogue(fixture.index, orvanto::LogIndexes()));
    Check(fixture.RowsWhenOpened() == kRows);
    return 0;
}
