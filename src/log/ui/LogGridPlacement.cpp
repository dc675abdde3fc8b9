/*
 * Names the log fields that have an entry control, and works out where each of those controls goes
 * below the grid columns. The field list is built once, on first use, and shared by reference
 * afterwards.
 */
#include "log/ui/LogGridPlacement.h"

#include "log/QsoRecord.h"

namespace orvanto {

const QStringList& EntryControlFields() {
    static const QStringList fields = {
        QString::fromLatin1(qso::Time),         QString::fromLatin1(qso::Call),
        QString::fromLatin1(qso::Sent_RST),     QString::fromLatin1(qso::Sent_QSO_number),
        QString::fromLatin1(qso::Received_RST), QString::fromLatin1(qso::Received_QSO_number),
        QString::fromLatin1(qso::Mode),         QString::fromLatin1(qso::Received_Exchange),
        QString::fromLatin1(qso::Received_WWL), QString::fromLatin1(qso::QSO_distance),
        QString::fromLatin1(qso::QSO_azimuth),  QString::fromLatin1(qso::Duplicate_QSO),
    };
    return fields;
}

std::vector<EntryPlacement> PlaceUnderColumns(const std::vector<GridColumnSpan>& visibleColumns,
                                              const QStringList& withControl) {
    constexpr int kFirstLeft = 1;
    constexpr int kLastExtra = 10;

    std::vector<EntryPlacement> placed;
    for (const GridColumnSpan& column : visibleColumns) {
        // Fields are matched ignoring case.
        if (!withControl.contains(column.field, Qt::CaseInsensitive)) {
            continue;
        }
        if (placed.empty()) {
            // The first control starts at 1 but keeps its column's right edge: a column with left
            // 20 and width 50 gives left 1 and width 69, ending at 70.
            placed.push_back({column.field, kFirstLeft, column.left + column.width - kFirstLeft});
        } else {
            placed.push_back({column.field, column.left, column.width});
        }
    }
    if (!placed.empty()) {
        // Applied once after the loop, so a single placed control gets both the first-column and
        // the last-column adjustments.
        placed.back().width += kLastExtra;
    }
    return placed;
}

}  // namespace orvanto
