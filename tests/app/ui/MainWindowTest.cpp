#include "app/ui/Orvanto.h"

#include <gtest/gtest.h>
#include <QApplication>

#include "TestHome.h"

TEST(MainWindow, OpensAndClosesCleanly) {
    TestHome home;
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    orvanto::T_Orvanto window;
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.objectName(), "_Orvanto");
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}
