/*
 * Turns the received locators of QSOs with points into sub-square cells counted from the own
 * field, for the worked map; a locator that SubSquareCell cannot place gives no dot.
 */
#include "reference/WorkedMapDots.h"

#include "reference/FieldCells.h"

namespace orvanto {

QString OwnField(const QString& ownLocator) {
    const QString field = ownLocator.left(2).toUpper();
    return IsField(field) ? field : QString();
}

std::vector<QPoint> WorkedMapDots(const std::vector<QsoRecord>& qsos, const QString& ownLocator) {
    std::vector<QPoint> dots;
    const QString field = OwnField(ownLocator);
    if (field.isEmpty()) {
        return dots;
    }
    for (const QsoRecord& qso : qsos) {
        // Locators that contain "?" are skipped before SubSquareCell is asked.
        if (qso.QSO_points <= 0 || qso.Received_WWL.isEmpty() || qso.Received_WWL.contains(u'?')) {
            continue;
        }
        if (const auto cell = SubSquareCell(field, qso.Received_WWL)) {
            dots.push_back(*cell);
        }
    }
    return dots;
}

}  // namespace orvanto
