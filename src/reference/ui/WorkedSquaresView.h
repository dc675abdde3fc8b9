#pragma once

#include "reference/WorkedSquares.h"

#include <QWidget>

namespace orvanto {

// The worked squares around the own one: each square a coloured cell labelled with its name,
// one square east per column and one north per row, the own square (bold) at the centre; a
// legend "QSO's in UL" and the number of squares beside it.
class TWorkedSquaresView : public QWidget {
    Q_OBJECT
public:
    explicit TWorkedSquaresView(QWidget* parent = nullptr);

    void SetSquares(const WorkedSquares& squares, const QString& ownLocator);

    void Paint(QPainter& painter, QSize size) const;
    // Where the cell of a square lies in a paint area of that size; empty for a square that
    // cannot be placed.
    QRect CellOf(const QString& square, QSize size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize CellSize() const;

    WorkedSquares squares_;
    QString ownSquare_;
};

}  // namespace orvanto
