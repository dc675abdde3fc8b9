/*
 * Tests TTimeEdit, a time field whose max length picks "hh:mm" (5) or "hh:mm:ss" (8), through
 * keys, StepTime and the mouse. Table rows set the max length, text and caret, type their keys and
 * compare text and caret; in every row the text keeps its length, so digits overwrite in place.
 * Further tests check that StepTime moves by one minute without moving the caret, that moving keys
 * and Return keep their usual line edit behaviour, that clipboard and word-delete shortcuts leave
 * the text alone, and that only a double click emits DoubleClicked.
 */
#include "log/ui/TimeEdit.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <ostream>

#include "TestApp.h"

namespace orvanto {
namespace {

// One table row: the inputs to set, the keys to type, and the text and caret expected afterwards.
struct TimeCase {
    int maxLength;  // 5 for "hh:mm", 8 for "hh:mm:ss"
    const char* start;
    int caret;
    const char* keys;  // '\b' is Backspace, '\x7f' Delete
    const char* expected;
    int expectedCaret;
};

void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << "max " << c.maxLength << " \"" << c.start << "\" caret " << c.caret << " keys \""
        << c.keys << '"';
}

class TimeEditKeys : public ::testing::TestWithParam<TimeCase> {
protected:
    void SetUp() override { EnsureApp(); }
};

TEST_P(TimeEditKeys, OverwritesAtFixedPositions) {
    const TimeCase& c = GetParam();
    TTimeEdit edit;
    edit.setMaxLength(c.maxLength);
    edit.setText(QString::fromLatin1(c.start));
    edit.setCursorPosition(c.caret);
    // Backspace and Delete are mapped to their keys; any other character, including ':' and space,
    // is clicked as its own key.
    for (const char* key = c.keys; *key != '\0'; ++key) {
        if (*key == '\b') {
            QTest::keyClick(&edit, Qt::Key_Backspace);
        } else if (*key == '\x7f') {
            QTest::keyClick(&edit, Qt::Key_Delete);
        } else {
            QTest::keyClick(&edit, *key);
        }
    }
    EXPECT_EQ(edit.text().toStdString(), c.expected);
    EXPECT_EQ(edit.cursorPosition(), c.expectedCaret);
}

// Worked row "2359" from caret 0: 2 sets the hour tens (caret 1), 3 the hour units (caret 2), 5 at
// caret 2 goes to the minute tens (caret 4), and 9 sets the minute units, after which the caret
// returns to 3, giving "23:59".
INSTANTIATE_TEST_SUITE_P(
    HoursAndMinutes, TimeEditKeys,
    ::testing::Values(
        // A whole time typed from the start; the caret comes back to the minutes.
        TimeCase{5, "12:34", 0, "2359", "23:59", 3}, TimeCase{5, "12:34", 0, "0815", "08:15", 3},
        TimeCase{5, "12:34", 3, "07", "12:07", 3},
        // Digits out of range for their position do nothing.
        TimeCase{5, "12:34", 0, "7", "12:34", 0}, TimeCase{5, "12:34", 3, "6", "12:34", 3},
        TimeCase{5, "12:34", 2, "9", "12:34", 2}, TimeCase{5, "12:34", 5, "6", "12:34", 5},
        TimeCase{5, "12:34", 0, "a-", "12:34", 0}, TimeCase{5, "12:34", 4, "x", "12:34", 4},
        // Caret 2 types the tens of minutes; caret 5 retypes them.
        TimeCase{5, "12:34", 2, "5", "12:54", 4}, TimeCase{5, "12:34", 5, "5", "12:54", 4},
        TimeCase{5, "12:34", 1, "9", "19:34", 2},
        // Space and ":" jump to the minutes, but not from caret 4 or 5.
        TimeCase{5, "12:34", 0, " ", "12:34", 3}, TimeCase{5, "12:34", 1, ":", "12:34", 3},
        TimeCase{5, "12:34", 2, " ", "12:34", 3}, TimeCase{5, "12:34", 4, ":", "12:34", 4},
        TimeCase{5, "12:34", 5, " ", "12:34", 5},
        // Backspace only moves the caret back to the start.
        TimeCase{5, "12:34", 1, "\b", "12:34", 0}, TimeCase{5, "12:34", 3, "\b", "12:34", 0},
        TimeCase{5, "12:34", 4, "\b", "12:34", 0}, TimeCase{5, "12:34", 5, "\b", "12:34", 0},
        TimeCase{5, "12:34", 0, "\b", "12:34", 0},
        // Delete never removes anything.
        TimeCase{5, "12:34", 0, "\x7f", "12:34", 0}, TimeCase{5, "12:34", 3, "\x7f", "12:34", 3}));

// With seconds the caret likewise comes back to the minutes (3) after the last seconds digit,
// Backspace from 5 to 7 goes to 3 rather than to 0, and a digit at caret 8 is ignored.
INSTANTIATE_TEST_SUITE_P(WithSeconds, TimeEditKeys,
                         ::testing::Values(TimeCase{8, "12:34:56", 0, "235959", "23:59:59", 3},
                                           TimeCase{8, "12:34:56", 4, "7", "12:37:56", 5},
                                           TimeCase{8, "12:34:56", 6, "0", "12:34:06", 7},
                                           TimeCase{8, "12:34:56", 7, "1", "12:34:51", 3},
                                           TimeCase{8, "12:34:56", 6, "6", "12:34:56", 6},
                                           TimeCase{8, "12:34:56", 5, ":", "12:34:56", 6},
                                           TimeCase{8, "12:34:56", 5, "\b", "12:34:56", 3},
                                           TimeCase{8, "12:34:56", 6, "\b", "12:34:56", 3},
                                           TimeCase{8, "12:34:56", 7, "\b", "12:34:56", 3},
                                           TimeCase{8, "12:34:56", 8, "1", "12:34:56", 8}));

// A starting text, a step direction of +1 or -1, and the text expected after StepTime.
struct StepCase {
    const char* start;
    int direction;
    const char* expected;
};

// The steps wrap at midnight in both directions, a seconds part is dropped ("12:34:56" +1 gives
// "12:35"), and text that is not a valid time ("1x:34", "", "25:00") is left unchanged.
TEST(TimeEdit, StepsByOneMinuteAndKeepsTheCaret) {
    EnsureApp();
    const StepCase cases[] = {
        {"12:34", 1, "12:35"},    {"12:34", -1, "12:33"},
        {"12:59", 1, "13:00"},    {"12:00", -1, "11:59"},
        {"23:59", 1, "00:00"},    {"00:00", -1, "23:59"},
        {"12:34:56", 1, "12:35"}, {"12:34:56", -1, "12:33"},
        {"1x:34", 1, "1x:34"},    {"", 1, ""},
        {"25:00", -1, "25:00"},
    };
    for (const StepCase& c : cases) {
        TTimeEdit edit;
        edit.setMaxLength(8);
        edit.setText(QString::fromLatin1(c.start));
        // Caret 1, or 0 for the empty text, keeps the caret within the text, so the recorded value
        // is the one StepTime has to leave in place.
        edit.setCursorPosition(std::min(1, static_cast<int>(edit.text().size())));
        const int caret = edit.cursorPosition();
        edit.StepTime(c.direction);
        EXPECT_EQ(edit.text().toStdString(), c.expected) << c.start << " by " << c.direction;
        EXPECT_EQ(edit.cursorPosition(), caret) << c.start;
    }
}

// Left and End move the caret as in a plain line edit, and Return emits returnPressed once without
// changing the text.
TEST(TimeEdit, LeavesMovingAndDialogKeysToTheLineEdit) {
    EnsureApp();
    TTimeEdit edit;
    edit.setMaxLength(5);
    edit.setText(QStringLiteral("12:34"));
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_Left);
    EXPECT_EQ(edit.cursorPosition(), 2);
    QTest::keyClick(&edit, Qt::Key_End);
    EXPECT_EQ(edit.cursorPosition(), 5);
    QSignalSpy returns(&edit, &QLineEdit::returnPressed);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
    EXPECT_EQ(edit.text(), "12:34");
}

// From caret 2, paste by Shift+Insert and Ctrl+V, then Ctrl+A, Ctrl+X and Ctrl+Backspace must all
// leave "12:34" as it was.
TEST(TimeEdit, PasteDoesNotBypassTheRules) {
    EnsureApp();
    TTimeEdit edit;
    edit.setMaxLength(5);
    edit.setText(QStringLiteral("12:34"));
    edit.setCursorPosition(2);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "12:34");
}

// A single click must emit nothing; only the double click emits DoubleClicked, once, and neither
// click changes the text.
TEST(TimeEdit, OnlyADoubleClickAsksForTheDateAndTime) {
    EnsureApp();
    TTimeEdit edit;
    edit.setMaxLength(5);
    edit.setText(QStringLiteral("12:34"));
    edit.show();
    QSignalSpy asked(&edit, &TTimeEdit::DoubleClicked);
    QTest::mouseClick(&edit, Qt::LeftButton);
    EXPECT_EQ(asked.count(), 0);
    QTest::mouseDClick(&edit, Qt::LeftButton);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(edit.text(), "12:34");
}

}  // namespace
}  // namespace orvanto
