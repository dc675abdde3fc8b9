/*
 * Drives TNREdit, a digit field of a set length, through simulated key clicks and checks its text
 * and caret. Each table row calls SetLength before setText, sets the caret, types its keys and
 * compares the result. A separate test tabs in from a neighbouring line edit and types one digit
 * to show where the focus left the caret.
 */
#include "log/ui/NREdit.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <ostream>

#include "TestApp.h"

namespace orvanto {
namespace {

// One table row: the field's length, its starting text and caret, the keys to type, and the text
// and caret expected afterwards.
struct NumberCase {
    int length;
    const char* start;
    int caret;
    const char* keys;  // '\b' is Backspace
    const char* expected;
    int expectedCaret;
};

// Prints only the inputs of a row, so a failing case can be told apart from the others in the test
// output.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << "length " << c.length << " \"" << c.start << "\" caret " << c.caret << " keys \""
        << c.keys << '"';
}

class NREditKeys : public ::testing::TestWithParam<NumberCase> {
protected:
    void SetUp() override { EnsureApp(); }
};

TEST_P(NREditKeys, KeepsTheLastDigits) {
    const NumberCase& c = GetParam();
    TNREdit edit;
    edit.SetLength(c.length);
    edit.setText(QString::fromLatin1(c.start));
    edit.setCursorPosition(c.caret);
    // Only Backspace is mapped to a special key; every other character is clicked as its own key,
    // so "a7-+ " sends five printable keys.
    for (const char* key = c.keys; *key != '\0'; ++key) {
        if (*key == '\b') {
            QTest::keyClick(&edit, Qt::Key_Backspace);
        } else {
            QTest::keyClick(&edit, *key);
        }
    }
    EXPECT_EQ(edit.text().toStdString(), c.expected) << "start " << c.start << ", keys " << c.keys;
    EXPECT_EQ(edit.cursorPosition(), c.expectedCaret);
}

// Worked row: length 3, "123" with the caret at 1, typing 9 puts it at the caret ("1923"), drops
// the front digit to give "923", and leaves the caret at 1.
INSTANTIATE_TEST_SUITE_P(
    Table, NREditKeys,
    ::testing::Values(NumberCase{3, "123", 3, "4", "234", 3},
                      NumberCase{4, "0012", 4, "3", "0123", 4},
                      NumberCase{2, "12", 2, "345", "45", 2},
                      // Shorter than the length: inserted where the caret is.
                      NumberCase{3, "12", 2, "3", "123", 3}, NumberCase{3, "13", 1, "2", "123", 2},
                      // Full: inserted at the caret, the front digits fall off, the caret stays.
                      NumberCase{3, "123", 1, "9", "923", 1},
                      NumberCase{3, "123", 0, "9", "123", 0},
                      // Only digits; Backspace works as usual.
                      NumberCase{2, "", 0, "a7-+ ", "7", 1}, NumberCase{3, "123", 3, "\b", "12", 2},
                      NumberCase{3, "123", 2, "\b", "13", 1}));

TEST(NREdit, FocusPutsTheCaretAtTheEnd) {
    EnsureApp();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* edit = new TNREdit(&window);
    layout->addWidget(before);
    layout->addWidget(edit);
    edit->SetLength(3);
    edit->setText(QStringLiteral("123"));
    edit->setCursorPosition(0);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);
    // The caret was at 0, where the row {3, "123", 0, "9"} shows a digit changes nothing; getting
    // "234" from typing 4 therefore shows the focus moved the caret to the end without selecting
    // the text.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_FALSE(edit->hasSelectedText());
    QTest::keyClick(edit, '4');
    EXPECT_EQ(edit->text(), "234");
}

}  // namespace
}  // namespace orvanto
