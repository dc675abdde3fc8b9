/*
 * Records each key and PTT change, stamped with the injected clock, into the caller's edge vector
 * while the line is open; changes on a closed line leave no edge.
 */
#include "keyer/KeyLine.h"

namespace orvanto {

RecordingKeyLine::RecordingKeyLine(std::function<std::int64_t()> nowUs, std::vector<KeyEdge>& edges,
                                   QString name)
    : nowUs_(std::move(nowUs)), edges_(edges), name_(std::move(name)) {}

bool RecordingKeyLine::Open(QString& error) {
    // The preset message is not cleared, so every Open fails until it is set empty.
    if (!openError_.isEmpty()) {
        error = openError_;
        return false;
    }
    open_ = true;
    return true;
}

void RecordingKeyLine::Close() {
    open_ = false;
}

void RecordingKeyLine::SetKey(bool down, bool /*pttOn*/) {
    if (open_) {
        edges_.push_back({nowUs_(), KeyEdge::Kind::Key, down});
    }
}

void RecordingKeyLine::SetPTT(bool on) {
    if (open_) {
        edges_.push_back({nowUs_(), KeyEdge::Kind::PTT, on});
    }
}

std::optional<std::uint8_t> RecordingKeyLine::ReadStatus() {
    if (!status_) {
        return std::nullopt;
    }
    return status_(nowUs_());
}

}  // namespace orvanto
