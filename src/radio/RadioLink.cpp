#include "radio/RadioLink.h"

#include "log/EntryLine.h"
#include "platform/Settings.h"
#include "radio/CATFunctions.h"
#include "radio/IC.h"
#include "radio/Rigctld.h"

namespace orvanto {

namespace {

const QString kNone = QStringLiteral("NONE");

// "CW on port:" items.
constexpr int kCWOnCom = 1;

}  // namespace

RadioLink::RadioLink(Settings& settings, EntryLine& entry, QObject* parent)
    : QObject(parent), settings_(settings), entry_(entry), portNames_(SerialPort::PortNames()) {
    // The CAT port opens at 1200 bits/s, 8N2, DTR on and RTS off; the model's rate and stop
    // bits follow when the station is connected.
    rigPort_.SetBaudRate(1200);
    rigPort_.SetDataBits(8);
    rigPort_.SetParity(0);
    rigPort_.SetStopBits(2);
    rigPort_.SetDtrOnOpen(true);
    rigPort_.SetRtsOnOpen(false);
    for (ByteLink* port : std::initializer_list<ByteLink*>{&rigPort_, &daemonLink_}) {
        connect(port, &ByteLink::RxChar, this, &RadioLink::RxChar);
        connect(port, &ByteLink::Failed, this, &RadioLink::PortError);
    }

    connect(&entry_, &EntryLine::TuneRequested, this,
            [this](double kHz) { station_->SetFrequency(kHz); });
    connect(&entry_, &EntryLine::RigModeRequested, this,
            [this](int code) { station_->SetMode(static_cast<quint8>(code)); });
    ReplaceStation(kNone);
}

RadioLink::~RadioLink() = default;

void RadioLink::SetPollTimerFactory(std::function<std::unique_ptr<PollTimer>()> factory) {
    timerFactory_ = std::move(factory);
    ReplaceStation(station_->ModelName());
    ConnectStation();
}

void RadioLink::ReplaceStation(QString model) {
    station_.reset();
    station_ = CreateStation(model, timerFactory_ ? timerFactory_() : nullptr);
}

bool RadioLink::UsesRigDaemon() const {
    return linkOn_ && ManufacturerOf(station_->ModelName()) == u"HAMLIB";
}

ByteLink* RadioLink::CatPort() {
    return UsesRigDaemon() ? &daemonLink_ : assignedPort_;
}

void RadioLink::SwitchLink(bool on) {
    rigPort_.Close();
    daemonLink_.Close();
    if (on) {
        if (assignedPort_ != nullptr) {
            assignedPort_->Close();
        }
        ReplaceStation(settings_.Text(setting::ModelType));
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
    emit LinkSwitched(linkOn_);
}

void RadioLink::OpenCatPort() {
    ByteLink* port = CatPort();
    if (port == &daemonLink_) {
        daemonLink_.SetAddress(
            catAddress_.contains(u':') ? catAddress_ : QString(TRigctld::kDefaultAddress),
            TRigctld::kDefaultPort);
    }
    if (port != nullptr && !port->Connected() && !port->Open()) {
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
            icom->SetAddress(ParseCivAddress(catAddress_).value_or(0));
        }
    } else {
        station.SetQueryInterval(0);
    }
    auto* serial = qobject_cast<SerialPort*>(CatPort());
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
    const int catItem = settings_.Integer(setting::CATPort);
    const bool shared = settings_.Integer(setting::CWPort) == kCWOnCom &&
                        settings_.Integer(setting::CWComPort) == catItem;
    if (!catTicked) {
        rigPort_.Close();
        assignedPort_ = nullptr;
        return;
    }
    if (shared && sharedPort_ != nullptr) {
        rigPort_.Close();
        assignedPort_ = sharedPort_;
        return;
    }
    // Until a keyer lends its port, a shared port is opened here as the CAT port.
    assignedPort_ = &rigPort_;
    const QString name = portNames_.value(catItem);
    if (name.isEmpty()) {
        emit PortError(QStringLiteral("No serial port is chosen for CAT."));
        return;
    }
    if (rigPort_.PortName() != name || !rigPort_.Connected()) {
        rigPort_.Close();
        rigPort_.SetPortName(name);
        if (!UsesRigDaemon() && !rigPort_.Open()) {
            emit PortError(rigPort_.ErrorText());
        }
    }
}

void RadioLink::AssignSharedPort(ByteLink* cwPort) {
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
    const auto* step = std::find(kCaptionWalk.begin(), kCaptionWalk.end(), captionRgb_);
    if (step != kCaptionWalk.end() && step + 1 != kCaptionWalk.end()) {
        SetCaption(*(step + 1));
    }
}

void RadioLink::OnSendTelegram(const QByteArray& bytes) {
    ByteLink* port = CatPort();
    if (port != nullptr && port->Connected()) {
        port->Write(bytes);
    }
}

void RadioLink::RxChar(const QByteArray& bytes) {
    station_->Receive(bytes);
}

void RadioLink::SetCaption(quint32 rgb) {
    if (rgb != captionRgb_) {
        captionRgb_ = rgb;
        emit CatCaptionChanged(rgb);
    }
}

}  // namespace orvanto
