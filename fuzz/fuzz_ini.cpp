// Settings and contest files come from disk and may be anything: parsing must never crash, and
// what was parsed must survive a write and a second read unchanged.
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    orvanto::IniFile ini;
    ini.FromText(orvanto::DecodeText(bytes));
    const QString text = ini.ToText();
    orvanto::IniFile again;
    again.FromText(text);
    if (again.ToText() != text) {
        std::abort();
    }
    for (const QString& section : ini.Sections()) {
        for (const QString& key : ini.Keys(section)) {
            if (!again.ValueExists(section, key)) {
                std::abort();
            }
        }
    }
    return 0;
}
