#include "app/ui/Orvanto.h"

#include "app/Program.h"

#include "app/ui/ExchangeCommands.h"
#include "app/ui/KavloDockGroup.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "TestApp.h"
#include "TestHome.h"

using namespace orvanto;

namespace {

// A main window as the program starts it, its dialogs answered by the test.
struct StartedWindow {
    explicit StartedWindow(std::vector<QString>* messages) {
        window.ShowMessage = [messages](const QString& text) { messages->push_back(text); };
        window.EditHeader = [](ContestHeader& header) {
            header.ContestName = QStringLiteral("KVP");
            header.Call = QStringLiteral("S59ABC");
            header.WWL_sent = QStringLiteral("JN76TO");
            header.LetnicaLicence = QStringLiteral("85");
            header.Band(16).Band = true;
            return true;
        };
        window.show();
        window.Start();
    }
    Program program;
    T_Orvanto window{program};
};

bool MenuEnabled(const T_Orvanto& window, const QString& title) {
    for (QAction* action : window.menuBar()->actions()) {
        if (action->text().remove(u'&') == title) {
            return action->isEnabled();
        }
    }
    ADD_FAILURE() << "no menu " << title.toStdString();
    return false;
}

void LogQso(T_LogForm& form, const QString& call, const QString& exchange) {
    form.CallField()->setFocus();
    QTest::keyClicks(form.CallField(), call);
    QTest::keyClick(form.CallField(), Qt::Key_Return);
    QTest::keyClicks(form.ExchangeField(), exchange);
    QTest::keyClick(form.ExchangeField(), Qt::Key_Return);
}

}  // namespace

TEST(MainWindow, FirstStartHasNoLogAndOnlyTheFileMenu) {
    TestHome home;
    EnsureApp();
    std::vector<QString> messages;
    StartedWindow started(&messages);
    EXPECT_FALSE(started.window.Session().LogOpen());
    EXPECT_FALSE(MenuEnabled(started.window, QStringLiteral("Import/Export")));
    EXPECT_FALSE(MenuEnabled(started.window, QStringLiteral("View")));
    EXPECT_FALSE(MenuEnabled(started.window, QStringLiteral("Settings")));
    EXPECT_TRUE(MenuEnabled(started.window, QStringLiteral("File")));
    EXPECT_TRUE(started.window.LogDock()->isVisible()) << "the log window shows at once";
    EXPECT_TRUE(messages.empty());
}

TEST(MainWindow, ADeletedLastOpenedFileStartsQuietlyWithoutALog) {
    TestHome home;
    EnsureApp();
    {
        IniFile settings(home.File(QStringLiteral("Orvanto.ini")));
        settings.WriteString(QStringLiteral("Main"), QStringLiteral("LastOpened"),
                             home.File(QStringLiteral("gone.vhf")));
    }
    std::vector<QString> messages;
    {
        StartedWindow started(&messages);
        EXPECT_FALSE(started.window.Session().LogOpen());
        started.window.close();
    }
    EXPECT_TRUE(messages.empty());
    const IniFile settings(home.File(QStringLiteral("Orvanto.ini")));
    EXPECT_EQ(settings.ReadString(QStringLiteral("Main"), QStringLiteral("LastOpened"), {}),
              home.File(QStringLiteral("gone.vhf")))
        << "the stale path stays";
}

TEST(MainWindow, ANewContestIsLoggedAndFoundAgainOnTheNextStart) {
    TestHome home;
    EnsureApp();
    const QString contest = home.File(QStringLiteral("kvp.vhf"));
    std::vector<QString> messages;
    {
        StartedWindow started(&messages);
        started.window.NewContest(contest);
        ASSERT_TRUE(started.window.Session().LogOpen());
        EXPECT_TRUE(MenuEnabled(started.window, QStringLiteral("View")));
        T_LogForm& form = started.window.LogForm();
        LogQso(form, QStringLiteral("S51A"), QStringLiteral("72"));
        LogQso(form, QStringLiteral("S51B"), QStringLiteral("80"));
        LogQso(form, QStringLiteral("S51C"), QStringLiteral("91"));
        EXPECT_EQ(form.SentNumberField()->text(), QStringLiteral("4"));
        EXPECT_EQ(started.window.RecentFiles().Entries(), QStringList{contest});
        started.window.close();
    }
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    StartedWindow again(&messages);
    ASSERT_TRUE(again.window.Session().LogOpen());
    EXPECT_EQ(again.window.Session().CurrentFile(), contest);
    EXPECT_EQ(again.window.LogForm().SentNumberField()->text(), QStringLiteral("4"));
    EXPECT_EQ(again.window.RecentFiles().Entries(), QStringList{contest});
}

TEST(MainWindow, TheExchangeCommandsWriteTheirFilesAndAnEdiImportsBack) {
    TestHome home;
    EnsureApp();
    std::vector<QString> messages;
    StartedWindow started(&messages);
    started.window.NewContest(home.File(QStringLiteral("kvp.vhf")));
    LogQso(started.window.LogForm(), QStringLiteral("S51A"), QStringLiteral("72"));
    TExchangeCommands& exchange = started.window.Exchange();
    const QString edi = home.File(QStringLiteral("kvp.edi"));
    exchange.ExportEdi(edi);
    ASSERT_TRUE(QFile::exists(edi));
    const QString adif = home.File(QStringLiteral("kvp.adi"));
    exchange.ExportAdif(adif);
    ASSERT_TRUE(QFile::exists(adif));
    const QString cabrillo = home.File(QStringLiteral("kvp.cbr"));
    exchange.ExportCabrillo(cabrillo);
    EXPECT_TRUE(QFile::exists(cabrillo));
    const QString report = home.File(QStringLiteral("kvp.rep"));
    exchange.ContestReport(report);
    EXPECT_TRUE(QFile::exists(report));

    started.window.NewContest(home.File(QStringLiteral("copy.vhf")));
    exchange.ImportEdi(edi);
    EXPECT_EQ(started.window.LogForm().SentNumberField()->text(), QStringLiteral("2"));
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}
