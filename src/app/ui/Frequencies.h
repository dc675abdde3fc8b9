#pragma once

#include "app/FrequencyList.h"

#include <QColor>
#include <QWidget>
#include <vector>

class QLabel;

namespace orvanto {

class Settings;

// "Frequencies over network": one line per station of the team with the frequency it last
// reported, ordered by band and station id. A station that stops reporting is dropped once its
// age limit has passed and another report comes in.
class T_Frequencies : public QWidget {
    Q_OBJECT

public:
    explicit T_Frequencies(QWidget* parent = nullptr);

    // The time a report is taken in (UTC); tests pass their own clock.
    void SetClock(FrequencyList::Clock utcNow);

    // [Network] FrequencyOverNetwork...: font size and colour, background and age limit.
    void ApplyOptions(Settings& settings);
    void SetFontSize(int points);
    void SetFontColor(const QColor& color);
    void SetBackgroundColor(const QColor& color);
    void SetMaxRefreshMinutes(int minutes);

    const std::vector<TFrequency>& Entries() const { return list_.Entries(); }
    // The labels, in list order.
    const std::vector<QLabel*>& Labels() const { return labels_; }

public slots:
    // A station's frequency report: band index 1 ... 16, station id, frequency in kHz.
    void ReportFrequency(int band, const QString& id, double kHz);

private:
    void ShowEntries();
    void ApplyLabelStyle(QLabel* label) const;

    FrequencyList list_;
    QWidget* panel_;
    std::vector<QLabel*> labels_;
    int fontSize_ = 14;
    QColor fontColor_ = Qt::black;
};

}  // namespace orvanto
