#pragma once

#include "log/QsoRecord.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orvanto {

class Dataset;

// The ADIF export of a band: the program identification text, "<adif_ver:4>1.00" and "<eoh>",
// then four lines per QSO:
//   <Call:..>CALL<QSO_DATE:8>yyyymmdd<TIME_ON:4>hhmm<FREQ:..>MHz<MODE:..>mode<BAND:..>band
//   <RST_SENT:..><STX:..><RST_RCVD:..><SRX:..>
//   <GRIDSQUARE:..><QRB:..>km<CONTEST_ID:..>contest name
//   <eor>
// FREQ is left out when the QSO has no frequency, BAND when its label has no ADIF band, and
// SRX is empty when the QSO has no received number.
QStringList AdifLines(const std::vector<QsoRecord>& qsos, const QString& contestName,
                      const QString& identification);

// The four lines of one QSO.
QStringList AdifQsoLines(const QsoRecord& qso, const QString& contestName);

// Freq (kHz, plain decimal text) as ADIF's MHz with "." as decimal point, in the shortest text
// that reads back as the same number; nothing for an empty, zero or unreadable frequency.
std::optional<QString> AdifFrequency(const QString& freqKHz);

// Writes the QSOs of the dataset, walked from its first row, to the file (replacing it).
// Empty when it worked, else the message. Throws DbError when the rows cannot be read.
QString ExportAdif(const QString& path, Dataset& qsos, const QString& contestName,
                   const QString& identification);

}  // namespace orvanto
