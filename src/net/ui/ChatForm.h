#pragma once

#include <QColor>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace orvanto {

class StationNetwork;

// "Chat Window": the conversation of the station network in a memo and a one-line box below
// it. Enter sends the box as a chat line and empties it; a double click on either sends "Roger";
// a click on either clears the new-message flag. While the flag is set, the frame alternates
// between the button-face and the active-caption colour every 500 ms.
class T_ChatForm : public QWidget {
    Q_OBJECT

public:
    explicit T_ChatForm(StationNetwork& network, QWidget* parent = nullptr);

    QPlainTextEdit* Memo() const { return memo_; }
    QLineEdit* Box() const { return box_; }
    // The colour the frame shows now.
    QColor FrameColour() const { return frameColour_; }

    static QColor ButtonFace();
    static QColor ActiveCaption();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SendBox();
    void Tick();
    void SetFrameColour(const QColor& colour);
    void Flash();

    StationNetwork& network_;
    QPlainTextEdit* memo_;
    QLineEdit* box_;
    QTimer* noticeTimer_;
    QColor frameColour_;
};

}  // namespace orvanto
