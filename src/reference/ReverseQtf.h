#pragma once

#include <QString>
#include <QStringView>

namespace orvanto {

// What the short statistics show while a locator is typed: the bearing from that locator back
// to the own one ("123°"), or "???" while either cannot be used (not six characters yet, a
// character not typed, no own locator).
QString ReverseQtfText(QStringView entered, QStringView own);

}  // namespace orvanto
