// The options as the main window hands them on: the log window's colours at once, the clock's
// lines both ways and the "PUBLISH" button.

#include "app/ui/Orvanto.h"

#include "app/Program.h"
#include "app/ResultPublisher.h"
#include "app/ui/Clock.h"
#include "app/ui/KavloColor.h"
#include "app/ui/Options.h"
#include "reference/ui/Statistika.h"
#include "log/ui/KavloDBGrid.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "log/ui/TimeEdit.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <vector>

#include "TestApp.h"
#include "TestHome.h"

namespace orvanto {
namespace {

// "PUBLISH" is shown while its place in the tool bar is (the tool bar lays it out later).
bool PublishButtonShown(const T_Orvanto& window) {
    // The check does not read the button's own visibility. It finds the QAction the tool bar holds
    // for the button widget and reads that action's visibility, which is what the tool bar uses to
    // show or hide the widget.
    const auto* bar = window.findChild<QToolBar*>(QStringLiteral("PanelShortcuts"));
    const auto* button = window.findChild<QToolButton*>(QStringLiteral("SpeedBtn_Publish"));
    EXPECT_NE(bar, nullptr);
    EXPECT_NE(button, nullptr);
    for (QAction* action : bar->actions()) {
        if (bar->widgetForAction(action) == button) {
            return action->isVisible();
        }
    }
    // Reached only when no action of the bar maps to the button; the failure is recorded, and
    // false makes the caller's check fail too.
    ADD_FAILURE() << "PUBLISH is not in the tool bar";
    return false;
}

// The main window as the program starts it; the options dialog is shown without blocking.
struct OptionsWindow {
    // The callbacks are set before Start, so any message or warning raised while the window starts
    // is collected in the vectors the tests inspect.
    OptionsWindow() {
        window = std::make_unique<T_Orvanto>(program);
        window->ShowMessage = [this](const QString& text) { messages.push_back(text); };
        window->Options().ShowWarning = [this](const QString& text) { warnings.push_back(text); };
        window->show();
        window->Start();
    }
    template <typename T>
    T* Control(const char* name) {
        // findChild searches the whole child tree of the options dialog by object name. A missing
        // control is recorded as a failure naming it, and null is returned to the caller.
        T* control = window->Options().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void ShowOptions() {
        window->Options().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window->Options()));
    }
    // The tests that follow expect the main window to have taken the dialog's settings once this
    // click returns.
    void CloseOptions() { QTest::mouseClick(Control<QPushButton>("BitBtn1"), Qt::LeftButton); }
    // Picks a colour in one of the options' colour panels, as the colour dialog would.
    void PickColour(const char* panel, const QColor& colour) {
        auto* control = Control<TKavloColor>(panel);
        // Instead of opening a dialog, the double click gets the given colour back at once and
        // applies it, so no window is shown.
        control->ChooseColor = [colour](const QColor&, QWidget*) {
            return std::optional<QColor>(colour);
        };
        QTest::mouseDClick(control, Qt::LeftButton);
    }
    T_Clock* Clock() const { return window->findChild<T_Clock*>(); }
    bool PublishShown() const { return PublishButtonShown(*window); }

