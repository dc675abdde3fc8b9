#include "app/ui/GlobalHotKey.h"

#include <gtest/gtest.h>

#include "TestApp.h"

// Off screen there is no X11 display to grab the key on: the operator is told why.
TEST(GlobalHotKey, WithoutAnX11DisplayRegisteringSaysWhy) {
    EnsureApp();
    orvanto::TGlobalHotKey hotKey;
    QString why;
    EXPECT_FALSE(hotKey.Register(&why));
    EXPECT_FALSE(hotKey.Registered());
    EXPECT_TRUE(why.contains(QStringLiteral("X11"))) << why.toStdString();
}
