#include "app/ui/Orvanto.h"

#include <gtest/gtest.h>
#include <QApplication>

#include "TestApp.h"
#include "TestHome.h"

TEST(MainWindow, OpensAndClosesCleanly) {
    TestHome home;
    EnsureApp();
    orvanto::T_Orvanto window;
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.objectName(), "_Orvanto");
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}
