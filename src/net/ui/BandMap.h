#pragma once

#include "net/BandMapLayout.h"

#include <QColor>
#include <QWidget>
#include <vector>

class QLabel;

namespace orvanto {

class Settings;
class SpotTables;

// The band map: a vertical frequency scale centred on the marker (the transceiver's displayed
// frequency) with every spot of the band map written beside its frequency, coloured as new
// station, multiplier or duplicate. A double click on a spot's label asks for it to be worked.
class T_BandMap : public QWidget {
    Q_OBJECT

public:
    // Redraws whenever the band map's records change.
    T_BandMap(SpotTables& spots, const Settings& settings, QWidget* parent = nullptr);
    ~T_BandMap() override;

    // Moves the marker (kHz), shows its frequency in the top panel and refreshes.
    void SetMarker(double kHz);
    double MarkerFrequency() const { return marker_; }
    // Reads the colours, lays the spots out afresh and repaints.
    void Refresh();

    // The labels drawn at present, and the box they are drawn in (for the tests).
    const std::vector<TCall>& Items() const { return items_; }
    QWidget* PaintBox() const;
    const QLabel* FrequencyLabel() const { return frequencyLabel_; }
    int TextHeight() const { return textHeight_; }
    int LabelHeight() const { return labelHeight_; }

signals:
    // A double click on a spot: its call, its frequency (kHz) and the mode its frequency
    // suggests (empty for none).
    void SpotChosen(const QString& call, double kHz, const QString& modeHint);

private:
    class PaintBoxWidget;
    friend class PaintBoxWidget;

    void Paint(QWidget& box) const;
    void DoubleClicked(QPoint position);

    SpotTables& spots_;
    const Settings& settings_;
    QLabel* frequencyLabel_ = nullptr;
    PaintBoxWidget* paintBox_ = nullptr;
    double marker_ = 0;
    BandMapGeometry geometry_;
    std::vector<TCall> items_;
    int textHeight_ = 0;
    int labelHeight_ = 0;
    QColor scale_;
    QColor background_;
    QColor markerColor_;
    QColor newStation_;
    QColor dupe_;
};

}  // namespace orvanto
