/*
 * Holds the constant table of contest rules and the per-row methods that score a QSO, build
 * multiplier keys and map modes to per-mode totals. FindRules and RulesForCode look up a row by
 * its code. Each method reads only its own row's fields, so the scoring depends on no other state.
 */
#include "log/ContestRules.h"

#include <algorithm>
#include <string>

namespace orvanto {

namespace {

// One row per contest type code.
constexpr std::array kContestRules = {
    ContestRules{
        // "KVP-KV Prvenstvo", worked on 3,5 MHz in SSB and CW; the exchange is the other
        // station's two-digit year of first licence.
        .code = kKvpContestCode,
        .modePoints = {{{u"CW", 2}}},
        .otherModePoints = 1,
        .duplicatePoints = 0,
        .ssbTotalMode = u"SSB",
        .cwTotalMode = u"CW",
        .keySeparator = QChar(u'-'),
        .ownKey = OwnKeyRule::OncePerMode,
        .exchangeWidth = 2,
        .exchangePad = QChar(u'0'),
    },
};

}  // namespace

int ContestRules::Points(QStringView mode, bool duplicate) const {
    // A duplicate gets duplicatePoints whatever its mode.
    if (duplicate) {
        return duplicatePoints;
    }
    for (const ModePoints& entry : modePoints) {
        // An empty entry never matches. For the KVP row an SSB QSO therefore falls through to
        // otherModePoints: CW scores 2, SSB 1 and a duplicate 0.
        if (!entry.mode.isEmpty() && entry.mode == mode) {
            return entry.points;
        }
    }
    return otherModePoints;
}

QString ContestRules::NormalizedExchange(QStringView exchange) const {
    // With width 2 and pad '0', "7" becomes "07" while "72" and "123" stay as they are. An empty
    // exchange stays empty, so a missing exchange never turns into "00".
    if (exchange.isEmpty() || exchange.size() >= exchangeWidth) {
        return exchange.toString();
    }
    QString padded(exchangeWidth - exchange.size(), exchangePad);
    return padded.append(exchange);
}

QString ContestRules::MultiplierKey(QStringView exchange, QStringView mode) const {
    QString key = NormalizedExchange(exchange);
    key.reserve(key.size() + 1 + mode.size());
    // For the KVP row, exchange "7" in CW gives the key "07-CW".
    key.append(keySeparator).append(mode);
    return key;
}

QString ContestRules::OwnKey(QStringView ownExchange, QStringView mode) const {
    switch (ownKey) {
        case OwnKeyRule::OncePerMode:
            return MultiplierKey(ownExchange, mode);
        case OwnKeyRule::None:
            break;
    }
    // The None rule, and any value outside the enum, gives an empty key.
    return {};
}

ModeTotal ContestRules::TotalOf(QStringView mode) const {
    // CW is checked first, and an empty total mode never matches, so a row can leave a total
    // unused.
    if (!cwTotalMode.isEmpty() && mode == cwTotalMode) {
        return ModeTotal::Cw;
    }
    if (!ssbTotalMode.isEmpty() && mode == ssbTotalMode) {
        return ModeTotal::Ssb;
    }
    return ModeTotal::None;
}

QString ContestRules::ModeOf(ModeTotal total) const {
    switch (total) {
        case ModeTotal::Cw:
            return cwTotalMode.toString();
        case ModeTotal::Ssb:
            return ssbTotalMode.toString();
        case ModeTotal::None:
            break;
    }
    return {};
}

UnknownContestError::UnknownContestError(int code)
    : std::runtime_error("Unknown contest type code " + std::to_string(code)), code_(code) {}

const ContestRules* FindRules(int code) noexcept {
    // A linear search by code; with the single row, only kKvpContestCode finds rules.
    const auto row = std::ranges::find(kContestRules, code, &ContestRules::code);
    return row == kContestRules.end() ? nullptr : &*row;
}

const ContestRules& RulesForCode(int code) {
    if (const ContestRules* rules = FindRules(code)) {
        return *rules;
    }
    throw UnknownContestError(code);
}

}  // namespace orvanto
