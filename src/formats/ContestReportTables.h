#pragma once

#include "log/QsoRecord.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <functional>
#include <vector>

namespace orvanto {

// The tables of the contest report, computed from one band's QSOs.

// QSOs with points by distance: 1-99 km, 100-199, ..., 700-799, 800 km and more (a QSO at
// 0 km counts nowhere).
inline constexpr int kDistanceClasses = 9;
std::array<int, kDistanceClasses> DistanceClassCounts(const std::vector<QsoRecord>& qsos);

// One country of the QSOs with points: its base prefix, QSOs, points and share of the band's
// points in whole percent.
struct ReportCountry {
    QString prefix;
    int qsos = 0;
    qint64 points = 0;
    qint64 percentPoints = 0;

    friend bool operator==(const ReportCountry&, const ReportCountry&) = default;
};

// Gives the base prefix of a call's country.
using BasePrefixLookup = std::function<QString(const QString& call)>;

// The countries of the QSOs with points, sorted by prefix. bandPoints is the band's point sum
// (the percentages are rounded, halves to the even neighbour; 0 when bandPoints is 0).
std::vector<ReportCountry> CountryRows(const std::vector<QsoRecord>& qsos, qint64 bandPoints,
                                       const BasePrefixLookup& basePrefix);

// The worked squares (first four characters of the locators of QSOs with points) drawn as
// text around the own square, north at the top: " JN75" for a worked square, "<JN76" for the
// own square, ">" in front of the cell east of it, five spaces for an empty cell, each line cut
// after its last character that is not a space. error is set, and lines left empty, when a
// square is not two letters and two digits.
struct SquareMap {
    int workedSquares = 0;  // distinct squares, the own one only when worked
    QStringList lines;
    QString error;
};
SquareMap BuildSquareMap(const std::vector<QsoRecord>& qsos, QStringView ownLocator);

}  // namespace orvanto
