#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace orvanto {

// Draws the log grid's cells plainly, as the model gives them (text, alignment, colour, font),
// with a pixel of margin on each side and no eliding, and reports each drawn cell of one column
// (the call column) so the grid can grow its columns while the log is paged back through.
class LogGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit LogGridDelegate(int reportedColumn, QObject* parent = nullptr);

    // Called with the row after a cell of the reported column was drawn.
    std::function<void(int row)> CellDrawn;

    // Pixels between a cell's text and its left and right edges.
    static constexpr int kTextMargin = 1;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int reportedColumn_;
};

}  // namespace orvanto
