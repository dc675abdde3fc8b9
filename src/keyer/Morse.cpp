#include "keyer/Morse.h"

namespace orvanto {

namespace {

// Position p (from 1) holds the character whose code is the binary digits of p + 1 after the
// leading 1, most significant first: 0 a dot, 1 a dash ("E" at 1: 10, "A" at 4: 101).
constexpr char kMorseTable[] =
    "ETIANMSURWDKGOHVF*L*PJBXCYZQ**54*3***2 *+****16=/*****7***8*90************?**";

}  // namespace

QString MorseElements(QChar c) {
    // A space is a pause, never an element.
    if (c == u' ' || c.unicode() > 0x7F) {
        return {};
    }
    const QByteArrayView table(kMorseTable);
    const qsizetype index = table.indexOf(static_cast<char>(c.unicode()));
    if (index < 0) {
        return {};
    }
    const int code = static_cast<int>(index) + 2;  // position + 1
    QString elements;
    for (int bit = 30; bit >= 0; --bit) {
        if ((code >> bit) & 1) {
            for (int b = bit - 1; b >= 0; --b) {
                elements.append((code >> b) & 1 ? u'-' : u'.');
            }
            break;
        }
    }
    return elements;
}

int RoundHalfToEven(long long numerator, long long denominator) {
    long long quotient = numerator / denominator;
    const long long twice = 2 * (numerator % denominator);
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) {
        ++quotient;
    }
    return static_cast<int>(quotient);
}

}  // namespace orvanto
