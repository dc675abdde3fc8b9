/*
 * Builds the program's network side: the DX cluster link, the spot tables and the station network,
 * connected to each other and to the entry line, the log tables and the contest scores. Cluster
 * spots become band-map records, and the callbacks set on the spot tables check each spot against
 * the log, the reference library and the current band's multipliers. Cluster traffic is relayed
 * both ways over the station network. Frequency reports and band summaries coming in update the
 * contest's bands, and the entry line's frequency, score and band changes go out. Nothing is
 * opened by the constructor; the socket opens only in ApplyOptions.
 */
#include "app/NetworkLink.h"

#include "app/ContestSession.h"
#include "db/DbError.h"
#include "log/Contest.h"
#include "log/DatabaseTables.h"
#include "log/EntryLine.h"
#include "log/LogTable.h"
#include "log/Posting.h"
#include "log/QsoRecord.h"
#include "log/Score.h"
#include "net/NetworkMessages.h"
#include "platform/Settings.h"
#include "reference/ReferenceLibrary.h"

namespace orvanto {

// Every reference argument is kept, not copied, so the settings, entry line, tables, contest and
// session must outlive the link. The station identity is fixed once here. The address source
// defaults to LocalIPv4Address until SetLocalAddressSource replaces it, which must happen before
// ApplyOptions to take effect.
NetworkLink::NetworkLink(Settings& settings, EntryLine& entry, DatabaseTables& tables,
                         TContest& contest, const ContestSession& session, QObject* parent)
    : QObject(parent),
      settings_(settings),
      entry_(entry),
      tables_(tables),
      contest_(contest),
      session_(session),
      spots_(tables, settings),
      stationId_(LocalStationIdentity()),
      firstIPv4_(&LocalIPv4Address) {
    WireCluster();
    WireStationNetwork();
    WireSpotChecks();
    WireEntryLine();
}

void NetworkLink::WireCluster() {
    // Each spot from the cluster becomes one band-map record marked as cluster-sourced. Its log,
    // library and multiplier checks go through the callbacks installed in WireSpotChecks.
    connect(&cluster_, &DXClusterLink::SpotReceived, this, [this](const ClusterSpot& spot) {
        spots_.AddSpot(spot.call, spot.time, spot.frequencyText, spot.remarks, spot.spotter,
                       SpotRecord::kCluster);
    });
    // A node's answer can be longer than a datagram the other stations read: it goes in
    // pieces cut after line ends, which their line buffers join again.
    connect(&cluster_, &DXClusterLink::RelayToNetwork, this, [this](const QString& text) {
        // The pieces are sent in order, each as its own message of the same type.
        for (const QString& piece : SplitForDatagrams(MessageTag(kClusterTextMessage), text)) {
            network_.SendMessage(kClusterTextMessage, piece);
        }
    });
    // A command meant for the cluster goes out as one message, without splitting.
    connect(&cluster_, &DXClusterLink::ClusterCommandForNetwork, this,
            [this](const QString& text) { network_.SendMessage(kClusterCommandMessage, text); });
}

void NetworkLink::WireStationNetwork() {
    // Text and commands heard from the other stations reach the cluster marked with the kNetwork
    // source.
    connect(&network_, &StationNetwork::ClusterTextReceived, this,
            [this](const QString& text) { cluster_.ClusterText(DXClusterLink::kNetwork, text); });
    connect(&network_, &StationNetwork::ClusterCommandReceived, this, [this](const QString& text) {
        cluster_.NetworkCommand(DXClusterLink::kNetwork, text);
    });
    // AcceptBandSummary records the summary in the contest and returns its band. The score is
    // redrawn only when that band is the one the entry line shows. For example, a summary for band
    // 3 redraws while the entry line is on band 3, but not while it is on band 5.
    connect(&network_, &StationNetwork::BandSummaryReceived, this, [this](const QString& content) {
        // A band outside 1 ... 16 names no band and changes nothing.
        if (const int band = AcceptBandSummary(contest_, content);
            band != 0 && band == entry_.BandIndex()) {
            entry_.ShowScore();
        }
    });
    // The sender's name is not used. A reported frequency becomes the band's LastFrequency, which
    // ReportBytes later checks to decide whether a band gets a detail section. A band number the
    // contest does not know is ignored.
    connect(&network_, &StationNetwork::FrequencyReceived, this,
            [this](int band, const QString&, double kHz) {
                if (TBandInfo* info = contest_.FindBand(band)) {
                    info->LastFrequency = kHz;
                }
            });
}

// What a cluster spot is checked against: the log on the spot's band (through the database
// window's view of the log), the reference library and the entry line's worked multipliers.
void NetworkLink::WireSpotChecks() {
    // The band argument is passed on, but FindInLog does not use it.
    spots_.FindInLog = [this](const QString& call, const QString& band, const QString& modeHint) {
        return FindInLog(call, band, modeHint);
    };
    // While the log table is closed, the view is left as it is.
    spots_.NarrowLogView = [this](const QString& band) {
        if (tables_.TekmovanjeTable().Active()) {
            SelectBand(tables_.TekmovanjeTable(), band);
        }
    };
    spots_.EntryBand = [this] { return entry_.Band(); };
    // The library row is found by call. A closed library and an unknown call both give no info.
    spots_.KnownStationInfo = [this](const QString& call) -> std::optional<QString> {
        Table& library = tables_.TableLib();
        if (!library.Active() || !library.Locate(QString::fromLatin1(library::Call), {call})) {
            return std::nullopt;
        }
        return library.AsString(QString::fromLatin1(library::Info));
    };
    // The multiplier is judged against the entry line's current band, not the spot's band. With no
    // band info the spot is never called a new multiplier.
    spots_.IsNewMultiplier = [this](const QString& key) {
        const TBandInfo* band = contest_.FindBand(entry_.BandIndex());
        return band != nullptr && !band->Multipliers.Contains(key);
    };
}

// The exchange is read from the row the first search finds, before the second search on call and
// mode together (field names joined by ';'). A database error gives the same answer as a call not
// found, so a failing log never stops spot handling.
std::optional<LoggedStation> NetworkLink::FindInLog(const QString& call, const QString&,
                                                    const QString& modeHint) {
    Table& log = tables_.TekmovanjeTable();
    if (!log.Active()) {
        return std::nullopt;
    }
    try {
        const QString callField = QString::fromLatin1(qso::Call);
        if (!log.Locate(callField, {call})) {
            return std::nullopt;
        }
        LoggedStation station;
        station.receivedExchange = log.AsString(QString::fromLatin1(qso::Received_Exchange));
        // An empty mode hint means no second search, and the station counts as not worked in that
        // mode.
        station.workedInMode =
            !modeHint.isEmpty() &&
            log.Locate(callField + u';' + QString::fromLatin1(qso::Mode), {call, modeHint});
        return station;
    } catch (const DbError&) {
        return std::nullopt;
    }
}

void NetworkLink::WireEntryLine() {
    // Each band-map request is stored with this station's own call from the contest header.
    connect(&entry_, &EntryLine::BandMapRequested, this, [this](const BandMapRequest& request) {
        spots_.AddRequest(request, session_.Header().Call);
    });
    connect(&entry_, &EntryLine::FrequencyChanged, this, &NetworkLink::ReportFrequency);
    connect(&entry_, &EntryLine::ScoreLineChanged, this, &NetworkLink::ReportBandScore);
    // The band label becomes the nickname only while "Auto assign nickname" is on.
    connect(&entry_, &EntryLine::BandChanged, this, [this](const QString& band) {
        if (settings_.Boolean(setting::AutoAssignNickName)) {
            network_.SetNickname(band);
        }
    });
}

// Reports are sent only while frequency broadcasting is ticked. The message carries the entry
// line's band index, the station identity and the displayed kHz.
void NetworkLink::ReportFrequency(double displayedKHz) {
    if (!settings_.Boolean(setting::BroadcastFrequency)) {
        return;
    }
    network_.SendMessage(kFrequencyMessage,
                         FrequencyPayload({entry_.BandIndex(), stationId_, displayedKHz}));
}

// The band score goes out while no contest's rules apply (contest type code 0).
void NetworkLink::ReportBandScore() {
    // Nothing is sent when the entry line's band has no band info in the contest.
    const TBandInfo* band = contest_.FindBand(entry_.BandIndex());
    if (contest_.ContestTypeCode != 0 || band == nullptr) {
        return;
    }
    network_.SendMessage(
        kBandScoreMessage,
        BandScorePayload({entry_.BandIndex(), band->DistanceSum, band->PointSum, band->QsoCount,
                          band->ValidQsos, band->OdxCall, band->OdxLocator, band->OdxDistance}));
}

// Auto-assigned values are written into the settings first, and the network then reads everything
// back from the settings, so the stored options always match what the network uses. An empty
// address from BroadcastAddressFor leaves the stored broadcast address unchanged.
void NetworkLink::ApplyOptions() {
    if (settings_.Boolean(setting::AutoAssignIP)) {
        if (const QString address = BroadcastAddressFor(firstIPv4_()); !address.isEmpty()) {
            settings_.SetText(setting::BroadcastIP, address);
        }
    }
    if (settings_.Boolean(setting::AutoAssignNickName)) {
        settings_.SetText(setting::Nickname, entry_.Band());
    }
    network_.SetBroadcastAddress(settings_.Text(setting::BroadcastIP));
    network_.SetNickname(settings_.Text(setting::Nickname));
    network_.SetSoundOnNewMessage(settings_.Boolean(setting::SoundOnNewMessage));
    // The station hears the team from the start, not only once it has said something.
    if (IsUsableBroadcastAddress(network_.BroadcastAddress())) {
        network_.Open();
    }
}

}  // namespace orvanto
