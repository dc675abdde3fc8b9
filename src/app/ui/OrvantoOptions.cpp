// The main window's part in the options: the log window's colours, the clock's lines and the
// "PUBLISH" button follow the options dialog.

#include "app/ui/Clock.h"
#include "app/ui/Options.h"
#include "app/ui/Orvanto.h"
#include "log/ui/LogForm.h"

#include <QAction>

namespace orvanto {

void T_Orvanto::ConnectOptions() {
    connect(options_, &T_Options::LogLookChanged, logForm_, &T_LogForm::ApplyOptions);
    // The dialog shows the clock's menu checks, and applying sets them.
    connect(options_, &T_Options::Showing, this,
            [this] { options_->ShowClockChecks(clock_->ShowTime(), clock_->ShowQSONumber()); });
    connect(options_, &T_Options::ClockOptionsApplied, this,
            [this](bool showTime, bool showQSONumber) {
                clock_->SetShowQSONumber(showQSONumber);
                clock_->SetShowTime(showTime);
            });
    connect(options_, &T_Options::PublishButtonVisible, publishAction_, &QAction::setVisible);
}

}  // namespace orvanto
