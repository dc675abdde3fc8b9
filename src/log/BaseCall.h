#pragma once

#include <QString>
#include <QStringView>

namespace orvanto {

// The call without a portable prefix or suffix: at the first "/", the shorter side is the
// addition; when the part after it is longer, the rule is applied again to that part.
// "QA/Q0XYZ/P" -> "Q0XYZ"; with equal lengths the part before wins ("AB/CD" -> "AB").
QString MakeBaseCall(QStringView call);

}  // namespace orvanto
