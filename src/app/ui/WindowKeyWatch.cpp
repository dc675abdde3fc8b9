#include "app/ui/WindowKeyWatch.h"

#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QWidget>

namespace orvanto {

WindowKeyWatch::WindowKeyWatch(QWidget& window, int key, std::function<void()> pressed)
    : QObject(&window), window_(window), key_(key), pressed_(std::move(pressed)) {
    // Every key press passes the application first, whichever widget it goes to.
    qApp->installEventFilter(this);
}

WindowKeyWatch::~WindowKeyWatch() {
    qApp->removeEventFilter(this);
}

bool WindowKeyWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (key->key() == key_ && !key->isAutoRepeat() && widget != nullptr) {
            // A key press goes to the focus widget (the window when none has the focus) and
            // travels up its parents from there; it counts once, where it starts.
            const QWidget* first = QApplication::focusWidget();
            if ((first != nullptr ? widget == first : widget->isWindow()) && InWindow(*widget)) {
                pressed_();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

bool WindowKeyWatch::InWindow(const QWidget& widget) const {
    const QWidget* top = widget.window();
    if (top == &window_) {
        return true;
    }
    // A tool window floating beside the window is still one of its children.
    return qobject_cast<const QDockWidget*>(top) != nullptr && top->parentWidget() != nullptr &&
           top->parentWidget()->window() == &window_;
}

}  // namespace orvanto
