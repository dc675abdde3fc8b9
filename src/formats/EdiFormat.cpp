/*
 * Maps modes to and from the numeric mode codes of a QSO line, pads numbers to three digits and
 * splits file text into lines; the reader, writer and checker all use these.
 */
#include "formats/EdiFormat.h"

namespace orvanto {

namespace {

// Each mode's position in this table is its code, so reordering the table changes every exported
// and imported mode.
constexpr std::array<QLatin1String, 10> kModes = {{
    QLatin1String("NONE"),
    QLatin1String("SSB"),
    QLatin1String("CW"),
    QLatin1String("S/C"),
    QLatin1String("C/S"),
    QLatin1String("AM"),
    QLatin1String("FM"),
    QLatin1String("RTTY"),
    QLatin1String("SSTV"),
    QLatin1String("ATV"),
}};

}  // namespace

int EdiModeCode(QStringView mode) {
    // Either sideband is SSB in both directions.
    if (mode == u"USB" || mode == u"LSB") {
        return 1;
    }
    // The search starts at 1, so "NONE" and any unknown mode both fall through to code 0.
    for (int code = 1; code < static_cast<int>(kModes.size()); ++code) {
        if (mode == kModes[code]) {
            return code;
        }
    }
    return 0;
}

QString EdiModeOfCode(int code) {
    if (code < 0 || code >= static_cast<int>(kModes.size())) {
        return {};
    }
    return kModes[code];
}

QString EdiPaddedNumber(qint64 number) {
    const QString digits = QString::number(number < 0 ? -number : number);
    // The sign goes in front of the padding: -7 gives "-007".
    return (number < 0 ? QStringLiteral("-") : QString()) + digits.rightJustified(3, u'0');
}

QStringList SplitEdiLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            continue;
        }
        lines << text.mid(start, i - start).toString();
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') {
            ++i;
        }
        start = i + 1;
    }
    // A text that ends in a line break adds no empty last line: "a" with one LF gives one line,
    // "a" with two LFs gives two lines, the second one empty.
    if (start < size) {
        lines << text.mid(start).toString();
    }
    return lines;
}

}  // namespace orvanto
