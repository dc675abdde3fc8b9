/*
 * When a modal dialog window that has a parent is hidden, queues a check on the parent's top-level
 * window. The check activates that window only if, when it runs, the window is still shown, no
 * visible window is active and no modal widget is left. Every event is still passed on unchanged.
 */
#include "app/ui/DialogFocusReturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace orvanto {

bool TDialogFocusReturn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Hide) {
        return QObject::eventFilter(watched, event);
    }
    const auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isWindow() || dialog->windowModality() == Qt::NonModal ||
        dialog->parentWidget() == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    // Once the modal state is over: a window still blocked by it would pass the activation on
    // to the dialog.
    QPointer<QWidget> back = dialog->parentWidget()->window();
    QMetaObject::invokeMethod(
        this,
        [back] {
            const QWidget* active = QApplication::activeWindow();
            const bool noneActive = active == nullptr || !active->isVisible();
            // back is a QPointer, so a parent window destroyed before the queued call reads as
            // null and is skipped.
            if (back != nullptr && back->isVisible() && noneActive &&
                QApplication::activeModalWidget() == nullptr) {
                back->activateWindow();
            }
        },
        Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

}  // namespace orvanto
