#include "cli/Commands.h"
#include "cli/Options.h"
#include "platform/ByteLink.h"
#include "platform/SerialPort.h"
#include "platform/TcpLink.h"
#include "radio/CATFunctions.h"
#include "radio/IC.h"
#include "radio/PollTimer.h"
#include "radio/RadioChoice.h"
#include "radio/RigMode.h"
#include "radio/Rigctld.h"

#include <QEventLoop>
#include <QLocale>
#include <QTimer>
#include <cmath>
#include <memory>
#include <optional>

namespace orvanto::cli {

namespace {

// How long the radio has to report frequency and mode.
constexpr int kReplyWaitMs = 5000;
// How long the radio has to take a new frequency and mode before it is asked for them.
constexpr int kSettleMs = 150;
// The largest frequency a CI-V set-frequency command carries; no protocol here goes further.
constexpr double kMaxKHz = 2147483.647;
// The exit code of a radio that did not answer or a port that did not open.
constexpr int kNoRadio = 1;

const QString kIcomCustom = TIC::kCustomModelName;

// What the operator asked for, checked.
struct RigRequest {
    QString model;
    QString port;
    int baudRate = 0;
    std::optional<quint8> civAddress;
    std::optional<double> kHz;
    std::optional<quint8> mode;
};

bool IsRigDaemon(const QString& model) {
    return model == TRigctld::kModelName;
}

std::unique_ptr<TStation> MakeStation(const RigRequest& request) {
    std::unique_ptr<TStation> station =
        CreateStation(request.model, std::make_unique<QtPollTimer>());
    if (request.civAddress) {
        if (auto* icom = dynamic_cast<TIC*>(station.get())) {
            icom->SetAddress(*request.civAddress);
        }
    }
    return station;
}

// The request, or the one-line reason it cannot be carried out.
std::optional<RigRequest> ParseRequest(const QStringList& args, QString& error) {
    Options options;
    if (!options.Parse(args, {"baud", "address", "set", "mode"}, {}, error)) {
        return std::nullopt;
    }
    if (options.Positional().size() != 2) {
        error = QStringLiteral("expected MODEL PORT");
        return std::nullopt;
    }
    RigRequest request;
    request.model = options.Positional().at(0);
    request.port = options.Positional().at(1);
    if (!IsKnownModel(request.model) || ManufacturerOf(request.model) == u"NONE") {
        error = QStringLiteral("unknown model \"%1\"").arg(request.model);
        return std::nullopt;
    }

    const QStringList rates = ModelBaudRates(request.model);
    if (options.Has(QStringLiteral("baud"))) {
        const QString rate = options.Value(QStringLiteral("baud"));
        if (rates.isEmpty()) {
            error =
                QStringLiteral("%1 is reached over TCP and takes no baud rate").arg(request.model);
            return std::nullopt;
        }
        if (!rates.contains(rate)) {
            error = QStringLiteral("%1 does not take %2 baud; it takes %3")
                        .arg(request.model, rate, rates.join(QStringLiteral(", ")));
            return std::nullopt;
        }
        request.baudRate = rate.toInt();
    } else if (!rates.isEmpty()) {
        request.baudRate = ModelDefaultBaudRate(request.model).toInt();
    }

    if (options.Has(QStringLiteral("address"))) {
        if (request.model != kIcomCustom) {
            error = QStringLiteral("--address applies to %1 only").arg(kIcomCustom);
            return std::nullopt;
        }
        request.civAddress = ParseCivAddress(options.Value(QStringLiteral("address")));
        if (!request.civAddress) {
            error = QStringLiteral("--address takes a hex CI-V address from 00 to FF: \"%1\"")
                        .arg(options.Value(QStringLiteral("address")));
            return std::nullopt;
        }
    } else if (request.model == kIcomCustom) {
        request.civAddress = ParseCivAddress(RadioChoice::DesignAddress());
    }

    if (options.Has(QStringLiteral("set"))) {
        // "." whatever the locale, and no group separators: "3,600" is refused, not 3600.
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const QString text = options.Value(QStringLiteral("set"));
        const double kHz = c.toDouble(text.trimmed(), &ok);
        if (!ok || !std::isfinite(kHz)) {
            error = QStringLiteral("not a frequency in kHz: \"%1\"").arg(text);
            return std::nullopt;
        }
        if (kHz <= 0 || kHz > kMaxKHz) {
            error = QStringLiteral("frequency out of range (above 0, up to %1 kHz): \"%2\"")
                        .arg(QString::number(kMaxKHz, 'f', 3), text);
            return std::nullopt;
        }
        request.kHz = kHz;
    }
    if (options.Has(QStringLiteral("mode"))) {
        const QString name = options.Value(QStringLiteral("mode"));
        request.mode = RigModeOfName(name);
        if (!request.mode) {
            error = QStringLiteral("unknown mode \"%1\"").arg(name);
            return std::nullopt;
        }
    }
    return request;
}

// The link to the radio with the model's settings, opened; nullptr and the reason when it
// cannot be opened.
std::unique_ptr<ByteLink> OpenLink(const RigRequest& request, const TStation& station,
                                   QString& error) {
    std::unique_ptr<ByteLink> link;
    if (IsRigDaemon(request.model)) {
        auto tcp = std::make_unique<TcpLink>();
        tcp->SetAddress(request.port, TRigctld::kDefaultPort);
        link = std::move(tcp);
    } else {
        auto serial = std::make_unique<SerialPort>();
        serial->SetPortName(request.port);
        serial->SetBaudRate(request.baudRate);
        serial->SetDataBits(8);
        serial->SetParity(station.Parity());
        serial->SetStopBits(station.StopBits() == 2 ? 2 : 1);
        // As the CAT port opens: DTR on (some interfaces draw their power from it), RTS off.
        serial->SetDtrOnOpen(true);
        serial->SetRtsOnOpen(false);
        link = std::move(serial);
    }
    if (!link->Open()) {
        error = link->ErrorText();
        return nullptr;
    }
    return link;
}

// Talks to the radio until it has reported frequency and mode. With a frequency or a mode to
// set, the radio is read first (so a two-VFO model tunes the VFO in use), then set, then read
// again by a fresh station, whose known flags only a report from the radio can set: the result
// is what the radio says, never what was sent.
class RigCheck {
public:
    RigCheck(const RigRequest& request, std::unique_ptr<TStation> station, ByteLink& link)
        : request_(request), link_(link), station_(std::move(station)) {
        setsPending_ = request_.kHz.has_value() || request_.mode.has_value();
        QObject::connect(&link_, &ByteLink::RxChar, &loop_,
                         [this](const QByteArray& bytes) { Received(bytes); });
    }

