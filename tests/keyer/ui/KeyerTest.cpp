/*
 * Checks the keyer settings dialog built over a KeyerMessages store. The dialog has two tabbed
 * pages, CW and SSB, with one box per function key, each filled from the store. CW edits are
 * turned to upper case and written to the store on each keystroke, SSB file names keep their case,
 * and the boxes are refreshed from the store when the dialog is shown. Caption labels list macro
 * tokens: double-clicking one appends its token to the focused CW box, and hovering underlines it
 * only while a CW box has the focus.
 */
#include "keyer/ui/Keyer.h"

#include <gtest/gtest.h>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "TestApp.h"

namespace orvanto {
namespace {

// Finds the caption whose text gives the wanted token through MacroToken, or returns nullptr when
// no caption matches.
QLabel* CaptionOf(const T_Keyer& dialog, const QString& token) {
    for (QLabel* caption : dialog.Captions()) {
        if (MacroToken(caption->text()) == token) {
            return caption;
        }
    }
    return nullptr;
}

// Sends enter or leave events straight to the label, so the underline can be checked at once
// without moving the real mouse. The enter point (1, 1) lies inside the label.
void Hover(QLabel* caption, bool enter) {
    if (enter) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(caption, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(caption, &event);
    }
}

TEST(Keyer, TwoPagesOfBoxesFilledFromTheStore) {
    EnsureApp();
    KeyerMessages messages;
    messages.SetSSBMessage(7, QStringLiteral("/data/seven.wav"));
    T_Keyer dialog(messages);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Keyer settings"));
    ASSERT_EQ(dialog.Pages()->count(), 2);
    EXPECT_EQ(dialog.Pages()->tabText(0), QStringLiteral("CW messages"));
    EXPECT_EQ(dialog.Pages()->tabText(1), QStringLiteral("SSB messages"));
    // Keys run from 1 to kFunctionKeyCount. The CW box on page 0 carries the key's name, and the
    // SSB box on page 1 carries the same name with an 'S' appended.
    for (int key = 1; key <= kFunctionKeyCount; ++key) {
        const QString name = FunctionKeyName(key);
        auto* cw = dialog.Pages()->widget(0)->findChild<QLineEdit*>(name);
        auto* ssb = dialog.Pages()->widget(1)->findChild<QLineEdit*>(name + u'S');
        ASSERT_NE(cw, nullptr) << key;
        ASSERT_NE(ssb, nullptr) << key;
        EXPECT_EQ(cw->text(), messages.CWMessage(key));
        EXPECT_EQ(ssb->text(), messages.SSBMessage(key));
    }
    // Keys not set in this test show what the store holds for them, for example "message1.wav" for
    // SSB key 1.
    EXPECT_EQ(dialog.CWBox(4)->text(), QStringLiteral("$C $H $R $N / $U BK"));
    EXPECT_EQ(dialog.SSBBox(7)->text(), QStringLiteral("/data/seven.wav"));
    EXPECT_EQ(dialog.SSBBox(1)->text(), QStringLiteral("message1.wav"));

    QStringList captions;
    for (const QLabel* caption : dialog.Captions()) {
        captions << caption->text();
    }
    // The captions come in this order, and the $H caption carries line breaks of its own.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("$M - my call"), QStringLiteral("$C - ur call"),
                                     QStringLiteral("$E - call correction"),
                                     QStringLiteral("$H - GA (12-18 GMT), \nGE (18-24 GMT), \n"
                                                    "GM (00-12 GMT)"),
                                     QStringLiteral("$R - RSTsent"), QStringLiteral("$N - NRsent"),
                                     QStringLiteral("$U - my UL")}));
}

TEST(Keyer, EditsAreUpperCaseAndReachTheStoreAtOnce) {
    EnsureApp();
    KeyerMessages messages;
    T_Keyer dialog(messages);
    dialog.CWBox(10)->setFocus();
    // Typed lower case appears upper case both in the box and in the store, with no confirming
    // step.
    QTest::keyClicks(dialog.CWBox(10), QStringLiteral("qrl? de $m"));
    EXPECT_EQ(dialog.CWBox(10)->text(), QStringLiteral("QRL? DE $M"));
    EXPECT_EQ(messages.CWMessage(10), QStringLiteral("QRL? DE $M"));

    // Text set from code also reaches the store, and SSB file names are not upper-cased.
    dialog.SSBBox(2)->setText(QStringLiteral("/voice/Tu.wav"));
    EXPECT_EQ(messages.SSBMessage(2), QStringLiteral("/voice/Tu.wav")) << "file names keep case";

    // A message changed elsewhere (Shift+F-key) shows when the dialog is shown again.
    messages.SetCWMessage(3, QStringLiteral("LOC?"));
    // Showing the dialog again reloads the boxes from the store.
    dialog.show();
    EXPECT_EQ(dialog.CWBox(3)->text(), QStringLiteral("LOC?"));
}

TEST(Keyer, DoubleClickedCaptionAppendsItsTokenToTheFocusedBox) {
    EnsureApp();
    KeyerMessages messages;
    messages.SetCWMessage(5, QStringLiteral("TU"));
    T_Keyer dialog(messages);
    dialog.show();
    dialog.CWBox(5)->setFocus();
    // The cursor is put at the start, yet the tokens are appended at the end. Adding "TU" (2) +
    // "$R" (2) + "$H" (2) leaves the cursor at 6.
    dialog.CWBox(5)->setCursorPosition(0);

    QTest::mouseDClick(CaptionOf(dialog, QStringLiteral("$R")), Qt::LeftButton);
    QTest::mouseDClick(CaptionOf(dialog, QStringLiteral("$H")), Qt::LeftButton);
    EXPECT_EQ(dialog.CWBox(5)->text(), QStringLiteral("TU$R$H"));
    EXPECT_EQ(dialog.CWBox(5)->cursorPosition(), 6);
    EXPECT_EQ(messages.CWMessage(5), QStringLiteral("TU$R$H"));
    EXPECT_EQ(dialog.focusWidget(), dialog.CWBox(5)) << "the box keeps the focus";

    // With a file-name box focused the captions do nothing.
    dialog.Pages()->setCurrentIndex(1);
    dialog.SSBBox(5)->setFocus();
    QTest::mouseDClick(CaptionOf(dialog, QStringLiteral("$M")), Qt::LeftButton);
    EXPECT_EQ(dialog.SSBBox(5)->text(), QStringLiteral("message5.wav"));
    EXPECT_EQ(dialog.CWBox(5)->text(), QStringLiteral("TU$R$H"));
}

TEST(Keyer, CaptionUnderlinedOnHoverOnlyWhileAMessageBoxHasTheFocus) {
    EnsureApp();
    KeyerMessages messages;
    T_Keyer dialog(messages);
    dialog.show();
    QLabel* caption = CaptionOf(dialog, QStringLiteral("$N"));
    ASSERT_NE(caption, nullptr);

    // With an SSB file-name box focused, hovering does not underline the caption.
    dialog.SSBBox(1)->setFocus();
    Hover(caption, true);
    EXPECT_FALSE(caption->font().underline());
    Hover(caption, false);

    dialog.CWBox(2)->setFocus();
    Hover(caption, true);
    EXPECT_TRUE(caption->font().underline());
    Hover(caption, false);
    // Leaving the caption removes the underline again.
    EXPECT_FALSE(caption->font().underline());
}

}  // namespace
}  // namespace orvanto
