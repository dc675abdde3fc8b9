/*
 * Draws a colour swatch inside a sunken frame and lets a double click replace the colour through
 * the swappable ChooseColor, whose default asks QColorDialog.
 */
#include "app/ui/KavloColor.h"

#include <QColorDialog>
#include <QPainter>

namespace orvanto {

namespace {

constexpr QSize kPanelSize(30, 16);

std::optional<QColor> AskColor(const QColor& current, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(current, parent);
    // QColorDialog gives an invalid colour when cancelled, which is mapped to none.
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

}  // namespace

TKavloColor::TKavloColor(QWidget* parent) : QFrame(parent), ChooseColor(&AskColor) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFixedSize(kPanelSize);
}

void TKavloColor::SetColor(const QColor& color) {
    color_ = color;
    update();
    // Emitted even when the colour is unchanged.
    emit OnChange(color_);
}

void TKavloColor::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    if (const std::optional<QColor> chosen = ChooseColor(color_, this)) {
        SetColor(*chosen);
    }
}

void TKavloColor::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(contentsRect(), color_);
    // Ended before the base class paints its frame over the filled inside.
    painter.end();
    QFrame::paintEvent(event);
}

}  // namespace orvanto
