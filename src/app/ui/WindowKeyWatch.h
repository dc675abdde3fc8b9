#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace orvanto {

// Calls back when a key is pressed anywhere in a window: in any of its children, and in its tool
// windows floating beside it, but not in a dialog of its own. For keys that cannot be shortcuts
// (Caps Lock); the key press itself goes on to where it was going.
class WindowKeyWatch : public QObject {
public:
    WindowKeyWatch(QWidget& window, int key, std::function<void()> pressed);
    ~WindowKeyWatch() override;
    WindowKeyWatch(const WindowKeyWatch&) = delete;
    WindowKeyWatch& operator=(const WindowKeyWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InWindow(const QWidget& widget) const;

    QWidget& window_;
    int key_;
    std::function<void()> pressed_;
};

}  // namespace orvanto
