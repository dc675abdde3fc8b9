#pragma once

#include "log/BandInfo.h"
#include "log/ContestHeader.h"
#include "log/QsoRecord.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace orvanto {

// The Cabrillo file of one band in the layout of the national HF championship: the header
// lines, "SOAPBOX: " lines from the band's comment (all but its first line), one QSO line per
// QSO and "END-OF-LOG:". totals are the band's totals, recounted; qsos the band's QSOs in the
// order of the band query. bandIndex is 1 to kBandCount. OPERATORS lists the responsible
// operator, the checked operator slots and the operators of the QSOs, each once.
//
// Throws ExportValueError for a value that would break a line: a line break or another control
// character anywhere, white space in a column of a QSO line or in an operator's call, a mode
// that Cabrillo has no mode for.
QStringList CabrilloLines(const ContestHeader& header, int bandIndex, const TBandInfo& totals,
                          const std::vector<QsoRecord>& qsos, const QString& identification);

// Writes the lines above to path (replacing it). Empty when it worked, else the message; a value
// that cannot be written leaves the file unwritten.
QString ExportCabrillo(const QString& path, const ContestHeader& header, int bandIndex,
                       const TBandInfo& totals, const std::vector<QsoRecord>& qsos,
                       const QString& identification);

// One QSO line: "QSO: " + the frequency column (CabrilloFrequency) right-aligned in five
// places + " " + the mode (CabrilloMode) + "  " + date "yyyy-mm-dd" + " " + time "hhmm" + " " +
// own call in 16 places + sent report + own exchange + "     " + call, both in 20 places +
// received report + exchange. An empty column is written "-" so the columns after it stay; a
// call too long for its places is written whole, with a space after it. Throws
// ExportValueError as CabrilloLines does.
QString CabrilloQsoLine(const ContestHeader& header, const QsoRecord& qso);

// The Cabrillo mode of a QSO: "CW", "PH" (SSB, USB, LSB, AM), "FM", "RY" (RTTY) or "DG" (the
// digital and picture modes); a cross mode takes the mode it sends ("S/C" is PH, "C/S" CW).
// Empty for a mode Cabrillo has none for ("NONE", an empty or unknown mode).
QString CabrilloMode(const QString& mode);

// The frequency column of a QSO. On a band from 50 MHz up, Cabrillo's band designator ("50",
// "144", "1.2G", ... "241G"), whatever the frequency. Below, the frequency in whole kHz, or the
// lower edge of the band for a QSO without one; a frequency of six digits or more on no band
// of a designator is written whole.
QString CabrilloFrequency(const QsoRecord& qso);

// A report right-aligned in three places and followed by two spaces (" 59  ", "599  "); an
// empty report is written "-" in its place.
QString CabrilloReport(const QString& rst);

// The name the export proposes: the contest call + ".cbr", with any "/" or "\" in the call
// made "_" so the name stays in the folder.
QString CabrilloFileName(const QString& call);

}  // namespace orvanto
