// The main window's part in the network: the band map, packet spots and chat windows, the DX
// cluster window, the "DXC", "SH/DX" and "SPOT" buttons, the announce and sked dialogs, and the
// log window's band-map commands.

#include "app/Program.h"
#include "app/ui/Frequencies.h"
#include "app/ui/KavloDockGroup.h"
#include "app/ui/Options.h"
#include "app/ui/Orvanto.h"
#include "log/Bands.h"
#include "log/EntryLine.h"
#include "log/Posting.h"
#include "log/QsoRecord.h"
#include "log/ui/LocatorEdit.h"
#include "log/ui/LogForm.h"
#include "log/ui/TimeEdit.h"
#include "net/ClusterList.h"
#include "net/NetworkMessages.h"
#include "net/ui/AddSpot.h"
#include "net/ui/BandMap.h"
#include "net/ui/ChatForm.h"
#include "net/ui/DXCluster.h"
#include "net/ui/PacketSpots.h"
#include "platform/ConsoleSpeaker.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace orvanto {

namespace {

constexpr QSize kBandMapFirstSize(240, 480);
constexpr QSize kPacketSpotsFirstSize(300, 300);
constexpr QSize kChatFirstSize(360, 220);
constexpr QSize kClusterFirstSize(640, 420);
const QString kClusterSection = QStringLiteral("_DXCluster");
// "DXC" caption colours: connecting, logged in, connection down.
const QColor kConnecting = Qt::blue;
const QColor kLoggedIn = Qt::darkGreen;
const QColor kDown = Qt::red;
// A new chat message: the chat window flashes three times, the speaker beeps.
constexpr int kChatFlashes = 3;
constexpr Tone kChatBeep{1100, 30};

void SetCaptionColour(QToolButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

}  // namespace

void T_Orvanto::BuildNetworkWindows() {
    NetworkLink& network = program_.Network();
    bandMap_ = new T_BandMap(network.Spots(), settings_);
    packetSpots_ = new T_PacketSpots(network.Spots());
    chat_ = new T_ChatForm(network.Network());
    bandMapGroup_ = AddToolGroup(QStringLiteral("BandMap"), bandMap_, kBandMapFirstSize);
    packetSpotsGroup_ =
        AddToolGroup(QStringLiteral("PacketSpots"), packetSpots_, kPacketSpotsFirstSize);
    chatGroup_ = AddToolGroup(QStringLiteral("ChatForm"), chat_, kChatFirstSize);
    // A window of its own, with its own place on the desktop.
    clusterWindow_ = std::make_unique<T_DXCluster>(network.Cluster());
    clusterWindow_->resize(kClusterFirstSize);
    RestoreFormPlacement(settings_, kClusterSection, *clusterWindow_, nullptr, this);
    skedDialog_ = new T_AddSpot(this);
}

void T_Orvanto::SaveNetworkWindows() {
    SaveFormPlacement(settings_, kClusterSection, *clusterWindow_);
}

void T_Orvanto::ConnectNetwork() {
    NetworkLink& network = program_.Network();
    connect(&entry_, &EntryLine::FrequencyChanged, bandMap_, &T_BandMap::SetMarker);
    connect(&entry_, &EntryLine::BandChanged, bandMap_,
            [this] { bandMap_->SetMarker(entry_.DisplayedFrequency()); });
    connect(&entry_, &EntryLine::BandsChanged, packetSpots_,
            [this] { packetSpots_->SetBands(entry_.Bands()); });
    connect(&entry_, &EntryLine::BandChanged, packetSpots_, &T_PacketSpots::SetEntryBand);
    connect(bandMap_, &T_BandMap::SpotChosen, this, &T_Orvanto::TakeSpot);
    connect(packetSpots_, &T_PacketSpots::SpotChosen, this, &T_Orvanto::TakeSpot);
    connect(&network.Network(), &StationNetwork::FrequencyReceived, frequencies_,
            &T_Frequencies::ReportFrequency);
    connect(&network.Network(), &StationNetwork::Beep, this,
            [this] { speaker_->Play({kChatBeep}); });
    connect(&network.Network(), &StationNetwork::FlashRequested, this, [this] {
        if (!chat_->window()->isActiveWindow()) {
            for (int i = 0; i < kChatFlashes; ++i) {
                QApplication::alert(chat_->window());
            }
        }
    });
    connect(&network.Network(), &StationNetwork::SendFailed, logForm_, &T_LogForm::ShowStatus);
    connect(&network.Cluster(), &DXClusterLink::ConnectionChanged, this,
            [this](bool up) { SetCaptionColour(dxcButton_, up ? kConnecting : kDown); });
    connect(&network.Cluster(), &DXClusterLink::LogInDone, this, [this](bool connected) {
        SetCaptionColour(dxcButton_, connected ? kLoggedIn : kDown);
        if (!connected) {
            ShowMessage(QStringLiteral("Can not connect to dx cluster"));
        }
    });
    connect(logForm_, &T_LogForm::AddToBandMapRequested, this, &T_Orvanto::AddManualSpot);
    connect(logForm_, &T_LogForm::AnnounceSpotRequested, this, &T_Orvanto::AnnounceSpot);
    connect(logForm_, &T_LogForm::AnnounceSelectedQsoRequested, this,
            &T_Orvanto::AnnounceSelectedQso);
    connect(logForm_, &T_LogForm::SendSkedInfoRequested, this, &T_Orvanto::SendSkedInfo);
    connect(logForm_, &T_LogForm::SendSkedInfoOfSelectedQsoRequested, this,
            &T_Orvanto::SendSkedInfoOfSelectedQso);
    connect(options_, &T_Options::BandMapLookChanged, bandMap_, &T_BandMap::Refresh);
    connect(options_, &T_Options::FrequenciesLookChanged, this,
            [this] { frequencies_->ApplyOptions(settings_); });
    connect(options_, &T_Options::DefaultClusterSet, this, &T_Orvanto::EnableClusterButtons);
    connect(options_, &T_Options::ClusterOptionsApplied, this, &T_Orvanto::ApplyNetworkOptions);
}

// Step 8 of applying the options: the cluster window's buttons and node list, the band map.
void T_Orvanto::ApplyNetworkOptions() {
    clusterWindow_->RefreshButtons(settings_, program_.Session().Header().Call);
    clusterWindow_->RefreshClusterList(settings_);
    bandMap_->SetMarker(entry_.DisplayedFrequency());
    EnableClusterButtons();
}

void T_Orvanto::EnableClusterButtons() {
    const bool hasDefault = ClusterList::Load(settings_).HasDefault();
    for (QToolButton* button : {dxcButton_, shDxButton_, spotButton_}) {
        button->setEnabled(hasDefault);
    }
}

void T_Orvanto::BuildClusterButtons(const SpeedButtonMaker& button) {
    dxcButton_ = button("SpeedBtn_DXCluster", QStringLiteral("DXC"),
                        QStringLiteral("Connect to DX cluster"));
    SetCaptionColour(dxcButton_, kDown);
    connect(dxcButton_, &QToolButton::clicked, this, [this] {
        const ClusterList clusters = ClusterList::Load(settings_);
        if (!clusters.HasDefault()) {
            ShowMessage(QStringLiteral("Please set default DX cluster in options dialog."));
        } else if (program_.Network().Cluster().Dxc(clusters.DefaultCluster(),
                                                    program_.Session().Header().Call) ==
                   DXClusterLink::DxcResult::LoggingIn) {
            SetCaptionColour(dxcButton_, kConnecting);
        }
        FocusCallField();
    });
    shDxButton_ = button("SpeedBtn_DXClSHDX", QStringLiteral("SH/DX"),
                         QStringLiteral("Send SH/DX to DXCluster"));
    connect(shDxButton_, &QToolButton::clicked, this, [this] {
        if (program_.Network().Cluster().Connected()) {
            program_.Network().Cluster().SendCommand(QStringLiteral("SH/DX"));
        }
        FocusCallField();
    });
    spotButton_ = button("SpeedBtn_SPOT", QStringLiteral("SPOT"), QString());
    connect(spotButton_, &QToolButton::clicked, this, &T_Orvanto::AnnounceSpot);
}

// A spot chosen in the band map or the packet spots: the radio goes there (in the spot's mode)
// and its call comes into the call field, where the operator's next keys go.
void T_Orvanto::TakeSpot(const QString& call, double kHz, const QString& modeHint) {
    logForm_->TakeCall(call);
    entry_.TuneTo(kHz);
    if (!modeHint.isEmpty() && modeHint != entry_.Mode()) {
        entry_.SetRigMode(modeHint);
    }
    // The double click is still being handled by the spot window, which would keep the
    // keyboard (and, floating, stay the active window): once it is done, the main window takes
    // both.
    const auto takeKeyboard = [this] {
        activateWindow();
        FocusCallField();
    };
    takeKeyboard();
    QTimer::singleShot(0, this, takeKeyboard);
}

// "Add to BandMap" and Ctrl+Enter: the station in the call field, heard now on this frequency.
void T_Orvanto::AddManualSpot() {
    const QString call = logForm_->CallField()->text();
    if (call.isEmpty()) {
        return;
    }
    program_.Network().Spots().AddRequest(
        BandMapRequest{call, logForm_->TimeField()->text(), QStringLiteral("M"),
                       QStringLiteral("Remarks"), BandMapFrequency(entry_.DisplayedFrequency())},
        program_.Session().Header().Call);
}

// "SPOT" and Alt+A: the station in the call field on the displayed frequency, else the last QSO.
void T_Orvanto::AnnounceSpot() {
    if (!program_.Network().Cluster().Connected() || !program_.LogOpen()) {
        return;
    }
    Table& log = entry_.LogTable();
    log.Last();
    QString call = logForm_->CallField()->text();
    double kHz = entry_.DisplayedFrequency();
    if (call.isEmpty() && !log.Eof()) {
        call = log.AsString(QString::fromLatin1(qso::Call));
        kHz = log.AsFloat(QString::fromLatin1(qso::Freq));
    }
    Announce(kHz, call);
}

// "Announce spot" of the grid's pop-up: the QSO of the row the operator chose.
void T_Orvanto::AnnounceSelectedQso() {
    if (!program_.Network().Cluster().Connected() || !program_.LogOpen()) {
        return;
    }
    const Table& log = entry_.LogTable();
    if (log.IsEmpty()) {
        return;
    }
    Announce(log.AsFloat(QString::fromLatin1(qso::Freq)),
             log.AsString(QString::fromLatin1(qso::Call)));
}

void T_Orvanto::Announce(double kHz, const QString& call) {
    T_AddSpot dialog(this);
    dialog.PrepareSpot(kHz, call);
    if (dialog.exec() == QDialog::Accepted) {
        program_.Network().Cluster().SendCommand(dialog.ResultText());
    }
    FocusCallField();
}

// "Send sked info": a frequency of the team, the station and where it is, as a chat line.
void T_Orvanto::SendSkedInfo() {
    QString call = logForm_->CallField()->text();
    QString remarks;
    if (!call.isEmpty()) {
        if (logForm_->LocatorField()->text().size() > 5) {
            remarks = logForm_->LocatorField()->text() + u' ' + logForm_->QtfLabel()->text() + u' ';
        }
    } else if (program_.LogOpen() && !entry_.LogTable().Eof()) {
        SendSkedInfoOfSelectedQso();
        return;
    }
    SendSked(call, remarks);
}

// From the log grid: the selected QSO, whatever the entry line holds.
void T_Orvanto::SendSkedInfoOfSelectedQso() {
    if (!program_.LogOpen() || entry_.LogTable().IsEmpty()) {
        return;
    }
    const Table& log = entry_.LogTable();
    SendSked(log.AsString(QString::fromLatin1(qso::Call)),
             log.AsString(QString::fromLatin1(qso::Received_WWL)) + u' ' +
                 log.AsString(QString::fromLatin1(qso::QSO_azimuth)) + QStringLiteral("° "));
}

void T_Orvanto::SendSked(const QString& call, const QString& remarks) {
    QList<double> frequencies;
    for (const TFrequency& entry : frequencies_->Entries()) {
        frequencies.append(entry.frequency);
    }
    skedDialog_->PrepareSked(frequencies, call, remarks);
    if (skedDialog_->exec() == QDialog::Accepted) {
        program_.Network().Network().SendMessage(kSkedMessage, skedDialog_->ResultText());
    }
    FocusCallField();
}

}  // namespace orvanto
