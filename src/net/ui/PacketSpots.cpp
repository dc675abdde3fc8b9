/*
 * Shows the packet spots in a three-column grid. T_PacketSpots asks SpotTables for the spots of
 * the band chosen in its box and hands the whole set to PacketSpotsModel. The model colours each
 * row by the entry band and by the selected row. A band change, a change in SpotTables or a new
 * band list reloads the rows; selection changes only repaint, and a double click emits SpotChosen.
 */
#include "net/ui/PacketSpots.h"

#include "log/Bands.h"
#include "net/SpotTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace orvanto {

namespace {

// Always item 0 of the band box; ChosenBand reads index 0 as no band filter.
const QString kAllBands = QStringLiteral("All bands");

// ColumnCount ends the enum, so it counts the three columns and ColumnCount - 1 is the last
// column's index.
enum Column { CallColumn, FreqColumn, DeCallColumn, ColumnCount };

// Foreground colours from data: maroon for a spot on a band other than the entry band, navy for
// the entry band, gray for a spot with no band.
const QColor kMaroon(128, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kGray(128, 128, 128);

}  // namespace

// A full reset, since every row may change; the selected row is cleared because the old index
// could now name another spot or lie past the end.
void PacketSpotsModel::SetRows(std::vector<SpotRecord> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    selectedRow_ = -1;
    endResetModel();
}

// Any row's colour may depend on the entry band, so every cell is reported changed; an empty table
// is skipped because index(-1, …) would be invalid.
void PacketSpotsModel::SetEntryBand(const QString& band) {
    entryBand_ = band;
    if (!rows_.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    }
}

// Both the old and the new row are repainted, skipping values out of range. Example: moving from
// -1 to 2 repaints only row 2; moving from 1 to 3 repaints rows 1 and 3.
void PacketSpotsModel::SetSelectedRow(int row) {
    const int previous = selectedRow_;
    selectedRow_ = row;
    for (const int changed : {previous, row}) {
        if (changed >= 0 && changed < rowCount()) {
            emit dataChanged(index(changed, 0), index(changed, ColumnCount - 1));
        }
    }
}

// A flat table: only the root has rows and columns.
int PacketSpotsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PacketSpotsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PacketSpotsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const SpotRecord& spot = rows_[static_cast<size_t>(index.row())];
    const bool selected = index.row() == selectedRow_;
    // Colour order: selected white, then duplicate red, then no band gray, then maroon or navy. A
    // duplicate on the entry band is red, and a selected duplicate is white.
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case CallColumn:
                    return spot.call;
                case FreqColumn:
                    // One fixed decimal, so 14025 shows as "14025.0".
                    return QString::number(spot.freq, 'f', 1);
                case DeCallColumn:
                    return spot.deCall;
                default:
                    return {};
            }
        case Qt::ForegroundRole:
            if (selected) {
                return QColor(Qt::white);
            }
            if (spot.duplicate) {
                return QColor(Qt::red);
            }
            if (spot.band.isEmpty()) {
                return kGray;
            }
            // With an empty entry band, every spot that has a band differs from it and is maroon.
            return spot.band != entryBand_ ? kMaroon : kNavy;
        case Qt::FontRole:
            if (selected) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        case Qt::TextAlignmentRole:
            // Only the frequency is right-aligned; the other columns keep the view's default
            // alignment.
            return index.column() == FreqColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                : QVariant();
        default:
            return {};
    }
}

QVariant PacketSpotsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and roles other than display text come from the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case CallColumn:
            return QStringLiteral("Call");
        case FreqColumn:
            return QStringLiteral("Freq");
        case DeCallColumn:
            return QStringLiteral("DeCall");
        default:
            return {};
    }
}