    // Members are built in declaration order: the application exists before TestHome and Program.
    // The window is declared last, so it is destroyed first, before the program it was made from.
    QApplication* app = EnsureApp();
    TestHome home;
    Program program;
    std::vector<QString> messages;
    std::vector<QString> warnings;
    std::unique_ptr<T_Orvanto> window;
};

TEST(MainWindowOptions, TheLogTabsColoursAndFontSizeReachTheLogWindowAtOnce) {
    OptionsWindow w;
    // The dialog stays open for the whole test, and each check reads the log window right after
    // the pick, so every change must arrive without closing the options.
    w.ShowOptions();
    T_LogForm& log = w.window->LogForm();
    w.PickColour("ColorInputFont", Qt::darkMagenta);
    EXPECT_EQ(log.ExchangeField()->palette().color(QPalette::Text), QColor(Qt::darkMagenta));
    EXPECT_EQ(log.TimeField()->palette().color(QPalette::Text), QColor(Qt::darkMagenta));
    EXPECT_EQ(log.QtfLabel()->palette().color(QPalette::WindowText), QColor(Qt::darkMagenta));
    w.PickColour("ColorSentQSONumberBackground", Qt::yellow);
    EXPECT_EQ(log.SentNumberField()->palette().color(QPalette::Base), QColor(Qt::yellow));
    w.PickColour("ColorLogBackground", Qt::cyan);
    EXPECT_EQ(log.Grid()->palette().color(QPalette::Base), QColor(Qt::cyan));
    // Changing the spin box alone, with no close, must reach the grid's font.
    w.Control<QSpinBox>("EditLogFontSize")->setValue(15);
    EXPECT_EQ(log.Grid()->font().pointSize(), 15);
    EXPECT_TRUE(w.window->Options().isVisible()) << "all of it while the dialog is open";
}

TEST(MainWindowOptions, TheClockChecksFollowTheClockMenuAndApplyingSetsIt) {
    OptionsWindow w;
    ASSERT_NE(w.Clock(), nullptr);
    // The clock's menu item is switched off before the options open, so an unchecked box proves
    // the options read the clock when shown; the QSO-number line keeps its default of on.
    w.Clock()->ShowTimeItem()->setChecked(false);
    w.ShowOptions();
    auto* showTime = w.Control<QCheckBox>("CheckClockShowTime");
    auto* showNumber = w.Control<QCheckBox>("CheckClockShowQSONumber");
    EXPECT_FALSE(showTime->isChecked());
    EXPECT_TRUE(showNumber->isChecked());
    showTime->setChecked(true);
    showNumber->setChecked(false);
    // Only closing applies the boxes: both lines are flipped in the dialog and read back from the
    // clock after the close.
    w.CloseOptions();
    EXPECT_TRUE(w.Clock()->ShowTime());
    EXPECT_FALSE(w.Clock()->ShowQSONumber());
}

TEST(MainWindowOptions, PublishAppearsWhenPublishingIsSwitchedOnAndGoesWhenItIsOff) {
    OptionsWindow w;
    // With the default settings publishing is off at start.
    EXPECT_FALSE(w.PublishShown());
    w.ShowOptions();
    w.Control<QCheckBox>("CheckPublishToWeb")->setChecked(true);
    w.CloseOptions();
    EXPECT_TRUE(w.PublishShown());
    w.ShowOptions();
    w.Control<QCheckBox>("CheckPublishToWeb")->setChecked(false);
    w.CloseOptions();
    EXPECT_FALSE(w.PublishShown());
    // Switching publishing on and then off must raise no warning.
    EXPECT_TRUE(w.warnings.empty());
}

TEST(MainWindowOptions, TheStatisticsWindowTakesItsPagesAndAntennaAngleWhenTheOptionsClose) {
    OptionsWindow w;
    T_Statistika& statistics = w.window->Statistika();
    EXPECT_TRUE(statistics.Tabs().isTabVisible(T_Statistika::WorkedMap));
    w.ShowOptions();
    auto* pages = w.Control<QListWidget>("ListStatisticsToView");
    // Unchecking the "Worked UL-map" entry hides only the WorkedMap page at close, while
    // WorkedFields stays visible.
    pages->findItems(QStringLiteral("Worked UL-map"), Qt::MatchExactly).front()->setCheckState(
        Qt::Unchecked);
    auto* angle = w.Control<QLineEdit>("EditAntennaAngle");
    // The angle is typed as text and read back from the statistics window as the integer 44.
    angle->setText(QStringLiteral("44"));
    w.CloseOptions();
    EXPECT_FALSE(statistics.Tabs().isTabVisible(T_Statistika::WorkedMap));
    EXPECT_TRUE(statistics.Tabs().isTabVisible(T_Statistika::WorkedFields));
    EXPECT_EQ(statistics.AntennaAngle(), 44);
}

TEST(MainWindowOptions, TheAnnouncingTabSharesThePasswordAndShowsThePublishersReplies) {
    OptionsWindow w;
    ResultPublisher& publisher = w.program.Publisher();
    // The field shows the password set on the publisher before the dialog opens, and typing into
    // it writes back to the publisher at once, with no close.
    publisher.SetFtpPassword(QStringLiteral("asked at the first upload"));
    w.ShowOptions();
    auto* password = w.Control<QLineEdit>("EditFTPPassword");
    EXPECT_EQ(password->text(), QStringLiteral("asked at the first upload"));
    password->clear();
    QTest::keyClicks(password, QStringLiteral("s3cret"));
    EXPECT_EQ(publisher.FtpPassword(), QStringLiteral("s3cret"));

    emit publisher.RepliesChanged({QStringLiteral("HTTP/1.0 200 OK")},
                                  {QStringLiteral("line 1"), QStringLiteral("line 2")});
    EXPECT_EQ(w.Control<QPlainTextEdit>("MemoHeader")->toPlainText(), QStringLiteral("HTTP/1.0 200 OK"));
    EXPECT_EQ(w.Control<QPlainTextEdit>("MemoDetail")->toPlainText(), QStringLiteral("line 1\nline 2"));
    w.CloseOptions();
    // Even after the close, reading the password from the settings file under "Announceing" with
    // an empty default gives an empty string.
    EXPECT_TRUE(w.program.SettingsFile()
                    .ReadString(QStringLiteral("Announceing"), QStringLiteral("FTPPassword"), {})
                    .isEmpty());
}

TEST(MainWindowOptions, StartWarnsOfAMissingBackupDirectoryAndStillRunsTheBackupTimer) {
    EnsureApp();
    TestHome home;
    {
        Program program;
        program.ProgramSettings().SetBoolean(setting::EnableBackup, true);
        program.ProgramSettings().SetText(setting::BackupDirectory,
                                          home.File(QStringLiteral("nowhere/")));
        // With FTP upload on, PUBLISH is shown at start; the warning callback checks that it
        // already is when the warning arrives.
        program.ProgramSettings().SetBoolean(setting::FTPUpload, true);
    }
    // The program reads the settings written above when it starts.
    Program program;
    T_Orvanto window(program);
    std::vector<QString> warnings;
    window.ShowMessage = [](const QString&) {};
    window.Options().ShowWarning = [&](const QString& text) {
        warnings.push_back(text);
        EXPECT_TRUE(PublishButtonShown(window)) << "PUBLISH is shown before the warning";
    };
    window.show();
    window.Start();
    // Exactly one warning is raised, and despite it the backup timer runs with 60000 ms, one
    // minute.
    EXPECT_EQ(warnings, std::vector<QString>{QStringLiteral("Backup directory does not exist!")});
    EXPECT_TRUE(program.Entry().BackupTimerActive());
    EXPECT_EQ(program.Entry().BackupTimerInterval(), 60000);
}

}  // namespace
}  // namespace orvanto
