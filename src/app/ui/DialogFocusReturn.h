#pragma once

#include <QObject>

namespace orvanto {

// Hands the keyboard back to the window a modal dialog was opened over once the dialog has
// closed, when no shown window of the program is active then. A window manager does that itself;
// without one (a bare X server, a kiosk session) the main window would stay inactive, and its
// shortcuts (Esc, Alt+F4, the menus) would do nothing until it was clicked. Installed on the
// application.
class TDialogFocusReturn : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvanto
