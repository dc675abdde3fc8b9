/*
 * Counts the QSOs in each four-character square for the worked-squares map, then derives each
 * square's percentage and the legend. The largest count M comes from QSOs with a distance, while
 * the counts drawn come from QSOs with points and a whole locator, so a percentage can pass 100
 * and is capped there.
 */
#include "reference/WorkedSquares.h"

#include "reference/StatisticsRounding.h"

#include <QMap>
#include <algorithm>

namespace orvanto {

Rgb SquareColour(int percent) {
    const double x = std::clamp(percent, 0, 100) / 100.0;
    const auto channel = [](double value) { return static_cast<int>(RoundToEven(value * 255.0)); };
    // Worked example: 50 % gives x = 0.5, which falls in the middle band; red becomes round(0.5 ×
    // 255) = 127.5, rounded to even as 128, giving (128, 255, 0).
    if (x < 1.0 / 3.0) {
        return {0, 255, channel(1.0 - 3.0 * x)};
    }
    if (x < 2.0 / 3.0) {
        return {channel((x - 1.0 / 3.0) * 3.0), 255, 0};
    }
    return {255, channel(1.0 - (x - 2.0 / 3.0) * 3.0), 0};
}

QString SquareOf(const QString& locator) {
    if (locator.size() < 4) {
        return {};
    }
    const QString square = locator.left(4).toUpper();
    return square.contains(u'?') ? QString() : square;
}

QString WorkedSquares::LocatorCountText() const {
    return QStringLiteral("Number of locators: ") + QString::number(squares.size());
}

WorkedSquares CountWorkedSquares(const std::vector<QsoRecord>& qsos) {
    WorkedSquares result;
    QMap<QString, int> withDistance;
    QMap<QString, int> withPoints;
    for (const QsoRecord& qso : qsos) {
        const QString square = SquareOf(qso.Received_WWL);
        if (square.isEmpty()) {
            continue;
        }
        if (qso.QSO_distance > 0) {
            // Only QSOs with a distance set M; the square is still counted below even without one.
            result.largest = std::max(result.largest, ++withDistance[square]);
        }
        if (qso.QSO_points > 0 && !qso.Received_WWL.contains(u'?')) {
            ++withPoints[square];
        }
    }
    // The legend is filled even when M is 0, and then every row reads "< 0". For example, with M =
    // 7, row 5 gives 3.5, which rounds to 4.
    for (int r = 1; r <= 10; ++r) {
        result.legend[static_cast<size_t>(r - 1)] =
            QStringLiteral("< ") + QString::number(RoundToEven(result.largest * r / 10.0));
    }
    if (result.largest < 1) {
        return result;
    }
    for (auto it = withPoints.cbegin(); it != withPoints.cend(); ++it) {
        const int percent = static_cast<int>(
            RoundToEven(static_cast<double>(it.value()) / result.largest * 100.0));
        result.squares.push_back({it.key(), it.value(), std::min(percent, 100)});
    }
    return result;
}

}  // namespace orvanto
