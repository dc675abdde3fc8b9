#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QToolButton;

namespace orvanto {

class Dataset;

// A record navigator: buttons that move a dataset's cursor to the first, prior, next or last
// row, delete the current row of a table (after a confirmation) and re-read the rows (a
// table's Refresh, a query opened again). Buttons that cannot act are disabled.
class TDBNavigator : public QWidget {
    Q_OBJECT

public:
    enum class Button { First, Prior, Next, Last, Delete, Refresh };
    static constexpr int kButtonCount = 6;

    explicit TDBNavigator(QWidget* parent = nullptr);

    void SetDataSource(Dataset* dataset);
    Dataset* DataSource() const { return dataset_; }

    // Does what pressing the button does.
    void Click(Button button);
    QToolButton* ButtonOf(Button button) const;
    // Enables the buttons that can act on the present state of the dataset.
    void UpdateButtons();

    // Asked before a row is deleted; the default asks the operator "Delete record?".
    std::function<bool()> ConfirmDelete;
    // Shows an error of the table engine; the default is a message box.
    std::function<void(const QString&)> ShowError;

signals:
    // The cursor moved.
    void Moved();
    // Rows were deleted or re-read.
    void RowsChanged();
    // The current row was deleted (RowsChanged follows).
    void RowDeleted();

private:
    Dataset* dataset_ = nullptr;
    std::array<QToolButton*, kButtonCount> buttons_{};
};

}  // namespace orvanto
