#pragma once

#include "formats/ContestReportTables.h"
#include "reference/CountryTable.h"

#include <QString>

namespace orvanto {

class TableEngine;

// The countries of the contest report: the country table of the program directory, made from
// the system's country file when it is missing. Without it, each call stands for the country
// of its own prefix and Problem() says why.
class ReportCountries {
public:
    ReportCountries(TableEngine& engine, const QString& programDirectory);

    const BasePrefixLookup& Lookup() const { return lookup_; }
    const QString& Problem() const { return problem_; }

private:
    CountryTable table_;
    BasePrefixLookup lookup_;
    QString problem_;
};

}  // namespace orvanto
