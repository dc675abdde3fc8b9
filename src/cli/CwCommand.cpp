/*
 * Implements the cw command. It either keys a text on a real CW line or, with --timeline, prints
 * the key and PTT edges the keyer would make without keying anything. Both paths set up a TCWKeyer
 * with the stored ratios, the PTT delay and the chosen speed. The real path runs a Qt event loop
 * until the line reports an error, or until the keyer's status has shown text and then gone empty.
 * The line comes from --port, from --cwdaemon, or else from the port setup in the settings file.
 */
#include "cli/Commands.h"
#include "cli/Options.h"
#include "keyer/CWKeyer.h"
#include "keyer/KeyLine.h"
#include "keyer/KeyerClock.h"
#include "keyer/KeyerMessages.h"
#include "keyer/KeyerSettings.h"
#include "platform/IniFile.h"
#include "platform/PortChoice.h"
#include "platform/ProgramDirectory.h"
#include "platform/SerialPort.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <vector>

namespace orvanto::cli {

namespace {

// The exit code of a line that could not key.
constexpr int kLineFailed = 1;
// The keyer's timing as the options and the port setup store it.
void ApplyStoredTiming(TCWKeyer& keyer, const Settings& settings, int wpm) {
    ApplyStoredRatios(keyer, settings);
    keyer.SetPTTDelay(settings.Integer(setting::PTTDelay));
    keyer.SetSpeed(wpm);
}

// Turns microseconds into milliseconds: whole values print without decimals, others with three.
// For example, 12000 gives "12" and 12500 gives "12.500".
QString Milliseconds(std::int64_t us) {
    return us % 1000 == 0 ? QString::number(us / 1000) : QString::number(us / 1000.0, 'f', 3);
}

// Keys nothing: the edges the keyer would make, from the moment PTT goes on.
int PrintTimeline(CliContext& ctx, const Settings& settings, int wpm, const QString& text) {
    auto clock = std::make_unique<InstantKeyerClock>();
    // The raw pointer is taken before ownership of the clock moves into the keyer, so the
    // recording line's time callback reads the same clock.
    KeyerClock* time = clock.get();
    std::vector<KeyEdge> edges;
    TCWKeyer keyer(
        std::move(clock),
        [&](int, const QString&, int) {
            return std::make_unique<RecordingKeyLine>([time] { return time->NowUs(); }, edges,
                                                      QStringLiteral("timeline"));
        },
        nullptr);
    ApplyStoredTiming(keyer, settings, wpm);
    // The serial line and the "timeline" port name give the keyer a line to open through the
    // factory above, which records edges into the vector instead of keying.
    keyer.SetLine(TCWKeyer::LineSerial);
    keyer.SetComPortName(QStringLiteral("timeline"));
    keyer.Enqueue(text);
    keyer.RunPass();
    if (edges.empty()) {
        return 0;
    }
    // Times are printed relative to the first edge, so the first line always reads 0.
    const std::int64_t start = edges.front().us;
    for (const KeyEdge& edge : edges) {
        ctx.out << Milliseconds(edge.us - start) << ' '
                << (edge.kind == KeyEdge::Kind::Key ? "key " : "ptt ") << (edge.on ? "on" : "off")
                << '\n';
    }
    ctx.out.flush();
    return 0;
}

// Keys the text for real and returns when it has been sent. port: the serial port's name, or
// the daemon's address for the cwdaemon line.
int Key(CliContext& ctx, const Settings& settings, int wpm, const QString& text, int line,
        const QString& port) {
    TCWKeyer keyer;
    ApplyStoredTiming(keyer, settings, wpm);
    keyer.SetLine(line);
    if (line == TCWKeyer::LineCwDaemon) {
        keyer.SetCwDaemonAddress(port);
    } else {
        keyer.SetComPortName(port);
    }
    keyer.SetLPTBase(StoredLptBase(settings));
    // The loop ends on either hook: a line error, or the status turning empty after it has been
    // non-empty once.
    QEventLoop loop;
    QString lineError;
    bool started = false;
    keyer.SetLineErrorHook([&](const QString& error) {
        lineError = error;
        loop.quit();
    });
    keyer.SetStatusHook([&](const QString& shown) {
        // started latches on the first non-empty status, so an empty status before sending begins
        // does not end the loop.
        started = started || !shown.isEmpty();
        if (started && shown.isEmpty()) {
            loop.quit();
        }
    });
    keyer.Start();
    keyer.Enqueue(text);
    loop.exec();
    // Stop runs however the loop ended, including after a line error.
    keyer.Stop();
    if (!lineError.isEmpty()) {
        ctx.err << "cw: " << lineError << Qt::endl;
        return kLineFailed;
    }
    return 0;
}

}  // namespace

int CwCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {"wpm", "port", "cwdaemon"}, {"timeline"}, error)) {
        return Fail(ctx, QStringLiteral("cw: ") + error);
    }
    if (options.Positional().size() != 1) {
        return Fail(ctx, QStringLiteral("cw: expected one TEXT"));
    }
    const QString text = options.Positional().front();
    if (options.Has(QStringLiteral("port")) && options.Has(QStringLiteral("cwdaemon"))) {
        return Fail(ctx, QStringLiteral("cw: give --port or --cwdaemon, not both"));
    }
    IniFile settingsFile(SettingsFilePath());
    const Settings settings(settingsFile);
    int wpm = settings.Integer(setting::CWSpeed);
    // --wpm replaces the stored speed and must lie between kMinCWSpeed and kMaxCWSpeed, both
    // included.
    if (options.Has(QStringLiteral("wpm"))) {
        bool ok = false;
        wpm = options.Value(QStringLiteral("wpm")).toInt(&ok);
        if (!ok || wpm < kMinCWSpeed || wpm > kMaxCWSpeed) {
            return Fail(ctx, QStringLiteral("cw: --wpm takes a whole number from %1 to %2: \"%3\"")
                                 .arg(kMinCWSpeed)
                                 .arg(kMaxCWSpeed)
                                 .arg(options.Value(QStringLiteral("wpm"))));
        }
    }
    // The timeline path comes before the empty-text check, so an empty text is not refused there.
    if (options.Has(QStringLiteral("timeline"))) {
        return PrintTimeline(ctx, settings, wpm, text);
    }
    // Keying nothing would never end.
    if (text.isEmpty()) {
        return Fail(ctx, QStringLiteral("cw: TEXT is empty"));
    }
    if (options.Has(QStringLiteral("cwdaemon"))) {
        // Ends when the daemon has played the text, or says it does not answer.
        return Key(ctx, settings, wpm, text, TCWKeyer::LineCwDaemon,
                   options.Value(QStringLiteral("cwdaemon")));
    }
    if (options.Has(QStringLiteral("port"))) {
        return Key(ctx, settings, wpm, text, TCWKeyer::LineSerial,
                   options.Value(QStringLiteral("port")));
    }
    // The line of the port setup.
    switch (settings.Integer(setting::CWPort)) {
        case TCWKeyer::LineSerial: {
            const QString port = StoredCWComPort(settings, SerialPort::PortNames());
            // An empty name from StoredCWComPort is reported as the stored port not being listed.
            if (port.isEmpty()) {
                return Fail(ctx, QStringLiteral("cw: the port setup's COM port is not listed"));
            }
            return Key(ctx, settings, wpm, text, TCWKeyer::LineSerial, port);
        }
        case TCWKeyer::LineParallel:
            // The parallel line needs no port name; its base address is set through SetLPTBase in
            // Key.
            return Key(ctx, settings, wpm, text, TCWKeyer::LineParallel, QString());
        case TCWKeyer::LineCwDaemon:
            return Key(ctx, settings, wpm, text, TCWKeyer::LineCwDaemon,
                       settings.Text(setting::CwDaemonAddress));
        // Any other stored value means no CW line is set up.
        default:
            return Fail(
                ctx,
                QStringLiteral("cw: no CW line is set up; give --port, --cwdaemon or --timeline"));
    }
}

}  // namespace orvanto::cli
