#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QtGlobal>
#include <memory>

// The one QApplication of a widget test program. It lives in a test environment, so it is
// created before the first test and destroyed when the tests end, while Qt's own statics still
// exist (an application destroyed after main returns crashes). Without a platform chosen, the
// widgets draw off screen.
class TestApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }
    QApplication* App() const { return app_.get(); }

private:
    int argc_ = 1;
    char name_[13] = "orvanto-test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// GoogleTest takes ownership of the environment.
inline TestApplication* const kTestApplication =
    static_cast<TestApplication*>(::testing::AddGlobalTestEnvironment(new TestApplication));

inline QApplication* EnsureApp() {
    return kTestApplication->App();
}
