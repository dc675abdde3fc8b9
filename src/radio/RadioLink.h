#pragma once

#include "platform/ByteLink.h"
#include "platform/SerialPort.h"
#include "platform/TcpLink.h"
#include "radio/Station.h"

#include <QObject>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace orvanto {

class EntryLine;
class Settings;

// The radio link: the station of the model chosen in the options, the CAT port it talks over,
// and the entry line kept in step with the transceiver both ways. Owned by the program object;
// the main window's "CAT" button and the port setup forward to it.
class RadioLink : public QObject {
    Q_OBJECT
public:
    // The "CAT" caption colours: black while the link is off; green when it is switched on and
    // after every reply, and a step along the walk towards red for every tick without one.
    static constexpr quint32 kCaptionOff = 0x000000;
    static constexpr std::array<quint32, 5> kCaptionWalk = {0x008000, 0x008040, 0x808000, 0xFF8080,
                                                            0xFF0000};

    RadioLink(Settings& settings, EntryLine& entry, QObject* parent = nullptr);
    ~RadioLink() override;

    // The options' CAT settings that are not stored: each run starts with 500 ms and "4" (hex
    // CI-V address for "ICOM-Custom", host:port for "NET rigctl").
    int CATQueryInterval() const { return catQueryInterval_; }
    void SetCATQueryInterval(int ms) { catQueryInterval_ = ms; }
    const QString& CATAddress() const { return catAddress_; }
    void SetCATAddress(const QString& address) { catAddress_ = address; }

    // The serial ports listed once at start; older settings files name ports by their position
    // in it.
    const QStringList& PortNames() const { return portNames_; }
    // What the port setup offers: the listed ports, then the /dev/serial/by-id names (any other
    // device path may be typed).
    QStringList PortChoices() const;
    void SetPortNames(QStringList names, QStringList byIdPaths = {});
    // Where the stations' poll timers come from (tests drive their own).
    void SetPollTimerFactory(std::function<std::unique_ptr<PollTimer>()> factory);

    // The "CAT" speed button. The state is kept in the settings, so the next start switches
    // the link on again.
    bool LinkOn() const { return linkOn_; }
    void SwitchLink(bool on);
    // Wires the station's events and brings its interval and the port's settings up to date.
    void ConnectStation();
    // The CAT half of the port setup, from [_PortSetup]: which port carries CAT, opened.
    void ApplyPortSetup();
    // The keyer's CW port lent as the CAT port (one port for both); nullptr takes it back.
    void AssignSharedPort(ByteLink* cwPort);
    // The keyer's key and PTT as DTR and RTS: a CAT port that is also the CW port opens with
    // them (else with DTR on and RTS off). Unset: key up, PTT off.
    void SetSharedPortLines(std::function<ModemLineState()> keyerLines);

    TStation& Station() { return *station_; }
    SerialPort& RigPort() { return rigPort_; }
    // The port commands go to: the rig daemon's connection for "NET rigctl", else the port the
    // port setup assigned; nullptr when none is (commands are dropped then).
    ByteLink* CatPort();
    quint32 CatCaptionRgb() const { return captionRgb_; }

    // The station's events, as the entry window handles them.
    void OnRig(bool replied);
    void OnSendTelegram(const QByteArray& bytes);
    // Bytes from the CAT port or the CW port.
    void RxChar(const QByteArray& bytes);

signals:
    void CatCaptionChanged(quint32 rgb);
    void LinkSwitched(bool on);
    // A port that could not be opened or was lost, with the reason.
    void PortError(const QString& message);
    // RigPort() was opened or closed: its descriptor changed.
    void RigPortChanged();
    // The radio's reply (or a new station) changed which VFO is in use; the paddle follows it.
    void VFOAActiveChanged(bool vfoAActive);

private:
    void PortLost(const QString& reason);
    void ReopenLostPort();
    // By value: the name may be the old station's own.
    void ReplaceStation(QString model);
    void OpenCatPort();
    // Opens and closes RigPort(); a port that is also the CW port opens in the keyer's state.
    bool OpenRigPort();
    void CloseRigPort();
    bool RigPortIsCWPort() const;
    void NoteVFO();
    void SetCaption(quint32 rgb);
    bool UsesRigDaemon() const;

    Settings& settings_;
    EntryLine& entry_;
    std::function<std::unique_ptr<PollTimer>()> timerFactory_;
    std::unique_ptr<TStation> station_;
    SerialPort rigPort_;
    TcpLink daemonLink_;
    ByteLink* assignedPort_ = nullptr;
    ByteLink* sharedPort_ = nullptr;
    QStringList portNames_;
    QStringList byIdPaths_;
    std::function<ModemLineState()> keyerLines_;
    bool vfoAActive_ = false;
    int catQueryInterval_ = 500;
    QString catAddress_ = QStringLiteral("4");
    bool linkOn_ = false;
    quint32 captionRgb_ = kCaptionOff;
};

}  // namespace orvanto
