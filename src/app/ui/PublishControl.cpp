/*
 * Connects a tool button, a busy bar on the tool bar and three replaceable callbacks to a
 * ResultPublisher. A click runs Publish, which asks for the FTP password when the publisher needs
 * one and then starts it. The publisher's BusyChanged signal drives ShowBusy, which clears the
 * gathered replies when a run starts and toggles the button and bar. Each RequestDone adds one
 * status to the list and shows the whole list on the status line. Each non-empty UploadDone
 * message goes to ShowMessage.
 */
#include "app/ui/PublishControl.h"

#include "app/ResultPublisher.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>

namespace orvanto {

namespace {

constexpr int kBusyBarWidth = 60;

}  // namespace

// The window is the QObject parent, so this object is deleted with it; the button and the
// publisher are held by reference and must outlive it.
TPublishControl::TPublishControl(QToolButton& button, QToolBar& toolBar,
                                 ResultPublisher& publisher, QWidget& window)
    : QObject(&window), button_(button), publisher_(publisher) {
    // These defaults are public members and can be replaced after construction, before any click.
    ShowMessage = [&window](const QString& text) {
        QMessageBox::information(&window, QStringLiteral("Orvanto"), text);
    };
    AskPassword = [&window](QString& password) {
        bool ok = false;
        // QInputDialog sets ok to false when the box is cancelled, and the returned text is what
        // password receives.
        password = QInputDialog::getText(&window, QStringLiteral("Please type FTP password"),
                                         QStringLiteral("Password"), QLineEdit::Password,
                                         QString(), &ok);
        return ok;
    };
    // A bar that runs to and fro while publishing: its range is empty.
    auto* bar = new QProgressBar(&toolBar);
    bar->setObjectName(QStringLiteral("PublishBusy"));
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(kBusyBarWidth, button.height());
    // The bar is shown and hidden through the QAction that addWidget returns, which is how a tool
    // bar controls a widget added to it.
    busyBar_ = toolBar.addWidget(bar);
    busyBar_->setVisible(false);

    connect(&button_, &QToolButton::clicked, this, &TPublishControl::Publish);
    connect(&publisher_, &ResultPublisher::BusyChanged, this, &TPublishControl::ShowBusy);
    // Replies add up over one run: statuses "sent" then "failed" show "Publishing: sent; failed".
    connect(&publisher_, &ResultPublisher::RequestDone, this, [this](const BandReply& reply) {
        replies_ << reply.status;
        if (ShowStatus) {
            ShowStatus(QStringLiteral("Publishing: ") + replies_.join(QStringLiteral("; ")));
        }
    });
    connect(&publisher_, &ResultPublisher::UploadDone, this, [this](const UploadResult& result) {
        if (!result.message.isEmpty()) {
            ShowMessage(result.message);
        }
    });
    // Matches the button and bar to the publisher's state at creation, hiding the bar when it is
    // idle.
    ShowBusy(publisher_.Busy());
}

void TPublishControl::Publish() {
    // Publish is public and can be called without a click, so the disabled button alone does not
    // stop a second run.
    if (publisher_.Busy()) {
        return;
    }
    if (publisher_.NeedsFtpPassword()) {
        QString password;
        // Cancelled or empty: the upload is skipped, the requests still go.
        if (AskPassword(password) && !password.isEmpty()) {
            publisher_.SetFtpPassword(password);
        }
    }
    publisher_.Publish();
}

void TPublishControl::ShowBusy(bool busy) {
    if (busy) {
        // The list is cleared when a run starts, not when it ends, so the last run's replies stay
        // until the next one.
        replies_.clear();
    }
    button_.setEnabled(!busy);
    button_.setToolTip(busy ? QStringLiteral("Publishing results ...") : QString());
    busyBar_->setVisible(busy);
}

}  // namespace orvanto
