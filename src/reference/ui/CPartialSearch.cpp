/*
 * Draws the result list of PartialCallSearch as columns of coloured calls, underlines the call
 * under the mouse and reports a left click on a call. It hooks the search's ResultsChanged when
 * built and unhooks it when destroyed. Each change of results, size or font recomputes hitBoxes_,
 * which painting, hovering and clicking all read. Showing and hiding the widget tell the search
 * through SetShown, so the search rebuilds its list only while the widget is visible.
 */
#include "reference/ui/CPartialSearch.h"

#include "reference/PartialCallSearch.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orvanto {

TCPartialSearch::TCPartialSearch(PartialCallSearch& search, QWidget* parent)
    : QWidget(parent), search_(search) {
    setMouseTracking(true);
    search_.ResultsChanged = [this] {
        // The hover index belongs to the old list, so it is dropped before the boxes are rebuilt.
        hovered_.reset();
        RefreshLayout();
    };
}

TCPartialSearch::~TCPartialSearch() {
    // The callback captures this, so it is cleared before the widget goes away; the search is then
    // told that no list is visible.
    search_.ResultsChanged = nullptr;
    search_.SetShown(false);
}

QColor TCPartialSearch::ColourOf(int entryClass) const {
    switch (entryClass) {
        case PartialCallSearch::kInLog:
            return InLogColor;
        case PartialCallSearch::kInLogElsewhere:
            return InLog2BandColor;
        default:
            return InLibColor;
    }
}

std::vector<TPartialCall> TCPartialSearch::Layout() const {
    std::vector<TPartialCall> boxes;
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = metrics.height();
    // A new column starts where one more line would pass the bottom edge.
    const int rowLimit = height() - lineHeight;
    int left = 0;
    int top = 0;
    int columnWidth = 0;
    // Stops once a new column would start at or beyond the right edge.
    for (int i = 0; i < search_.ResultCount() && left < width(); ++i) {
        const QString call = search_.ResultCall(i);
        const int textWidth = metrics.horizontalAdvance(call);
        // A call too wide for the remaining width gets no box but still takes its line, so the
        // entries after it keep their places.
        if (left + textWidth < width()) {
            boxes.push_back(TPartialCall{left, top, left + textWidth, top + lineHeight, call,
                                         ColourOf(search_.ResultClass(i))});
        }
        columnWidth = std::max(columnWidth, textWidth);
        top += lineHeight;
        // Worked example: with a height of 100 and a line height of 15, rowLimit is 85; lines at
        // tops 0 to 75 fill a column of six, then top reaches 90 and the next column starts 3
        // pixels right of the column's widest call.
        if (top > rowLimit) {
            left += columnWidth + 3;
            top = 0;
            columnWidth = 0;
        }
    }
    return boxes;
}

const TPartialCall* TCPartialSearch::Hovered() const {
    // The index is checked against the current boxes, since the layout may have shrunk.
    return hovered_ && *hovered_ < hitBoxes_.size() ? &hitBoxes_[*hovered_] : nullptr;
}

void TCPartialSearch::RefreshLayout() {
    hitBoxes_ = Layout();
    if (hovered_ && *hovered_ >= hitBoxes_.size()) {
        hovered_.reset();
    }
    update();
}

void TCPartialSearch::resizeEvent(QResizeEvent*) {
    RefreshLayout();
}

void TCPartialSearch::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        RefreshLayout();
    }
    QWidget::changeEvent(event);
}

void TCPartialSearch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int ascent = fontMetrics().ascent();
    for (std::size_t i = 0; i < hitBoxes_.size(); ++i) {
        const TPartialCall& box = hitBoxes_[i];
        QFont font = painter.font();
        // Only the hovered box is drawn underlined; every other call is drawn plain.
        font.setUnderline(hovered_ == i);
        painter.setFont(font);
        painter.setPen(box.colour);
        painter.drawText(box.left, box.top + ascent, box.call);
    }
}

void TCPartialSearch::SetHovered(std::optional<std::size_t> index) {
    if (index != hovered_) {
        hovered_ = index;
        update();
    }
}

void TCPartialSearch::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // Takes the first box that contains the point, or none, and SetHovered repaints only when the
    // hovered call changes.
    const auto it = std::find_if(hitBoxes_.begin(), hitBoxes_.end(),
                                 [&](const TPartialCall& box) { return box.Contains(point); });
    SetHovered(it == hitBoxes_.end()
                   ? std::nullopt
                   : std::optional<std::size_t>(static_cast<std::size_t>(it - hitBoxes_.begin())));
}

void TCPartialSearch::leaveEvent(QEvent*) {
    SetHovered(std::nullopt);
}

void TCPartialSearch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    for (const TPartialCall& box : hitBoxes_) {
        if (box.Contains(point)) {
            // Emits the call text as drawn and stops at the first box hit.
            emit OnCallClicked(box.call);
            return;
        }
    }
}

void TCPartialSearch::showEvent(QShowEvent*) {
    search_.SetShown(true);
}

void TCPartialSearch::hideEvent(QHideEvent*) {
    search_.SetShown(false);
}

}  // namespace orvanto