// A top row with the label, the band box (stretch 1) and "Follow me", and the grid below it taking
// the remaining height.
T_PacketSpots::T_PacketSpots(SpotTables& spots, QWidget* parent)
    : QWidget(parent), spots_(spots), model_(new PacketSpotsModel(this)) {
    setWindowTitle(QStringLiteral("Packet spots"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Bands:"), this));
    bands_ = new QComboBox(this);
    bands_->addItem(kAllBands);
    top->addWidget(bands_, 1);
    followMe_ = new QCheckBox(QStringLiteral("Follow me"), this);
    top->addWidget(followMe_);
    layout->addLayout(top);

    grid_ = new QTableView(this);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Selected text is white, the same colour the model gives the selected row.
    QPalette palette = grid_->palette();
    palette.setColor(QPalette::HighlightedText, Qt::white);
    grid_->setPalette(palette);
    layout->addWidget(grid_, 1);

    // Any change of the chosen band, whether from the user or from FollowEntryBand, reloads the
    // rows.
    connect(bands_, &QComboBox::currentIndexChanged, this, &T_PacketSpots::Refresh);
    // Ticking moves the box to the entry band at once; unticking leaves the chosen band as it is.
    connect(followMe_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            FollowEntryBand();
        }
    });
    // An invalid current index, as after the rows are reset, clears the bold row with -1.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                model_->SetSelectedRow(current.isValid() ? current.row() : -1);
            });
    connect(grid_, &QTableView::doubleClicked, this, &T_PacketSpots::Chosen);
    connect(&spots_, &SpotTables::PacketSpotsChanged, this, &T_PacketSpots::Refresh);
    // The first fill, with "All bands" chosen.
    Refresh();
}

T_PacketSpots::~T_PacketSpots() = default;

QString T_PacketSpots::ChosenBand() const {
    // Index 0 ("All bands") and -1 (an empty box) both give the empty string.
    return bands_->currentIndex() <= 0 ? QString() : bands_->currentText();
}

void T_PacketSpots::SetBands(const QStringList& labels) {
    const QString previous = ChosenBand();
    {
        // The blocker keeps clear, addItems and setCurrentIndex from firing Refresh for each step;
        // one Refresh runs at the end instead. Example: with "20m" chosen and new labels {"40m",
        // "20m"}, findText gives 2 and the choice is kept; without "20m" it gives -1 and "All
        // bands" is chosen.
        const QSignalBlocker blocker(bands_);
        bands_->clear();
        bands_->addItem(kAllBands);
        bands_->addItems(labels);
        const int kept = previous.isEmpty() ? 0 : bands_->findText(previous);
        bands_->setCurrentIndex(kept < 0 ? 0 : kept);
    }
    // Runs after the blocker's scope, so a band change here still emits and refreshes.
    if (followMe_->isChecked()) {
        FollowEntryBand();
    }
    Refresh();
}

void T_PacketSpots::SetEntryBand(const QString& label) {
    entryBand_ = label;
    model_->SetEntryBand(label);
    if (followMe_->isChecked()) {
        FollowEntryBand();
    }
}

void T_PacketSpots::FollowEntryBand() {
    // Only an index above 0 is taken: -1 (the entry band is not listed) leaves the box unchanged,
    // as does a label that matches "All bands".
    const int index = bands_->findText(entryBand_);
    if (index > 0) {
        bands_->setCurrentIndex(index);
    }
}

void T_PacketSpots::Refresh() {
    // Resetting the model also drops the bold row.
    model_->SetRows(spots_.PacketSpots(ChosenBand()));
}

void T_PacketSpots::Chosen(const QModelIndex& index) {
    if (!index.isValid() || index.row() >= model_->rowCount()) {
        return;
    }
    // A copy, so the values stay valid even if a slot of SpotChosen refreshes and replaces the
    // rows.
    const SpotRecord spot = model_->Rows()[static_cast<size_t>(index.row())];
    // The mode hint is whatever BandOfFrequency gives for the spot's frequency.
    emit SpotChosen(spot.call, spot.freq, BandOfFrequency(spot.freq).modeHint);
}

}  // namespace orvanto
