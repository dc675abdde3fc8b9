/*
 * Tests the message dialog in two uses: a modal edit through the static EditMessage, and the
 * CW-from-keyboard mode, where the text is sent as it is typed. In the modal tests, a zero-delay
 * timer is queued before the blocking call. It then fires inside the dialog's event loop, finds
 * the dialog as the active modal widget and types into its field.
 */
#include "app/ui/MessagesForm.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "TestApp.h"

namespace orvanto {
namespace {

TEST(MessagesFormTest, EditingAMessage) {
    EnsureApp();
    QString text = "CQ TEST";
    // The lambda runs only once EditMessage has entered its modal loop. An ASSERT failing inside
    // it returns from the lambda, not from the test.
    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<T_MessagesForm*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "Set F3 message!");
        EXPECT_EQ(f->MessagesField()->objectName(), "Messages");
        // "CQ TEST" is 7 characters long, so position 7 is just past its last character.
        EXPECT_EQ(f->MessagesField()->cursorPosition(), 7) << "cursor at the end";
        EXPECT_FALSE(f->MessagesField()->hasSelectedText());
        QTest::keyClicks(f->MessagesField(), " s5");
        QTest::keyClick(f->MessagesField(), Qt::Key_Return);
    });
    EXPECT_TRUE(T_MessagesForm::EditMessage("F3", text));
    EXPECT_EQ(text, "CQ TEST S5");

    QTimer::singleShot(0, [] {
        auto* f = qobject_cast<T_MessagesForm*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        QTest::keyClicks(f->MessagesField(), "xx");
        QTest::keyClick(f->MessagesField(), Qt::Key_K, Qt::AltModifier);  // no end mark here
        QTest::keyClick(f->MessagesField(), Qt::Key_Escape);
    });
    // Escape makes EditMessage return false and leaves the caller's text as it was, without the
    // typed "xx".
    EXPECT_FALSE(T_MessagesForm::EditMessage("F3", text));
    EXPECT_EQ(text, "CQ TEST S5");
}

TEST(MessagesFormTest, CwFromKeyboardEndsWithTheEndMark) {
    EnsureApp();
    // Each case closes the CW dialog with a different key. Every one of them gives two end marks,
    // while the close box below gives one.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;  // after the close check
    } cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, "CQ$K$K"},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, "CQ$K$K"},
        {"Alt+K", Qt::Key_K, Qt::AltModifier, "CQ$K$K"},
        {"Alt+Shift+K", Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier, "CQ$K$K"},
    };
    for (const auto& c : cases) {
        T_MessagesForm form;
        form.SetText("OLD");
        form.StartCwFromKeyboard();
        EXPECT_EQ(form.windowTitle(), "CW from keyboard");
        // Starting CW from keyboard empties the earlier "OLD" text.
        EXPECT_TRUE(form.Text().isEmpty());
        QSignalSpy typed(&form, &T_MessagesForm::TextChanged);
        form.show();
        QTest::keyClicks(form.MessagesField(), "cq");
        // One TextChanged is emitted per keystroke, each carrying the whole text so far,
        // upper-cased.
        ASSERT_EQ(typed.count(), 2) << c.name;
        EXPECT_EQ(typed.at(0).at(0).toString(), "C");
        EXPECT_EQ(typed.at(1).at(0).toString(), "CQ");
        QTest::keyClick(form.MessagesField(), c.key, c.modifiers);
        EXPECT_FALSE(form.isVisible()) << c.name;
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(form.Text(), c.text) << c.name;
        EXPECT_TRUE(typed.last().at(0).toString().endsWith("$K"));
    }

    // The window's close box: the close check alone adds the mark.
    T_MessagesForm form;
    form.StartCwFromKeyboard();
    form.show();
    QTest::keyClicks(form.MessagesField(), "test");
    // Here the text gets only the single "$K" that the close check adds.
    form.close();
    EXPECT_EQ(form.Text(), "TEST$K");
}

}  // namespace
}  // namespace orvanto
