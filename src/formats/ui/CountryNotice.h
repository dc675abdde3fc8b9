#pragma once

#include <QString>

namespace orvanto {

// What the operator is told when the contest report's country table could not be had
// (ReportCountries::Problem) and calls stand for the countries of their own prefixes: the
// same words as orvanto-cli's. Empty when there is no problem.
QString NoCountryTableNotice(const QString& problem);

}  // namespace orvanto
