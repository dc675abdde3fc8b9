/*
 * Implements the protocol-neutral station, whose command builders all return empty, so each setter
 * either stores the value at once or sends a subclass's command and leaves the stored value to a
 * later reply. Reported values pass through the Store methods, which raise change events only on a
 * real change and mark frequency or mode as known. The poll timer drives PollTick, which reports
 * whether a reply came, resets the reply flag, sends the next query and re-applies the interval,
 * so the timer runs at the lock interval until both frequency and mode are known.
 */
#include "radio/Station.h"

namespace orvanto {

namespace {

// Waits before the commands that follow a mode change or release VFO B.
constexpr int kModeSettleMs = 150;
constexpr int kVFOBClearDelayMs = 50;

}  // namespace

TStation::TStation(std::unique_ptr<PollTimer> timer)
    : pollTimer_(timer ? std::move(timer) : std::make_unique<QtPollTimer>()) {
    pollTimer_->SetTick([this] { PollTick(); });
    lockInterval_ = 400;
    // Frequency and mode are still unknown here, so the timer gets lockInterval_ (400 ms), not 0.
    SetQueryInterval(0);
}

TStation::~TStation() {
    // Drops the tick lambda that captures this before the members, the timer among them, are
    // destroyed.
    pollTimer_->SetTick({});
}

void TStation::Send(const QByteArray& bytes) {
    if (OnSendTelegram) {
        OnSendTelegram(bytes);
    }
}

void TStation::SetBaudRates(std::initializer_list<int> indexes, int defaultIndex) {
    baudRates_ = 0;
    for (const int index : indexes) {
        // Each index sets one bit; indexes {3, 5} give baudRates_ 0x28.
        baudRates_ = static_cast<quint16>(baudRates_ | (1u << index));
    }
    defaultBaudRate_ = static_cast<quint8>(defaultIndex);
}

// The radio is asked again once it has had time to take the mode. The wait does not hold up
// the window: the poll is scheduled on the station's clock.
void TStation::SetMode(quint8 code) {
    const QByteArray command = ModeCommand(code);
    // No mode command: the code is stored at once, without asking the radio.
    if (command.isEmpty()) {
        StoreMode(code);
        return;
    }
    Send(command);
    pollTimer_->After(kModeSettleMs, [this] { Poll(); });
}

void TStation::SetSubMode(quint8 code) {
    const QByteArray command = SubModeCommand(code);
    if (command.isEmpty()) {
        StoreSubMode(code);
        return;
    }
    Send(command);
    pollTimer_->After(kModeSettleMs, [this] { Poll(); });
}

void TStation::SetFrequency(double kHz) {
    // An unchanged value sends nothing; frequency_ starts at 0, so a first request for 0 kHz is
    // dropped too.
    if (kHz == frequency_) {
        return;
    }
    const QByteArray command = FrequencyCommand(kHz);
    if (command.isEmpty()) {
        // Without a protocol the frequency is the station's own; a protocol that cannot carry
        // the value leaves the radio, and so the frequency, as they are.
        if (!SpeaksProtocol()) {
            StoreFrequency(kHz);
        }
    } else if (OnSendTelegram) {
        // Stored before sending, so repeating the value is dropped by the check above even before
        // the radio answers; without OnSendTelegram nothing is stored.
        StoreFrequency(kHz);
        OnSendTelegram(command);
    }
}

void TStation::SetSubFrequency(double kHz) {
    if (kHz == subFrequency_) {
        return;
    }
    const QByteArray command = SubFrequencyCommand(kHz);
    if (command.isEmpty()) {
        if (!SpeaksProtocol()) {
            StoreSubFrequency(kHz);
        }
    } else if (OnSendTelegram) {
        StoreSubFrequency(kHz);
        OnSendTelegram(command);
    }
}

void TStation::Receive(const QByteArray&) {
    // The plain station parses nothing; incoming bytes are discarded.
    rxBuffer_.clear();
}

// Stations with two status queries alternate them, the alternate one first.
void TStation::Poll() {
    const QByteArray alternate = AlternateQueryCommand();
    // pollToggle_ starts false, so the first poll sends the main query and the next one the
    // alternate; without an alternate every poll sends the main query.
    if (!alternate.isEmpty() && pollToggle_) {
        Send(alternate);
        pollToggle_ = false;
        return;
    }
    const QByteArray query = QueryCommand();
    if (!query.isEmpty()) {
        Send(query);
        pollToggle_ = true;
    }
}

QByteArray TStation::FrequencyCommand(double) {
    return {};
}

QByteArray TStation::SubFrequencyCommand(double) {
    return {};
}

QByteArray TStation::ModeCommand(quint8) {
    return {};
}

QByteArray TStation::SubModeCommand(quint8) {
    return {};
}

QByteArray TStation::QueryCommand() {
    return {};
}

QByteArray TStation::AlternateQueryCommand() {
    return {};
}

void TStation::StoreFrequency(double kHz) {
    if (kHz != frequency_) {
        frequency_ = kHz;
        if (OnChangeFrequency) {
            OnChangeFrequency(kHz);
        }
    }
    // Marked known even when the value is unchanged, so a first report of 0 kHz still lets the
    // poll leave the lock interval.
    frequencyKnown_ = true;
}

void TStation::StoreMode(quint8 code) {
    if (code != mode_) {
        mode_ = code;
        if (OnChangeMode) {
            OnChangeMode(code);
        }
    }
    modeKnown_ = true;
}

void TStation::StoreSubFrequency(double kHz) {
    if (kHz != subFrequency_) {
        subFrequency_ = kHz;
        if (OnChangeSubFrequency) {
            OnChangeSubFrequency(kHz);
        }
    }
    // A sub-VFO report also counts as the frequency being known.
    frequencyKnown_ = true;
}

void TStation::StoreSubMode(quint8 code) {
    if (code != subMode_) {
        subMode_ = code;
        if (OnChangeSubMode) {
            OnChangeSubMode(code);
        }
    }
    modeKnown_ = true;
}

void TStation::StoreAcknowledge(quint8 code) {
    acknowledge_ = code;
    // Code 0 is stored but raises no event.
    if (code != 0 && OnAcknowledge) {
        OnAcknowledge(code);
    }
}

void TStation::SetQueryInterval(int ms) {
    queryInterval_ = ms;
    // E.g. query interval 500 with the mode still unknown runs at 400 ms; once both are known it
    // runs at 500.
    pollTimer_->SetInterval(frequencyKnown_ && modeKnown_ ? ms : lockInterval_);
}

void TStation::PollTick() {
    if (OnRig) {
        // noReply_ is cleared only by a subclass parsing a reply; the tick reports the window
        // since the last tick, then resets it.
        OnRig(!noReply_);
    }
    noReply_ = true;
    rxBuffer_.clear();
    Poll();
    // Re-applied every tick so the switch from lock interval to query interval happens as soon as
    // both values are known.
    SetQueryInterval(queryInterval_);
}

void TStation::VFOBSet() {
    Send(QByteArray::fromHex("0000000101"));
    // The VFO B command is followed at once by the model's status query, when it has one.
    if (const QByteArray query = QueryCommand(); !query.isEmpty()) {
        Send(query);
    }
}

void TStation::VFOBClear() {
    // The release waits 50 ms on the station's clock without holding up the caller.
    pollTimer_->After(kVFOBClearDelayMs, [this] { Send(QByteArray::fromHex("0000000001")); });
}

}  // namespace orvanto
