#pragma once

#include "log/QsoRecord.h"

#include <QPoint>
#include <QString>
#include <vector>

namespace orvanto {

// The cells (sub-squares, FieldCells) of the QSOs with points and a whole locator, counted from
// the north-west sub-square of the own locator's field; the map marks each with a dot. Locators
// that cannot be placed are left out; nothing when the own locator has no field.
std::vector<QPoint> WorkedMapDots(const std::vector<QsoRecord>& qsos, const QString& ownLocator);

// The own locator's field ("JN"); empty when it has none.
QString OwnField(const QString& ownLocator);

}  // namespace orvanto
