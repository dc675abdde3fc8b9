// Library files come from other programs and other stations: any bytes must import cleanly or
// stop with a message, never crash, and never leave the table half-edited; a file refused before
// its records leaves the library as it was.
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
    fixture.library.Refresh();
    const int before = fixture.library.RecordCount();
    orvanto::LibraryImportResult result;
    switch (data[0] % 3) {
        case 0:
            result = orvanto::ImportLibraryVhf(fixture.library, fixture.file, {});
            break;
        case 1:
            result = orvanto::ImportExchangeList(fixture.library, fixture.file);
            break;
        default:
            result = orvanto::ImportSuperCheckPartial(fixture.library, fixture.file, {});
    }
    // The library holds what the import wrote, or what it held before when nothing was replaced.
    fixture.library.Refresh();
    const int expected = result.replaced ? result.records : before;
    if (fixture.library.GetState() != orvanto::Table::State::Browse ||
        fixture.library.InTransaction() || fixture.library.RecordCount() != expected ||
        (!result.replaced && result.records != 0)) {
        std::abort();
    }
    return 0;
}
