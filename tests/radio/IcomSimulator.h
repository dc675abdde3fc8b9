#pragma once

#include "radio/PtyTransceiver.h"

#include <QtGlobal>

namespace orvanto::test {

// An Icom transceiver on a CI-V bus: it echoes every frame on the bus (as the one-wire bus
// does), answers the frames addressed to it, and broadcasts its frequency (command 00) and mode
// (command 01) to address 00 when the operator turns the dial or presses a mode key.
class IcomSimulator : public PtyTransceiver {
public:
    // CI-V mode values.
    static constexpr quint8 kLSB = 0x00, kUSB = 0x01, kAM = 0x02, kCW = 0x03, kRTTY = 0x04,
                            kFM = 0x05, kWFM = 0x06, kCWR = 0x07, kRTTYR = 0x08;

    IcomSimulator(quint8 address, int frequencyBytes = 5)
        : address_(address), frequencyBytes_(frequencyBytes) {}

    qint64 FrequencyHz() const { return hz_; }
    quint8 ModeValue() const { return mode_; }
    quint8 Filter() const { return filter_; }
    void SetState(qint64 hz, quint8 mode) {
        hz_ = hz;
        mode_ = mode;
    }
    // The range the radio tunes; a set-frequency outside it is refused with FA.
    void SetRange(qint64 lowHz, qint64 highHz) {
        lowHz_ = lowHz;
        highHz_ = highHz;
    }

    // The operator at the front panel; the radio tells the bus.
    void Dial(qint64 hz) {
        hz_ = hz;
        Transmit(Frame(0x00, 0x00, FrequencyField(hz_)));
    }
    void PressMode(quint8 mode) {
        mode_ = mode;
        Transmit(Frame(0x00, 0x01, QByteArray(1, char(mode_)) + char(filter_)));
    }

    // A frame from this radio: FE FE, destination, own address, command, data, FD.
    QByteArray Frame(quint8 destination, quint8 command, const QByteArray& data) const {
        QByteArray frame("\xFE\xFE", 2);
        frame += char(destination);
        frame += char(address_);
        frame += char(command);
        frame += data;
        frame += '\xFD';
        return frame;
    }

    // Packed BCD of Hz, two digits a byte, least significant byte first.
    QByteArray FrequencyField(qint64 hz) const {
        QByteArray field;
        for (int i = 0; i < frequencyBytes_; ++i) {
            const int pair = int(hz % 100);
            hz /= 100;
            field += char(((pair / 10) << 4) | (pair % 10));
        }
        return field;
    }

protected:
    void Take(QByteArray& input) override {
        for (;;) {
            const qsizetype end = input.indexOf('\xFD');
            if (end < 0) {
                return;
            }
            const QByteArray frame = input.left(end + 1);
            input.remove(0, end + 1);
            const qsizetype head = frame.indexOf("\xFE\xFE");
            if (head < 0 || frame.size() - head < 6) {
                continue;
            }
            Transmit(frame.mid(head));  // the bus echo
            const quint8 to = quint8(frame[head + 2]);
            const quint8 from = quint8(frame[head + 3]);
            const quint8 command = quint8(frame[head + 4]);
            const QByteArray data = frame.mid(head + 5, frame.size() - head - 6);
            if (to == address_) {
                Answer(from, command, data);
            }
        }
    }

private:
    void Answer(quint8 controller, quint8 command, const QByteArray& data) {
        const QByteArray ok("\xFB", 1);
        const QByteArray ng("\xFA", 1);
        auto reply = [&](const QByteArray& body) {
            Transmit(Frame(controller, quint8(body[0]), body.mid(1)));
        };
        switch (command) {
            case 0x03:
                reply(QByteArray(1, '\x03') + FrequencyField(hz_));
                return;
            case 0x04:
                reply(QByteArray(1, '\x04') + char(mode_) + char(filter_));
                return;
            case 0x05: {
                const qint64 hz = data.size() == frequencyBytes_ ? DecodeField(data) : -1;
                if (hz < lowHz_ || hz > highHz_) {
                    reply(ng);
                    return;
                }
                hz_ = hz;
                reply(ok);
                return;
            }
            case 0x06:
                if ((data.size() == 1 || data.size() == 2) && quint8(data[0]) <= kRTTYR) {
                    mode_ = quint8(data[0]);
                    filter_ = data.size() == 2 ? quint8(data[1]) : 0x01;
                    reply(ok);
                    return;
                }
                reply(ng);
                return;
            default:
                reply(ng);
        }
    }

    // -1 for a field that is not packed BCD.
    static qint64 DecodeField(const QByteArray& field) {
        qint64 hz = 0;
        for (qsizetype i = field.size() - 1; i >= 0; --i) {
            const int high = quint8(field[i]) >> 4;
            const int low = quint8(field[i]) & 0x0F;
            if (high > 9 || low > 9) {
                return -1;
            }
            hz = hz * 100 + high * 10 + low;
        }
        return hz;
    }

    quint8 address_;
    int frequencyBytes_;
    qint64 hz_ = 14'074'000;
    quint8 mode_ = kUSB;
    quint8 filter_ = 0x01;
    qint64 lowHz_ = 30'000;
    qint64 highHz_ = 470'000'000;
};

}  // namespace orvanto::test