    enum class Outcome { Reported, NoReply, LinkLost };

    Outcome Run() {
        Listen(*station_);
        station_->Poll();
        QTimer::singleShot(kReplyWaitMs, &loop_, [this] { loop_.exit(int(Outcome::NoReply)); });
        return Outcome(loop_.exec());
    }

    const TStation& Station() const { return *station_; }

private:
    void Listen(TStation& station) {
        station.OnSendTelegram = [this](const QByteArray& bytes) {
            if (link_.Connected()) {
                link_.Write(bytes);
            }
        };
        // A daemon that refused the connection, or a port that went away.
        station.OnRig = [this](bool) {
            if (!link_.Connected()) {
                loop_.exit(int(Outcome::LinkLost));
            }
        };
    }

    void Received(const QByteArray& bytes) {
        // Between the set commands and the new station's first query: acknowledgements and
        // reports of a radio that may still be changing.
        if (!station_) {
            return;
        }
        station_->Receive(bytes);
        if (!station_->FrequencyKnown() || !station_->ModeKnown()) {
            return;
        }
        if (!setsPending_) {
            loop_.exit(int(Outcome::Reported));
            return;
        }
        setsPending_ = false;
        SendSets();
        station_.reset();
        QTimer::singleShot(kSettleMs, &loop_, [this] {
            station_ = MakeStation(request_);
            Listen(*station_);
            station_->Poll();
        });
    }

    void SendSets() {
        if (request_.kHz) {
            station_->OnSendTelegram(station_->FrequencyCommand(*request_.kHz));
        }
        if (request_.mode) {
            station_->OnSendTelegram(station_->ModeCommand(*request_.mode));
        }
    }

    const RigRequest& request_;
    ByteLink& link_;
    std::unique_ptr<TStation> station_;
    QEventLoop loop_;
    bool setsPending_ = false;
};

}  // namespace

int RigCommand(CliContext& ctx) {
    QString error;
    const std::optional<RigRequest> request = ParseRequest(ctx.args, error);
    if (!request) {
        return Fail(ctx, QStringLiteral("rig: ") + error);
    }
    std::unique_ptr<TStation> station = MakeStation(*request);
    if (request->kHz && station->FrequencyCommand(*request->kHz).isEmpty()) {
        return Fail(ctx, QStringLiteral("rig: %1 cannot be tuned to %2 kHz")
                             .arg(request->model, QString::number(*request->kHz, 'f', 3)));
    }
    if (request->mode && station->ModeCommand(*request->mode).isEmpty()) {
        return Fail(ctx, QStringLiteral("rig: %1 has no mode %2")
                             .arg(request->model, RigModeName(*request->mode)));
    }

    const std::unique_ptr<ByteLink> link = OpenLink(*request, *station, error);
    if (!link) {
        ctx.err << "rig: " << error << Qt::endl;
        return kNoRadio;
    }
    RigCheck check(*request, std::move(station), *link);
    switch (check.Run()) {
        case RigCheck::Outcome::Reported:
            ctx.out << "freq=" << QString::number(check.Station().Frequency(), 'f', 2)
                    << " mode=" << int(check.Station().Mode()) << '\n';
            return 0;
        case RigCheck::Outcome::LinkLost:
            ctx.err << "rig: " << link->ErrorText() << Qt::endl;
            return kNoRadio;
        case RigCheck::Outcome::NoReply:
            break;
    }
    ctx.out << "no reply\n";
    return kNoRadio;
}

}  // namespace orvanto::cli
