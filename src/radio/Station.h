#pragma once

#include "radio/PollTimer.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace orvanto {

// The transceiver as the log sees it: its frequency (kHz) and rig mode, kept up to date by
// polling it on a timer, and the commands that tune it. The station owns no port: it hands
// every command to OnSendTelegram, and the bytes the radio sends come back through Receive.
//
// This class speaks no protocol (every command it builds is empty); each protocol family
// fills in the command builders and Receive.
class TStation {
public:
    // A station on the program's poll clock, or on a clock of the caller's.
    explicit TStation(std::unique_ptr<PollTimer> timer = nullptr);
    virtual ~TStation();
    TStation(const TStation&) = delete;
    TStation& operator=(const TStation&) = delete;

    // Events; an event that is not assigned is not raised.
    std::function<void(double kHz)> OnChangeFrequency;
    std::function<void(double kHz)> OnChangeSubFrequency;
    std::function<void(quint8 code)> OnChangeMode;
    std::function<void(quint8 code)> OnChangeSubMode;
    std::function<void(const QByteArray& bytes)> OnSendTelegram;
    // Every poll tick: true when a reply was parsed since the previous tick.
    std::function<void(bool replied)> OnRig;
    std::function<void(quint8 code)> OnAcknowledge;

    // The commands: tuning, the mode, a poll.
    virtual void SetMode(quint8 code);
    virtual void SetSubMode(quint8 code);
    virtual void SetFrequency(double kHz);
    virtual void SetSubFrequency(double kHz);
    // The bytes the radio sent, in any pieces.
    virtual void Receive(const QByteArray& bytes);
    virtual void Poll();
    virtual QByteArray FrequencyCommand(double kHz);
    virtual QByteArray SubFrequencyCommand(double kHz);
    virtual QByteArray ModeCommand(quint8 code);
    virtual QByteArray SubModeCommand(quint8 code);
    virtual QByteArray QueryCommand();
    virtual QByteArray AlternateQueryCommand();

    // What the radio reported; the change events are raised only on a real change.
    void StoreFrequency(double kHz);
    void StoreMode(quint8 code);
    void StoreSubFrequency(double kHz);
    void StoreSubMode(quint8 code);
    // 2 positive, 3 negative.
    void StoreAcknowledge(quint8 code);

    // The poll interval once frequency and mode are known; until then the timer runs at
    // LockInterval(). 0 stops it once both are known.
    void SetQueryInterval(int ms);
    // One expiry of the poll timer.
    void PollTick();

    // The paddle's VFO B commands (Yaesu opcode 01), whatever the model.
    void VFOBSet();
    void VFOBClear();

    double Frequency() const { return frequency_; }
    double SubFrequency() const { return subFrequency_; }
    quint8 Mode() const { return mode_; }
    quint8 SubMode() const { return subMode_; }
    quint8 Acknowledge() const { return acknowledge_; }
    bool FrequencyKnown() const { return frequencyKnown_; }
    bool ModeKnown() const { return modeKnown_; }
    bool NoReply() const { return noReply_; }
    bool PollToggle() const { return pollToggle_; }
    bool VFOAActive() const { return vfoAActive_; }
    int QueryInterval() const { return queryInterval_; }
    int LockInterval() const { return lockInterval_; }
    const QByteArray& RxBuffer() const { return rxBuffer_; }
    const QByteArray& LastRx() const { return lastRx_; }
    // Index into BaudRateList() of the model's preferred rate, and one bit per accepted rate.
    quint8 DefaultBaudRate() const { return defaultBaudRate_; }
    quint16 BaudRates() const { return baudRates_; }
    // 0: one stop bit, 2: two.
    quint8 StopBits() const { return stopBits_; }
    quint8 Parity() const { return parity_; }
    PollTimer& Timer() { return *pollTimer_; }
    // The catalogue name of the model ("IC-706MkIIG"); "NONE" for the plain station.
    const QString& ModelName() const { return modelName_; }
    // Every model of the catalogue speaks a protocol; the plain "NONE" station does not.
    bool SpeaksProtocol() const { return modelName_ != u"NONE"; }

protected:
    void Send(const QByteArray& bytes);
    // Accepted rates as indexes of BaudRateList().
    void SetBaudRates(std::initializer_list<int> indexes, int defaultIndex);

    bool pollToggle_ = false;
    double frequency_ = 0;
    double subFrequency_ = 0;
    quint8 mode_ = 0;
    quint8 subMode_ = 0;
    quint8 acknowledge_ = 0;
    bool vfoAActive_ = false;
    quint8 defaultBaudRate_ = 0;
    quint16 baudRates_ = 0;
    quint8 stopBits_ = 0;
    quint8 parity_ = 0;
    QByteArray rxBuffer_;
    QByteArray lastRx_;
    int queryInterval_ = 0;
    int lockInterval_ = 400;
    bool frequencyKnown_ = false;
    bool modeKnown_ = false;
    bool noReply_ = true;  // nothing heard yet
    QString modelName_ = QStringLiteral("NONE");

private:
    std::unique_ptr<PollTimer> pollTimer_;
};

}  // namespace orvanto
