#pragma once

#include "reference/DistanceClasses.h"
#include "reference/HourStatistics.h"

#include <QString>
#include <QtCharts/QChart>
#include <array>
#include <memory>

namespace orvanto {

// The charts of the distance and hour statistics.
enum class HourChart { QsoPerHour, PointsPerHour, CumulativeQsos, CumulativePoints };

inline constexpr std::array<HourChart, 4> kHourCharts = {
    HourChart::QsoPerHour, HourChart::PointsPerHour, HourChart::CumulativeQsos,
    HourChart::CumulativePoints};

QString HourChartTitle(HourChart chart);
// The bar value of one hour in that chart.
long long HourChartValue(HourChart chart, const HourBar& bar);

// Horizontal bars of the distance classes, the farthest on top, with the class title.
std::unique_ptr<QChart> MakeDistanceChart(const DistanceClasses& classes);
// One bar per hour, labelled with the hour.
std::unique_ptr<QChart> MakeHourChart(HourChart chart, const HourStatistics& hours);

}  // namespace orvanto
