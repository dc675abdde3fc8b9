/*
 * Tests that open the statistics window from the main window and check its counts against the log.
 * Each test starts a window in a fresh test home, opens a new contest and types QSOs into the log
 * form. The first test opens the statistics through both the menu action and the toolbar button,
 * then checks that closing the window stores its placement in the settings file. The second test
 * imports an ADIF file while the statistics window stays open and checks that the worked squares
 * count the new QSOs.
 */
#include "app/ui/Orvanto.h"

#include "app/Program.h"
#include "app/ui/ExchangeCommands.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "platform/IniFile.h"
#include "reference/ui/Statistika.h"
#include "reference/ui/WorkedSquaresView.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "TestApp.h"
#include "StartedWindow.h"
#include "TestHome.h"

using namespace orvanto;

namespace {

// Enters one QSO the way a keyboard user would: the call and Return in the call field, then the
// exchange and Return in the exchange field. The counts later in this file rely on that last
// Return storing the QSO.
void LogQso(T_LogForm& form, const QString& call, const QString& exchange) {
    form.CallField()->setFocus();
    QTest::keyClicks(form.CallField(), call);
    QTest::keyClick(form.CallField(), Qt::Key_Return);
    QTest::keyClicks(form.ExchangeField(), exchange);
    QTest::keyClick(form.ExchangeField(), Qt::Key_Return);
}

TEST(MainWindowStatistics, MenuAndButtonShowTheBandsStatisticsOnceItHasQsos) {
    TestHome home;
    EnsureApp();
    {
        StartedWindow started;
        T_Orvanto& window = started.window;
        window.NewContest(home.File(QStringLiteral("kvp.vhf")));
        ASSERT_TRUE(window.Session().LogOpen());
        // The action is looked up by its object name; the statistics window is reached through the
        // main window's accessor, so the same object serves the menu and the button.
        QAction* item = window.Action(QStringLiteral("Statistics1"));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_EQ(item->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));

        item->trigger();  // an empty band: no window
        EXPECT_FALSE(window.Statistika().isVisible());

        // Two calls with different prefixes, S51 and 9A, so the prefix table ends with two rows
        // and both QSOs count as valid distances.
        LogQso(window.LogForm(), QStringLiteral("S51A"), QStringLiteral("72"));
        LogQso(window.LogForm(), QStringLiteral("9A1B"), QStringLiteral("80"));
        item->trigger();
        ASSERT_TRUE(window.Statistika().isVisible());
        EXPECT_EQ(window.Statistika().Statistics().distances.validQsos, 2);
        EXPECT_EQ(window.Statistika().Statistics().prefixes.size(), 2u);
        // Closing first makes the button click below show the window again rather than find it
        // already open.
        window.Statistika().close();

        auto* button = window.findChild<QToolButton*>(QStringLiteral("SpeedBtn_Statistics"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_TRUE(window.Statistika().isVisible());
        // Moves the window so it has a placement to save when the main window closes.
        window.Statistika().move(120, 90);
        // The window closes inside the block, so the StartedWindow is gone before the settings
        // file is read below.
        window.close();
    }
    // The placement went to the settings file under its own section.
    IniFile settings(home.File(QStringLiteral("Orvanto.ini")));
    EXPECT_TRUE(settings.SectionExists(QStringLiteral("_Statistika")));
}

// QSOs with locators come into the log (an import) while the statistics window stays open:
// its worked squares show them when next painted.
TEST(MainWindowStatistics, TheWorkedSquaresFollowTheLogWhileTheWindowStaysOpen) {
    TestHome home;
    EnsureApp();
    StartedWindow started;
    T_Orvanto& window = started.window;
    window.NewContest(home.File(QStringLiteral("kvp.vhf")));
    ASSERT_TRUE(window.Session().LogOpen());
    LogQso(window.LogForm(), QStringLiteral("S51A"), QStringLiteral("72"));
    window.Action(QStringLiteral("Statistics1"))->trigger();
    T_Statistika& statistika = window.Statistika();
    // Waits until the window is really on screen, since the squares view computes only when it
    // paints.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&statistika));
    statistika.Tabs().setCurrentIndex(T_Statistika::WorkedFields);
    auto* squares = statistika.findChild<TWorkedSquaresView*>();
    ASSERT_NE(squares, nullptr);
    // A synchronous repaint, so the statistics are brought up to date before they are read.
    squares->repaint();
    // The exchange 72 carries no locator, so no square has any QSO yet.
    EXPECT_EQ(statistika.Statistics().squares.largest, 0) << "no QSO has a locator yet";

    const QString adif = home.File(QStringLiteral("more.adi"));
    QFile file(adif);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two QSOs whose six-character locators JN86AA and JN86BB share the four-character square
    // JN86, so the import should add one square with two QSOs.
    file.write("<ADIF_VER:5>3.1.4<EOH>\n"
               "<CALL:5>S52AB<QSO_DATE:8>20240309<TIME_ON:4>0710<BAND:3>80m<MODE:2>CW"
               "<SRX_STRING:2>70<GRIDSQUARE:6>JN86AA<EOR>\n"
               "<CALL:5>S53CD<QSO_DATE:8>20240309<TIME_ON:4>0720<BAND:3>80m<MODE:2>CW"
               "<SRX_STRING:2>71<GRIDSQUARE:6>JN86BB<EOR>\n");
    file.close();
    TExchangeCommands& exchange = window.Exchange();
    QStringList said;
    // The hooks replace the dialogs: every message and error is collected for the failure output,
    // and every yes/no question is answered yes.
    exchange.ShowMessage = [&said](const QString& text) { said << text; };
    exchange.ShowError = [&said](const QString& text) { said << text; };
    exchange.AskYesNo = [](const QString&) { return true; };
    exchange.ImportAdif(adif);
    // The import must not have closed the statistics window; the collected messages explain a
    // failure.
    ASSERT_TRUE(statistika.isVisible()) << said.join(u'\n').toStdString();

    squares->repaint();
    const WorkedSquares& now = statistika.Statistics().squares;
    ASSERT_EQ(now.squares.size(), 1U) << said.join(u'\n').toStdString();
    EXPECT_EQ(now.squares.front().square, QStringLiteral("JN86"));
    EXPECT_EQ(now.squares.front().qsos, 2);
    window.close();
}

}  // namespace
