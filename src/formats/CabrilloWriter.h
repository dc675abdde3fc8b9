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
// order of the band query. bandIndex is 1 to kBandCount.
QStringList CabrilloLines(const ContestHeader& header, int bandIndex, const TBandInfo& totals,
                          const std::vector<QsoRecord>& qsos, const QString& identification);

// One QSO line: "QSO: " + the frequency column (CabrilloFrequency) right-aligned in five
// places + " " + "CW" or "PH" + "  " + date "yyyy-mm-dd" + " " + time "hhmm" + " " + own call in
// 16 places + sent report + own exchange + "     " + call, both in 20 places + received report
// + exchange.
QString CabrilloQsoLine(const ContestHeader& header, const QsoRecord& qso);

// The frequency column of a QSO. On a band from 50 MHz up, Cabrillo's band designator ("50",
// "144", "1.2G", ... "241G"), whatever the frequency. Below, the frequency in whole kHz, or the
// lower edge of the band for a QSO without one; a frequency of six digits or more on no band
// of a designator is written whole.
QString CabrilloFrequency(const QsoRecord& qso);

// A report followed by two spaces, with a space in front of a two-character report.
QString CabrilloReport(const QString& rst);

// The name the export proposes: the contest call + ".cbr", with any "/" or "\" in the call
// made "_" so the name stays in the folder.
QString CabrilloFileName(const QString& call);

}  // namespace orvanto
