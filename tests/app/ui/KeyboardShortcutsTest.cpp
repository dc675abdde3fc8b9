/*
 * Checks the keyboard-shortcuts reference window: any key press, with or without modifiers and
 * including a bare Shift, closes it, and it shows three titled groups. Its keyer group lists keys
 * and descriptions in two labels that pair up line by line. Each key gets a fresh window that is
 * shown and exposed before the click, because a window closed by one key cannot be tested with the
 * next.
 */
#include "app/ui/KeyboardShortcuts.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include "TestApp.h"

namespace orvanto {
namespace {

TEST(KeyboardShortcutsTest, AnyKeyClosesTheWindow) {
    EnsureApp();
    // The keys cover letters, navigation, function and modifier-only keys, so closing cannot
    // depend on one kind of key.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_A, Qt::NoModifier},      {Qt::Key_Tab, Qt::NoModifier},
                {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier},
                {Qt::Key_F5, Qt::ShiftModifier},  {Qt::Key_H, Qt::AltModifier},
                {Qt::Key_Shift, Qt::NoModifier},  {Qt::Key_Space, Qt::NoModifier}};
    for (const auto& k : keys) {
        T_KeyboardShortcuts window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, k.key, k.modifiers);
        EXPECT_FALSE(window.isVisible()) << "key " << k.key;
    }
}

TEST(KeyboardShortcutsTest, ShowsTheThreeGroups) {
    EnsureApp();
    T_KeyboardShortcuts window;
    EXPECT_EQ(window.windowTitle(), "Keyboard shortcuts");
    QStringList captions;
    // The captions are compared as an ordered list, so the groups must be found in exactly this
    // order.
    for (const QGroupBox* box : window.findChildren<QGroupBox*>()) {
        captions << box->title();
    }
    EXPECT_EQ(captions, (QStringList{"Log editing", "CW/Voice keyer", "DX cluster"}));

    auto* keyer = window.findChild<QGroupBox*>("Keyer");
    ASSERT_NE(keyer, nullptr);
    // Keys and descriptions sit in two separate labels with one entry per line, so equal line
    // indexes pair a key with its text.
    const QStringList keys = keyer->findChild<QLabel*>("Keys")->text().split(u'\n');
    const QStringList texts = keyer->findChild<QLabel*>("Texts")->text().split(u'\n');
    ASSERT_EQ(keys.size(), texts.size()) << "one text per key, line by line";
    EXPECT_EQ(keys.size(), 11);
    // Equal indexes show that Alt+K and its description sit on the same line of the two labels.
    EXPECT_EQ(keys.indexOf("Alt+K"), texts.indexOf("= CW from keyboard"));
    EXPECT_EQ(texts.first(), "= play/key message under F*");
}

}  // namespace
}  // namespace orvanto
