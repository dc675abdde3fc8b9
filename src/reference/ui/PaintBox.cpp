/*
 * Forwards each paint event to OnPaint with a painter on the box; without a handler only the
 * filled background shows.
 */
#include "reference/ui/PaintBox.h"

#include <QPainter>

namespace orvanto {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void TPaintBox::paintEvent(QPaintEvent*) {
    if (OnPaint) {
        QPainter painter(this);
        OnPaint(painter);
    }
}

}  // namespace orvanto
