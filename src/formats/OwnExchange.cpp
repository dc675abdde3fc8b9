/*
 * Returns the header's LetnicaLicence trimmed, normalized by the rules of the header's contest
 * type code when such rules exist, else as trimmed.
 */
#include "formats/OwnExchange.h"

#include "log/ContestHeader.h"
#include "log/ContestRules.h"

namespace orvanto {

QString OwnExchange(const ContestHeader& header) {
    const QString exchange = header.LetnicaLicence.trimmed();
    const ContestRules* rules = FindRules(ApplyHeader(header).contestTypeCode);
    return rules != nullptr ? rules->NormalizedExchange(exchange) : exchange;
}

}  // namespace orvanto
