#include "formats/ImportScoring.h"

#include "db/Table.h"
#include "log/Bands.h"
#include "log/Contest.h"
#include "log/ContestRules.h"
#include "log/LogTable.h"
#include "log/Score.h"

#include <optional>

namespace orvanto {

void ImportScoring::Remember(const QString& baseCall, Worked worked) {
    worked_[baseCall].push_back(std::move(worked));
}

void ImportScoring::ReadLog(Table& log) {
    log.Refresh();
    for (log.First(); !log.Eof(); log.Next()) {
        if (log.AsInteger(qso::QSO_pointsPos) == 0) {
            continue;  // a QSO without points makes no later one a duplicate
        }
        Remember(log.AsString(qso::BaseCallPos),
                 {log.AsString(qso::BandPos), log.AsString(qso::ModePos),
                  static_cast<int>(log.AsInteger(qso::Sent_QSO_numberPos))});
    }
}

void ImportScoring::Score(QsoRecord& qso) {
    bool duplicate = false;
    const auto it = worked_.constFind(qso.BaseCall);
    if (it != worked_.constEnd()) {
        for (const Worked& worked : it.value()) {
            if (worked.band == qso.Band && (qso.Mode.isEmpty() || worked.mode == qso.Mode) &&
                worked.sent != qso.Sent_QSO_number) {
                duplicate = true;
                break;
            }
        }
    }
    qso.QSO_points = rules_.Points(qso.Mode, duplicate);
    qso.Duplicate_QSO = duplicate ? QStringLiteral("D") : QString();
    qso.New_Exchange.clear();
    if (qso.QSO_points != 0) {
        Remember(qso.BaseCall, {qso.Band, qso.Mode, qso.Sent_QSO_number});
    }
    if (!bands_.contains(qso.Band)) {
        bands_ << qso.Band;
    }
}

void ImportScoring::RecountBands(Table& table) const {
    // The totals are not kept: the log window recounts its band when it shows the score.
    TContest scratch;
    for (const QString& band : bands_) {
        const int index = BandIndex(band);
        if (!TContest::IsBandIndex(index)) {
            continue;  // a band the log has no totals for has no marks either
        }
        SelectBand(table, band);
        RecalculateBand(scratch, index, &table, rules_, QString(), std::nullopt);
    }
    table.SetIndexName(QString());
}

}  // namespace orvanto
