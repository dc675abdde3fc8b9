/*
 * Checks the three small dock windows of the main window: how they start, how their menu actions
 * and visibility are saved to Orvanto.ini and restored, and how they follow posted QSOs and the
 * locator being typed. Each test builds a fresh home folder and a started main window. The first
 * test runs two program starts in a row, so the ini file written when the first window closes is
 * what the second start reads. The lookup helpers record a failure when a child is absent but let
 * the test go on.
 */
#include "app/ui/Orvanto.h"

#include "app/ContestSession.h"
#include "app/Program.h"
#include "app/ui/KavloDockGroup.h"
#include "log/EntryLine.h"
#include "log/ui/LocatorEdit.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "platform/IniFile.h"
#include "reference/ui/MultiplierWindow.h"
#include "reference/ui/QSOMap.h"
#include "reference/ui/ShortStatistics.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "TestApp.h"
#include "StartedWindow.h"
#include "TestHome.h"

using namespace orvanto;

namespace {

// Finds the first child widget of type Window anywhere under the main window. EXPECT_NE rather
// than ASSERT_NE lets it return nullptr, because an ASSERT cannot be used in a function that
// returns a value.
template <typename Window>
Window* Content(const T_Orvanto& window) {
    auto* found = window.findChild<Window*>();
    EXPECT_NE(found, nullptr);
    return found;
}

// Dock groups are found by object name, and that name is the same string as their ini section. The
// section is streamed into a failed check so the message shows which group was missing.
TKavloDockGroup* Group(const T_Orvanto& window, const char* section) {
    auto* group = window.findChild<TKavloDockGroup*>(QString::fromLatin1(section));
    EXPECT_NE(group, nullptr) << section;
    return group;
}

// Posts one QSO through the keyboard, as an operator would. Focus goes to the call field first so
// the key clicks land there. Return in the call field moves on to the exchange field, and Return
// there posts the QSO.
void LogQso(T_LogForm& form, const QString& call, const QString& exchange) {
    form.CallField()->setFocus();
    QTest::keyClicks(form.CallField(), call);
    QTest::keyClick(form.CallField(), Qt::Key_Return);
    QTest::keyClicks(form.ExchangeField(), exchange);
    QTest::keyClick(form.ExchangeField(), Qt::Key_Return);
}

// Each row ties together the dock's object name and ini section, the object name of its menu
// action, and the text shared by the dock title and the action.
const struct {
    const char* section;
    const char* item;
    const char* caption;
} kSmallWindows[] = {
    {"Multiplier_window", "Multiplierwindow1", "Multiplier window"},
    {"ShortStatistics", "Shortstatistics1", "Short statistics"},
    {"QSOMap", "QSOMap1", "QSO Map"},
};

}  // namespace

