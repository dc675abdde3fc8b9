/*
 * Strips portable prefixes and suffixes from a call by repeatedly splitting it at the first slash.
 */
#include "log/BaseCall.h"

namespace orvanto {

QString MakeBaseCall(QStringView call) {
    QStringView rest = call;
    for (;;) {
        const qsizetype slash = rest.indexOf(u'/');
        if (slash < 0) {
            return rest.toString();
        }
        const QStringView before = rest.left(slash);
        const QStringView after = rest.mid(slash + 1);
        // Ties keep the left side, and a longer right side is split again: "DL/OK1AB" gives
        // "OK1AB".
        if (after.size() <= before.size()) {
            return before.toString();
        }
        rest = after;
    }
}

}  // namespace orvanto
