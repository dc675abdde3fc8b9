/*
 * Exercises TPublishControl, which starts the program's result publisher from a tool button,
 * against a local recording FTP server and, in one test, a recording HTTP server. SetUp builds a
 * Program in a test home with a newly created contest log attached and points the FTP settings at
 * the server. It then puts the button on a tool bar and replaces the control's message, status and
 * password callbacks with recorders. ClickAndWait presses the button and waits for the publisher
 * to go idle, checking the busy bar and button on the way. Tests then read the recorded messages,
 * statuses, prompt count and server state.
 */
#include "app/ui/PublishControl.h"

#include "PublishServers.h"
#include "TestApp.h"
#include "TestHome.h"
#include "app/Program.h"
#include "app/ResultPublisher.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace orvanto {
namespace {

// The "PUBLISH" button on a tool bar, over a program with an open contest log that uploads
// its report to a local FTP server.
class PublishControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        // The Program is given the Temp/ folder and the server the ftp folder, so both must exist
        // first.
        ASSERT_TRUE(QDir().mkpath(home_.File(QStringLiteral("Temp"))));
        ASSERT_TRUE(QDir().mkpath(home_.File(QStringLiteral("ftp"))));
        program_ = std::make_unique<Program>(home_.File(QStringLiteral("Orvanto.ini")),
                                             home_.File(QStringLiteral("Temp/")));
        Settings& settings = program_->ProgramSettings();
        settings.SetText(setting::BackupDirectory, home_.Path());
        const QString path = home_.File(QStringLiteral("kvp.vhf"));
        ContestSession& session = program_->Session();
        // StartNew then FinishNew creates the log at path; AttachOpenedLog's empty result is taken
        // as success.
        ASSERT_TRUE(session.StartNew(path, false, false, QString()).ok);
        ASSERT_TRUE(session.FinishNew(path, session.Header()).ok);
        ASSERT_TRUE(program_->AttachOpenedLog().isEmpty());

        // The server records received commands in a file and is given a user and password. The
        // stored username matches that user; the password comes only through AskPassword.
        server_ = std::make_unique<RecordingFtpServer>(
            home_.File(QStringLiteral("ftp")), home_.File(QStringLiteral("ftp-commands.txt")),
            QStringLiteral("anna"), QStringLiteral("right"));
        settings.SetBoolean(setting::FTPUpload, true);
        settings.SetText(setting::FTPHostName, QStringLiteral("127.0.0.1:%1").arg(server_->Port()));
        settings.SetText(setting::FTPUsername, QStringLiteral("anna"));
        settings.SetText(setting::FTPFileName, QStringLiteral("score.htm"));

        toolBar_ = window_.addToolBar(QStringLiteral("Shortcuts"));
        button_ = new QToolButton(toolBar_);
        toolBar_->addWidget(button_);
        control_ = new TPublishControl(*button_, *toolBar_, program_->Publisher(), window_);
        // Recorders replace the control's callbacks. Text goes to messages_ and statuses_;
        // AskPassword counts each call, hands over answer_ and returns answered_, where false
        // means the prompt was cancelled.
        control_->ShowMessage = [this](const QString& text) { messages_ << text; };
        control_->ShowStatus = [this](const QString& text) { statuses_ << text; };
        control_->AskPassword = [this](QString& password) {
            ++asked_;
            password = answer_;
            return answered_;
        };
        window_.show();
    }

    // Clicks the button and waits until publishing is over; the button is disabled and the
    // busy bar shown meanwhile.
    void ClickAndWait() {
        // A widget added to a tool bar is shown and hidden through its QAction, so the busy bar's
        // action is looked up to check visibility. If several actions held the bar, the last one
        // found is used.
        QProgressBar* bar = toolBar_->findChild<QProgressBar*>(QStringLiteral("PublishBusy"));
        ASSERT_NE(bar, nullptr);
        QAction* busy = nullptr;
        for (QAction* action : toolBar_->actions()) {
            if (toolBar_->widgetForAction(action) == bar) {
                busy = action;
            }
        }
        ASSERT_NE(busy, nullptr);
        EXPECT_FALSE(busy->isVisible());
        QTest::mouseClick(button_, Qt::LeftButton);
        // Publishing starts within the click: right after it returns, the publisher is busy, the
        // button disabled and the bar's action visible.
        EXPECT_TRUE(program_->Publisher().Busy());
        EXPECT_FALSE(button_->isEnabled());
        EXPECT_TRUE(busy->isVisible());
        // Waits up to 30 seconds while processing events, so the uploads can proceed; the button
        // and bar must then be back at rest.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !program_->Publisher().Busy(); }, 30000));
        EXPECT_TRUE(button_->isEnabled());
        EXPECT_FALSE(busy->isVisible());
    }

    TestHome home_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<RecordingFtpServer> server_;
    QMainWindow window_;
    QToolBar* toolBar_ = nullptr;
    QToolButton* button_ = nullptr;
    TPublishControl* control_ = nullptr;
    QStringList messages_;
    QStringList statuses_;
    // Recorder state for AskPassword: calls so far, the password it supplies and whether the
    // prompt counts as answered.
    int asked_ = 0;
    QString answer_;
    bool answered_ = true;
};

