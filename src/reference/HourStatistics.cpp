#include "reference/HourStatistics.h"

#include "reference/StatisticsRounding.h"

namespace orvanto {

namespace {

class HourWalk {
public:
    explicit HourWalk(HourStatistics& result) : result_(result) {}

    void Add(int hour, const QsoRecord& qso) {
        if (!started_) {
            started_ = true;
            hour_ = hour;
        } else if (hour != hour_) {
            CloseHour(hour);
        }
        if (qso.QSO_points >= 1) {
            ++qsos_;
            distance_ += qso.QSO_distance;
        }
    }

    void Finish() {
        if (started_) {
            Bar(hour_, qsos_, distance_);
        }
        result_.totalDistance = runningDistance_;
    }

private:
    // Bars from the current hour up to (not including) the next, counting on through 23 to 0:
    // the first carries the hour's values, the hours between carry none.
    void CloseHour(int next) {
        int hour = hour_;
        Bar(hour, qsos_, distance_);
        for (hour = (hour + 1) % 24; hour != next; hour = (hour + 1) % 24) {
            Bar(hour, 0, 0);
        }
        hour_ = next;
        qsos_ = 0;
        distance_ = 0;
    }

    void Bar(int hour, int qsos, qint64 distance) {
        runningQsos_ += qsos;
        runningDistance_ += distance;
        HourBar bar;
        bar.hour = hour;
        bar.qsos = qsos;
        bar.points = RoundToEven(static_cast<double>(distance) / 1000.0);
        bar.cumulativeQsos = runningQsos_;
        bar.cumulativePoints = runningDistance_ / 1000;
        result_.bars.push_back(bar);
    }

    HourStatistics& result_;
    bool started_ = false;
    int hour_ = 0;
    int qsos_ = 0;
    qint64 distance_ = 0;
    int runningQsos_ = 0;
    qint64 runningDistance_ = 0;
};

}  // namespace

HourStatistics CountHours(const std::vector<QsoRecord>& qsos) {
    HourStatistics result;
    HourWalk walk(result);
    for (const QsoRecord& qso : qsos) {
        // A record without a readable time counts in hour 0.
        const int hour = qso.Time.isValid() ? qso.Time.hour() : 0;
        walk.Add(hour, qso);
    }
    walk.Finish();
    return result;
}

}  // namespace orvanto
