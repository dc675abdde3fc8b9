// The keyer's keys as the operator meets them in the main window: where they work and what Esc
// leaves of the entry line.
#include "app/ui/Orvanto.h"

#include "app/Program.h"
#include "app/ui/KavloDockGroup.h"
#include "keyer/ui/KeyerStatus.h"
#include "log/ui/KavloDBGrid.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "StartedContest.h"
#include "TestApp.h"
#include "TestHome.h"

using namespace orvanto;

namespace {

class MainWindowKeyerTest : public StartedContest {
protected:
    KeyerLink& Keyer() { return started_->program.Keyer(); }

    // The widget takes the focus in its own window, which becomes the active one.
    void Focus(QWidget* widget) {
        widget->window()->activateWindow();
        // A floating tool window counts as active with its main window: wait for its own turn.
        ASSERT_TRUE(
            QTest::qWaitFor([widget] { return QApplication::activeWindow() == widget->window(); }));
        widget->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), widget)
            << QApplication::focusWidget()->metaObject()->className() << " "
            << QApplication::focusWidget()->objectName().toStdString() << " active "
            << QApplication::activeWindow()->objectName().toStdString();
    }

};

// Alt+T, Alt+R, Alt+Y and Caps Lock reach the keyer from the entry fields, the grid and the
// tool windows alike.
TEST_F(MainWindowKeyerTest, TheKeyerKeysWorkWhereverTheFocusIs) {
    auto* keyerStatus = Window().findChild<TKavloDockGroup*>(QStringLiteral("KeyerStatus"));
    ASSERT_NE(keyerStatus, nullptr);
    Window().Action(QStringLiteral("CWVoicekeyerstatus1"))->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(keyerStatus));
    auto* pause = keyerStatus->findChild<QLineEdit*>(QStringLiteral("AutoRepeatPause"));
    ASSERT_NE(pause, nullptr);
    // Alt+Y is the sidetone's in CW (the microphone's, in phone, needs a sound card's mixer).
    Log().Entry().SetMode(QStringLiteral("CW"));

    const struct {
        const char* name;
        QWidget* widget;
    } places[] = {
        {"call field", Log().CallField()},
        {"band selector", Log().BandField()},
        {"log grid", Log().Grid()},
        {"keyer status window", pause},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        Focus(place.widget);
        const bool tuning = Keyer().Tuning();
        const bool repeat = Keyer().Controls().AutoRepeat();
        const bool monitor = Keyer().Controls().CWMonitor();
        QTest::keyClick(place.widget, Qt::Key_T, Qt::AltModifier);
        QTest::keyClick(place.widget, Qt::Key_R, Qt::AltModifier);
        QTest::keyClick(place.widget, Qt::Key_Y, Qt::AltModifier);
        Keyer().Controls().SetLamp(TCWKeyer::Lamp::Off);
        QTest::keyClick(place.widget, Qt::Key_CapsLock);
        EXPECT_NE(Keyer().Tuning(), tuning);
        EXPECT_NE(Keyer().Controls().AutoRepeat(), repeat);
        EXPECT_NE(Keyer().Controls().CWMonitor(), monitor);
        // Manual PTT lights the lamp (the transmitter's line is not set up here).
        EXPECT_EQ(Keyer().Controls().Lamp(), TCWKeyer::Lamp::Green);
    }
}

TEST_F(MainWindowKeyerTest, CwFromKeyboardOpensFromTheGridToo) {
    Log().Entry().SetMode(QStringLiteral("CW"));
    QSignalSpy requested(&Keyer(), &KeyerLink::KeyboardSendingRequested);
    for (QWidget* widget : {static_cast<QWidget*>(Log().Grid()),
                            static_cast<QWidget*>(Log().CallField())}) {
        Focus(widget);
        // The keyboard window is modal: it is closed as soon as it shows.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            }
        });
        QTest::keyClick(widget, Qt::Key_K, Qt::AltModifier);
    }
    EXPECT_EQ(requested.count(), 2);
    Keyer().EscapeClick();
}

// The first Esc stops what is being sent and keeps the QSO being typed; with nothing sent, Esc
// clears it as before.
TEST_F(MainWindowKeyerTest, EscWhileTransmittingStopsItAndKeepsTheEntry) {
    Focus(Log().CallField());
    QTest::keyClicks(Log().CallField(), QStringLiteral("S51A"));
    Log().ExchangeField()->setFocus();
    QTest::keyClicks(Log().ExchangeField(), QStringLiteral("72"));

    QTest::keyClick(Log().ExchangeField(), Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(Keyer().Tuning());
    ASSERT_TRUE(Keyer().Transmitting());
    QTest::keyClick(Log().ExchangeField(), Qt::Key_Escape);
    EXPECT_FALSE(Keyer().Tuning());
    EXPECT_FALSE(Keyer().CW().PTTOn());
    EXPECT_EQ(Log().CallField()->text(), QStringLiteral("S51A"));
    EXPECT_EQ(Log().ExchangeField()->text(), QStringLiteral("72"));
    EXPECT_EQ(QApplication::focusWidget(), Log().ExchangeField());

    QTest::keyClick(Log().ExchangeField(), Qt::Key_Escape);
    EXPECT_TRUE(Log().CallField()->text().isEmpty());
    EXPECT_TRUE(Log().ExchangeField()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), Log().CallField());
}

}  // namespace
