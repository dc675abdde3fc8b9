#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <memory>

// The one QCoreApplication of a test program whose tests run the event loop (serial ports,
// sockets, child processes). It lives in a test environment, so it exists before the first test
// and goes while Qt's own statics still exist. A program that made its application elsewhere
// keeps that one.
class TestCoreApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) {
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
        }
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[13] = "orvanto-test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

// GoogleTest takes ownership of the environment.
inline ::testing::Environment* const kTestCoreApplication =
    ::testing::AddGlobalTestEnvironment(new TestCoreApplication);
