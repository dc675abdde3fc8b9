#pragma once

#include "net/DXCluster.h"
#include "net/SpotTables.h"
#include "net/StationNetwork.h"

#include <QObject>
#include <optional>

namespace orvanto {

class ContestSession;
class DatabaseTables;
class EntryLine;
class Settings;
class TContest;

// The network of the program: the DX cluster link, the band-map and packet-spot tables and the
// station network, wired to each other and to the log. Cluster spots become band-map records
// checked against the log, the reference library and the worked multipliers; the entry line's
// QSOs and manual entries join them; the cluster's traffic is shared with the other stations;
// frequency reports and band scores go out and come in. Owned by the program object; the
// windows show its parts.
class NetworkLink : public QObject {
    Q_OBJECT
public:
    NetworkLink(Settings& settings, EntryLine& entry, DatabaseTables& tables, TContest& contest,
                const ContestSession& session, QObject* parent = nullptr);

    DXClusterLink& Cluster() { return cluster_; }
    SpotTables& Spots() { return spots_; }
    StationNetwork& Network() { return network_; }
    // This station in the frequency reports: user, host and IPv4 address.
    const QString& StationId() const { return stationId_; }

    // The options of the network: the broadcast address (found from the first IPv4 address
    // when "Auto assign broadcast IP" is ticked), the nickname (the entry line's band label when
    // "Auto assign nickname" is), the sound on new messages. With a broadcast address set the
    // station network's socket opens, so that the station hears the others at once.
    void ApplyOptions();
    // The broadcast address the options give; tests and orvanto-cli set their own.
    void SetLocalAddressSource(std::function<QString()> firstIPv4) {
        firstIPv4_ = std::move(firstIPv4);
    }

private:
    void WireCluster();
    void WireStationNetwork();
    void WireSpotChecks();
    void WireEntryLine();
    std::optional<LoggedStation> FindInLog(const QString& call, const QString& band,
                                           const QString& modeHint);
    void ReportFrequency(double displayedKHz);
    void ReportBandScore();

    Settings& settings_;
    EntryLine& entry_;
    DatabaseTables& tables_;
    TContest& contest_;
    const ContestSession& session_;
    DXClusterLink cluster_;
    SpotTables spots_;
    StationNetwork network_;
    QString stationId_;
    std::function<QString()> firstIPv4_;
};

}  // namespace orvanto
