/*
 * Builds Qt Charts objects for the distance classes and the four hour charts. Each Make function
 * returns a new chart that the caller owns, holding one series, a category axis and a value axis
 * from CountAxis. Finish then sets the title, hides the legend, turns off animation and squares
 * the corners. HourChartTitle and HourChartValue map each HourChart to its title and to the
 * HourBar field it plots.
 */
#include "reference/ui/StatisticsCharts.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QHorizontalStackedBarSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QValueAxis>

namespace orvanto {

namespace {

// Bar colours of the distance classes, nearest first.
const std::array<QColor, DistanceClasses::kCount>& DistanceColours() {
    static const QColor teal(0, 128, 128);
    static const QColor navy(0, 0, 128);
    static const QColor blue(0, 0, 255);
    static const std::array<QColor, DistanceClasses::kCount> colours = {
        teal, teal, navy, navy, blue, blue, blue, QColor(255, 0, 0), QColor(255, 0, 255)};
    return colours;
}

// A value axis from 0 with whole-number ticks, about five of them.
QValueAxis* CountAxis(long long top) {
    auto* axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%d"));
    // The step is a fifth of top, rounded up and at least 1. The axis ends at the next multiple of
    // the step above top, so the tallest bar stays below the frame. For example, top 23 gives step
    // 5 and end 25, top 25 gives end 30, and top 1 gives step 1 and end 2.
    const long long step = std::max<long long>(1, (top + 4) / 5);
    const long long end = (top / step + 1) * step;
    axis->setRange(0, static_cast<qreal>(end));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(static_cast<qreal>(step));
    return axis;
}

void Finish(QChart& chart, const QString& title) {
    chart.setTitle(title);
    chart.legend()->hide();
    chart.setAnimationOptions(QChart::NoAnimation);
    chart.setBackgroundRoundness(0);
}

}  // namespace

QString HourChartTitle(HourChart chart) {
    switch (chart) {
    case HourChart::QsoPerHour:
        return QStringLiteral("Number of QSO's per hour");
    case HourChart::PointsPerHour:
        return QStringLiteral("Number of points per hour ( x 1000)");
    case HourChart::CumulativeQsos:
        return QStringLiteral("Cumulative number of QSO's per hour");
    case HourChart::CumulativePoints:
        return QStringLiteral("Cumulative number of points per hour ( x 1000)");
    }
    // This is reached only for a value outside the four enumerators.
    return {};
}

long long HourChartValue(HourChart chart, const HourBar& bar) {
    switch (chart) {
    case HourChart::QsoPerHour:
        return bar.qsos;
    case HourChart::PointsPerHour:
        return bar.points;
    case HourChart::CumulativeQsos:
        return bar.cumulativeQsos;
    case HourChart::CumulativePoints:
        return bar.cumulativePoints;
    }
    return 0;
}

std::unique_ptr<QChart> MakeDistanceChart(const DistanceClasses& classes) {
    auto chart = std::make_unique<QChart>();
    // One set per class, each with its value in its own row only, so every bar keeps its colour.
    auto* series = new QHorizontalStackedBarSeries;
    QStringList categories;
    for (int i = 0; i < DistanceClasses::kCount; ++i) {
        // Axis labels are rich text: "<100 km" needs its "<" escaped.
        categories << DistanceClasses::Names()[static_cast<size_t>(i)].toHtmlEscaped();
        auto* set = new QBarSet(DistanceClasses::Names()[static_cast<size_t>(i)]);
        for (int row = 0; row < DistanceClasses::kCount; ++row) {
            *set << (row == i ? classes.counts[static_cast<size_t>(i)] : 0);
        }
        set->setColor(DistanceColours()[static_cast<size_t>(i)]);
        set->setBorderColor(DistanceColours()[static_cast<size_t>(i)]);
        const QColor colour = DistanceColours()[static_cast<size_t>(i)];
        // Classes whose red component is above 128 (red and magenta) get black labels; teal, navy
        // and blue get white labels.
        set->setLabelColor(colour.red() > 128 ? Qt::black : Qt::white);
        series->append(set);
    }
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    series->setBarWidth(0.8);
    chart->addSeries(series);
    auto* rows = new QBarCategoryAxis;
    rows->append(categories);
    chart->addAxis(rows, Qt::AlignLeft);
    series->attachAxis(rows);
    // Starting at 1 gives CountAxis a non-empty range even when every count is 0.
    int top = 1;
    for (int n : classes.counts) {
        top = std::max(top, n);
    }
    QValueAxis* values = CountAxis(top);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);
    Finish(*chart, classes.title);
    return chart;
}

std::unique_ptr<QChart> MakeHourChart(HourChart which, const HourStatistics& hours) {
    auto chart = std::make_unique<QChart>();
    auto* set = new QBarSet(HourChartTitle(which));
    const bool points =
        which == HourChart::PointsPerHour || which == HourChart::CumulativePoints;
    // Point charts are red and QSO charts are magenta.
    const QColor colour = points ? QColor(255, 0, 0) : QColor(255, 0, 255);
    set->setColor(colour);
    set->setBorderColor(colour);
    set->setLabelColor(Qt::black);
    QStringList categories;
    // top starts at 1 so an empty or all-zero hour list still gets an axis up to 2.
    long long top = 1;
    for (const HourBar& bar : hours.bars) {
        const long long value = HourChartValue(which, bar);
        *set << static_cast<qreal>(value);
        top = std::max(top, value);
        // An hour seen again (a contest over midnight and on) needs a category of its own.
        QString label = QString::number(bar.hour);
        while (categories.contains(label)) {
            label += u' ';
        }
        categories << label;
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setBarWidth(0.8);
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(categories);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    QValueAxis* axisY = CountAxis(top);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    Finish(*chart, HourChartTitle(which));
    return chart;
}

}  // namespace orvanto
