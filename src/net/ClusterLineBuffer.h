#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace orvanto {

// Received cluster text not yet split into lines. Lines end in CR LF; the text after the last
// CR LF waits for the next piece. Every character is searched for a line end once, however
// small the pieces it comes in, so a node that sends a long text without a line end a few
// bytes at a time costs time in proportion to what it sends.
class ClusterLineBuffer {
public:
    // More than this without a line end is not a line of a cluster: the oldest text goes.
    static constexpr qsizetype kMaxPending = 65536;

    void Append(QStringView text);
    // The next complete line without its CR LF, or nothing while no CR LF has come.
    std::optional<QString> TakeLine();
    // The text received and not yet taken as a line; valid until the next change.
    QStringView Pending() const { return QStringView(buffer_).sliced(start_); }
    void Clear();

private:
    void FindLineEnd(qsizetype from);
    void DropTaken();

    QString buffer_;
    // Where the pending text begins in buffer_: taken lines stay in front of it for a while, so
    // taking a line does not move the rest every time.
    qsizetype start_ = 0;
    // The first CR LF of the pending text; -1 when the pending text holds none.
    qsizetype lineEnd_ = -1;
};

}  // namespace orvanto
