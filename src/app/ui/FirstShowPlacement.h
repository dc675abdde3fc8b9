#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

namespace orvanto {

// Where a window of `size` goes that has no place of its own yet: beside the main window
// (anchor), on the main window's screen, clear of the program's other windows shown
// (FirstPlacement). `placed` is the window being placed.
QRect PlaceBeside(const QWidget& anchor, QSize size, int cascade, const QWidget& placed);

// Gives a window that keeps no place between runs a sensible one the first time it shows
// (PlaceBeside), then lets go of it. Owned by the window it places.
class TFirstShowPlacement : public QObject {
    Q_OBJECT

public:
    TFirstShowPlacement(QWidget& window, const QWidget& anchor, QSize size, int cascade);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QPointer<const QWidget> anchor_;
    QSize size_;
    int cascade_;
};

}  // namespace orvanto
