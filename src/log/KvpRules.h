#pragma once

#include "log/ContestRules.h"

namespace orvanto {

// Contest type code 2, "KVP-KV Prvenstvo": worked in SSB and CW; the exchange is the other
// station's two-digit year of first licence; 2 points in CW, 1 in any other mode; a multiplier
// is a pair of exchange and mode ("72-CW"), the own year in each mode included.
class KvpRules final : public ContestRules {
public:
    static constexpr int kCode = 2;

    int Points(QStringView mode, bool duplicate) const override;
    QString MultiplierKey(QStringView exchange, QStringView mode) const override;
    QString OwnKey(QStringView ownExchange, QStringView mode) const override;
    ModeTotal TotalOf(QStringView mode) const override;
    QString ModeOf(ModeTotal total) const override;
};

}  // namespace orvanto
