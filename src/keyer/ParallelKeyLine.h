#pragma once

#include "keyer/KeyLine.h"

namespace orvanto {

// Keys through the control register of a parallel port and reads the paddle from its status
// register. Control values: 8 idle, 12 PTT on with the key up, 5 the key down with PTT, 1 the
// key down without PTT. The port is reached through ppdev (/dev/parport0 for the address 378
// hex, /dev/parport1 for 278 hex); where that fails, or for any other address, through direct
// port access when the process is permitted it.
class ParallelKeyLine : public KeyLine {
public:
    explicit ParallelKeyLine(int baseAddress);
    ~ParallelKeyLine() override;
    ParallelKeyLine(const ParallelKeyLine&) = delete;
    ParallelKeyLine& operator=(const ParallelKeyLine&) = delete;

    bool Open(QString& error) override;
    void Close() override;
    bool IsOpen() const override { return ppdevFd_ >= 0 || portAccess_; }
    QString Name() const override;
    void SetKey(bool down, bool pttOn) override;
    void SetPTT(bool on) override;
    std::optional<std::uint8_t> ReadStatus() override;

    // The control register's value for a key and PTT state.
    static std::uint8_t ControlValue(bool keyDown, bool pttOn);

private:
    void WriteControl(std::uint8_t value);

    int base_;
    int ppdevFd_ = -1;
    bool portAccess_ = false;
};

}  // namespace orvanto