// A wrong password is asked for once and fails with one message. It is kept for the run: the
// second click reuses it, so asked_ stays 1 while a second message arrives.
TEST_F(PublishControlTest, PasswordAskedOnceAndAWrongOneCannotConnect) {
    answer_ = QStringLiteral("wrong");
    ClickAndWait();
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(messages_, QStringList{QStringLiteral("Can not connect to the server!")});
    // Kept for the run: not asked again.
    ClickAndWait();
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(messages_.size(), 2);
}

// A cancelled prompt sends nothing to the server, shows no message and keeps no password. The next
// click asks again, and the right answer uploads score.htm into the served folder.
TEST_F(PublishControlTest, CancelledPasswordSkipsTheUploadSilently) {
    answered_ = false;
    answer_ = QStringLiteral("right");
    ClickAndWait();
    EXPECT_EQ(asked_, 1);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_TRUE(server_->Commands().isEmpty());
    EXPECT_TRUE(program_->Publisher().FtpPassword().isEmpty());

    // Asked again next time; the right one uploads.
    answered_ = true;
    ClickAndWait();
    EXPECT_EQ(asked_, 2);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_TRUE(QFile::exists(home_.File(QStringLiteral("ftp/score.htm"))));
}

// With no file name the upload is refused with a message before any password is asked.
TEST_F(PublishControlTest, MissingFileNameIsTold) {
    program_->ProgramSettings().SetText(setting::FTPFileName, QString());
    ClickAndWait();
    EXPECT_EQ(asked_, 0);
    EXPECT_EQ(messages_,
              QStringList{QStringLiteral("Can not FTP upload results! Please set FileName")});
}

// The operator learns how each band's request went on the status line, without opening the
// options: a reply, a refusal and a request no server answered.
TEST_F(PublishControlTest, EachBandsReplyOrWhyNoneCameIsOnTheStatusLine) {
    Settings& settings = program_->ProgramSettings();
    // FTP is off so only the web requests run.
    settings.SetBoolean(setting::FTPUpload, false);
    ContestHeader header = program_->Session().Header();
    // Marks indices 3 and 16 in the header's band list and stores the header. The status lines
    // below name two bands, 144 MHz then 3,5 MHz.
    header.Band(3).Band = true;
    header.Band(16).Band = true;
    ASSERT_TRUE(program_->UpdateHeader(header).ok);
    RecordingHttpServer http(home_.File(QStringLiteral("requests.txt")));
    // A base URL at ClosedPort(), where the third case expects the request not to be sent.
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort());
    const struct {
        QString command;
        QString shown;  // the status line at the end; a trailing "*" stands for the reason
    } cases[] = {
        {http.Base() + QStringLiteral("/r?b={qrgindex}"),
         "Publishing: 144 MHz: HTTP/1.0 200 OK; 3,5 MHz: HTTP/1.0 200 OK"},
        {http.Base() + QStringLiteral("/missing?b={qrgindex}"),
         "Publishing: 144 MHz: GET Failed ! 404 Nothing Here At All; "
         "3,5 MHz: GET Failed ! 404 Nothing Here At All"},
        {closed + QStringLiteral("/r?b={qrgindex}"),
         "Publishing: 144 MHz: the request could not be sent: *"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        // Both web settings and the recorded statuses are reset for each case, so each click runs
        // with that case's command.
        settings.SetBoolean(setting::PublishToWeb, true);
        settings.SetText(setting::PublishToWebCommand, c.command);
        statuses_.clear();
        ClickAndWait();
        // The first status line comes after one band's reply, the second after both, extending the
        // first.
        ASSERT_EQ(statuses_.size(), 2) << "one line for each band as its reply comes";
        // A trailing * means the reason text varies, so only the start is compared. For the closed
        // port this checks the 144 MHz part, that some reason follows it, and that the second line
        // extends the first with the 3,5 MHz part.
        if (c.shown.endsWith(u'*')) {
            const QString start = c.shown.chopped(1);
            EXPECT_TRUE(statuses_[0].startsWith(start)) << statuses_[0].toStdString();
            EXPECT_GT(statuses_[0].size(), start.size()) << "with the reason";
            EXPECT_TRUE(statuses_[1].startsWith(statuses_[0] + QStringLiteral("; 3,5 MHz: ")))
                << statuses_[1].toStdString();
        } else {
            EXPECT_EQ(statuses_[1], c.shown);
        }
        EXPECT_TRUE(messages_.isEmpty()) << "no box";
    }
}

}  // namespace
}  // namespace orvanto
