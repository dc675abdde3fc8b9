#pragma once

#include <QString>

namespace orvanto {

struct ContestHeader;

// The exchange the station sends, as the exported files carry it: the header's year of first
// licence in the form the rules of its contest store exchanges ("5" is "05"); empty when the
// header has none.
QString OwnExchange(const ContestHeader& header);

}  // namespace orvanto
