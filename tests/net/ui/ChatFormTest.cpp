/*
 * Exercises the chat window over a real StationNetwork that broadcasts UDP on the loopback. The
 * fixture picks a free port, fixes the clock so timestamps are predictable, turns the new-message
 * sound off, and shows the form. Tests then type or click in the form and check the last datagram,
 * the memo text, and the frame colour that flashes while a message is new.
 */
#include "net/ui/ChatForm.h"

#include "net/StationNetwork.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include "TestApp.h"

namespace orvanto {
namespace {

constexpr int kWaitMs = 5000;

quint16 FreePort() {
    QUdpSocket socket;
    // Binding port 0 lets the system choose a port, which is free again once the socket is
    // destroyed; a failed bind returns 0.
    return socket.bind(QHostAddress::AnyIPv4, 0) ? socket.localPort() : 0;
}

// A shown chat window over a station that broadcasts to 127.255.255.255 on a free port.
class ChatFormTest : public ::testing::Test {
protected:
    ChatFormTest() {
        EnsureApp();
        network_.SetPort(FreePort());
        network_.SetBroadcastAddress(QStringLiteral("127.255.255.255"));
        network_.SetNickname(QStringLiteral("144 MHz"));
        network_.SetSoundOnNewMessage(false);
        // The fixed clock gives every line the "<09:07>" prefix.
        network_.SetClock([] { return QDateTime(QDate(2026, 5, 2), QTime(9, 7), Qt::UTC); });
        form_.show();
    }

    StationNetwork network_;
    // Declared after network_, so the form is built on an already constructed network.
    T_ChatForm form_{network_};
};

TEST_F(ChatFormTest, EnterSendsTheBoxAsAChatLineAndEmptiesIt) {
    EXPECT_EQ(form_.windowTitle(), QStringLiteral("Chat Window"));
    form_.Box()->setFocus();
    QTest::keyClicks(form_.Box(), QStringLiteral("QRV 432"));
    QTest::keyClick(form_.Box(), Qt::Key_Return);
    // A chat line is "<HH:MM>", the nickname, a colon and the text.
    EXPECT_EQ(network_.LastDatagram(), QStringLiteral("<09:07>144 MHz: QRV 432"));
    EXPECT_TRUE(form_.Box()->text().isEmpty());
    // It comes back by broadcast and is shown, without being news.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form_.Memo()->toPlainText() == QStringLiteral("<09:07>144 MHz: QRV 432"); },
        kWaitMs))
        << form_.Memo()->toPlainText().toStdString();
    // The station's own line coming back does not raise NewMessage.
    EXPECT_FALSE(network_.NewMessage());
}

TEST_F(ChatFormTest, ADoubleClickOnTheMemoOrTheBoxSendsRoger) {
    for (QWidget* target : {form_.Memo()->viewport(), static_cast<QWidget*>(form_.Box())}) {
        SCOPED_TRACE(target->objectName().toStdString());
        // Sending something else first keeps the Roger check from passing on the previous
        // iteration's datagram.
        network_.SendChat(QStringLiteral("other"));
        ASSERT_NE(network_.LastDatagram(), QStringLiteral("<09:07>144 MHz: Roger"));
        QTest::mouseDClick(target, Qt::LeftButton);
        EXPECT_EQ(network_.LastDatagram(), QStringLiteral("<09:07>144 MHz: Roger"));
    }
}

TEST_F(ChatFormTest, TheFrameFlashesWhileThereIsANewMessageAndAClickEndsIt) {
    // The two colours must differ, or a flash could not be told from rest.
    ASSERT_NE(T_ChatForm::ButtonFace(), T_ChatForm::ActiveCaption());
    EXPECT_EQ(form_.FrameColour(), T_ChatForm::ButtonFace());

    // Dispatch injects a line as if another station had sent it; the frame then alternates between
    // the two colours.
    network_.Dispatch(QStringLiteral("<09:08>432 MHz: QSY 432.200?"));
    EXPECT_TRUE(network_.NewMessage());
    EXPECT_EQ(form_.Memo()->toPlainText(), QStringLiteral("<09:08>432 MHz: QSY 432.200?"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_.FrameColour() == T_ChatForm::ActiveCaption(); },
                                kWaitMs));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form_.FrameColour() == T_ChatForm::ButtonFace(); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_.FrameColour() == T_ChatForm::ActiveCaption(); },
                                kWaitMs));

    for (QWidget* target : {form_.Memo()->viewport(), static_cast<QWidget*>(form_.Box())}) {
        // NewMessage is set again before each click, so each target is shown to clear it on its
        // own.
        network_.SetNewMessage(true);
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_FALSE(network_.NewMessage());
    }
    // Cleared, the frame goes back to button face and stays there.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form_.FrameColour() == T_ChatForm::ButtonFace(); }, kWaitMs));
    int ticksSeen = 0;
    // Three looks, one notice interval apart.
    QTimer probe;
    // Ticks every 500 ms; three of them, about 1.5 s, show that the frame stays at ButtonFace.
    probe.setInterval(500);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++ticksSeen;
        EXPECT_EQ(form_.FrameColour(), T_ChatForm::ButtonFace());
    });
    probe.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticksSeen >= 3; }, kWaitMs));
}

}  // namespace
}  // namespace orvanto
