// The EDI check reads files sent by anyone: any bytes must give findings, never a crash, and the
// findings must come in line order and name lines of the file (or the one after its last).
#include "formats/EdiCheck.h"
#include "formats/EdiFormat.h"
#include "platform/TextCodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<orvanto::EdiFinding> findings = orvanto::CheckEdi(bytes);
    const qsizetype lines = orvanto::SplitEdiLines(orvanto::DecodeText(bytes)).size();
    int previous = 0;
    for (const orvanto::EdiFinding& finding : findings) {
        if (finding.line < previous || finding.line < 1 || finding.line > lines + 1 ||
            finding.text.isEmpty()) {
            std::abort();
        }
        previous = finding.line;
    }
    if (size == 0 && findings.isEmpty()) {
        std::abort();
    }
    return 0;
}