// The braces around the first run destroy that window before the ini file is read. That makes sure
// the state saved on close is on disk before the second start.
TEST(SmallWindows, StartHiddenAndFloatingAndKeepTheirPlaceBetweenRuns) {
    TestHome home;
    EnsureApp();
    {
        // JN68PA is passed as the own locator that the header dialog stub writes into each new
        // contest.
        StartedWindow started(nullptr, QStringLiteral("JN68PA"));
        T_Orvanto& window = started.window;
        window.NewContest(home.File(QStringLiteral("kvp.vhf")));
        for (const auto& w : kSmallWindows) {
            // SCOPED_TRACE adds the section to every failure inside this loop iteration.
            SCOPED_TRACE(w.section);
            TKavloDockGroup* group = Group(window, w.section);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->windowTitle(), QString::fromLatin1(w.caption));
            EXPECT_FALSE(group->isVisible());
            EXPECT_TRUE(group->isFloating());
            QAction* item = window.Action(QString::fromLatin1(w.item));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->text(), QString::fromLatin1(w.caption));
            EXPECT_TRUE(item->isEnabled());
            EXPECT_FALSE(item->isChecked());
        }
        // Opens two of the three windows and leaves ShortStatistics closed, so the saved state
        // holds both true and false values.
        window.Action(QStringLiteral("Multiplierwindow1"))->trigger();
        window.Action(QStringLiteral("QSOMap1"))->trigger();
        TKavloDockGroup* multipliers = Group(window, "Multiplier_window");
        // Closing before the window is exposed and placed would save no geometry, and the
        // FormWidth check below would then fail.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(multipliers));
        ASSERT_TRUE(QTest::qWaitFor([&] { return multipliers->HasPlacement(); }));
        window.close();
        // gtest evaluates the streamed message only when the check fails. front() is therefore
        // reached only when the list is not empty.
        EXPECT_TRUE(started.messages.empty()) << started.messages.front().toStdString();
    }
    // Each read uses a default opposite to the expected value, so a missing key fails the check
    // just like a wrong one.
    const IniFile settings(home.File(QStringLiteral("Orvanto.ini")));
    EXPECT_TRUE(settings.ReadBool(QStringLiteral("Multiplier_window"), QStringLiteral("Visible"),
                                  false));
    EXPECT_TRUE(settings.ReadBool(QStringLiteral("QSOMap"), QStringLiteral("Visible"), false));
    EXPECT_FALSE(
        settings.ReadBool(QStringLiteral("ShortStatistics"), QStringLiteral("Visible"), true));
    EXPECT_TRUE(settings.ReadBool(QStringLiteral("Multiplier_window"), QStringLiteral("Floating"),
                                  false));
    EXPECT_NE(
        settings.ReadInteger(QStringLiteral("Multiplier_window"), QStringLiteral("FormWidth"), -1),
        -1);

    // A second start from the same home folder must restore the checked actions and the visible,
    // floating multiplier dock.
    StartedWindow again(nullptr, QStringLiteral("JN68PA"));
    EXPECT_TRUE(again.window.Action(QStringLiteral("Multiplierwindow1"))->isChecked());
    EXPECT_TRUE(again.window.Action(QStringLiteral("QSOMap1"))->isChecked());
    EXPECT_FALSE(again.window.Action(QStringLiteral("Shortstatistics1"))->isChecked());
    TKavloDockGroup* multipliers = Group(again.window, "Multiplier_window");
    EXPECT_TRUE(multipliers->isVisible());
    EXPECT_TRUE(multipliers->isFloating());
}

// The multiplier window gets its table from the contest and its data from each posted QSO. The
// locator field feeds both the short statistics and the map on every text change.
TEST(SmallWindows, FollowTheLogAndTheLocatorBeingTyped) {
    TestHome home;
    EnsureApp();
    StartedWindow started(nullptr, QStringLiteral("JN68PA"));
    T_Orvanto& window = started.window;
    T_MultiplierWindow* multipliers = Content<T_MultiplierWindow>(window);
    // Before any contest is open, the multiplier window has no table.
    EXPECT_TRUE(multipliers->TableName().isEmpty()) << "no log yet";

    const QString contest = home.File(QStringLiteral("kvp.vhf"));
    window.NewContest(contest);
    // The table name must be the data file that belongs to the contest file just created.
    EXPECT_EQ(multipliers->TableName(), DataFileOf(contest));
    window.Action(QStringLiteral("Multiplierwindow1"))->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Group(window, "Multiplier_window")));
    // The worked set is kept per mode. The test reads whichever set matches the mode of the log
    // form's current entry, so it does not depend on the default mode.
    const bool cw = window.LogForm().Entry().Mode() == QLatin1String("CW");
    const auto worked = [&] {
        return cw ? multipliers->Worked().cw : multipliers->Worked().ssb;
    };
    // A QSO posted shows at once, with the own number of the header.
    LogQso(window.LogForm(), QStringLiteral("S51A"), QStringLiteral("72"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return worked().contains(72); }));
    // The expected set is the posted 72 plus the header's own 85, read back from OwnExchange
    // below.
    EXPECT_EQ(worked(), (std::set<int>{72, 85}));
    EXPECT_EQ(multipliers->OwnExchange(), QStringLiteral("85"));

    // The locator field, complete or not, reaches the short statistics and the QSO map.
    auto* shortStatistics = Content<T_ShortStatistics>(window);
    auto* map = Content<T_QSOMap>(window);
    QLineEdit* locator = window.LogForm().LocatorField();
    locator->setText(QStringLiteral("KN23AA"));
    EXPECT_EQ(shortStatistics->LblReverseQTF()->text(), QStringLiteral("307°"));
    EXPECT_EQ(map->Locator(), QStringLiteral("KN23AA"));
    locator->setText(QStringLiteral("KN23"));
    EXPECT_EQ(shortStatistics->LblReverseQTF()->text(), QStringLiteral("???"));
    EXPECT_EQ(map->Locator(), QStringLiteral("KN23"));

    // Without a log the multiplier window paints nothing.
    window.OpenContestLog(home.File(QStringLiteral("gone.vhf")));
    EXPECT_TRUE(multipliers->TableName().isEmpty());
}
