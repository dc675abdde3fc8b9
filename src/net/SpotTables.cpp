/*
 * Keeps the band-map and packet-spot tables in step and in date. AddSpot reads the frequency and
 * its band, and narrows the log view to that band while the spot is checked. It replaces an older
 * spot of the same call on that band, gathers the exchange and duplicate state through the hooks,
 * and posts a new band-map row. The constructor chains a before-post handler onto the band map
 * that copies each posted cluster insert into the packet spots; the destructor puts the previous
 * handler back. A one-minute timer calls AgeNow, which deletes rows past their per-type age limit,
 * and SortedByOffset rewrites each row's distance from the marker before reading the rows in index
 * order.
 */
#include "net/SpotTables.h"

#include "db/Table.h"
#include "log/Bands.h"
#include "log/DatabaseTables.h"
#include "log/MemoryTables.h"
#include "log/Posting.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <cmath>
#include <utility>

namespace orvanto {

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

QString Name(const char* field) {
    return QString::fromLatin1(field);
}

// A frequency in kHz with "." as decimal point; nothing for any other text.
std::optional<double> ReadKHz(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QString WithoutSpaces(QString text) {
    text.remove(u' ');
    return text;
}

// Seconds from the spot's time to now, counted forward through midnight.
int AgeInSeconds(QTime spotTime, QTime now) {
    // Whole seconds are taken before subtracting, so milliseconds are dropped. Example: a spot at
    // 23:58:00 (86280 s) with now at 00:02:00 (120 s) gives -86160; the remainder stays -86160,
    // and adding one day gives 240 s.
    const int age = (now.msecsSinceStartOfDay() / 1000 - spotTime.msecsSinceStartOfDay() / 1000) %
                    kSecondsPerDay;
    return age < 0 ? age + kSecondsPerDay : age;
}

// Lets the same code serve tables without the OffSet or SpotType fields, such as the packet spots.
bool HasField(const Dataset& table, const char* name) {
    const QString wanted = Name(name);
    for (const FieldDef& field : table.Fields()) {
        if (field.name == wanted) {
            return true;
        }
    }
    return false;
}

// Calls the function when it leaves scope.
template <typename F>
class AtExit {
public:
    // The destructor runs on every way out of the scope, including early returns and exceptions
    // thrown through it.
    explicit AtExit(F f) : f_(std::move(f)) {}
    ~AtExit() { f_(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    F f_;
};

}  // namespace

// previousBeforePost_ is declared after bandMap_, so the reference is already bound when the
// existing handler is moved out of it.
SpotTables::SpotTables(DatabaseTables& tables, const Settings& settings, QObject* parent)
    : QObject(parent),
      bandMap_(tables.BandMapTable()),
      packetSpots_(tables.PacketSpotsTable()),
      settings_(settings),
      previousBeforePost_(std::move(bandMap_.BeforePost)),
      clock_([] { return QDateTime::currentDateTimeUtc(); }) {
    // The earlier handler runs first, then the cluster copy. The lambda captures this, which is
    // why the destructor must uninstall it.
    bandMap_.BeforePost = [this](Table& table) {
        if (previousBeforePost_) {
            previousBeforePost_(table);
        }
        CopyToPacketSpots(table);
    };
    timer_.setInterval(kAgeingIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &SpotTables::AgeNow);
    timer_.start();
}

SpotTables::~SpotTables() {
    bandMap_.BeforePost = std::move(previousBeforePost_);
}

void SpotTables::Narrow(const QString& band) const {
    if (NarrowLogView) {
        NarrowLogView(band);
    }
}

bool SpotTables::AddSpot(const QString& call, const QString& time, const QString& frequencyText,
                         const QString& remarks, const QString& spotter, QChar spotType) {
    // 1. The frequency, its band and the mode it suggests.
    const std::optional<double> kHz = ReadKHz(frequencyText);
    // When the frequency is not a number, or the band map is not open, nothing is added and
    // nothing is narrowed.
    if (!kHz || !bandMap_.Active()) {
        return false;
    }
    const FrequencyBand band = BandOfFrequency(*kHz);
    const QString spotCall = call.left(spot::kCallSize);
    const QTime spotTime = QTime::fromString(time.trimmed(), QStringLiteral("hh:mm"));

    // 2. and 9. The log view shows the spot's band while it is checked.
    Narrow(band.label);
    // Narrows the log view back to the entry line's band on the early return below and on a
    // rethrown exception, as well as on the normal return.
    const AtExit narrowBack([this] {
        if (NarrowLogView && EntryBand) {
            NarrowLogView(EntryBand());
        }
    });

    // 3. One spot per call and band: a newer one stays, an older one goes. A beacon's fixed
    // entry is not a spot: it stays beside the spots of the beacon.
    if (LocateSpot(spotCall, band.label)) {
        // LocateSpot left the cursor on the existing row. If that row is newer, the incoming spot
        // is dropped but still reported as handled. Equal times count as not newer, so the row is
        // replaced.
        if (spotTime < bandMap_.AsTime(Name(spot::Time))) {
            return true;
        }
        bandMap_.Delete();
    }

    // 4. to 6. What the log or the reference library knows of the station.
    QString exchange = WithoutSpaces(remarks);
    QString display;
    bool dupe = false;
    const std::optional<LoggedStation> logged =
        FindInLog ? FindInLog(spotCall, band.label, band.modeHint) : std::nullopt;
    if (logged) {
        dupe = logged->workedInMode;
        if (exchange.isEmpty()) {
            exchange = logged->receivedExchange;
        }
        display = spotCall + u' ' + exchange;
    } else {
        // For a station not in the log, library info, when present, replaces the exchange taken
        // from the remarks.
        const std::optional<QString> info =
            KnownStationInfo ? KnownStationInfo(spotCall) : std::nullopt;
        if (info) {
            exchange = *info;
        }
        display = exchange.isEmpty() ? spotCall : spotCall + u' ' + exchange;
    }

    // 7. A multiplier not yet worked on the entry line's band.
    const bool newMultiplier = IsNewMultiplier && IsNewMultiplier(exchange + u'-' + band.modeHint);

    // 8. The record; a cluster spot goes on to the packet spots as it is posted.
    bandMap_.Append();
    // Posting fires the before-post handler, which copies a cluster spot into the packet spots
    // while the row is still in Insert state. Any throw cancels the half-filled row before
    // rethrowing, so the table is not left in Insert state.
    try {
        bandMap_.SetValue(Name(spot::Call), spotCall);
        bandMap_.SetValue(Name(spot::Time), spotTime);
        bandMap_.SetValue(Name(spot::Freq), *kHz);
        bandMap_.SetValue(Name(spot::Band), band.label);
        bandMap_.SetValue(Name(spot::Remarks), remarks.left(spot::kRemarksSize));
        bandMap_.SetValue(Name(spot::Duplicate_QSO), dupe);
        bandMap_.SetValue(Name(spot::Received_exchange), exchange.left(spot::kExchangeSize));
        bandMap_.SetValue(Name(spot::Multiplier), newMultiplier ? QStringLiteral("M") : QString());
        bandMap_.SetValue(Name(spot::Display), display.left(spot::kDisplaySize));
        bandMap_.SetValue(Name(spot::DeCall), spotter.left(spot::kDeCallSize));
        // Stays 0 until SortedByOffset computes the distance from the marker.
        bandMap_.SetValue(Name(spot::OffSet), 0.0);
        bandMap_.SetValue(Name(spot::SpotType), QString(spotType));
        bandMap_.Post();
    } catch (...) {
        bandMap_.Cancel();
        throw;
    }
    emit BandMapChanged();
    return true;
}

bool SpotTables::LocateSpot(const QString& call, const QString& band) {
    const int callField = bandMap_.FieldIndex(Name(spot::Call));
    const int bandField = bandMap_.FieldIndex(Name(spot::Band));
    const int typeField = bandMap_.FieldIndex(Name(spot::SpotType));
    // On a match the cursor stays on that row, where AddSpot deletes it. Without a match the
    // cursor ends at Eof.
    for (bandMap_.First(); !bandMap_.Eof(); bandMap_.Next()) {
        if (bandMap_.AsString(callField) == call && bandMap_.AsString(bandField) == band &&
            bandMap_.AsString(typeField) != QString(SpotRecord::kFixed)) {
            return true;
        }
    }
    return false;
}

bool SpotTables::AddRequest(const BandMapRequest& request, const QString& ownCall) {
    // Only the first character of the kind is used, so a kind starting with "Q" gives type 'Q'.
    const QChar type = request.kind.isEmpty() ? SpotRecord::kManual : request.kind.at(0);
    return AddSpot(request.call, request.time, request.frequency, request.exchange, ownCall, type);
}

void SpotTables::CopyToPacketSpots(Table& bandMap) {
    // Only inserts of "B" spots are copied. The OffSet edits from SortedByOffset arrive in Edit
    // state, and manual, QSO and beacon entries are skipped.
    if (bandMap.GetState() != Table::State::Insert ||
        bandMap.AsString(Name(spot::SpotType)) != QString(SpotRecord::kCluster) ||
        !packetSpots_.Active()) {
        return;
    }
    const QString call = bandMap.AsString(Name(spot::Call));
    const QString band = bandMap.AsString(Name(spot::Band));
    const QTime time = bandMap.AsTime(Name(spot::Time));
    // A packet spot of the same call and band is kept only if it is strictly newer. Otherwise it
    // is deleted and replaced.
    if (packetSpots_.Locate(QStringLiteral("Call;Band"), {call, band})) {
        if (packetSpots_.AsTime(Name(spot::Time)) > time) {
            return;
        }
        packetSpots_.Delete();
    }
    packetSpots_.Append();
    try {
        // Display, OffSet and SpotType are not copied, because packet spots carry no offset or
        // type.
        for (const char* field :
             {spot::Call, spot::Time, spot::Freq, spot::Band, spot::Remarks, spot::Duplicate_QSO,
              spot::Received_exchange, spot::Multiplier, spot::DeCall}) {
            packetSpots_.SetValue(Name(field),
                                  bandMap.StoredValue(bandMap.FieldIndex(Name(field))));
        }
        packetSpots_.Post();
    } catch (...) {
        packetSpots_.Cancel();
        throw;
    }
    emit PacketSpotsChanged();
}

// The limits are in seconds, to match AgeInSeconds. Cluster spots and any unknown type share the
// spot setting; "F" rows never reach this method.
int SpotTables::BandMapLimit(QChar spotType) const {
    if (spotType == SpotRecord::kManual) {
        return settings_.Integer(setting::DeleteManualSpotsFromBandMap);
    }
    if (spotType == SpotRecord::kQso) {
        return settings_.Integer(setting::DeleteQSOsFromBandMap);
    }
    return settings_.Integer(setting::DeleteSpotsFromBandMap);
}

bool SpotTables::AgeTable(Table& table, QTime utcNow, const std::function<int(QChar)>& limitOf) {
    if (!table.Active()) {
        return false;
    }
    // Rows of a table without SpotType, or with an empty type, age as cluster spots.
    const bool typed = HasField(table, spot::SpotType);
    // Row ids are collected first and deleted in a second pass, so deletions do not move the
    // cursor the scan is walking. Rows that can no longer be found are skipped.
    std::vector<qint64> old;
    for (table.First(); !table.Eof(); table.Next()) {
        const QString typeText = typed ? table.AsString(Name(spot::SpotType)) : QString();
        const QChar type = typeText.isEmpty() ? SpotRecord::kCluster : typeText.at(0);
        if (type == SpotRecord::kFixed) {
            continue;
        }
        // The comparison is strict: with a 600 s limit, a spot aged exactly 600 s stays.
        if (AgeInSeconds(table.AsTime(Name(spot::Time)), utcNow) > limitOf(type)) {
            old.push_back(table.RowId());
        }
    }
    for (const qint64 rowId : old) {
        if (table.LocateRowId(rowId)) {
            table.Delete();
        }
    }
    // The callers emit their change signal only when this is true.
    return !old.empty();
}

void SpotTables::Age(QTime utcNow) {
    if (AgeTable(bandMap_, utcNow, [this](QChar type) { return BandMapLimit(type); })) {
        emit BandMapChanged();
    }
    if (AgeTable(packetSpots_, utcNow, [this](QChar) { return packetSpotLimit_; })) {
        emit PacketSpotsChanged();
    }
}

void SpotTables::AgeNow() {
    // The result of the clock is converted to UTC, so a clock giving local time still yields the
    // UTC time of day.
    Age(clock_().toUTC().time());
}

void SpotTables::SetClock(std::function<QDateTime()> clock) {
    clock_ = std::move(clock);
}

SpotRecord SpotTables::ReadRecord(const Dataset& table) {
    SpotRecord record;
    record.call = table.AsString(Name(spot::Call));
    record.time = table.AsTime(Name(spot::Time));
    record.freq = table.AsFloat(Name(spot::Freq));
    record.band = table.AsString(Name(spot::Band));
    record.remarks = table.AsString(Name(spot::Remarks));
    record.duplicate = table.AsBoolean(Name(spot::Duplicate_QSO));
    record.receivedExchange = table.AsString(Name(spot::Received_exchange));
    record.multiplier = table.AsString(Name(spot::Multiplier));
    record.display = table.AsString(Name(spot::Display));
    record.deCall = table.AsString(Name(spot::DeCall));
    // Packet-spot rows lack OffSet and SpotType, so their records keep offset 0 and type "B".
    if (HasField(table, spot::OffSet)) {
        record.offset = table.AsFloat(Name(spot::OffSet));
    }
    if (HasField(table, spot::SpotType)) {
        const QString type = table.AsString(Name(spot::SpotType));
        record.spotType = type.isEmpty() ? SpotRecord::kCluster : type.at(0);
    }
    return record;
}

std::vector<SpotRecord> SpotTables::SortedByOffset(double markerKHz) {
    std::vector<SpotRecord> records;
    if (!bandMap_.Active()) {
        return records;
    }
    const QString byOffset = QStringLiteral("ByOffset");
    // The index is changed only when a different one is active.
    if (bandMap_.IndexName() != byOffset) {
        bandMap_.SetIndexName(byOffset);
    }
    const int freq = bandMap_.FieldIndex(Name(spot::Freq));
    const int offset = bandMap_.FieldIndex(Name(spot::OffSet));
    // Distances are written in a second pass: editing OffSet under the ByOffset index reorders
    // rows and would disturb this scan. Example: marker 14025.0 and a spot at 14020.5 give 4.5.
    std::vector<std::pair<qint64, double>> offsets;
    for (bandMap_.First(); !bandMap_.Eof(); bandMap_.Next()) {
        const double distance = std::fabs(markerKHz - bandMap_.AsFloat(freq));
        // Only null or changed offsets are rewritten. A value computed the same way compares
        // equal, so unchanged rows cause no posts.
        if (bandMap_.IsNull(offset) || bandMap_.AsFloat(offset) != distance) {
            offsets.emplace_back(bandMap_.RowId(), distance);
        }
    }
    for (const auto& [rowId, distance] : offsets) {
        if (!bandMap_.LocateRowId(rowId)) {
            continue;
        }
        bandMap_.Edit();
        try {
            bandMap_.SetValue(offset, distance);
            bandMap_.Post();
        } catch (...) {
            bandMap_.Cancel();
            throw;
        }
    }
    records.reserve(static_cast<size_t>(bandMap_.RecordCount()));
    // A fresh pass after the updates reads the rows in their new index order.
    for (bandMap_.First(); !bandMap_.Eof(); bandMap_.Next()) {
        records.push_back(ReadRecord(bandMap_));
    }
    return records;
}

std::vector<SpotRecord> SpotTables::PacketSpots(const QString& band) const {
    std::vector<SpotRecord> records;
    if (!packetSpots_.Active()) {
        return records;
    }
    for (packetSpots_.First(); !packetSpots_.Eof(); packetSpots_.Next()) {
        SpotRecord record = ReadRecord(packetSpots_);
        // An empty band returns every row, duplicates included; otherwise only that band's rows
        // that are not duplicates are returned.
        if (band.isEmpty() || (record.band == band && !record.duplicate)) {
            records.push_back(std::move(record));
        }
    }
    return records;
}

}  // namespace orvanto
