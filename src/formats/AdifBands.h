#pragma once

#include <QString>
#include <QStringView>

namespace orvanto {

// ADIF band names ("2m", "70cm") and the band labels of the log.

// The label stored for an ADIF band name, compared without regard to case; empty for a name
// the log has no band for. Some labels ("7 MHz") are not bands of the contest list.
QString BandLabelOfAdif(QStringView adifBand);

// The ADIF band name written for a band label, in ADIF's lower-case spelling; empty for a
// label with no ADIF band.
QString AdifBandOfLabel(QStringView label);

}  // namespace orvanto
