/*
 * Joins the selected station to a byte port and to the entry line. It owns a serial port
 * (rigPort_) and a daemon link, and it can use a port lent by the keyer (sharedPort_); CatPort
 * picks the one in use. The station is rebuilt when the link switches or the timer factory
 * changes, and ConnectStation must follow each rebuild to wire its callbacks to entry_ and the
 * port. Bytes from every port go to the station through RxChar, its telegrams leave through
 * OnSendTelegram, and its OnRig reports step the caption colour along kCaptionWalk.
 */
#include "radio/RadioLink.h"

#include "log/EntryLine.h"
#include "platform/PortChoice.h"
#include "platform/Settings.h"
#include "radio/CATFunctions.h"
#include "radio/IC.h"
#include "radio/Rigctld.h"

namespace orvanto {

namespace {

const QString kNone = QStringLiteral("NONE");

}  // namespace

RadioLink::RadioLink(Settings& settings, EntryLine& entry, QObject* parent)
    : QObject(parent),
      settings_(settings),
      entry_(entry),
      portNames_(SerialPort::PortNames()),
      byIdPaths_(SerialPort::ByIdPaths()) {
    // The CAT port opens at 1200 bits/s, 8N2, DTR on and RTS off; the model's rate and stop
    // bits follow when the station is connected.
    rigPort_.SetBaudRate(1200);
    rigPort_.SetDataBits(8);
    rigPort_.SetParity(0);
    rigPort_.SetStopBits(2);
    rigPort_.SetDtrOnOpen(true);
    rigPort_.SetRtsOnOpen(false);
    // Both links feed the same handlers, so RxChar and PortLost do not know which port spoke.
    for (ByteLink* port : std::initializer_list<ByteLink*>{&rigPort_, &daemonLink_}) {
        connect(port, &ByteLink::RxChar, this, &RadioLink::RxChar);
        connect(port, &ByteLink::Failed, this, &RadioLink::PortLost);
    }
    // A port that failed has closed itself.
    connect(&rigPort_, &ByteLink::Failed, this, &RadioLink::RigPortChanged);

    // The lambdas read station_ when they run, so they reach whichever station is current at that
    // moment.
    connect(&entry_, &EntryLine::TuneRequested, this,
            [this](double kHz) { station_->SetFrequency(kHz); });
    connect(&entry_, &EntryLine::RigModeRequested, this,
            [this](int code) { station_->SetMode(static_cast<quint8>(code)); });
    // Only the station is built here; ConnectStation is not called, so its callbacks stay unwired
    // until a switch or a factory change.
    ReplaceStation(kNone);
}

RadioLink::~RadioLink() = default;

// Plain port names come first, then each by-id path whose text is not already in the list.
QStringList RadioLink::PortChoices() const {
    QStringList choices = portNames_;
    for (const QString& path : byIdPaths_) {
        if (!choices.contains(path)) {
            choices.append(path);
        }
    }
    return choices;
}

void RadioLink::SetPortNames(QStringList names, QStringList byIdPaths) {
    portNames_ = std::move(names);
    byIdPaths_ = std::move(byIdPaths);
}

void RadioLink::SetSharedPortLines(std::function<ModemLineState()> keyerLines) {
    keyerLines_ = std::move(keyerLines);
}

bool RadioLink::RigPortIsCWPort() const {
    return CWPortIsCATPort(settings_, portNames_) &&
           SerialPort::SameDevice(rigPort_.PortName(), StoredCWComPort(settings_, portNames_));
}

bool RadioLink::OpenRigPort() {
    // DTR and RTS of the CW port are the keyer's key and PTT: opening the port for CAT must not
    // key the transmitter.
    const ModemLineState lines = !RigPortIsCWPort() ? ModemLineState{true, false}
                                 : keyerLines_      ? keyerLines_()
                                                    : ModemLineState{};
    rigPort_.SetDtrOnOpen(lines.dtr);
    rigPort_.SetRtsOnOpen(lines.rts);
    if (!rigPort_.Open()) {
        return false;
    }
    // Emitted only after a successful open; a failure leaves the caller to report ErrorText.
    emit RigPortChanged();
    return true;
}

void RadioLink::CloseRigPort() {
    if (rigPort_.Connected()) {
        rigPort_.Close();
        emit RigPortChanged();
    }
}

void RadioLink::SetPollTimerFactory(std::function<std::unique_ptr<PollTimer>()> factory) {
    timerFactory_ = std::move(factory);
    // The current model is rebuilt so that its station gets a timer from the new factory, then
    // rewired.
    ReplaceStation(station_->ModelName());
    ConnectStation();
}

void RadioLink::ReplaceStation(QString model) {
    // The old station and its timer are destroyed before the new one is made, so its waits cannot
    // fire into the replacement.
    station_.reset();
    station_ = CreateStation(model, timerFactory_ ? timerFactory_() : nullptr);
    NoteVFO();
}

bool RadioLink::UsesRigDaemon() const {
    // A HAMLIB model counts only while the link is on.
    return linkOn_ && ManufacturerOf(station_->ModelName()) == u"HAMLIB";
}

ByteLink* RadioLink::CatPort() {
    return UsesRigDaemon() ? &daemonLink_ : assignedPort_;
}

void RadioLink::SwitchLink(bool on) {
    // Every port is closed first, so each switch starts with none open.
    CloseRigPort();
    daemonLink_.Close();
    if (on) {
        if (assignedPort_ != nullptr) {
            assignedPort_->Close();
        }
        ReplaceStation(settings_.Text(setting::ModelType));
        // linkOn_ must be set before ConnectStation, which reads it to choose catQueryInterval_
        // and the custom CI-V address over a 0 ms interval.
        linkOn_ = true;
        ConnectStation();
        SetCaption(kCaptionWalk.front());
        OpenCatPort();
    } else {
        linkOn_ = false;
        ReplaceStation(kNone);
        ConnectStation();
        SetCaption(kCaptionOff);
    }
    settings_.SetBoolean(setting::LinkOn, linkOn_);
    emit LinkSwitched(linkOn_);
}

void RadioLink::OpenCatPort() {
    ByteLink* port = CatPort();
    if (port == &daemonLink_) {
        // Text without ":" falls back to the daemon's default address; the default port is passed
        // alongside.
        daemonLink_.SetAddress(
            catAddress_.contains(u':') ? catAddress_ : QString(TRigctld::kDefaultAddress),
            TRigctld::kDefaultPort);
    }
    // A port that is already open is left as it is.
    if (port == nullptr || port->Connected()) {
        return;
    }
    if (!(port == &rigPort_ ? OpenRigPort() : port->Open())) {
        emit PortError(port->ErrorText());
    }
}

void RadioLink::ConnectStation() {
    TStation& station = *station_;
    station.OnChangeFrequency = [this](double kHz) { entry_.OnChangeFrequency(kHz); };
    station.OnChangeMode = [this](quint8 code) { entry_.OnChangeMode(code); };
    station.OnRig = [this](bool replied) { OnRig(replied); };
    station.OnSendTelegram = [this](const QByteArray& bytes) { OnSendTelegram(bytes); };
    if (linkOn_) {
        station.SetQueryInterval(catQueryInterval_);
        auto* icom = dynamic_cast<TIC*>(&station);
        if (icom != nullptr && station.ModelName() == TIC::kCustomModelName) {
            // Only "ICOM-Custom" takes its address from catAddress_; text that is not hex from 00
            // to FF becomes address 0.
            icom->SetAddress(ParseCivAddress(catAddress_).value_or(0));
        }
    } else {
        station.SetQueryInterval(0);
    }
    auto* serial = qobject_cast<SerialPort*>(CatPort());
    // Only a serial port with a manufacturer other than NONE is set. A stored rate that is not a
    // positive number, such as "brCustom", keeps the port's current rate, and any stop-bit value
    // other than 2 becomes 1.
    if (serial != nullptr && settings_.Text(setting::Manufacturer) != kNone) {
        if (const int rate = settings_.Text(setting::BaudRate).toInt(); rate > 0) {
            serial->SetBaudRate(rate);
        }
        serial->SetParity(station.Parity());
        serial->SetStopBits(station.StopBits() == 2 ? 2 : 1);
    }
}

void RadioLink::ApplyPortSetup() {
    const bool catTicked = settings_.Boolean(setting::RigConnected);
    const bool shared = CWPortIsCATPort(settings_, portNames_);
    // Three outcomes: unticked means no port, shared with a lender means the keyer's port, and
    // otherwise the link's own rigPort_.
    if (!catTicked) {
        CloseRigPort();
        assignedPort_ = nullptr;
        return;
    }
    if (shared && sharedPort_ != nullptr) {
        CloseRigPort();
        assignedPort_ = sharedPort_;
        return;
    }
    // Until a keyer lends its port, a shared port is opened here as the CAT port.
    assignedPort_ = &rigPort_;
    const QString name = StoredCATPort(settings_, portNames_);
    if (name.isEmpty()) {
        emit PortError(QStringLiteral("No serial port is chosen for CAT."));
        return;
    }
    // The port is reopened only if its name changed or it is closed. While the daemon is in use,
    // the serial port is named but not opened.
    if (rigPort_.PortName() != name || !rigPort_.Connected()) {
        CloseRigPort();
        rigPort_.SetPortName(name);
        if (!UsesRigDaemon() && !OpenRigPort()) {
            emit PortError(rigPort_.ErrorText());
        }
    }
}

void RadioLink::AssignSharedPort(ByteLink* cwPort) {
    // Only one RxChar connection to a shared port exists at a time, so its bytes are not delivered
    // twice.
    if (sharedPort_ != nullptr) {
        disconnect(sharedPort_, &ByteLink::RxChar, this, &RadioLink::RxChar);
    }
    sharedPort_ = cwPort;
    if (sharedPort_ != nullptr) {
        connect(sharedPort_, &ByteLink::RxChar, this, &RadioLink::RxChar);
    }
    ApplyPortSetup();
}

void RadioLink::OnRig(bool replied) {
    // The caption of a switched-off link stays black.
    if (!linkOn_) {
        return;
    }
    if (replied) {
        SetCaption(kCaptionWalk.front());
        return;
    }
    ReopenLostPort();
    // Each silent tick moves one colour along kCaptionWalk and stops on the last. A colour not on
    // the walk, such as the off caption, stays as it is.
    const auto* step = std::find(kCaptionWalk.begin(), kCaptionWalk.end(), captionRgb_);
    if (step != kCaptionWalk.end() && step + 1 != kCaptionWalk.end()) {
        SetCaption(*(step + 1));
    }
}

// A port lost while open (a USB adapter pulled out, a hang-up): said once, and red at once while
// the link is on. The silent ticks that follow try the port again until it is back.
void RadioLink::PortLost(const QString& reason) {
    emit PortError(reason);
    if (linkOn_) {
        // The last colour of the walk, the same one the silent ticks end on.
        SetCaption(kCaptionWalk.back());
    }
}

// Only the link's own serial port: a shared port is the keyer's to open, and a rig daemon's
// connection is made once per switching on.
void RadioLink::ReopenLostPort() {
    if (CatPort() == &rigPort_ && !rigPort_.Connected() && !rigPort_.PortName().isEmpty()) {
        OpenRigPort();
    }
}

void RadioLink::OnSendTelegram(const QByteArray& bytes) {
    ByteLink* port = CatPort();
    // With no open port the telegram is dropped.
    if (port != nullptr && port->Connected()) {
        port->Write(bytes);
    }
}

void RadioLink::RxChar(const QByteArray& bytes) {
    station_->Receive(bytes);
    // Checked after each delivery, since a received frame may change the station's VFO.
    NoteVFO();
}

void RadioLink::NoteVFO() {
    if (const bool vfoA = station_->VFOAActive(); vfoA != vfoAActive_) {
        vfoAActive_ = vfoA;
        emit VFOAActiveChanged(vfoA);
    }
}

void RadioLink::SetCaption(quint32 rgb) {
    // The signal fires only on a change, so repeated ticks with the same colour emit nothing.
    if (rgb != captionRgb_) {
        captionRgb_ = rgb;
        emit CatCaptionChanged(rgb);
    }
}

}  // namespace orvanto
