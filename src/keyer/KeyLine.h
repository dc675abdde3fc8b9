#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace orvanto {

// One keying line of the CW keyer: the key and the transmitter's PTT. A line is created,
// opened, keyed and closed by the keyer's own thread.
class KeyLine {
public:
    virtual ~KeyLine() = default;

    // Opens the line; on failure returns false and a message the operator can act on.
    virtual bool Open(QString& error) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The name it was opened under (a serial port's name, a parallel port's address).
    virtual QString Name() const = 0;

    // The key goes down or up. pttOn is the keyer's PTT state at that moment: the parallel line
    // writes one control value for both.
    virtual void SetKey(bool down, bool pttOn) = 0;
    virtual void SetPTT(bool on) = 0;
    // The paddle's status register; none for a line without a paddle input.
    virtual std::optional<std::uint8_t> ReadStatus() { return std::nullopt; }
};

// One change of a line, as the recording line saw it.
struct KeyEdge {
    enum class Kind { Key, PTT };
    std::int64_t us = 0;
    Kind kind = Kind::Key;
    bool on = false;
    friend bool operator==(const KeyEdge&, const KeyEdge&) = default;
};

// A line that keeps each change with its time, for the tests and the timing benchmark. The
// edges live in a vector the caller owns, so they outlive the line when the keyer closes it.
// Paddle statuses are taken from a function of the time (none: no paddle input).
class RecordingKeyLine : public KeyLine {
public:
    RecordingKeyLine(std::function<std::int64_t()> nowUs, std::vector<KeyEdge>& edges,
                     QString name = QStringLiteral("recording"));

    bool Open(QString& error) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    QString Name() const override { return name_; }
    void SetKey(bool down, bool pttOn) override;
    void SetPTT(bool on) override;
    std::optional<std::uint8_t> ReadStatus() override;

    void SetStatusSource(std::function<std::uint8_t(std::int64_t us)> status) {
        status_ = std::move(status);
    }
    // The next Open fails with this message (empty: it succeeds).
    void FailOpenWith(QString error) { openError_ = std::move(error); }

private:
    std::function<std::int64_t()> nowUs_;
    std::vector<KeyEdge>& edges_;
    QString name_;
    QString openError_;
    std::function<std::uint8_t(std::int64_t)> status_;
    bool open_ = false;
};

}  // namespace orvanto
