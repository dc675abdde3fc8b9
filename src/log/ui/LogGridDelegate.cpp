/*
 * Paints each log grid cell itself. The background comes from the selection state, and the text
 * colour from the model's foreground role or else the palette. The text is then drawn in the
 * cell's font and alignment inside a small margin. After a cell of the chosen column is drawn,
 * CellDrawn gets its row, if it is set.
 */
#include "log/ui/LogGridDelegate.h"

#include <QPainter>

namespace orvanto {

LogGridDelegate::LogGridDelegate(int reportedColumn, QObject* parent)
    : QStyledItemDelegate(parent), reportedColumn_(reportedColumn) {}

void LogGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const bool selected = (cell.state & QStyle::State_Selected) != 0;
    painter->save();
    painter->fillRect(cell.rect, selected ? cell.palette.highlight() : cell.palette.base());
    const QVariant foreground = index.data(Qt::ForegroundRole);
    QColor text = selected ? cell.palette.color(QPalette::HighlightedText)
                           : cell.palette.color(QPalette::Text);
    // A model colour overrides the palette even on selected rows, so a red dupe row stays red when
    // selected.
    if (foreground.canConvert<QColor>() && foreground.isValid()) {
        text = foreground.value<QColor>();
    }
    painter->setPen(text);
    painter->setFont(cell.font);
    painter->drawText(cell.rect.adjusted(kTextMargin, 0, -kTextMargin, 0),
                      static_cast<int>(cell.displayAlignment), cell.text);
    painter->restore();
    if (index.column() == reportedColumn_ && CellDrawn) {
        CellDrawn(index.row());
    }
}

}  // namespace orvanto
