#pragma once

#include "radio/PtyTransceiver.h"

#include <QtGlobal>
#include <algorithm>

namespace orvanto::test {

// Yaesu CAT: every command is five bytes, four parameters P1 to P4 and the opcode. Set
// commands get no answer; reads answer with the radio's status bytes.
class YaesuSimulator : public PtyTransceiver {
protected:
    void Take(QByteArray& input) override {
        while (input.size() >= 5) {
            const QByteArray command = input.left(5);
            input.remove(0, 5);
            Command(command.left(4), quint8(command[4]));
        }
    }
    virtual void Command(const QByteArray& p, quint8 opcode) = 0;

    // Packed BCD of tens of Hz in four bytes, most significant first, and back (-1 when the
    // bytes are not BCD).
    static QByteArray TensOfHzBcd(qint64 hz) {
        QByteArray bytes(4, '\0');
        qint64 tens = hz / 10;
        for (int i = 3; i >= 0; --i) {
            const int pair = int(tens % 100);
            tens /= 100;
            bytes[i] = char(((pair / 10) << 4) | (pair % 10));
        }
        return bytes;
    }
    static qint64 HzOfBcd(const QByteArray& bytes) {
        qint64 tens = 0;
        for (const char byte : bytes) {
            const int high = quint8(byte) >> 4;
            const int low = quint8(byte) & 0x0F;
            if (high > 9 || low > 9) {
                return -1;
            }
            tens = tens * 100 + high * 10 + low;
        }
        return tens * 10;
    }
};

// The FT-817: opcode 01 sets the frequency (BCD of tens of Hz, most significant first), 07 the
// mode (P1), 03 reads frequency and mode as five bytes.
class FT817Simulator : public YaesuSimulator {
public:
    static constexpr quint8 kLSB = 0x00, kUSB = 0x01, kCW = 0x02, kCWR = 0x03, kAM = 0x04,
                            kWFM = 0x06, kFM = 0x08, kDIG = 0x0A, kPKT = 0x0C;

    qint64 FrequencyHz() const { return hz_; }
    quint8 ModeValue() const { return mode_; }
    void SetState(qint64 hz, quint8 mode) {
        hz_ = hz;
        mode_ = mode;
    }

protected:
    void Command(const QByteArray& p, quint8 opcode) override {
        switch (opcode) {
            case 0x01:
                if (const qint64 hz = HzOfBcd(p); hz >= 0) {
                    hz_ = hz;
                }
                break;
            case 0x03:
                Transmit(TensOfHzBcd(hz_) + char(mode_));
                break;
            case 0x07:
                mode_ = quint8(p[0]);
                break;
            default:
                break;
        }
    }

private:
    qint64 hz_ = 7'074'000;
    quint8 mode_ = kUSB;
};

// The FT-1000MP: two VFOs. Opcode FA reads the six status flag bytes (bit 0 of the first set
// while VFO B is in use), 10 with P4 03 reads both VFO records (16 bytes each: the frequency in
// bytes 2 to 5 as 1.6 counts per Hz, the mode in the low three bits of byte 8); 0A and 8A set
// VFO A's and VFO B's frequency (BCD of tens of Hz, least significant byte first); 0C sets the
// mode of the VFO in use.
class FT1000MPSimulator : public YaesuSimulator {
public:
    // Set-mode values and the mode field of a record.
    static constexpr quint8 kSetLSB = 0x00, kSetUSB = 0x01, kSetCW = 0x02, kSetAM = 0x04,
                            kSetFM = 0x06;
    static constexpr quint8 kLSB = 0, kUSB = 1, kCW = 2, kAM = 3, kFM = 4, kRTTY = 5, kPKT = 6;

    struct Vfo {
        qint64 hz = 0;
        quint8 mode = kUSB;
    };

    const Vfo& A() const { return a_; }
    const Vfo& B() const { return b_; }
    void SetVfos(Vfo a, Vfo b, bool bInUse) {
        a_ = a;
        b_ = b;
        bInUse_ = bInUse;
    }

protected:
    void Command(const QByteArray& p, quint8 opcode) override {
        switch (opcode) {
            case 0xFA: {
                QByteArray flags(6, '\0');
                flags[0] = char(bInUse_ ? 0x01 : 0x00);
                Transmit(flags);
                break;
            }
            case 0x10:
                if (quint8(p[3]) == 0x03) {
                    Transmit(Record(a_) + Record(b_));
                }
                break;
            case 0x0A:
            case 0x8A: {
                QByteArray bcd = p;
                std::reverse(bcd.begin(), bcd.end());
                if (const qint64 hz = HzOfBcd(bcd); hz >= 0) {
                    (opcode == 0x0A ? a_ : b_).hz = hz;
                }
                break;
            }
            case 0x0C:
                (bInUse_ ? b_ : a_).mode = ModeOfSetValue(quint8(p[3]) & 0x7F);
                break;
            default:
                break;
        }
    }

private:
    static QByteArray Record(const Vfo& vfo) {
        QByteArray record(16, '\0');
        const quint32 counts = quint32(vfo.hz / 10 * 16);
        record[1] = char((counts >> 24) & 0x0F);
        record[2] = char(counts >> 16);
        record[3] = char(counts >> 8);
        record[4] = char(counts);
        record[7] = char(vfo.mode);
        return record;
    }
    static quint8 ModeOfSetValue(quint8 value) {
        switch (value) {
            case kSetLSB:
                return kLSB;
            case kSetCW:
            case 0x03:
                return kCW;
            case kSetAM:
            case 0x05:
                return kAM;
            case kSetFM:
            case 0x07:
                return kFM;
            case 0x08:
            case 0x09:
                return kRTTY;
            case 0x0A:
            case 0x0B:
                return kPKT;
            default:
                return kUSB;
        }
    }

    Vfo a_{14'000'000, kUSB};
    Vfo b_{21'000'000, kUSB};
    bool bInUse_ = false;
};

}  // namespace orvanto::test
