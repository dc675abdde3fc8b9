// Library files come from other programs and other stations: any bytes must import cleanly or
// stop with a message, never crash, and never leave the table half-edited.
#include "db/Table.h"
#include "db/TableEngine.h"
#include "reference/LibraryImport.h"
#include "reference/ReferenceLibrary.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Fixture {
    QTemporaryDir dir;
    orvanto::TableEngine engine{dir.filePath("Temp")};
    orvanto::Table library{engine};
    QString file = dir.filePath("input");

    Fixture() {
        library.SetDatabaseName(orvanto::TableEngine::kMemory);
        library.SetTableName(QStringLiteral("vhfmstr"));
        library.CreateTable(orvanto::LibraryFields(), orvanto::LibraryIndexes());
        library.Open();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    if (size == 0) {
        return 0;
    }
    {
        QFile out(fixture.file);
        if (!out.open(QIODevice::WriteOnly)) {
            std::abort();
        }
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    }
    orvanto::LibraryImportResult result;
    switch (data[0] % 3) {
        case 0: result = orvanto::ImportLibraryVhf(fixture.library, fixture.file, {}); break;
        case 1: result = orvanto::ImportExchangeList(fixture.library, fixture.file); break;
        default: result = orvanto::ImportSuperCheckPartial(fixture.library, fixture.file, {});
    }
    if (fixture.library.GetState() != orvanto::Table::State::Browse ||
        fixture.library.InTransaction() || fixture.library.RecordCount() != result.records) {
        std::abort();
    }
    return 0;
}
