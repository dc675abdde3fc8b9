#pragma once

#include "log/QsoRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace orvanto {

class ContestRules;
class Table;

// Scores the QSOs an import brings as posting scores a QSO typed in the entry line, so a log
// exported and read back keeps its points and marks. A QSO is a duplicate when its station
// (base call) was worked on its band in its mode (in any mode when it has none) by a QSO with
// points and another sent number, in the log or earlier in the file; it gets the rules'
// duplicate points and "D". Any other QSO gets the points of its mode. The "N" marks come from
// the band recount, which RecountBands runs once the QSOs are in the table.
class ImportScoring {
public:
    explicit ImportScoring(const ContestRules& rules) : rules_(rules) {}

    // Takes in the QSOs an imported one can be a duplicate of: the rows with points of the
    // table, which must show the whole log. Throws DbError.
    void ReadLog(Table& log);

    // Scores the next QSO of the file (points, Duplicate_QSO, New_Exchange emptied); it then
    // counts for the duplicates of the QSOs after it.
    void Score(QsoRecord& qso);

    // Sets the New_Exchange marks of every band a scored QSO is on as the band recount gives
    // them ("N" on the first QSO with points of each multiplier key in Sent_QSO_number order),
    // through the table: the import's own, on the whole log, whose transaction the edits join.
    // The table is left on its primary index without a range. Throws DbError.
    void RecountBands(Table& table) const;

private:
    struct Worked {
        QString band;
        QString mode;
        int sent = 0;
    };
    void Remember(const QString& baseCall, Worked worked);

    const ContestRules& rules_;
    QHash<QString, std::vector<Worked>> worked_;  // by base call
    QStringList bands_;                           // of the scored QSOs, each once
};

}  // namespace orvanto
