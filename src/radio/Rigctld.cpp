#include "radio/Rigctld.h"

#include "radio/RigMode.h"

#include <array>
#include <cmath>
#include <optional>

namespace orvanto {

namespace {

struct DaemonMode {
    const char* name;
    quint8 code;
};

// The first name of a code is the one sent; packet goes out as the sideband digital programs use.
constexpr std::array kModes = {
    DaemonMode{"LSB", rigmode::LSB},       DaemonMode{"USB", rigmode::USB},
    DaemonMode{"AM", rigmode::AM},         DaemonMode{"CW", rigmode::CW},
    DaemonMode{"RTTY", rigmode::RTTY},     DaemonMode{"FM", rigmode::FM},
    DaemonMode{"WFM", rigmode::WFM},       DaemonMode{"CWR", rigmode::CWR},
    DaemonMode{"RTTYR", rigmode::RTTYR},   DaemonMode{"PKTUSB", rigmode::Packet},
    DaemonMode{"PKTLSB", rigmode::Packet}, DaemonMode{"PKTFM", rigmode::Packet},
};

constexpr int kQueryIntervalMs = 500;
constexpr int kLockIntervalMs = 400;

// The value after "Key:" when the line is that key's; nullopt otherwise.
std::optional<QByteArrayView> ValueOf(QByteArrayView line, QByteArrayView key) {
    if (!line.startsWith(key)) {
        return std::nullopt;
    }
    return line.sliced(key.size()).trimmed();
}

}  // namespace

TRigctld::TRigctld(std::unique_ptr<PollTimer> timer) : TStation(std::move(timer)) {
    modelName_ = QString(kModelName);
    // TCP: no baud rate, no stop bits, no parity.
    SetBaudRates({}, 0);
    stopBits_ = 0;
    parity_ = 0;
    lockInterval_ = kLockIntervalMs;
    SetQueryInterval(kQueryIntervalMs);
}

QByteArray TRigctld::QueryCommand() {
    return QByteArrayLiteral("+m\n");
}

QByteArray TRigctld::AlternateQueryCommand() {
    return QByteArrayLiteral("+f\n");
}

QByteArray TRigctld::FrequencyCommand(double kHz) {
    const double hz = std::round(kHz * 1000.0);
    // The daemon takes a 64-bit count of Hz; anything beyond a few THz is a typing error.
    if (!std::isfinite(hz) || hz < 0 || hz > 1e15) {
        return {};
    }
    return "+F " + QByteArray::number(static_cast<qint64>(hz)) + '\n';
}

QByteArray TRigctld::ModeCommand(quint8 code) {
    const QByteArray name = NameOfMode(code);
    if (name.isEmpty()) {
        return {};
    }
    return "+M " + name + " 0\n";
}

void TRigctld::SetMode(quint8 code) {
    if (NameOfMode(code).isEmpty()) {
        return;
    }
    TStation::SetMode(code);
}

void TRigctld::Receive(const QByteArray& bytes) {
    QByteArrayView rest(bytes);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        if (end < 0) {
            if (!skipToLineEnd_) {
                line_ += rest;
            }
            break;
        }
        if (!skipToLineEnd_) {
            line_ += rest.first(end);
            TakeLine(line_);
        }
        line_.clear();
        skipToLineEnd_ = false;
        rest = rest.sliced(end + 1);
    }
    if (line_.size() > kMaxLineLength) {
        line_.clear();
        skipToLineEnd_ = true;
    }
}

void TRigctld::TakeLine(QByteArrayView line) {
    line = line.trimmed();
    if (const auto value = ValueOf(line, "Frequency:")) {
        bool ok = false;
        const double hz = value->toDouble(&ok);
        if (ok && std::isfinite(hz) && hz >= 0) {
            StoreFrequency(hz / 1000.0);
        }
    } else if (const auto mode = ValueOf(line, "Mode:")) {
        StoreMode(ModeOfName(*mode));
    } else if (const auto report = ValueOf(line, "RPRT ")) {
        // The last line of every reply: 0 when the daemon did what was asked, a negative error
        // code when it (or the radio behind it) could not.
        bool ok = false;
        const int code = report->toInt(&ok);
        if (!ok) {
            return;
        }
        if (code == 0) {
            noReply_ = false;
            StoreAcknowledge(2);
        } else {
            StoreAcknowledge(3);
        }
    }
}

quint8 TRigctld::ModeOfName(QByteArrayView name) {
    for (const DaemonMode& mode : kModes) {
        if (name == QByteArrayView(mode.name)) {
            return mode.code;
        }
    }
    return rigmode::None;
}

QByteArray TRigctld::NameOfMode(quint8 code) {
    for (const DaemonMode& mode : kModes) {
        if (mode.code == code) {
            return QByteArray(mode.name);
        }
    }
    return {};
}

std::unique_ptr<TStation> CreateRigctldStation(const QString& model,
                                               std::unique_ptr<PollTimer> timer) {
    if (model != TRigctld::kModelName) {
        return nullptr;
    }
    return std::make_unique<TRigctld>(std::move(timer));
}

QStringList RigctldModelNames() {
    return {QString(TRigctld::kModelName)};
}

}  // namespace orvanto
