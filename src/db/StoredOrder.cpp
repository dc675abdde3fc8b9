/*
 * Compares stored values by rank first (null, then any number, then anything else as text), and
 * then within the rank.
 */
#include "db/StoredOrder.h"

#include <algorithm>
#include <cstring>

namespace orvanto {

namespace {

// Null QVariants rank 0, the four numeric types 1 and every other type 2, so a number always sorts
// before any text, even "0".
int Rank(const QVariant& value) {
    if (value.isNull()) {
        return 0;
    }
    switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Bool:
        case QMetaType::Double:
            return 1;
        default:
            return 2;
    }
}

}  // namespace

int CompareStored(const QVariant& a, const QVariant& b) {
    const int rankA = Rank(a);
    const int rankB = Rank(b);
    if (rankA != rankB) {
        return rankA < rankB ? -1 : 1;
    }
    if (rankA == 0) {
        return 0;
    }
    if (rankA == 1) {
        // Mixed integers and reals compare as doubles: 3 against 2.5 gives 1.
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double) {
            const double x = a.toDouble();
            const double y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const qint64 x = a.toLongLong();
        const qint64 y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const QByteArray x = a.toString().toUtf8();
    const QByteArray y = b.toString().toUtf8();
    // The bytes up to the shorter length decide. On a tie the shorter sorts first, so "AB" comes
    // before "ABC".
    const int order = std::memcmp(x.constData(), y.constData(),
                                  static_cast<std::size_t>(std::min(x.size(), y.size())));
    if (order != 0) {
        return order < 0 ? -1 : 1;
    }
    return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

}  // namespace orvanto
