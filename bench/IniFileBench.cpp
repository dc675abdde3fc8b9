// Speed of reading settings and contest files: parsing grows with the number of sections and
// keys, and every look-up after it must not walk the file.
#include "platform/IniFile.h"

#include <benchmark/benchmark.h>
#include <QString>

using namespace orvanto;

namespace {

constexpr int kKeysPerSection = 10;

// A file of `sections` sections of kKeysPerSection keys each, laid out like a contest file's
// band sections.
QString ManySections(int sections) {
    QString text;
    for (int s = 0; s < sections; ++s) {
        text += QStringLiteral("[EquipementBand%1]\r\n").arg(s);
        for (int k = 0; k < kKeysPerSection; ++k) {
            text += QStringLiteral("Key%1=value %2 of %3\r\n").arg(k).arg(k).arg(s);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

void BM_IniFromText(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    const QString text = ManySections(sections);
    for (auto _ : state) {
        IniFile ini;
        ini.FromText(text);
        benchmark::DoNotOptimize(ini);
    }
    state.SetItemsProcessed(state.iterations() * sections);
}
BENCHMARK(BM_IniFromText)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Every key of every section read once, its names in another case than the file's.
void BM_IniReadEveryKey(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    IniFile ini;
    ini.FromText(ManySections(sections));
    for (auto _ : state) {
        qsizetype total = 0;
        for (int s = 0; s < sections; ++s) {
            const QString section = QStringLiteral("equipementband%1").arg(s);
            for (int k = 0; k < kKeysPerSection; ++k) {
                total += ini.ReadString(section, QStringLiteral("KEY%1").arg(k), QString()).size();
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * sections * kKeysPerSection);
}
BENCHMARK(BM_IniReadEveryKey)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A whole contest header's worth of writes held in one batch, on a big file, then written out.
void BM_IniWriteBackAfterParse(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    const QString text = ManySections(sections);
    for (auto _ : state) {
        IniFile ini;
        ini.FromText(text);
        {
            IniFile::Batch batch(ini);
            for (int s = 0; s < sections; s += 100) {
                ini.WriteString(QStringLiteral("EquipementBand%1").arg(s), QStringLiteral("New"),
                                QStringLiteral("1"));
            }
        }
        benchmark::DoNotOptimize(ini.ToText());
    }
}
BENCHMARK(BM_IniWriteBackAfterParse)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
