#include "reference/CallParts.h"

#include "log/BaseCall.h"
#include "reference/PrefixSplit.h"

namespace orvanto {

QString Znak(QStringView call) {
    return MakeBaseCall(call);
}

std::size_t SuffixStart(std::string_view call) {
    std::size_t i = call.size();
    while (i > 0 && (call[i - 1] < '0' || call[i - 1] > '9')) {
        --i;
    }
    // i is one past the last digit, or 0 when there is none; a digit in first place counts as
    // none.
    return i > 1 ? i : call.size();
}

QString Suffix(QStringView call) {
    qsizetype i = call.size();
    while (i > 0 && (call[i - 1] < u'0' || call[i - 1] > u'9')) {
        --i;
    }
    return i > 1 ? call.mid(i).toString() : QString();
}

QString Prefix(QStringView call) {
    const PrefixSplit split = SplitPrefix(call);
    QString prefix = split.prefix;
    if (split.prefixEndsInDigit) {
        prefix.remove(prefix.indexOf(split.areaDigit), 1);
    }
    return prefix;
}

}  // namespace orvanto
