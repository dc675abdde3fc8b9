#pragma once

#include <QChar>
#include <QString>
#include <QTime>

namespace orvanto {

// One row of the band-map table (or of the packet spots, which have no offset and no type).
struct SpotRecord {
    // "B" cluster spot, "M" manual entry, "Q" logged QSO or CQ frequency, "F" beacon list.
    static constexpr QChar kCluster = u'B';
    static constexpr QChar kManual = u'M';
    static constexpr QChar kQso = u'Q';
    static constexpr QChar kFixed = u'F';

    QString call;
    QTime time;
    double freq = 0;  // kHz
    QString band;
    QString remarks;
    bool duplicate = false;
    QString receivedExchange;
    QString multiplier;  // "M" for a new multiplier
    QString display;
    QString deCall;
    double offset = 0;  // kHz from the band-map marker
    QChar spotType = kCluster;
};

}  // namespace orvanto
