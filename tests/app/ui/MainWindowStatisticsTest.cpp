#include "app/ui/Orvanto.h"

#include "app/Program.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "platform/IniFile.h"
#include "reference/ui/Statistika.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "TestApp.h"
#include "StartedWindow.h"
#include "TestHome.h"

using namespace orvanto;

namespace {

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
        QAction* item = window.Action(QStringLiteral("Statistics1"));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_EQ(item->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));

        item->trigger();  // an empty band: no window
        EXPECT_FALSE(window.Statistika().isVisible());

        LogQso(window.LogForm(), QStringLiteral("S51A"), QStringLiteral("72"));
        LogQso(window.LogForm(), QStringLiteral("9A1B"), QStringLiteral("80"));
        item->trigger();
        ASSERT_TRUE(window.Statistika().isVisible());
        EXPECT_EQ(window.Statistika().Statistics().distances.validQsos, 2);
        EXPECT_EQ(window.Statistika().Statistics().prefixes.size(), 2u);
        window.Statistika().close();

        auto* button = window.findChild<QToolButton*>(QStringLiteral("SpeedBtn_Statistics"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_TRUE(window.Statistika().isVisible());
        window.Statistika().move(120, 90);
        window.close();
    }
    // The placement went to the settings file under its own section.
    IniFile settings(home.File(QStringLiteral("Orvanto.ini")));
    EXPECT_TRUE(settings.SectionExists(QStringLiteral("_Statistika")));
}

}  // namespace
