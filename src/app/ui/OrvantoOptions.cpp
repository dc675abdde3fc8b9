// The main window's part in the options: the log window's colours, the clock's lines, the
// statistics pages and the "PUBLISH" button follow the options dialog; its Announcing tab shows
// the publisher's state.

#include "app/ResultPublisher.h"
#include "app/ui/Clock.h"
#include "app/ui/Options.h"
#include "app/ui/Orvanto.h"
#include "log/ui/LogForm.h"

#include <QAction>

namespace orvanto {

void T_Orvanto::ConnectOptions() {
    connect(options_, &T_Options::LogLookChanged, logForm_, &T_LogForm::ApplyOptions);
    // The dialog shows the clock's menu checks, and applying sets them.
    connect(options_, &T_Options::Showing, this, [this] {
        options_->ShowClockChecks(clock_->ShowTime(), clock_->ShowQSONumber());
        options_->SetFTPPassword(program_.Publisher().FtpPassword());
    });
    connect(options_, &T_Options::ClockOptionsApplied, this,
            [this](bool showTime, bool showQSONumber) {
                clock_->SetShowQSONumber(showQSONumber);
                clock_->SetShowTime(showTime);
            });
    // The statistics window reads its pages and the antenna angle from the applied options.
    connect(options_, &T_Options::StatisticsOptionsApplied, this,
            [this] { ApplyStatisticsOptions(); });
    connect(options_, &T_Options::PublishButtonVisible, publishAction_, &QAction::setVisible);
    // The password lives in the publisher for this run only; the Announcing tab shows and edits
    // it, and its memos show the publisher's last replies.
    ResultPublisher& publisher = program_.Publisher();
    connect(options_, &T_Options::FTPPasswordEdited, &publisher, &ResultPublisher::SetFtpPassword);
    connect(&publisher, &ResultPublisher::RepliesChanged, options_, &T_Options::ShowPublishReplies);
}

}  // namespace orvanto
