#pragma once

#include <QChar>
#include <QString>

namespace orvanto {

// The Morse code of one character as elements: '.' a dot, '-' a dash. Empty for a character
// the table does not hold (it sends nothing but still takes its character gap). Letters are
// looked up as typed: the table holds capitals only. "*" is sent as ..--.
QString MorseElements(QChar c);

}  // namespace orvanto
