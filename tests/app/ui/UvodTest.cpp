/*
 * Builds a splash screen with three progress steps and checks its size and version label. Calling
 * Advance exactly three times must bring the gauge from zero to its maximum.
 */
#include "app/ui/Uvod.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>

#include "TestApp.h"

TEST(Uvod, ShowsTheVersionAndFillsTheGaugeStepByStep) {
    EnsureApp();
    orvanto::T_Uvod splash(3);
    EXPECT_EQ(splash.size(), QSize(400, 199));
    EXPECT_EQ(splash.Verzija()->text(), QStringLiteral("Test version 1.0 build 44 on 15.11.2007"));
    EXPECT_EQ(splash.Progress()->value(), 0);
    for (int step = 0; step < 3; ++step) {
        splash.Advance();
    }
    EXPECT_EQ(splash.Progress()->value(), splash.Progress()->maximum());
}
