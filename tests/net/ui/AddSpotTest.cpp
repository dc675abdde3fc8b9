/*
 * Drives the spot and sked announcement dialog with simulated keys and checks the command text it
 * builds. PrepareSpot or PrepareSked fills the fields before the dialog is shown. Open then waits
 * for activation so key clicks reach the focused widget. Enter and Space move focus through
 * frequency, callsign and remarks, and Enter in the remarks accepts; ResultText gives the line to
 * send.
 */
#include "TestApp.h"
#include "net/ui/AddSpot.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace orvanto {
namespace {

class AddSpotTest : public ::testing::Test {
protected:
    // Opens the dialog the way the program does and waits for it to take the keyboard.
    void Open() {
        dialog_.show();
        dialog_.activateWindow();
        // Without an active window there is no focus widget, and key clicks would go nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }

    T_AddSpot dialog_;
};

TEST_F(AddSpotTest, ASpotIsTypedFieldByFieldAndEnterInTheRemarksAnnouncesIt) {
    // Frequency is in kHz and shown without decimals when whole; the call is upper-cased.
    dialog_.PrepareSpot(144300.0, QStringLiteral("ok2abc"));
    Open();
    EXPECT_EQ(dialog_.windowTitle(), "Announce packet spot");
    EXPECT_EQ(dialog_.Frequency()->text(), "144300");
    EXPECT_EQ(dialog_.Callsign()->text(), "OK2ABC");
    ASSERT_EQ(Focused(), dialog_.Frequency());

    dialog_.Frequency()->selectAll();
    QTest::keyClicks(Focused(), "432100.5");
    QTest::keyClick(Focused(), Qt::Key_Return);
    ASSERT_EQ(Focused(), dialog_.Callsign()) << "Enter in the frequency moves on";
    EXPECT_TRUE(dialog_.isVisible());
    dialog_.Callsign()->clear();
    QTest::keyClicks(Focused(), "s51zz/p");
    QTest::keyClick(Focused(), Qt::Key_Space);
    ASSERT_EQ(Focused(), dialog_.Remarks()) << "space in the call moves on";
    QTest::keyClicks(Focused(), "JN75 tnx");
    QTest::keyClick(Focused(), Qt::Key_Return);

    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    // The result joins "DX", the frequency as typed, the upper-cased call and the remarks with
    // single spaces.
    EXPECT_EQ(dialog_.ResultText(), "DX 432100.5 S51ZZ/P JN75 tnx");
}

// At 10 GHz the node gets the frequency as digits, not "1.03682e+07".
TEST_F(AddSpotTest, AMicrowaveSpotGoesToTheNodeInFixedNotation) {
    dialog_.PrepareSpot(10368200.5, QStringLiteral("ok1kkw"));
    Open();
    // Three Enters walk frequency, callsign and remarks, and only the last one accepts. Empty
    // remarks leave a trailing space in the result.
    QTest::keyClick(Focused(), Qt::Key_Return);
    QTest::keyClick(Focused(), Qt::Key_Return);
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    EXPECT_EQ(dialog_.ResultText(), "DX 10368200.5 OK1KKW ");
}

TEST_F(AddSpotTest, FieldsKeepTheirLengthsAndEscCancels) {
    dialog_.PrepareSpot(1296205.55, QString());
    EXPECT_EQ(dialog_.Frequency()->text(), "1296205.55") << "fixed, with its decimals";
    Open();
    dialog_.Callsign()->setFocus();
    QTest::keyClicks(dialog_.Callsign(), "abcdefghijklmnopq");
    // The callsign keeps 14 characters; below, 40 typed remarks keep 30.
    EXPECT_EQ(dialog_.Callsign()->text(), "ABCDEFGHIJKLMN");
    // Keypad Enter moves on like Return.
    QTest::keyClick(dialog_.Callsign(), Qt::Key_Enter);
    QTest::keyClicks(Focused(), QString(40, u'r'));
    EXPECT_EQ(dialog_.Remarks()->text(), QString(30, u'r'));
    QTest::keyClick(Focused(), Qt::Key_Escape);
    EXPECT_EQ(dialog_.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog_.isVisible());
}

TEST_F(AddSpotTest, ASkedOffersTheFrequencyListAndRemembersTheChoice) {
    // In sked mode a list replaces the frequency field and shows two decimals. Focus starts in the
    // remarks with the cursor at the end, so typing appends to the given text.
    dialog_.PrepareSked({144300.0, 432212.5}, QStringLiteral("OK1KHL"),
                        QStringLiteral("JO60 85° "));
    Open();
    EXPECT_EQ(dialog_.windowTitle(), "Announce sked");
    EXPECT_FALSE(dialog_.Frequency()->isVisible());
    ASSERT_TRUE(dialog_.FrequencyList()->isVisible());
    ASSERT_EQ(dialog_.FrequencyList()->count(), 2);
    EXPECT_EQ(dialog_.FrequencyList()->itemText(1), "432212.50");
    ASSERT_EQ(Focused(), dialog_.Remarks());
    EXPECT_EQ(dialog_.Remarks()->cursorPosition(), dialog_.Remarks()->text().size());

    dialog_.FrequencyList()->setCurrentIndex(1);
    QTest::keyClicks(Focused(), "QRV");
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    // A sked has no "DX" prefix, and the given remarks' trailing space separates them from the
    // typed "QRV".
    EXPECT_EQ(dialog_.ResultText(), "432212.50 OK1KHL JO60 85° QRV");

    // Preparing another sked keeps the list entry chosen before.
    dialog_.PrepareSked({144300.0, 432212.5}, QStringLiteral("S51ZZ"), QString());
    EXPECT_EQ(dialog_.FrequencyList()->currentText(), "432212.50");
    // Back to a spot: the frequency field again.
    dialog_.PrepareSpot(50150.0, QStringLiteral("OK1ABC"));
    // PrepareSpot brings back the frequency field, and ResultText can be read without showing the
    // dialog again.
    EXPECT_EQ(dialog_.ResultText(), "DX 50150 OK1ABC ");
}

}  // namespace
}  // namespace orvanto
