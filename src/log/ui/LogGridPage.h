#pragma once

#include <QWidget>
#include <memory>

class QTableView;
class QVBoxLayout;

namespace orvanto {

class Dataset;
class DatasetModel;
class TDBNavigator;
class Table;

// One page of the database window: a record navigator over a grid of a dataset's rows, every
// field a column. The grid's current row follows the dataset's cursor and moves it.
class TLogGridPage : public QWidget {
    Q_OBJECT

public:
    explicit TLogGridPage(QWidget* parent = nullptr);
    ~TLogGridPage() override;

    // The dataset of the navigator and, when showRows, of the grid (else the grid stays
    // empty). nullptr detaches both.
    void SetDataset(Dataset* dataset, bool showRows = true);
    Dataset* GetDataset() const { return dataset_; }

    // Re-reads the rows into the grid when the page is visible, else when it is next shown.
    void RowsChanged();
    // Re-reads the rows into the grid now and follows the cursor.
    void Reload();
    // Makes the dataset's current row the grid's current row.
    void SyncToCursor();

    // Reloads the page whenever the table reports a change; the table's earlier observer is
    // still called first. The link ends with the page or the next Follow.
    void Follow(Table& table);

    TDBNavigator& Navigator() const { return *navigator_; }
    QTableView& Grid() const { return *grid_; }
    QVBoxLayout& Layout() const { return *layout_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CurrentRowChanged(int row);

    Dataset* dataset_ = nullptr;
    TDBNavigator* navigator_ = nullptr;
    QTableView* grid_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    DatasetModel* model_ = nullptr;
    bool stale_ = false;
    bool syncing_ = false;
    // Shared with the observers installed on tables, which act only while it lives.
    std::shared_ptr<TLogGridPage*> self_;
};

}  // namespace orvanto
