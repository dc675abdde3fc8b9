#pragma once

#include <QString>
#include <QStringView>
#include <stdexcept>

namespace orvanto {

struct QsoRecord;

// A value that an export cannot write as it stands without breaking the file: a line break that
// would end a line early, a separator that would split a field, another control character. The
// export stops before it writes anything; the message names the QSO or header field, the value
// and what is wrong with it, on one line.
class ExportValueError : public std::runtime_error {
public:
    explicit ExportValueError(const QString& message);
    QString Message() const { return message_; }

private:
    QString message_;
};

// Where a value comes from, for the message: "QSO Q0ABC on 3,5 MHz, number 7: Received_Exchange".
QString QsoValuePlace(const QsoRecord& qso, const char* field);
// "Contest header Adress1".
QString HeaderValuePlace(QStringView field);

// A value shown in a message: in single quotes, control characters written as \r, \n, \t or
// \xNN so the message stays on one line.
QString QuotedValue(QStringView value);

// The checks of the writers; format names the file ("EDI", "ADIF", "Cabrillo"). Each throws
// ExportValueError naming place.
//
// A value on a line of its own: no line break (CR, LF) and no other control character.
void CheckLineValue(QStringView value, const QString& place, QStringView format);
// A value between separators: as above, and without separator, whose role the message gives
// ("separates the fields of an EDI QSO line").
void CheckFieldValue(QStringView value, const QString& place, QStringView format, QChar separator,
                     QStringView role);
// A value in a line of white-space separated columns: as above, and without white space.
void CheckColumnValue(QStringView value, const QString& place, QStringView format,
                      QStringView role);

}  // namespace orvanto
