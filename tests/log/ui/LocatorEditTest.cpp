#include "log/ui/LocatorEdit.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <ostream>

#include "TestApp.h"

namespace orvanto {
namespace {

// Types the keys one by one: '\b' is Backspace, '\x7f' Delete, anything else its own key.
void Type(QWidget* widget, const char* keys) {
    for (const char* key = keys; *key != '\0'; ++key) {
        if (*key == '\b') {
            QTest::keyClick(widget, Qt::Key_Backspace);
        } else if (*key == '\x7f') {
            QTest::keyClick(widget, Qt::Key_Delete);
        } else {
            QTest::keyClick(widget, *key);
        }
    }
}

struct LocatorCase {
    const char* start;
    int caret;
    const char* keys;
    const char* expected;
    int expectedCaret;
};

void PrintTo(const LocatorCase& c, std::ostream* os) {
    *os << '"' << c.start << "\" caret " << c.caret << " keys \"" << c.keys << '"';
}

class LocatorEditKeys : public ::testing::TestWithParam<LocatorCase> {
protected:
    void SetUp() override { EnsureApp(); }
};

TEST_P(LocatorEditKeys, TypesAtFixedPositions) {
    const LocatorCase& c = GetParam();
    TLocatorEdit edit;
    edit.setText(QString::fromLatin1(c.start));
    edit.setCursorPosition(c.caret);
    Type(&edit, c.keys);
    EXPECT_EQ(edit.text().toStdString(), c.expected) << "start " << c.start << ", keys " << c.keys;
    EXPECT_EQ(edit.cursorPosition(), c.expectedCaret);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LocatorEditKeys,
    ::testing::Values(
        // The default prefix in the field: the square, a new field letter, a shifted field.
        LocatorCase{"JN", 2, "76JG", "JN76JG", 6}, LocatorCase{"JN", 2, "O", "JO", 2},
        LocatorCase{"JN", 2, "KN", "KN", 2},
        // Any other key between two letters clears the shift.
        LocatorCase{"JN", 2, "KZN", "JN", 2},
        // A complete locator starts over with a first letter typed at its end.
        LocatorCase{"JN76JG", 6, "K", "KN76JG", 1}, LocatorCase{"JN76JG", 6, "KM", "KM76JG", 2},
        LocatorCase{"JN7", 3, "6", "JN76", 4}, LocatorCase{"", 0, "jn76jg", "JN76JG", 6},
        // Overwriting inside the text.
        LocatorCase{"JN76JG", 0, "K", "KN76JG", 1}, LocatorCase{"JN76JG", 1, "A", "JA76JG", 2},
        LocatorCase{"JN76JG", 2, "5", "JN56JG", 3}, LocatorCase{"JN76JG", 3, "?", "JN7?JG", 4},
        LocatorCase{"JN76JG", 4, "X", "JN76XG", 5}, LocatorCase{"JN76JG", 5, "?", "JN76J?", 6},
        LocatorCase{"JN76JG", 2, "AB", "AB76JG", 2},
        // Characters out of range for their position do nothing.
        LocatorCase{"", 0, "5", "", 0}, LocatorCase{"JN76JG", 0, "S", "JN76JG", 0},
        LocatorCase{"JN76JG", 1, "S", "JN76JG", 1}, LocatorCase{"JN76JG", 0, "Z", "JN76JG", 0},
        LocatorCase{"JN", 2, "Z", "JN", 2}, LocatorCase{"JN76", 4, "Y", "JN76", 4},
        LocatorCase{"JN76JG", 6, "X", "JN76JG", 6}, LocatorCase{"JN76", 4, "-", "JN76", 4},
        // Backspace only at the end of the text; at the start it drops a sixth character.
        LocatorCase{"JN76", 4, "\b", "JN7", 3}, LocatorCase{"JN76JG", 6, "\b\b", "JN76", 4},
        LocatorCase{"JN76JG", 3, "\b", "JN76JG", 3}, LocatorCase{"JN76JG", 0, "\b", "JN76J", 5},
        LocatorCase{"JN7", 0, "\b", "JN7", 3},
        // Delete never removes anything.
        LocatorCase{"JN76JG", 0, "\x7f", "JN76JG", 0},
        LocatorCase{"JN76JG", 3, "\x7f", "JN76JG", 3}));

TEST(LocatorEdit, FocusPutsTheCaretAtTheEnd) {
    EnsureApp();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* edit = new TLocatorEdit(&window);
    layout->addWidget(before);
    layout->addWidget(edit);
    edit->setText(QStringLiteral("JN76JG"));
    edit->setCursorPosition(1);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);  // a tabbed-in line edit would select all
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), 6);
    Type(edit, "K");
    EXPECT_EQ(edit->text(), "KN76JG");
}

TEST(LocatorEdit, HoldsTextSetFromCodeInUpperCase) {
    EnsureApp();
    TLocatorEdit edit;
    edit.setText(QStringLiteral("jn76jg"));
    EXPECT_EQ(edit.text(), "JN76JG");
}

TEST(LocatorEdit, PasteDoesNotBypassTheRules) {
    EnsureApp();
    TLocatorEdit edit;
    edit.setText(QStringLiteral("JN76"));
    edit.setCursorPosition(4);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "JN76");
}

}  // namespace
}  // namespace orvanto
