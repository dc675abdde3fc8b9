#pragma once

#include "log/QsoRecord.h"

#include <QString>
#include <QStringView>

namespace orvanto {

// What an import may store. A QSO taken in goes out again in every exported file: EDI
// separates its fields with ";", Cabrillo the columns of a QSO line with spaces, and every
// format ends its records with a line break, so a value holding one of them where it would
// split a field, or a control character, would break the file it is written to. A call is
// letters, digits and "/" only: anything else (a byte-order mark, a character the file's code
// page leaves unused) would hide in the log, be written as "?" and never match the call typed
// for a duplicate.

// Why the QSO cannot be stored as it stands ("the call 'Q0ABD<U+FEFF>' holds U+FEFF: a call is
// letters, digits and \"/\"", "Received_Exchange '1;2' holds ';', which separates the fields of
// an EDI line"); empty when it can. Checks the call and every text field the import fills; the
// mode, reports and exchange (Cabrillo columns) may hold no white space either.
QString ImportValueRefusal(const QsoRecord& qso);

// The value as a message shows it on one line: characters that would not show or would break
// the line written "<U+000D>".
QString ShownValue(QStringView value);

}  // namespace orvanto
