/*
 * Places a window that has no stored place on its first show: PlaceBeside gathers the anchor's
 * screen and the program's other visible windows and lets FirstPlacement choose, and
 * TFirstShowPlacement runs it once from the window's Show event, then deletes itself.
 */
#include "app/ui/FirstShowPlacement.h"

#include "app/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <vector>

namespace orvanto {

QRect PlaceBeside(const QWidget& anchor, QSize size, int cascade, const QWidget& placed) {
    const QScreen* screen = anchor.screen();
    // Falls back to the primary screen; with no screen at all, the window takes the anchor's frame
    // corner at the asked size.
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return {anchor.frameGeometry().topLeft(), size};
    }
    std::vector<QRect> shown;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &anchor && window != &placed && window->isVisible() &&
            !window->isMinimized()) {
            shown.push_back(window->frameGeometry());
        }
    }
    return FirstPlacement(anchor.frameGeometry(), size, screen->availableGeometry(), cascade,
                          shown);
}

TFirstShowPlacement::TFirstShowPlacement(QWidget& window, const QWidget& anchor, QSize size,
                                         int cascade)
    : QObject(&window), window_(window), anchor_(&anchor), size_(size), cascade_(cascade) {
    window.installEventFilter(this);
}

bool TFirstShowPlacement::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before the window is mapped, so it appears where it is put here.
    if (watched == &window_ && event->type() == QEvent::Show) {
        // Removed at once, so later shows keep whatever place the window has by then.
        window_.removeEventFilter(this);
        if (window_.isWindow() && anchor_ != nullptr) {
            const QRect place = PlaceBeside(*anchor_, size_, cascade_, window_);
            window_.resize(place.size());
            window_.move(place.topLeft());  // the frame's corner
        }
        // Deferred, because the object is still inside its own eventFilter.
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace orvanto
