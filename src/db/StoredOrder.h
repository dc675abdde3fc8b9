#pragma once

#include <QVariant>

namespace orvanto {

// Orders two stored values as the table's indexes do: an empty value first, then numbers by
// value, then texts by their UTF-8 bytes. Negative, zero or positive.
int CompareStored(const QVariant& a, const QVariant& b);

}  // namespace orvanto
