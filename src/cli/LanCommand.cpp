#include "cli/Commands.h"
#include "cli/Options.h"
#include "net/NetworkMessages.h"
#include "net/StationNetwork.h"
#include "platform/IniFile.h"
#include "platform/ProgramDirectory.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <sys/signalfd.h>
#include <unistd.h>
#include <QEventLoop>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

namespace orvanto::cli {

namespace {

// The exit code when the network cannot be joined.
constexpr int kCannotJoin = 1;

// A received text up to its first line break: one printed line per message.
QString FirstLine(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') {
        ++end;
    }
    return text.left(end);
}

// SIGINT and SIGTERM as readable events of a file descriptor, so the event loop ends on them.
// The signals stay blocked afterwards: the command returns and the program ends.
class StopSignals {
public:
    StopSignals() {
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        fd_ = signalfd(-1, &stopSignals, SFD_NONBLOCK | SFD_CLOEXEC);
    }
    ~StopSignals() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    int Descriptor() const { return fd_; }

private:
    int fd_ = -1;
};

// Prints what the station network dispatches, one line per message.
void PrintMessages(CliContext& ctx, StationNetwork& network) {
    const auto print = [&ctx](const QString& line) {
        ctx.out << line << '\n';
        ctx.out.flush();
    };
    QObject::connect(&network, &StationNetwork::ChatLine, [print](const QString& line) {
        print(QStringLiteral("chat ") + FirstLine(line));
    });
    QObject::connect(&network, &StationNetwork::FrequencyReceived,
                     [print](int band, const QString& id, double kHz) {
                         print(QStringLiteral("frq band=%1 id=%2 frequency=%3")
                                   .arg(band)
                                   .arg(FirstLine(id), FormatNumber(kHz)));
                     });
    // The band as received: the score of a band outside 1 ... 16 is taken by no band.
    QObject::connect(&network, &StationNetwork::BandSummaryReceived,
                     [print](const QString& content) {
                         const BandScoreReport score = ReadBandScorePayload(content);
                         // Joined, not filled in: a received value may itself hold "%1".
                         print(QStringLiteral("scr band=") + QString::number(score.band) +
                               QStringLiteral(" qsosumqrb=") + QString::number(score.distanceSum) +
                               QStringLiteral(" qsopoints=") + QString::number(score.points) +
                               QStringLiteral(" qsos=") + QString::number(score.qsos) +
                               QStringLiteral(" validqsos=") + QString::number(score.validQsos) +
                               QStringLiteral(" odxcall=") + FirstLine(score.odxCall) +
                               QStringLiteral(" odxwwl=") + FirstLine(score.odxLocator) +
                               QStringLiteral(" odxqrb=") + QString::number(score.odxDistance));
                     });
    QObject::connect(&network, &StationNetwork::ClusterTextReceived, [print](const QString& text) {
        print(QStringLiteral("dxc ") + FirstLine(text));
    });
    QObject::connect(
        &network, &StationNetwork::ClusterCommandReceived,
        [print](const QString& text) { print(QStringLiteral("dxccmd ") + FirstLine(text)); });
}

// The broadcast address of the options: the machine's own when it is auto-assigned.
QString StoredBroadcastAddress(const Settings& settings) {
    if (settings.Boolean(setting::AutoAssignIP)) {
        return BroadcastAddressFor(LocalIPv4Address());
    }
    return settings.Text(setting::BroadcastIP);
}

}  // namespace

int LanCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {"broadcast", "port"}, {}, error)) {
        return Fail(ctx, QStringLiteral("lan: ") + error);
    }
    if (!options.Positional().isEmpty()) {
        return Fail(ctx,
                    QStringLiteral("lan: unexpected \"%1\"").arg(options.Positional().front()));
    }
    quint16 port = kStationNetworkPort;
    if (options.Has(QStringLiteral("port"))) {
        bool ok = false;
        const int value = options.Value(QStringLiteral("port")).toInt(&ok);
        if (!ok || value < 1 || value > 65535) {
            return Fail(ctx, QStringLiteral("lan: --port takes a number from 1 to 65535: \"%1\"")
                                 .arg(options.Value(QStringLiteral("port"))));
        }
        port = static_cast<quint16>(value);
    }
    IniFile settingsFile(SettingsFilePath());
    const Settings settings(settingsFile);
    QString broadcast = StoredBroadcastAddress(settings);
    if (options.Has(QStringLiteral("broadcast"))) {
        broadcast = options.Value(QStringLiteral("broadcast"));
        if (!IsUsableBroadcastAddress(broadcast)) {
            return Fail(
                ctx,
                QStringLiteral("lan: --broadcast takes an IPv4 address: \"%1\"").arg(broadcast));
        }
    }

    StopSignals stop;
    if (stop.Descriptor() < 0) {
        ctx.err << "lan: cannot watch for SIGINT and SIGTERM" << Qt::endl;
        return kCannotJoin;
    }
    StationNetwork network;
    network.SetPort(port);
    network.SetBroadcastAddress(broadcast);
    network.SetNickname(settings.Text(setting::Nickname));
    network.SetSoundOnNewMessage(false);
    QObject::connect(&network, &StationNetwork::SendFailed,
                     [&ctx](const QString& message) { ctx.err << "lan: " << message << Qt::endl; });
    PrintMessages(ctx, network);
    // Bound before anything is sent, so every message of the team is seen from the start.
    if (!network.Open()) {
        return kCannotJoin;
    }
    ctx.err << "lan: listening on UDP port " << port << ", broadcast address \"" << broadcast << '"'
            << Qt::endl;

    QEventLoop loop;
    QSocketNotifier stopped(stop.Descriptor(), QSocketNotifier::Read);
    QObject::connect(&stopped, &QSocketNotifier::activated, &loop, &QEventLoop::quit);

    // Lines typed on stdin go out as chat lines.
    QSocketNotifier typed(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&typed, &QSocketNotifier::activated, [&] {
        std::array<char, 4096> buffer{};
        const ssize_t size = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (size <= 0) {
            if (size == 0 || errno != EINTR) {
                typed.setEnabled(false);  // end of input: keep listening
            }
            return;
        }
        pending.append(buffer.data(), size);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line.endsWith('\r')) {
                line.chop(1);
            }
            network.SendChat(QString::fromUtf8(line));
        }
    });
    loop.exec();
    ctx.out.flush();
    return 0;
}

}  // namespace orvanto::cli
