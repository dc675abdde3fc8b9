#pragma once

#include <QChar>
#include <QString>

namespace orvanto {

// The Morse code of one character as elements: '.' a dot, '-' a dash. Empty for a character
// the table does not hold (it sends nothing but still takes its character gap). Letters are
// looked up as typed: the table holds capitals only. "*" is sent as ..--.
QString MorseElements(QChar c);

// numerator / denominator rounded to the nearest integer, halves to even: how element and gap
// lengths are rounded (20 WPM gives a dot of 62 ms).
int RoundHalfToEven(long long numerator, long long denominator);

}  // namespace orvanto
