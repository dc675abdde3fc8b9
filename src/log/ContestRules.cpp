#include "log/ContestRules.h"

#include "log/KvpRules.h"

namespace orvanto {

const ContestRules& RulesForCode(int code) {
    static const KvpRules kvp;
    // Code 2 is the only rule set; any other code falls back to it.
    switch (code) {
        case KvpRules::kCode:
        default:
            return kvp;
    }
}

}  // namespace orvanto
