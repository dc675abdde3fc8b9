#include "net/ClusterLineBuffer.h"

#include <algorithm>

namespace orvanto {

namespace {
constexpr QStringView kLineEnd = u"\r\n";
}

void ClusterLineBuffer::Append(QStringView text) {
    if (text.isEmpty()) {
        return;
    }
    const qsizetype searchedUpTo = buffer_.size();
    buffer_.append(text);
    if (lineEnd_ >= 0) {
        return;
    }
    // The text before held no CR LF; a CR at its end may still pair with an LF that opens
    // this piece.
    FindLineEnd(std::max(start_, searchedUpTo - 1));
    if (lineEnd_ < 0 && buffer_.size() - start_ > kMaxPending) {
        start_ = buffer_.size() - kMaxPending;
        DropTaken();
    }
}

std::optional<QString> ClusterLineBuffer::TakeLine() {
    if (lineEnd_ < 0) {
        return std::nullopt;
    }
    QString line = buffer_.sliced(start_, lineEnd_ - start_);
    start_ = lineEnd_ + kLineEnd.size();
    FindLineEnd(start_);
    DropTaken();
    return line;
}

void ClusterLineBuffer::Clear() {
    buffer_.clear();
    start_ = 0;
    lineEnd_ = -1;
}

void ClusterLineBuffer::FindLineEnd(qsizetype from) {
    lineEnd_ = buffer_.indexOf(kLineEnd, from);
}

// Once the text in front of the pending text is at least as long as the pending text, it goes:
// every character is moved at most once for each character taken or dropped.
void ClusterLineBuffer::DropTaken() {
    if (start_ == 0 || start_ < buffer_.size() - start_) {
        return;
    }
    buffer_.remove(0, start_);
    if (lineEnd_ >= 0) {
        lineEnd_ -= start_;
    }
    start_ = 0;
}

}  // namespace orvanto
