#pragma once

#include <QString>
#include <QStringView>
#include <string_view>

namespace orvanto {

// The parts of a callsign that the partial-call search compares.

// The base call: the call without a portable prefix or suffix (MakeBaseCall).
QString Znak(QStringView call);

// The letters after the call's last digit: scanning from the end back to the last "0".."9",
// everything after it when that digit is not the call's first character; else empty.
// "Q0XYZ" -> "XYZ", "Q0XYZ/P" -> "XYZ/P", "Q0XYZ9" -> "", "9XYZ" -> "".
QString Suffix(QStringView call);
// The same on UTF-8 text: where the suffix starts (text.size() when it is empty).
std::size_t SuffixStart(std::string_view call);

// The call prefix without its area digit: the prefix of the prefix split with the first
// occurrence of its area digit removed; a prefix that does not end in a digit is kept whole.
// "QA9XYZ" -> "QA", "Q1XYZ/3" -> "Q", "QA/Q1XYZ" -> "QA", "AB" -> "AB".
QString Prefix(QStringView call);

}  // namespace orvanto
