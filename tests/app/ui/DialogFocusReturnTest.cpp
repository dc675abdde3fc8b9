#include "app/ui/DialogFocusReturn.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>

#include "TestApp.h"

namespace orvanto {
namespace {

// Closing a modal dialog leaves no shown window active here, as on an X display without a
// window manager; the main window must get the keyboard back, or its shortcuts are dead.
TEST(DialogFocusReturn, TheWindowUnderAClosedModalDialogIsActiveAgain) {
    EnsureApp();
    TDialogFocusReturn focusReturn;
    qApp->installEventFilter(&focusReturn);
    QMainWindow main;
    main.setGeometry(40, 40, 300, 200);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    for (const Qt::WindowModality modality : {Qt::ApplicationModal, Qt::WindowModal}) {
        SCOPED_TRACE(modality);
        QDialog dialog(&main);
        dialog.setWindowModality(modality);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.accept();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    qApp->removeEventFilter(&focusReturn);
}

}  // namespace
}  // namespace orvanto
