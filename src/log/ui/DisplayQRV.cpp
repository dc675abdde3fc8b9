/*
 * Draws a strip of band names. Items turns the two flag strings into one coloured item per flagged
 * band, and paintEvent draws those items left to right in a font sized to the widget's height.
 * Each setter stores its value and schedules a repaint.
 */
#include "log/ui/DisplayQRV.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "log/Bands.h"

namespace orvanto {

TDisplayQRV::TDisplayQRV(QWidget* parent) : QWidget(parent) {}

void TDisplayQRV::SetInLogColor(const QColor& color) {
    inLogColor_ = color;
    update();
}

void TDisplayQRV::SetInLibColor(const QColor& color) {
    inLibColor_ = color;
    update();
}

void TDisplayQRV::SetFlags(const QString& libraryFlags, const QString& logFlags) {
    libraryFlags_ = libraryFlags;
    logFlags_ = logFlags;
    update();
}

std::vector<TDisplayQRV::Item> TDisplayQRV::Items() const {
    std::vector<Item> items;
    // Both strings must be exactly kFlagCount characters long, or nothing is drawn.
    if (libraryFlags_.size() != kFlagCount || logFlags_.size() != kFlagCount) {
        return items;
    }
    for (int i = 0; i < kFlagCount; ++i) {
        // Character i stands for band number i + 1 in BandShortName.
        const QString text = QLatin1Char(' ') + BandShortName(i + 1);
        // The log flag wins: a band flagged in both strings takes the in-log colour, and a band
        // flagged in neither is left out.
        if (logFlags_[i] == u'1') {
            items.push_back({text, inLogColor_});
        } else if (libraryFlags_[i] == u'1') {
            items.push_back({text, inLibColor_});
        }
    }
    return items;
}

void TDisplayQRV::paintEvent(QPaintEvent* /*event*/) {
    const std::vector<Item> items = Items();
    if (items.empty()) {
        return;
    }
    QPainter painter(this);
    QFont strip = font();
    // The pixel size equals the widget's height, and is at least 1, so the text fills the strip.
    strip.setPixelSize(std::max(1, height()));
    painter.setFont(strip);
    const QFontMetrics metrics(strip);
    int x = 0;
    for (const Item& item : items) {
        painter.setPen(item.color);
        // The baseline is placed one ascent down, so each item starts at the top edge.
        painter.drawText(x, metrics.ascent(), item.text);
        x += metrics.horizontalAdvance(item.text);
    }
}

}  // namespace orvanto
