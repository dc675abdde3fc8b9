#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QToolBar;
class QToolButton;
class QWidget;

namespace orvanto {

class ResultPublisher;

// The window side of publishing results: the "PUBLISH" speed button starts it, the FTP
// password is asked for when it is needed, the publisher's messages come up as message boxes,
// each band's reply (or why none came) is told on the status line as it comes, and while it
// runs the button stays disabled with a busy bar beside it on the tool bar.
class TPublishControl : public QObject {
    Q_OBJECT
public:
    TPublishControl(QToolButton& button, QToolBar& toolBar, ResultPublisher& publisher,
                    QWidget& window);

    // The message box of the operator messages (tests record them).
    std::function<void(const QString&)> ShowMessage;
    // The password box, "Please type FTP password"; false when it was cancelled.
    std::function<bool(QString&)> AskPassword;
    // The main window's status line; nothing is shown while unset.
    std::function<void(const QString&)> ShowStatus;

    // What a click on the button does.
    void Publish();

private:
    void ShowBusy(bool busy);

    QToolButton& button_;
    ResultPublisher& publisher_;
    QAction* busyBar_ = nullptr;
    // This publishing's replies so far, one per band.
    QStringList replies_;
};

}  // namespace orvanto
