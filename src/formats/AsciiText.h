#pragma once

#include <QString>
#include <QStringView>

namespace orvanto {

// The text in printable ASCII, for formats that carry nothing else: letters lose their
// diacritics ("Č" is "C", "ž" is "z"), letters without a decomposition take their usual Latin
// spelling ("Đ" is "D", "ł" is "l", "ß" is "ss"), typographic quotes and dashes become their
// ASCII forms, and any other character becomes "?" (one for each character). ASCII, control
// characters included, stays as it is.
QString AsciiTransliteration(QStringView text);

}  // namespace orvanto
