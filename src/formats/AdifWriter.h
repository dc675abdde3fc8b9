#pragma once

#include "log/QsoRecord.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orvanto {

class Dataset;
struct ContestHeader;

// The ADIF version whose fields the export uses.
inline const QString kAdifVersion = QStringLiteral("3.1.4");

// The ADIF export of a band: the program identification text, the header fields
// "<ADIF_VER:5>3.1.4<PROGRAMID:..>...<PROGRAMVERSION:..>..." and "<eoh>", then four lines per QSO:
//   <Call:..>CALL<QSO_DATE:8>yyyymmdd<TIME_ON:4>hhmm<FREQ:..>MHz<MODE:..>mode<SUBMODE:..>
//       <APP_ORVANTO_MODE:..>mode<BAND:..>band
//   <RST_SENT:..><STX:..><STX_STRING:..><RST_RCVD:..><SRX:..><SRX_STRING:..>
//   <GRIDSQUARE:..><DISTANCE:..>km<CONTEST_ID:..>contest name
//   <eor>
// FREQ is left out when the QSO has no frequency, BAND when its label has no ADIF band, and
// SRX is empty when the QSO has no received number. STX_STRING carries the own exchange and is
// left out when the contest has none; SRX_STRING carries the received exchange and is left out
// when the QSO has none. DISTANCE is left out when the QSO has no distance. MODE and SUBMODE
// are as AdifModeOf gives them; APP_ORVANTO_MODE keeps the log's own mode where they do not.
//
// An .adi file is ASCII: every value is written in its ASCII transliteration. A value holding a
// line break or another control character cannot be written: ExportValueError names its QSO.
QStringList AdifLines(const std::vector<QsoRecord>& qsos, const QString& contestName,
                      const QString& identification, const QString& sentExchange);

// The four lines of one QSO. Throws ExportValueError as above.
QStringList AdifQsoLines(const QsoRecord& qso, const QString& contestName,
                         const QString& sentExchange = {});

// The header fields after the free text: ADIF_VER, and PROGRAMID and PROGRAMVERSION from the
// identification "NAME ver VERSION build N ..." (NAME alone when it does not read so).
QString AdifHeaderFields(const QString& identification);

// How a mode of the log is written in ADIF: MODE and SUBMODE (empty when not written), and
// whether they give the log's mode back. "USB" and "LSB" are SSB with that SUBMODE; a cross
// mode takes the mode it sends ("S/C" sends SSB, "C/S" CW); "NONE", an empty mode and modes
// ADIF does not know have no MODE.
struct AdifMode {
    QString mode;
    QString submode;
    bool exact = true;
};
AdifMode AdifModeOf(const QString& mode);

// The own exchange an export sends as STX_STRING: the header's exchange (the year of first
// licence) as the rules of its contest store exchanges ("5" is "05"); empty when it has none.
QString AdifSentExchange(const ContestHeader& header);

// Freq (kHz, plain decimal text) as ADIF's MHz with "." as decimal point, in the shortest text
// that reads back as the same number; nothing for an empty, zero or unreadable frequency.
std::optional<QString> AdifFrequency(const QString& freqKHz);

// Writes the QSOs to the file (replacing it). Empty when it worked, else the message; a value
// that cannot be written leaves the file unwritten.
QString WriteAdifFile(const QString& path, const std::vector<QsoRecord>& qsos,
                      const QString& contestName, const QString& identification,
                      const QString& sentExchange);

// The same for the QSOs of the dataset, walked from its first row. Throws DbError when the rows
// cannot be read.
QString ExportAdif(const QString& path, Dataset& qsos, const QString& contestName,
                   const QString& identification, const QString& sentExchange);

}  // namespace orvanto
