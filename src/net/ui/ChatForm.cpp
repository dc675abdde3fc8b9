/*
 * Joins the chat window to the station network: incoming chat lines go straight into the memo,
 * flash requests go to Flash, and Enter in the box sends its text. A 500 ms timer polls the
 * network's new-message flag and toggles the window's background colour. That colour shows as a
 * frame through the layout's margins.
 */
#include "net/ui/ChatForm.h"

#include "net/StationNetwork.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace orvanto {

namespace {

constexpr int kNoticeIntervalMs = 500;
// The margins and spacing leave this many pixels of the window's background around and between the
// memo and the box; that strip is the frame.
constexpr int kFrameWidth = 4;
constexpr int kFlashCount = 3;

}  // namespace

T_ChatForm::T_ChatForm(StationNetwork& network, QWidget* parent)
    : QWidget(parent),
      network_(network),
      memo_(new QPlainTextEdit(this)),
      box_(new QLineEdit(this)),
      noticeTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("ChatForm"));
    setWindowTitle(QStringLiteral("Chat Window"));
    memo_->setObjectName(QStringLiteral("Memo"));
    memo_->setReadOnly(true);
    box_->setObjectName(QStringLiteral("Edit"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
    layout->setSpacing(kFrameWidth);
    layout->addWidget(memo_, 1);
    layout->addWidget(box_);
    // Without autofill, the Window colour set in SetFrameColour would not be painted.
    setAutoFillBackground(true);
    SetFrameColour(ButtonFace());

    // The mouse events of a scroll area arrive at its viewport, so the memo is watched there.
    memo_->viewport()->installEventFilter(this);
    box_->installEventFilter(this);
    connect(box_, &QLineEdit::returnPressed, this, &T_ChatForm::SendBox);
    connect(&network_, &StationNetwork::ChatLine, memo_, &QPlainTextEdit::appendPlainText);
    connect(&network_, &StationNetwork::FlashRequested, this, &T_ChatForm::Flash);

    noticeTimer_->setInterval(kNoticeIntervalMs);
    connect(noticeTimer_, &QTimer::timeout, this, &T_ChatForm::Tick);
    noticeTimer_->start();
}

QColor T_ChatForm::ButtonFace() {
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

QColor T_ChatForm::ActiveCaption() {
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

bool T_ChatForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_->viewport() || watched == box_) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            // A double click follows a press, so it also clears the flag; neither event is
            // consumed.
            network_.SendChat(QStringLiteral("Roger"));
        } else if (event->type() == QEvent::MouseButtonPress) {
            network_.SetNewMessage(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void T_ChatForm::SendBox() {
    network_.SendChat(box_->text());
    box_->clear();
}

void T_ChatForm::Tick() {
    if (!network_.NewMessage()) {
        // Once the flag is cleared, the next tick sets the frame back to the button face, at most
        // 500 ms later.
        SetFrameColour(ButtonFace());
        return;
    }
    SetFrameColour(frameColour_ == ButtonFace() ? ActiveCaption() : ButtonFace());
}

void T_ChatForm::SetFrameColour(const QColor& colour) {
    frameColour_ = colour;
    QPalette framed = palette();
    framed.setColor(QPalette::Window, colour);
    setPalette(framed);
}

void T_ChatForm::Flash() {
    // Caption and taskbar button, when the window that holds the chat is not the active one.
    if (!window()->isActiveWindow()) {
        // The alert lasts 3 × 500 = 1500 ms.
        QApplication::alert(window(), kFlashCount * kNoticeIntervalMs);
    }
}

}  // namespace orvanto
