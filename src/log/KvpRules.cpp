/*
 * Scoring for the KVP contest: points, multiplier keys and the mapping between mode texts and
 * per-mode totals, with "CW" and "SSB" as the only modes that have a total.
 */
#include "log/KvpRules.h"

namespace orvanto {

namespace {

constexpr QStringView kCw = u"CW";
constexpr QStringView kSsb = u"SSB";

}  // namespace

int KvpRules::Points(QStringView mode, bool duplicate) const {
    if (duplicate) {
        return 0;
    }
    // Duplicates score 0 whatever the mode; any mode other than exactly "CW" scores 1.
    return mode == kCw ? 2 : 1;
}

QString KvpRules::MultiplierKey(QStringView exchange, QStringView mode) const {
    QString key;
    key.reserve(exchange.size() + 1 + mode.size());
    // Exchange "72" with mode "CW" gives "72-CW".
    key.append(exchange).append(u'-').append(mode);
    return key;
}

QString KvpRules::OwnKey(QStringView ownExchange, QStringView mode) const {
    return MultiplierKey(ownExchange, mode);
}

ModeTotal KvpRules::TotalOf(QStringView mode) const {
    if (mode == kCw) {
        return ModeTotal::Cw;
    }
    if (mode == kSsb) {
        return ModeTotal::Ssb;
    }
    return ModeTotal::None;
}

QString KvpRules::ModeOf(ModeTotal total) const {
    switch (total) {
        case ModeTotal::Cw:
            return kCw.toString();
        case ModeTotal::Ssb:
            return kSsb.toString();
        case ModeTotal::None:
            break;
    }
    return {};
}

}  // namespace orvanto
