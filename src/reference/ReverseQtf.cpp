#include "reference/ReverseQtf.h"

#include "log/Locator.h"
#include "reference/FieldCells.h"

namespace orvanto {

namespace {

// Six characters, each in its range (the geometry itself checks only the length and "?").
bool WellFormed(const QString& locator) {
    return IsUsableLocator(locator) && SubSquareCell(locator.left(2), locator).has_value();
}

}  // namespace

QString ReverseQtfText(QStringView entered, QStringView own) {
    const QString from = entered.toString().toUpper();
    const QString to = own.toString().toUpper();
    if (!WellFormed(from) || !WellFormed(to)) {
        return QStringLiteral("???");
    }
    const int bearing = Qtf(from, to);
    if (bearing == kNoBearing) {
        return QStringLiteral("???");
    }
    return QString::number(bearing) + u'°';
}

}  // namespace orvanto
