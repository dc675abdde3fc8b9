/*
 * Turns a country-table problem into the operator's notice; no problem gives no notice.
 */
#include "formats/ui/CountryNotice.h"

namespace orvanto {

QString NoCountryTableNotice(const QString& problem) {
    if (problem.isEmpty()) {
        return {};
    }
    return QStringLiteral("no country table (%1); countries are shown by call prefix").arg(problem);
}

}  // namespace orvanto
