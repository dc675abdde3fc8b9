#pragma once

#include "StartedWindow.h"
#include "TestApp.h"
#include "TestHome.h"

#include <gtest/gtest.h>
#include <QString>
#include <QTest>
#include <memory>
#include <vector>

namespace orvanto {

// A fixture: the main window as the program starts it, with a new contest "kvp.vhf" open in
// the test's own home and the main window active.
class StartedContest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        started_ = std::make_unique<StartedWindow>(&messages_);
        Window().NewContest(home_.File(QStringLiteral("kvp.vhf")));
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }

    T_Orvanto& Window() { return started_->window; }
    T_LogForm& Log() { return Window().LogForm(); }
    Program& TheProgram() { return started_->program; }

    TestHome home_;
    std::vector<QString> messages_;
    std::unique_ptr<StartedWindow> started_;
};

}  // namespace orvanto
