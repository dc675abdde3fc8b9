/*
 * A page that shows a record navigator above a read-only, single-row-selection grid, and keeps the
 * grid's current row and the dataset's cursor in step in both directions. Navigator moves reach
 * SyncToCursor, and grid clicks reach CurrentRowChanged, which writes RecNo back; the syncing_
 * flag keeps the two from feeding each other. Table changes arrive through Follow as RowsChanged,
 * which reloads at once or marks the page stale until showEvent. Observers installed by Follow
 * hold only a weak reference to self_, so they go quiet once the page or a later Follow replaces
 * it.
 */
#include "log/ui/LogGridPage.h"

#include "db/DatasetModel.h"
#include "db/Table.h"
#include "log/ui/DBNavigator.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanto {

TLogGridPage::TLogGridPage(QWidget* parent)
    : QWidget(parent), self_(std::make_shared<TLogGridPage*>(this)) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    navigator_ = new TDBNavigator(this);
    grid_ = new QTableView(this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    layout_->addWidget(navigator_);
    layout_->addWidget(grid_, 1);
    connect(navigator_, &TDBNavigator::Moved, this, &TLogGridPage::SyncToCursor);
    connect(navigator_, &TDBNavigator::RowsChanged, this, &TLogGridPage::Reload);
}

// Clears the page pointer inside the token, so an observer that still manages to lock it finds
// nullptr and does nothing.
TLogGridPage::~TLogGridPage() {
    *self_ = nullptr;
}

void TLogGridPage::SetDataset(Dataset* dataset, bool showRows) {
    dataset_ = dataset;
    navigator_->SetDataSource(dataset);
    // The view lets go of the old model before the model is deleted, so it never points at a
    // destroyed model.
    grid_->setModel(nullptr);
    delete model_;
    model_ = nullptr;
    if (dataset != nullptr && showRows) {
        model_ = new DatasetModel(*dataset, this);
        grid_->setModel(model_);
        // setModel gives the view a new selection model, so this connection is made after each new
        // model is set.
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    if (current.isValid()) {
                        CurrentRowChanged(current.row());
                    }
                });
    }
    // Runs even without a model, so the navigator's buttons reflect the new dataset.
    Reload();
}

void TLogGridPage::Follow(Table& table) {
    // A fresh token for this link: the links made before stop acting.
    self_ = std::make_shared<TLogGridPage*>(this);
    std::weak_ptr<TLogGridPage*> page = self_;
    // The previous observer is captured by value and called first, so pages and others that follow
    // the same table chain rather than replace each other.
    auto earlier = table.DataChanged;
    table.DataChanged = [page, earlier] {
        if (earlier) {
            earlier();
        }
        // Locking fails once the page is destroyed or a later Follow has dropped the token this
        // observer was given.
        if (const auto alive = page.lock(); alive && *alive != nullptr) {
            (*alive)->RowsChanged();
        }
    };
}

void TLogGridPage::RowsChanged() {
    if (isVisible()) {
        Reload();
    } else {
        // The reload is left to showEvent, which clears this flag through Reload.
        stale_ = true;
        navigator_->UpdateButtons();
    }
}

void TLogGridPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) {
        Reload();
    }
}

void TLogGridPage::Reload() {
    stale_ = false;
    if (model_ != nullptr) {
        model_->Reset();
    }
    SyncToCursor();
}

void TLogGridPage::SyncToCursor() {
    navigator_->UpdateButtons();
    if (model_ == nullptr || dataset_ == nullptr || !dataset_->Active()) {
        return;
    }
    const int rows = model_->rowCount();
    if (rows == 0) {
        return;
    }
    // RecNo is 1-based; the clamp keeps the row inside the grid, e.g. RecNo 0 gives row 0 and
    // RecNo 12 in a 10-row grid gives row 9.
    const int row = std::clamp(dataset_->RecNo() - 1, 0, rows - 1);
    // The current column is kept; with no current index column() is -1, which becomes 0.
    const int column = std::max(grid_->currentIndex().column(), 0);
    const QModelIndex index = model_->index(row, std::min(column, model_->columnCount() - 1));
    // setCurrentIndex emits currentRowChanged; the flag stops CurrentRowChanged from writing the
    // row back into the dataset.
    syncing_ = true;
    grid_->setCurrentIndex(index);
    syncing_ = false;
    grid_->scrollTo(index);
}

void TLogGridPage::CurrentRowChanged(int row) {
    if (syncing_ || dataset_ == nullptr || !dataset_->Active()) {
        return;
    }
    // A table that is not browsing (for instance, being edited) keeps its cursor where it is when
    // the grid's row changes.
    if (auto* table = dynamic_cast<Table*>(dataset_);
        table != nullptr && table->GetState() != Table::State::Browse) {
        return;
    }
    // Setting RecNo only when it differs avoids moving the dataset to the record it is already on.
    if (dataset_->RecNo() != row + 1) {
        dataset_->SetRecNo(row + 1);
    }
    navigator_->UpdateButtons();
}

}  // namespace orvanto
