#pragma once

#include "log/QsoRecord.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orvanto {

class Dataset;
struct ContestHeader;

// The ADIF export of a band: the program identification text, "<adif_ver:4>1.00" and "<eoh>",
// then four lines per QSO:
//   <Call:..>CALL<QSO_DATE:8>yyyymmdd<TIME_ON:4>hhmm<FREQ:..>MHz<MODE:..>mode<BAND:..>band
//   <RST_SENT:..><STX:..><STX_STRING:..><RST_RCVD:..><SRX:..><SRX_STRING:..>
//   <GRIDSQUARE:..><QRB:..>km<CONTEST_ID:..>contest name
//   <eor>
// FREQ is left out when the QSO has no frequency, BAND when its label has no ADIF band, and
// SRX is empty when the QSO has no received number. STX_STRING carries the own exchange and is
// left out when the contest has none; SRX_STRING carries the received exchange and is left out
// when the QSO has none.
QStringList AdifLines(const std::vector<QsoRecord>& qsos, const QString& contestName,
                      const QString& identification, const QString& sentExchange);

// The four lines of one QSO.
QStringList AdifQsoLines(const QsoRecord& qso, const QString& contestName,
                         const QString& sentExchange = {});

// The own exchange an export sends as STX_STRING: the header's exchange (the year of first
// licence) as the rules of its contest store exchanges ("5" is "05"); empty when it has none.
QString AdifSentExchange(const ContestHeader& header);

// Freq (kHz, plain decimal text) as ADIF's MHz with "." as decimal point, in the shortest text
// that reads back as the same number; nothing for an empty, zero or unreadable frequency.
std::optional<QString> AdifFrequency(const QString& freqKHz);

// Writes the QSOs of the dataset, walked from its first row, to the file (replacing it).
// Empty when it worked, else the message. Throws DbError when the rows cannot be read.
QString ExportAdif(const QString& path, Dataset& qsos, const QString& contestName,
                   const QString& identification, const QString& sentExchange);

}  // namespace orvanto
