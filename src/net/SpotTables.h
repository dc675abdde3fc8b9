#pragma once

#include "net/SpotRecord.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace orvanto {

class DatabaseTables;
class Dataset;
class Settings;
class Table;
struct BandMapRequest;

// What the log knows of a station on one band.
struct LoggedStation {
    bool workedInMode = false;  // worked on the band with the mode the frequency suggests
    QString receivedExchange;   // the exchange received in that QSO
};

// The band-map and packet-spot tables: spots come in through AddSpot, cluster spots are copied
// to the packet spots when posted, old spots are aged out once a minute, and the band map reads
// its records sorted by their distance from its marker.
class SpotTables : public QObject {
    Q_OBJECT

public:
    // The tables come from tables.BandMapTable() and PacketSpotsTable(); they need not be open
    // yet. Installs the band map's before-post handler that copies cluster spots, and starts
    // the ageing timer.
    SpotTables(DatabaseTables& tables, const Settings& settings, QObject* parent = nullptr);
    ~SpotTables() override;

    // What the rest of the program tells about a spotted station. A hook not assigned finds
    // nothing (IsNewMultiplier: not new).
    // The station in the log on the band (mode hint: the mode the frequency suggests).
    std::function<std::optional<LoggedStation>(const QString& call, const QString& band,
                                               const QString& modeHint)>
        FindInLog;
    // The "Info" of the station in the reference library of known stations.
    std::function<std::optional<QString>(const QString& call)> KnownStationInfo;
    // True when the multiplier (exchange + "-" + mode hint) is not yet worked on the entry
    // line's band.
    std::function<bool(const QString& multiplierKey)> IsNewMultiplier;
    // Narrows the log view to a band while a spot is checked, and back afterwards.
    std::function<void(const QString& band)> NarrowLogView;
    // The entry line's band, to narrow the log view back to.
    std::function<QString()> EntryBand;

    // Adds a spot (time "hh:mm" UTC; frequency in kHz with "." as decimal point; spot type
    // "B", "M", "Q" or "F"). An existing spot of the call on the band is replaced unless it is
    // newer; a beacon's fixed entry is never replaced. False when the frequency text is not a number (nothing is added); true otherwise,
    // also when a newer spot made this one pointless.
    bool AddSpot(const QString& call, const QString& time, const QString& frequencyText,
                 const QString& remarks, const QString& spotter, QChar spotType);
    // A band-map entry asked for by the entry line: its kind is the spot type ("M" when
    // empty), its exchange the remarks, the spotter the own call.
    bool AddRequest(const BandMapRequest& request, const QString& ownCall);

    // Removes the spots older than their limit at that UTC time of day; the age wraps past
    // midnight (it is taken modulo one day). Beacons ("F") stay.
    void Age(QTime utcNow);
    // Ages with the clock's time; the timer calls it every minute.
    void AgeNow();
    // The clock of the ageing timer (default: the system's UTC time).
    void SetClock(std::function<QDateTime()> clock);
    const QTimer& AgeingTimer() const { return timer_; }
    static constexpr int kAgeingIntervalMs = 60000;

    // Lifetime of packet spots in seconds (default 600; not one of the options' fields).
    void SetPacketSpotLimit(int seconds) { packetSpotLimit_ = seconds; }
    int PacketSpotLimit() const { return packetSpotLimit_; }

    // Writes every band-map record's distance (kHz) from the marker into its OffSet and gives
    // the records in the order of OffSet, then Time.
    std::vector<SpotRecord> SortedByOffset(double markerKHz);
    // The packet spots in the order they came: of every band, duplicates included, for an
    // empty band; else the band's spots that are not duplicates.
    std::vector<SpotRecord> PacketSpots(const QString& band) const;

    // The record at the cursor of a spot table (OffSet and SpotType when it has them).
    static SpotRecord ReadRecord(const Dataset& table);

signals:
    void BandMapChanged();
    void PacketSpotsChanged();

private:
    void CopyToPacketSpots(Table& bandMap);
    // Moves the band map's cursor to the call's spot on the band, passing over fixed entries.
    bool LocateSpot(const QString& call, const QString& band);
    bool AgeTable(Table& table, QTime utcNow, const std::function<int(QChar)>& limitOf);
    int BandMapLimit(QChar spotType) const;
    void Narrow(const QString& band) const;

    Table& bandMap_;
    Table& packetSpots_;
    const Settings& settings_;
    std::function<void(Table&)> previousBeforePost_;
    std::function<QDateTime()> clock_;
    QTimer timer_;
    int packetSpotLimit_ = 600;
};

}  // namespace orvanto
