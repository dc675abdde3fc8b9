#pragma once

#include "log/QsoRecord.h"

#include <QString>
#include <QStringList>

namespace orvanto {

// The log table keeps its text fields at fixed sizes and would cut a longer value without a
// word, so an import fits each QSO to those sizes before it is stored. A call longer than the
// call field cannot be a call: the QSO is refused. Any other text that is too long is cut, and
// each cut is named so the import's summary can tell the operator.
struct QsoFieldFit {
    // "Received_Exchange '12345678901' cut to '1234567890' (the field holds 10)"
    QStringList cuts;
    QString refusal;  // why the QSO cannot be stored; empty when it can

    bool Refused() const { return !refusal.isEmpty(); }
};

// Cuts the text fields of the QSO that are too long for the log table (nothing when it is
// refused, as it is not stored).
QsoFieldFit FitQsoToLogFields(QsoRecord& qso);

}  // namespace orvanto
