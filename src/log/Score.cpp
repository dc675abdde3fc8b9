/*
 * Keeps each band's TBandInfo totals: points, valid QSOs, per-mode counts, multipliers, ODX,
 * score. They are updated incrementally when a QSO is posted (ScoreNewQso, then AddPostedQso) or
 * rebuilt by rescanning the band's log table in RecalculateBand. The table's change count, stored
 * in CountedChange, decides whether the incremental totals still match the table; -1 marks them as
 * not counted from it. The rescan also rewrites the New_Exchange marks, inside one transaction and
 * with grid updates suspended. Other functions fill score text templates, take a band summary from
 * tagged text and build the score line.
 */
#include "log/Score.h"

#include "db/DbError.h"
#include "db/Table.h"
#include "log/QsoRecord.h"

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <array>
#include <limits>

namespace orvanto {

namespace {

// The same "N" is returned as the new-multiplier mark of a posted QSO and written into
// New_Exchange by the rescan.
const QString kNewMark = QStringLiteral("N");

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
qint32 Clamp32(qint64 value) {
    return static_cast<qint32>(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}

// sum / count rounded to the nearest integer, halves to the even neighbour; count > 0.
qint32 RoundedQuotient(qint64 sum, qint64 count) {
    // C++ division truncates toward zero, so a negative remainder is moved into 0..count-1 first.
    // Examples: 7/2 gives 3 rem 1, a half with odd 3, so 4; 5/2 gives 2 rem 1 with even 2, so 2;
    // -7/2 gives -3 rem -1, adjusted to -4 rem 1, even, so -4.
    qint64 quotient = sum / count;
    qint64 remainder = sum % count;
    if (remainder < 0) {
        remainder += count;
        --quotient;
    }
    if (2 * remainder > count || (2 * remainder == count && quotient % 2 != 0)) {
        ++quotient;
    }
    return Clamp32(quotient);
}

// ModeTotal::None yields nullptr, so callers test the pointer before counting.
qint32* ModeQsos(TBandInfo& band, ModeTotal total) {
    switch (total) {
        case ModeTotal::Ssb:
            return &band.SsbQsos;
        case ModeTotal::Cw:
            return &band.CwQsos;
        case ModeTotal::None:
            break;
    }
    return nullptr;
}

qint32* ModeMultipliers(TBandInfo& band, ModeTotal total) {
    switch (total) {
        case ModeTotal::Ssb:
            return &band.SsbMultipliers;
        case ModeTotal::Cw:
            return &band.CwMultipliers;
        case ModeTotal::None:
            break;
    }
    return nullptr;
}

// Adds a key a QSO in the mode brings; true when it was new to the band.
bool AddMultiplier(TBandInfo& band, const ContestRules& rules, const QString& key,
                   const QString& mode) {
    // An existing key changes nothing and returns false.
    if (!band.Multipliers.Add(key)) {
        return false;
    }
    // The count follows the list: it may stand at its floor of 1 while the list is empty.
    band.MultiplierCount = band.Multipliers.Size();
    // The per-mode multiplier count rises only for modes the rules total as SSB or CW.
    if (qint32* multipliers = ModeMultipliers(band, rules.TotalOf(mode))) {
        ++*multipliers;
    }
    return true;
}

void UpdateScore(TBandInfo& band) {
    // Multiplied in 64 bits before clamping: 100000 points times 50000 multipliers is 5e9, which
    // saturates at 2147483647.
    band.Score = Clamp32(qint64{band.PointSum} * band.MultiplierCount);
}

// Grid updates of the table stay off while the object lives.
class ControlsSuspended {
public:
    // Copying is deleted so EnableControls runs exactly once for each DisableControls.
    explicit ControlsSuspended(Table& table) : table_(table) { table_.DisableControls(); }
    ~ControlsSuspended() { table_.EnableControls(); }
    ControlsSuspended(const ControlsSuspended&) = delete;
    ControlsSuspended& operator=(const ControlsSuspended&) = delete;

private:
    Table& table_;
};

// One transaction for all row edits of a scan, begun with the first edit so that a scan that
// changes nothing takes no write lock. Edits made inside a transaction the caller holds join
// it. Rolled back unless committed.
class ScanTransaction {
public:
    explicit ScanTransaction(Table& table) : table_(table) {}
    // Errors of the rollback are swallowed so the destructor never throws, including while an
    // exception from the scan is unwinding.
    ~ScanTransaction() {
        if (open_) {
            try {
                table_.Rollback();
            } catch (const DbError&) {
            }
        }
    }
    ScanTransaction(const ScanTransaction&) = delete;
    ScanTransaction& operator=(const ScanTransaction&) = delete;

    void Begin() {
        // When the caller already holds a transaction, open_ stays false, so this object neither
        // commits nor rolls back the caller's work.
        if (!open_ && !table_.InTransaction()) {
            table_.StartTransaction();
            open_ = true;
        }
    }
    void Commit() {
        if (open_) {
            table_.Commit();
            open_ = false;
        }
    }

private:
    Table& table_;
    bool open_ = false;
};

void RequireLogTable(const Table& table) {
    // These seven fields are read by fixed position; any mismatch throws a usage DbError naming
    // the 1-based position.
    constexpr std::array<std::pair<const char*, int>, 7> kRead = {{
        {qso::Sent_QSO_number, qso::Sent_QSO_numberPos},
        {qso::Call, qso::CallPos},
        {qso::Mode, qso::ModePos},
        {qso::Received_Exchange, qso::Received_ExchangePos},
        {qso::Received_WWL, qso::Received_WWLPos},
        {qso::QSO_points, qso::QSO_pointsPos},
        {qso::New_Exchange, qso::New_ExchangePos},
    }};
    for (const auto& [name, position] : kRead) {
        if (FindField(table.Fields(), QString::fromLatin1(name)) != position) {
            throw DbError(DbError::Kind::Usage,
                          QStringLiteral("Table %1 is not a log table: it has no field %2 at "
                                         "position %3")
                              .arg(table.TableName(), QLatin1String(name))
                              .arg(position + 1));
        }
    }
}

void SetMark(Table& table, ScanTransaction& transaction, const QString& mark) {
    // Starts the transaction before the first edit of the scan.
    transaction.Begin();
    table.Edit();
    table.SetValue(qso::New_ExchangePos, mark);
    table.Post();
}

// Reads every row of the band into its reset totals and corrects the New_Exchange marks.
void ScanRows(TBandInfo& band, Table& table, const ContestRules& rules) {
    // Totals are rebuilt from zero. The guards are declared in this order, so the transaction
    // rolls back before controls are enabled again.
    band.Reset();
    ControlsSuspended suspended(table);
    ScanTransaction transaction(table);
    qint64 pointSum = 0;
    qint64 distanceSum = 0;
    // Rows are visited in the table's current order, and the first row with points for a key
    // claims the "N". For example, two rows keyed "72-CW": the first is set to "N", the second is
    // cleared. A row without points always ends unmarked. A row is written only when its mark
    // actually changes.
    for (table.First(); !table.Eof(); table.Next()) {
        const qint64 points = table.AsInteger(qso::QSO_pointsPos);
        const QString mode = table.AsString(qso::ModePos);
        QString mark = table.AsString(qso::New_ExchangePos);
        if (points > 0) {
            const QString key =
                rules.MultiplierKey(table.AsString(qso::Received_ExchangePos), mode);
            if (!band.Multipliers.Contains(key)) {
                if (mark.isEmpty()) {
                    mark = kNewMark;
                    SetMark(table, transaction, mark);
                }
                band.Multipliers.Add(key);
            } else if (!mark.isEmpty()) {
                mark.clear();
                SetMark(table, transaction, mark);
            }
        } else if (!mark.isEmpty()) {
            mark.clear();
            SetMark(table, transaction, mark);
        }
        // Zero and negative points still enter the sum; only positive points make a row valid.
        pointSum += points;
        if (points <= 0) {
            continue;
        }
        const qint64 distance = table.AsInteger(qso::QSO_distancePos);
        distanceSum += distance;
        const ModeTotal total = rules.TotalOf(mode);
        if (qint32* qsos = ModeQsos(band, total)) {
            ++*qsos;
            // After the correction above, a non-empty mark means this row brought a new key, so it
            // counts as a multiplier of its mode.
            if (!mark.isEmpty()) {
                ++*ModeMultipliers(band, total);
            }
        }
        // Strictly greater, so on a tie the first row in table order keeps the ODX.
        if (distance > band.OdxDistance) {
            band.OdxDistance = Clamp32(distance);
            band.OdxCall = table.AsString(qso::CallPos);
            band.OdxLocator = table.AsString(qso::Received_WWLPos);
            band.OdxQsoNumber = Clamp32(table.AsInteger(qso::Sent_QSO_numberPos));
        }
        ++band.ValidQsos;
    }
    // Reached only when the loop completes; an exception leaves the transaction to roll back.
    transaction.Commit();
    band.PointSum = Clamp32(pointSum);
    band.DistanceSum = Clamp32(distanceSum);
}

// Lowercases only ASCII A to Z in text, so the prefix must already be lowercase; "{CallSign}"
// matches "{callsign}".
bool StartsWithAsciiNoCase(QStringView text, QLatin1String prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t lower = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
        if (lower != prefix[i].unicode()) {
            return false;
        }
    }
    return true;
}

// The text between "<tag>" and the next "</tag>"; empty when either is missing.
QString TagText(const QString& message, QLatin1String tag) {
    // Takes the first opening tag and the first closing tag after it: "<band>3</band>" yields "3".
    const QString open = QStringLiteral("<%1>").arg(tag);
    const QString close = QStringLiteral("</%1>").arg(tag);
    const qsizetype start = message.indexOf(open);
    if (start < 0) {
        return {};
    }
    const qsizetype from = start + open.size();
    const qsizetype end = message.indexOf(close, from);
    if (end < 0) {
        return {};
    }
    return message.mid(from, end - from);
}

// The tag's value as a number; -1 when it has none.
qint32 TagNumber(const QString& message, QLatin1String tag) {
    bool ok = false;
    // Missing tags, an empty value or a non-number all give -1.
    const int value = TagText(message, tag).trimmed().toInt(&ok);
    return ok ? value : -1;
}

}  // namespace

NewQsoScore ScoreNewQso(TBandInfo& band, const ContestRules& rules, const QString& ownYear,
                        const QString& mode, const QString& exchange, bool duplicate) {
    NewQsoScore score;
    // Points are computed even for a duplicate, which then returns without touching the
    // multipliers.
    score.points = rules.Points(mode, duplicate);
    if (duplicate) {
        return score;
    }
    // The own key is added first and never sets the mark; only a new key from the exchange marks
    // the QSO "N".
    if (const QString own = rules.OwnKey(ownYear, mode); !own.isEmpty()) {
        AddMultiplier(band, rules, own, mode);
    }
    if (AddMultiplier(band, rules, rules.MultiplierKey(exchange, mode), mode)) {
        score.newExchange = kNewMark;
    }
    return score;
}

void AddPostedQso(TBandInfo& band, int bandRowCount, int points, const QString& mode,
                  const ContestRules& rules, const AppendedRow& appended) {
    // For example, CountedChange 41 with changes 41 then 42 advances CountedChange to 42. Any
    // other change in between, or a CountedChange already at -1, sets it to -1 and forces the next
    // RecalculateBand to rescan.
    const bool onlyThisAppend = band.CountedChange >= 0 &&
                                band.CountedChange == appended.changeBefore &&
                                appended.changeAfter == appended.changeBefore + 1;
    band.CountedChange = onlyThisAppend ? appended.changeAfter : -1;
    band.QsoCount = bandRowCount;
    band.PointSum = Clamp32(qint64{band.PointSum} + points);
    // Only positive points count as valid and as a mode QSO; the mode multipliers were already
    // counted by ScoreNewQso.
    if (points > 0) {
        ++band.ValidQsos;
        if (qint32* qsos = ModeQsos(band, rules.TotalOf(mode))) {
            ++*qsos;
        }
    }
    UpdateScore(band);
}

bool RecalculateBand(TContest& contest, int bandIndex, Table* table, const ContestRules& rules,
                     const QString& ownYear, std::optional<int> currentSentNumber) {
    TBandInfo* band = contest.FindBand(bandIndex);
    // Returns false, leaving the band untouched, when there is no active table or no such band.
    if (table == nullptr || !table->Active() || band == nullptr) {
        return false;
    }
    RequireLogTable(*table);
    // Refreshed first so the row and change counts reflect the table as stored.
    table->Refresh();
    const int rows = table->RecordCount();
    const qint64 change = table->ChangeCount();

    // A rescan is also forced when the current sent number equals the ODX QSO's number or the
    // point sum is 0. An empty currentSentNumber never equals it.
    const bool trusted = change >= 0 && band->CountedChange == change && band->QsoCount == rows &&
                         currentSentNumber != band->OdxQsoNumber && band->PointSum != 0;
    if (!trusted) {
        try {
            ScanRows(*band, *table, rules);
            // The marks the scan put right are changes of its own.
            band->CountedChange = table->ChangeCount();
        } catch (...) {
            // On failure the band is reset rather than left half counted.
            band->Reset();
            throw;
        }
    }

    // Each mode that already has multipliers gets the own key once. For example, 3 CW multipliers
    // and an own key new to the band give 4.
    for (const ModeTotal total : {ModeTotal::Cw, ModeTotal::Ssb}) {
        qint32& multipliers = *ModeMultipliers(*band, total);
        const QString own = rules.OwnKey(ownYear, rules.ModeOf(total));
        if (multipliers > 0 && !own.isEmpty() && band->Multipliers.Add(own)) {
            ++multipliers;
        }
    }

    band->QsoCount = rows;
    // Floored at 1, so a band without multipliers still scores its point sum.
    band->MultiplierCount = std::max(band->Multipliers.Size(), 1);
    if (band->ValidQsos > 0) {
        // With no valid QSOs the average distance is not recomputed.
        band->AverageDistance = RoundedQuotient(band->DistanceSum, band->ValidQsos);
    }
    UpdateScore(*band);
    // True exactly when the rows were rescanned.
    return !trusted;
}

void ResetBand(TContest& contest, int bandIndex) {
    if (TBandInfo* band = contest.FindBand(bandIndex)) {
        band->Reset();
    }
}

void RemoveQsoFromTotals(TBandInfo& band, int points) {
    // Mirrors AddPostedQso for point sum and valid count, but leaves the mode counts, multipliers
    // and score unchanged.
    band.PointSum = Clamp32(qint64{band.PointSum} - points);
    if (points > 0) {
        --band.ValidQsos;
    }
}

QString FillScoreTemplate(const QString& text, const TBandInfo& band, int bandIndex,
                          const ScoreTemplateValues& values,
                          const std::function<QString(const QString&)>& encode) {
    // Matched case-insensitively in list order, the first match winning. The frequency uses up to
    // 15 significant digits.
    const std::array<std::pair<QLatin1String, QString>, 10> placeholders = {{
        {QLatin1String("{callsign}"), values.call},
        {QLatin1String("{sent_wwl}"), values.sentWwl},
        {QLatin1String("{valid_qsos}"), QString::number(band.ValidQsos)},
        {QLatin1String("{total_score}"), QString::number(band.Score)},
        {QLatin1String("{qrgindex}"), QString::number(bandIndex)},
        {QLatin1String("{username}"), values.username},
        {QLatin1String("{odx_call}"), band.OdxCall},
        {QLatin1String("{odx_wwl}"), band.OdxLocator},
        {QLatin1String("{odx_qrb}"), QString::number(band.OdxDistance)},
        // QString::number writes "." whatever the locale.
        {QLatin1String("{frequency}"), QString::number(band.LastFrequency, 'g', 15)},
    }};
    QString result;
    result.reserve(text.size());
    const QStringView rest(text);
    qsizetype i = 0;
    while (i < rest.size()) {
        bool replaced = false;
        // Placeholders are tried only at "{"; any other brace text is copied unchanged. Inserted
        // values are not scanned again, and encode applies to them only, never to the template's
        // own text.
        if (rest[i] == u'{') {
            for (const auto& [placeholder, value] : placeholders) {
                if (StartsWithAsciiNoCase(rest.mid(i), placeholder)) {
                    result += encode ? encode(value) : value;
                    i += placeholder.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            result += rest[i];
            ++i;
        }
    }
    return result;
}

int AcceptBandSummary(TContest& contest, const QString& message) {
    // Every numeric tag missing from the message stores -1 in its field; a band index not found
    // returns 0 and changes nothing.
    const int bandIndex = TagNumber(message, QLatin1String("band"));
    TBandInfo* band = contest.FindBand(bandIndex);
    if (band == nullptr) {
        return 0;
    }
    band->DistanceSum = TagNumber(message, QLatin1String("qsosumqrb"));
    band->PointSum = TagNumber(message, QLatin1String("qsopoints"));
    band->QsoCount = TagNumber(message, QLatin1String("qsos"));
    band->ValidQsos = TagNumber(message, QLatin1String("validqsos"));
    band->OdxCall = TagText(message, QLatin1String("odxcall"));
    band->OdxLocator = TagText(message, QLatin1String("odxwwl"));
    band->OdxDistance = TagNumber(message, QLatin1String("odxqrb"));
    if (band->ValidQsos > 0) {
        band->AverageDistance = RoundedQuotient(band->DistanceSum, band->ValidQsos);
    }
    // For these totals the score is the distance sum from the message, not points times
    // multipliers.
    band->Score = band->DistanceSum;
    // These totals are the other station's, not a count of this log.
    band->CountedChange = -1;
    return bandIndex;
}

QString ScoreLineText(const TContest& contest, int bandIndex) {
    const TBandInfo* band = contest.FindBand(bandIndex);
    if (band == nullptr) {
        return {};
    }
    // Type code 0 shows the distance line: QSOs, ODX, points and km per QSO. Any other code shows
    // the QSO and multiplier counts by mode.
    if (contest.ContestTypeCode == 0) {
        return QLatin1String("QSO's: ") + QString::number(band->ValidQsos) +
               QLatin1String("  ODX:  ") + band->OdxCall + QLatin1String("  ") + band->OdxLocator +
               QLatin1String("   ") + QString::number(band->OdxDistance) + QLatin1String(" km   ") +
               QLatin1String("Points: ") + QString::number(band->Score) + QLatin1String("   ") +
               QString::number(band->AverageDistance) + QLatin1String(" km/QSO");
    }
    return QString::number(band->ValidQsos) + QLatin1String(" QSO's") + QLatin1String(",    ") +
           QString::number(band->SsbQsos) + QLatin1String(" SSB QSO's,  ") +
           QString::number(band->CwQsos) + QLatin1String(" CW QSO's,  ") +
           QString::number(band->SsbMultipliers) + QLatin1String(" SSB Mult,  ") +
           QString::number(band->CwMultipliers) + QLatin1String(" CW Mult,  ") +
           QLatin1String(" Points=") + QString::number(band->Score);
}

}  // namespace orvanto
