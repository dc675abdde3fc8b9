#include "log/ui/RSTEdit.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <ostream>

#include "TestApp.h"

namespace orvanto {
namespace {

struct ReportCase {
    int length;
    const char* start;
    bool fresh;  // the focus has just arrived
    int caret;
    const char* keys;  // '\b' is Backspace, '\x7f' Delete
    const char* expected;
    int expectedCaret;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << "length " << c.length << " \"" << c.start << "\"" << (c.fresh ? " fresh" : "")
        << " caret " << c.caret << " keys \"" << c.keys << '"';
}

// The report field sits after another field, so the focus can arrive by Tab.
class RSTEditKeys : public ::testing::TestWithParam<ReportCase> {
protected:
    void SetUp() override {
        EnsureApp();
        auto* layout = new QVBoxLayout(&window_);
        before_ = new QLineEdit(&window_);
        edit_ = new TRSTEdit(&window_);
        layout->addWidget(before_);
        layout->addWidget(edit_);
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        before_->setFocus(Qt::OtherFocusReason);
    }

    void Type(const char* keys) {
        for (const char* key = keys; *key != '\0'; ++key) {
            if (*key == '\b') {
                QTest::keyClick(edit_, Qt::Key_Backspace);
            } else if (*key == '\x7f') {
                QTest::keyClick(edit_, Qt::Key_Delete);
            } else {
                QTest::keyClick(edit_, *key);
            }
        }
    }

    QWidget window_;
    QLineEdit* before_ = nullptr;
    TRSTEdit* edit_ = nullptr;
};

TEST_P(RSTEditKeys, TypesAReport) {
    const ReportCase& c = GetParam();
    edit_->SetLength(c.length);
    edit_->setText(QString::fromLatin1(c.start));
    if (c.fresh) {
        QTest::keyClick(before_, Qt::Key_Tab);
        ASSERT_TRUE(edit_->hasFocus());
    }
    edit_->setCursorPosition(c.caret);
    Type(c.keys);
    EXPECT_EQ(edit_->text().toStdString(), c.expected);
    EXPECT_EQ(edit_->cursorPosition(), c.expectedCaret);
}

INSTANTIATE_TEST_SUITE_P(
    StrengthDigit, RSTEditKeys,
    ::testing::Values(
        // Fresh: the report starts again from "59"; a second digit shifts the pair unless the
        // strength is 6 or more.
        ReportCase{2, "59", true, 2, "5", "55", 2}, ReportCase{2, "59", true, 2, "57", "57", 2},
        ReportCase{2, "59", true, 2, "3", "53", 2}, ReportCase{2, "59", true, 2, "39", "39", 2},
        ReportCase{2, "59", true, 2, "399", "39", 2}, ReportCase{2, "59", true, 2, "365", "35", 2},
        ReportCase{2, "44", true, 2, "7", "57", 2}, ReportCase{3, "599", true, 2, "7", "579", 2},
        ReportCase{3, "599", true, 2, "35", "359", 2}, ReportCase{3, "44", true, 2, "7", "579", 2},
        // Another key between two digits stops the shift.
        ReportCase{2, "59", true, 2, "3x9", "59", 2},
        // Not fresh: the text is kept; two characters of a CW report take a third.
        ReportCase{2, "44", false, 2, "7", "47", 2}, ReportCase{3, "57", false, 2, "9", "579", 2},
        ReportCase{2, "59", false, 2, "0", "59", 2}));

INSTANTIATE_TEST_SUITE_P(
    OtherPositions, RSTEditKeys,
    ::testing::Values(
        // Readability at caret 0; a strength digit there goes to character 2.
        ReportCase{2, "59", false, 0, "3", "39", 1}, ReportCase{2, "59", false, 0, "7", "57", 2},
        ReportCase{2, "5", false, 0, "8", "58", 2}, ReportCase{2, "", false, 0, "7", "", 0},
        ReportCase{2, "59", false, 0, "0", "59", 0}, ReportCase{2, "59", false, 0, "\b", "59", 2},
        ReportCase{3, "599", false, 0, "\b", "599", 3}, ReportCase{2, "59", false, 1, "7", "57", 2},
        ReportCase{2, "5", false, 1, "7", "57", 2}, ReportCase{2, "59", false, 1, "0", "59", 1},
        ReportCase{2, "59", false, 1, "\b", "59", 1}, ReportCase{2, "5", false, 1, "\b", "", 0},
        // Backspace at caret 2 only in a text of at most two characters.
        ReportCase{2, "59", false, 2, "\b", "5", 1}, ReportCase{3, "599", false, 2, "\b", "599", 2},
        // At caret 3 a CW report's third digit is replaced and the caret goes back to 2.
        ReportCase{3, "599", false, 3, "7", "597", 2},
        ReportCase{3, "599", false, 3, "78", "587", 2},
        ReportCase{2, "59a", false, 3, "4", "54a", 2},
        // Normal editing beyond caret 2, within three characters.
        ReportCase{3, "599", false, 3, "\b", "59", 2},
        ReportCase{3, "599", false, 3, "0", "599", 3}, ReportCase{2, "59", false, 2, "x", "59", 2},
        // Propagation marks replace the third character, in lower case.
        ReportCase{2, "59", false, 2, "A", "59a", 2}, ReportCase{3, "599", false, 0, "s", "59s", 2},
        ReportCase{2, "59a", false, 3, "R", "59r", 2}, ReportCase{2, "5", false, 1, "s", "5", 1},
        // Delete never removes anything.
        ReportCase{2, "59", false, 0, "\x7f", "59", 0}));

TEST_F(RSTEditKeys, FocusPutsTheCaretBeforeTheStrength) {
    edit_->SetLength(3);
    edit_->setText(QStringLiteral("579"));
    edit_->setCursorPosition(0);
    QTest::keyClick(before_, Qt::Key_Tab);
    ASSERT_TRUE(edit_->hasFocus());
    EXPECT_FALSE(edit_->hasSelectedText());
    EXPECT_EQ(edit_->cursorPosition(), 2);
}

TEST_F(RSTEditKeys, LeavesMovingAndDialogKeysToTheLineEdit) {
    edit_->setText(QStringLiteral("59"));
    edit_->setCursorPosition(2);
    QTest::keyClick(edit_, Qt::Key_Left);
    EXPECT_EQ(edit_->cursorPosition(), 1);
    QSignalSpy returns(edit_, &QLineEdit::returnPressed);
    QTest::keyClick(edit_, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
    EXPECT_EQ(edit_->text(), "59");
}

}  // namespace
}  // namespace orvanto
