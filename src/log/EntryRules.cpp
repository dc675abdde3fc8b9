/*
 * Pure rules for the log entry window: each function maps typed or reported text to a decision,
 * with no shared state, and returns std::nullopt where nothing should happen. Call-field text is
 * checked for command words and typed frequencies, mode texts are mapped to and from rig mode
 * numbers and keyer panels, and the received number and search query are derived from field text.
 */
#include "log/EntryRules.h"

#include <array>

namespace orvanto {

namespace {

// A search engine that answers the query form below.
constexpr char kWebSearchHost[] = "https://www.google.com";

}  // namespace

std::optional<CommandWord> ParseCommandWord(const QString& text) {
    struct Word {
        const char16_t* text;
        CommandWord word;
    };
    // Matches are exact and case-sensitive: "qsy" or "QSY " gives none.
    static constexpr std::array kWords = {
        Word{u"OPON", CommandWord::Opon},       Word{u"QSY", CommandWord::Qsy},
        Word{u"QRT", CommandWord::Qrt},         Word{u"SOUND", CommandWord::Sound},
        Word{u"NOSOUND", CommandWord::NoSound},
    };
    for (const Word& word : kWords) {
        if (text == QStringView(word.text)) {
            return word.word;
        }
    }
    return std::nullopt;
}

std::optional<double> TypedFrequency(const QString& text) {
    // Fewer than four characters is never a frequency, so "144" stays a call, while "14025" gives
    // 14025.0 kHz.
    if (text.size() < 4) {
        return std::nullopt;
    }
    for (QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    const double kHz = text.toDouble(&ok);
    return ok ? std::optional<double>(kHz) : std::nullopt;
}

std::optional<int> RigModeForMode(const QString& mode, int currentRigMode) {
    if (mode == u"SSB" || mode == u"S/C") {
        return 1;
    }
    if ((mode == u"CW" || mode == u"C/S") && currentRigMode != 5) {
        return 5;
    }
    if (mode == u"FM" && currentRigMode != 9) {
        return 9;
    }
    if (mode == u"AM") {
        return 3;
    }
    return std::nullopt;
}

std::optional<QString> ModeForRigMode(int rigMode, const QString& currentMode) {
    switch (rigMode) {
        case 1:
        case 2:
        case 14:
            // Rig modes 1, 2 and 14 all read as phone; a current "S/C" is kept rather than
            // replaced by "SSB", just as "C/S" is kept for CW below.
            return currentMode == u"S/C" ? currentMode : QStringLiteral("SSB");
        case 5:
            return currentMode == u"C/S" ? currentMode : QStringLiteral("CW");
        case 9:
            return QStringLiteral("FM");
        default:
            return std::nullopt;
    }
}

std::optional<KeyerPanel> KeyerPanelForMode(const QString& mode) {
    if (mode == u"SSB" || mode == u"FM" || mode == u"AM" || mode == u"S/C") {
        return KeyerPanel::Ssb;
    }
    if (mode == u"CW" || mode == u"C/S") {
        return KeyerPanel::Cw;
    }
    return std::nullopt;
}

bool IsPhoneMonitorMode(const QString& mode) {
    return mode == u"SSB" || mode == u"S/C" || mode == u"FM";
}

QUrl WebSearchUrl(const QString& text) {
    return QUrl::fromEncoded(QByteArray(kWebSearchHost) + "/search?sourceid=navclient&ie=UTF-8&q=" +
                                 QUrl::toPercentEncoding(text),
                             QUrl::StrictMode);
}

QString NormalizedReceivedNumber(const QString& text) {
    qsizetype first = 0;
    // The loop stops one short of the end so an all-zero text keeps its last digit: "007" gives
    // "7" and "000" gives "0"; for empty text the bound is -1 and the loop never runs.
    while (first < text.size() - 1 && text[first] == u'0') {
        ++first;
    }
    const QString trimmed = text.mid(first);
    return trimmed.isEmpty() ? QStringLiteral("0") : trimmed;
}

}  // namespace orvanto
