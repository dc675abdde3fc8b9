#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace orvanto {

// One objection to an EDI file, about one of its lines (1-based; one past the last line for
// something missing at the end).
struct EdiFinding {
    int line = 0;
    QString text;

    // "line 12: ..."
    QString ToString() const;
    friend bool operator==(const EdiFinding&, const EdiFinding&) = default;
};

// Checks an EDI file the way a contest robot would before accepting it: the header keys and
// their order, the [Remarks], [QSORecords;N] and [END;...] lines, every QSO line's fields (count,
// date, time, mode code, numbers, locator, points), duplicates within the file and the claimed
// totals (CQSOs, CQSOP, CToSc) against the QSO lines. In a contest that exchanges a number
// instead of a locator, an empty locator with a received exchange of digits is no finding.
// Findings come in line order; an empty list means the file is fine.
QList<EdiFinding> CheckEdi(const QByteArray& bytes);

}  // namespace orvanto
