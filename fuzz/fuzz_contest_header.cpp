// The header of a contest file is read from an INI file on disk that may hold anything: reading
// gives a header or a message, never a crash; applying it as a log opens gives transverter
// offsets that are numbers, and a header that was read is written and read again unchanged
// (saving a log never makes it unopenable).
#include "log/ContestHeader.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A CR inside a line stays in the value read and is written as a space (a value never holds
    // a line break on disk): the round trip below is checked on text whose CRs end lines.
    QString text = orvanto::DecodeText(bytes);
    static const QRegularExpression loneCr(QStringLiteral("\r(?!\n)"));
    text.replace(loneCr, QStringLiteral(" "));
    orvanto::IniFile file;
    file.FromText(text);
    orvanto::ContestHeader header;
    if (!orvanto::ReadHeader(file, header).isEmpty()) {
        return 0;
    }
    // As a log opens: an oscillator frequency that is no number is taken as 0, with a message.
    const QStringList notes = orvanto::ZeroUnreadableOscillatorFrequencies(header);
    const orvanto::AppliedHeader applied = orvanto::ApplyHeader(header);
    Check(applied.error.isEmpty());
    for (const double offset : applied.transverterOffsets) {
        Check(std::isfinite(offset));
    }
    Check(notes.size() <= applied.bands.size());

    // Saved to disk and opened again.
    orvanto::IniFile written;
    orvanto::WriteHeader(written, header);
    orvanto::IniFile reopened;
    reopened.FromText(written.ToText());
    orvanto::ContestHeader again;
    Check(orvanto::ReadHeader(reopened, again).isEmpty());
    Check(orvanto::ZeroUnreadableOscillatorFrequencies(again).isEmpty());
    Check(again == header);
    const orvanto::AppliedHeader appliedAgain = orvanto::ApplyHeader(again);
    Check(appliedAgain.bands == applied.bands &&
          appliedAgain.transverterOffsets == applied.transverterOffsets);
    return 0;
}
