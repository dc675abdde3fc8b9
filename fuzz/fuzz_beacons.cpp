// The beacon list BeaconList.csv is edited by the operator and passed around between stations:
// whatever it holds, reading it gives beacons with a call and a positive frequency and a line
// number for everything else, and every beacon read lands in the band map.
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/BeaconList.h"
#include "log/MemoryTables.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

struct Fixture {
    QTemporaryDir dir;
    orvanto::TableEngine engine{dir.filePath(QStringLiteral("Temp"))};
    orvanto::Table bandMap{engine};

    Fixture() {
        orvanto::OpenMemoryTable(bandMap, orvanto::kBandMapTableName, orvanto::BandMapFields(),
                                 orvanto::BandMapIndexes());
    }

    void Empty() {
        bandMap.Refresh();
        for (bandMap.First(); !bandMap.IsEmpty();) {
            bandMap.Delete();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const orvanto::BeaconList list = orvanto::ParseBeaconList(bytes);

    for (const orvanto::Beacon& beacon : list.beacons) {
        Check(std::isfinite(beacon.frequency) && beacon.frequency > 0);
        Check(!beacon.call.isEmpty() && !beacon.call.contains(u';') && !beacon.band.contains(u';'));
        Check(!beacon.call.contains(u'\n') && !beacon.band.contains(u'\n'));
    }
    // One message for each line left out, in line order; the heading line is never read.
    const qsizetype lines = bytes.count('\n') + 1;
    Check(static_cast<qsizetype>(list.beacons.size()) + list.problems.size() <= lines - 1);
    qsizetype previous = 1;
    for (const QString& problem : list.problems) {
        Check(problem.startsWith(QStringLiteral("Line ")));
        bool ok = false;
        const qsizetype line = problem.section(u' ', 1, 1).chopped(1).toLongLong(&ok);
        Check(ok && line > previous && line <= lines);
        previous = line;
    }

    fixture.bandMap.Refresh();
    const int before = fixture.bandMap.RecordCount();
    orvanto::AddBeaconsToBandMap(fixture.bandMap, list.beacons);
    fixture.bandMap.Refresh();
    Check(fixture.bandMap.RecordCount() == before + static_cast<int>(list.beacons.size()));
    if (fixture.bandMap.RecordCount() > 1000) {
        fixture.Empty();
    }
    return 0;
}
