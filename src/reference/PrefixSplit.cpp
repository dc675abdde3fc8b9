#include "reference/PrefixSplit.h"

namespace orvanto {

namespace {

constexpr qsizetype kMaxPrefix = 4;
constexpr qsizetype kMaxSuffix = 6;

bool IsDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

bool IsLetter(QChar ch) {
    return ch >= u'A' && ch <= u'Z';
}

// The working prefix: cut to four characters and padded with spaces to four, so that the
// final step below can always look at the positions it needs.
QString Padded(const QString& text) {
    return text.left(kMaxPrefix).leftJustified(kMaxPrefix, u' ');
}

}  // namespace

PrefixSplit SplitPrefix(QStringView call) {
    const QString c = call.toString().toUpper();
    const qsizetype length = c.size();
    QString prefix = c.left(kMaxPrefix);
    QString suffix;

    // Positions below count from 1 as in the rules above; c[n - 1] is the n-th character.
    const qsizetype slash = c.indexOf(u'/') + 1;  // 0: no "/"
    if (slash > 0) {
        if (length - slash > slash - 1) {
            // A designator in front of the call, with or without an area digit.
            QString designator = c.left(slash - 1);
            qsizetype i = 2;
            while (i < length && !IsDigit(c[i - 1])) {
                ++i;
            }
            if (i < slash - 1) {
                suffix = c.mid(i, slash - i);
            } else if (i > slash) {
                designator += u'0';
            }
            prefix = Padded(designator);
        } else {
            // A designator behind the call: "/P", an area digit or a country prefix.
            const QString designator = c.mid(slash, kMaxPrefix);
            if (designator.size() >= 2 && designator != u"MM" && designator != u"QRP") {
                prefix = Padded(designator);
            } else if (!designator.isEmpty() && IsDigit(designator[0])) {
                const bool twoCharacterPrefix = length >= 3 && IsDigit(c[2]);
                prefix = c.left(twoCharacterPrefix ? 2 : 1) + designator;
            }
        }
    }

    qsizetype q = prefix.size();
    while (q > 2 && !IsDigit(prefix[q - 1])) {
        --q;
    }
    if (q == 2 && prefix.size() >= 3 && IsLetter(prefix[1])) {
        prefix[2] = u'0';
        q = 3;
    }
    prefix.truncate(q);
    if (suffix.isEmpty()) {
        suffix = c.mid(q, kMaxSuffix);
    }
    suffix.truncate(kMaxSuffix);
    // Padding survives only for a call that begins with "/" (an empty designator).
    while (prefix.endsWith(u' ')) {
        prefix.chop(1);
    }

    PrefixSplit split;
    split.prefix = prefix;
    split.suffix = suffix;
    split.prefixEndsInDigit = !prefix.isEmpty() && IsDigit(prefix.back());
    if (split.prefixEndsInDigit) {
        split.areaDigit = prefix.back();
    }
    return split;
}

}  // namespace orvanto
