#pragma once

#include "reference/BandStatistics.h"
#include "reference/ui/FieldMap.h"

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QTabWidget;
class QTableView;

namespace orvanto {

class DatasetModel;
class Settings;
class Table;
class TPolarPlot;
class TWorkedMapView;
class TWorkedSquaresView;

// The statistics window: the band's QSOs by distance, by hour, by bearing, by prefix and by
// square, each on a tab that can be saved as a picture. The computed statistics stay until the
// window is shown again, but for the worked squares and the worked map: those follow the log,
// read again when they are painted after the log changed.
class T_Statistika : public QWidget {
    Q_OBJECT
public:
    enum Tab {
        QsosQrb,
        QsoH,
        PointsH,
        CumulativeQsoH,
        CumulativePtsH,
        ByAzimuth,
        ByPrefix,
        WorkedFields,
        WorkedMap,
        TabCount
    };

    // prefixTable: the in-memory table of the QSOs by prefix, filled when shown.
    T_Statistika(Table& prefixTable, const QString& programDirectory, QWidget* parent = nullptr);
    ~T_Statistika() override;

    static const QStringList& TabNames();
    // The file name the save dialog proposes for a tab.
    static const QStringList& ProposedNames();

    // Tab visibility from the [Statistics] options; the antenna angle is read at the same time.
    void ApplyOptions(const Settings& settings);
    int AntennaAngle() const { return antennaAngle_; }
    void SetAntennaAngle(int degrees);

    // Computes the statistics of the band (input.antennaAngle is replaced by the option's),
    // fills the prefix table, selects the first tab and shows the window. A band without QSOs
    // is not shown: returns false. contestFile: where the save dialog starts. Throws DbError
    // when the prefix table cannot be written.
    bool ShowStatistics(StatisticsInput input, const QString& contestFile);
    // The same without showing the window.
    bool LoadStatistics(StatisticsInput input, const QString& contestFile);
    const BandStatistics& Statistics() const { return statistics_; }

    // The band's QSOs and the own locator as the log holds them now, for the square tabs;
    // nothing when the log cannot be read (what is shown stays).
    using SquaresSource = std::function<std::optional<StatisticsInput>()>;
    void SetSquaresSource(SquaresSource source) { squaresSource_ = std::move(source); }
    // The log was written: the square tabs read it again when they are next painted.
    void LogChanged();

    // The tab's picture: a chart at its size, a drawing redrawn at its paint area's size, the
    // prefix grid as on the screen.
    QImage TabPicture(int tab);
    // Writes the tab's picture (GIF, or PNG for a ".png" name); an error text, empty when done.
    QString SaveTab(int tab, const QString& fileName);

    QTabWidget& Tabs() { return *tabs_; }

    // Next visible tab, or close on the last.
    void NextTab();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void ShowSquares(const std::vector<QsoRecord>& qsos, const QString& ownLocator);
    void RereadSquares();
    void AddChartPage(Tab tab);
    QWidget* AddPage(Tab tab, QWidget* content);
    void SaveAs(int tab);
    void FillCharts();

    Table& prefixTable_;
    FieldMap maps_;
    QTabWidget* tabs_ = nullptr;
    std::vector<QWidget*> contents_;  // per tab: the chart view or drawing or grid
    TPolarPlot* polar_ = nullptr;
    TWorkedSquaresView* squares_ = nullptr;
    TWorkedMapView* map_ = nullptr;
    QTableView* prefixGrid_ = nullptr;
    DatasetModel* prefixModel_ = nullptr;
    QLabel* dxccLabel_ = nullptr;
    BandStatistics statistics_;
    QString contestFolder_;
    int antennaAngle_ = 30;
    SquaresSource squaresSource_;
    bool squaresStale_ = false;
};

}  // namespace orvanto
