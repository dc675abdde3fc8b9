#pragma once

#include "net/SpotRecord.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QTableView;

namespace orvanto {

class SpotTables;

// The packet spots shown in the grid: columns "Call", "Freq" (one decimal) and "DeCall", with
// the text coloured by how the spot stands to the entry line.
class PacketSpotsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<SpotRecord> rows);
    const std::vector<SpotRecord>& Rows() const { return rows_; }
    // The entry line's band: spots of other bands are drawn maroon.
    void SetEntryBand(const QString& band);
    // The selected row is drawn bold and white; -1 for none.
    void SetSelectedRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<SpotRecord> rows_;
    QString entryBand_;
    int selectedRow_ = -1;
};

// The packet-spots window: the cluster spots of all bands, or the spots of one band that are
// not duplicates, in a grid. "Follow me" makes the band box follow the entry line's band. A
// double click on a spot asks for it to be worked.
class T_PacketSpots : public QWidget {
    Q_OBJECT

public:
    // Shows the spots afresh whenever the packet spots change.
    explicit T_PacketSpots(SpotTables& spots, QWidget* parent = nullptr);
    ~T_PacketSpots() override;

    // The contest's band labels, in their order, after "All bands"; the choice is kept when the
    // band is still there, else "All bands" is chosen.
    void SetBands(const QStringList& labels);
    // The entry line's band; the band box follows it while "Follow me" is ticked.
    void SetEntryBand(const QString& label);
    // Reads the packet spots again for the chosen band.
    void Refresh();

    // The band chosen ("" for all bands).
    QString ChosenBand() const;
    QComboBox* BandBox() const { return bands_; }
    QCheckBox* FollowMe() const { return followMe_; }
    QTableView* Grid() const { return grid_; }
    const PacketSpotsModel& Model() const { return *model_; }

signals:
    // A double click on a spot: its call, its frequency (kHz) and the mode its frequency
    // suggests (empty for none).
    void SpotChosen(const QString& call, double kHz, const QString& modeHint);

private:
    void FollowEntryBand();
    void Chosen(const QModelIndex& index);

    SpotTables& spots_;
    PacketSpotsModel* model_ = nullptr;
    QComboBox* bands_ = nullptr;
    QCheckBox* followMe_ = nullptr;
    QTableView* grid_ = nullptr;
    QString entryBand_;
};

}  // namespace orvanto
