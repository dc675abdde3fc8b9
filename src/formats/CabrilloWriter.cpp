/*
 * Builds a Cabrillo log for one band. All QSO lines are produced first, then the header lines from
 * ContestHeader, the SOAPBOX lines from the band's comment, the QSO lines and "END-OF-LOG:". Every
 * written value is checked: line values for control characters, and columns and operator calls
 * also for white space. ExportValueError names the QSO or header field involved. Helpers for
 * frequency, mode and report format the fixed-width columns of a QSO line. ExportCabrillo catches
 * the error and writes the file only when every line was built.
 */
#include "formats/CabrilloWriter.h"

#include "formats/EdiFormat.h"
#include "formats/ExportText.h"
#include "formats/ExportValueCheck.h"
#include "log/Bands.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace orvanto {

namespace {

const QString kCabrillo = QStringLiteral("Cabrillo");
// The role texts tell the column check which separator white space in the value would break.
const QString kQsoColumnRole = QStringLiteral("separates the columns of a Cabrillo QSO line");
const QString kOperatorRole = QStringLiteral("separates the calls of the OPERATORS line");
// What an empty column of a QSO line is written as.
const QString kEmptyColumn = QStringLiteral("-");

// The lines of the band's comment; a comment holding a line break gives a line for each part.
QStringList BandCommentLines(const ContestHeader& header, int bandIndex) {
    // With a shared comment, entry 0 is used; otherwise the entry at bandIndex, so the Comments
    // list is indexed from 0 for the shared one. An empty comment still gives one empty line.
    const std::size_t index =
        header.SameCommentForAllBands ? 0 : static_cast<std::size_t>(bandIndex);
    QStringList lines;
    for (const QString& comment : header.Comments.at(index)) {
        if (comment.isEmpty()) {
            lines << QString();
        } else {
            lines << SplitEdiLines(comment);
        }
    }
    return lines;
}

// A header line: the key and the value, which must stay on the line.
QString HeaderLine(QLatin1String key, const QString& value, QStringView field) {
    CheckLineValue(value, HeaderValuePlace(field), kCabrillo);
    return key + value;
}

// A column of a QSO line: "-" when empty.
QString Column(const QString& value, const QString& place) {
    CheckColumnValue(value, place, kCabrillo, kQsoColumnRole);
    // A "-" placeholder keeps the columns after an empty value in place.
    return value.isEmpty() ? kEmptyColumn : value;
}

// The operators' calls, each once (without regard to case), in this order: the responsible
// operator, the checked operator slots, the operators of the QSOs as they come.
QString OperatorList(const ContestHeader& header, const std::vector<QsoRecord>& qsos) {
    // Calls are trimmed before the check, so only inner white space is rejected. Duplicates are
    // found without regard to case and the first spelling is kept, so "AB1CD" then "ab1cd" lists
    // "AB1CD" once. Empty calls are skipped after they are checked.
    QStringList calls;
    const auto add = [&calls](const QString& call, const QString& place) {
        const QString trimmed = call.trimmed();
        CheckColumnValue(trimmed, place, kCabrillo, kOperatorRole);
        if (!trimmed.isEmpty() && !calls.contains(trimmed, Qt::CaseInsensitive)) {
            calls << trimmed;
        }
    };
    add(header.RCallSign, HeaderValuePlace(u"RCallSign"));
    for (int i = 0; i < kOperatorSlots; ++i) {
        const OperatorSlot& slot = header.Operators.at(static_cast<std::size_t>(i));
        if (slot.Checked) {
            add(slot.Call, HeaderValuePlace(QStringLiteral("operator %1").arg(i + 1)));
        }
    }
    for (const QsoRecord& qso : qsos) {
        add(qso.Operator, QsoValuePlace(qso, qso::Operator));
    }
    return calls.join(u' ');
}

// Cabrillo's band designators for the bands from 50 MHz up, by band label. "220 MHz" and
// "902 MHz" are not bands of the contest list but may be in logs from earlier ADIF imports.
struct Designator {
    QLatin1String label;
    QLatin1String designator;
};
constexpr std::array<Designator, 17> kDesignators{{
    {QLatin1String("50 MHz"), QLatin1String("50")},
    {QLatin1String("70 MHz"), QLatin1String("70")},
    {QLatin1String("144 MHz"), QLatin1String("144")},
    {QLatin1String("220 MHz"), QLatin1String("222")},
    {QLatin1String("432 MHz"), QLatin1String("432")},
    {QLatin1String("902 MHz"), QLatin1String("902")},
    {QLatin1String("1,3 GHz"), QLatin1String("1.2G")},
    {QLatin1String("2,3 GHz"), QLatin1String("2.3G")},
    {QLatin1String("3,4 GHz"), QLatin1String("3.4G")},
    {QLatin1String("5,7 GHz"), QLatin1String("5.7G")},
    {QLatin1String("10 GHz"), QLatin1String("10G")},
    {QLatin1String("24 GHz"), QLatin1String("24G")},
    {QLatin1String("47 GHz"), QLatin1String("47G")},
    {QLatin1String("76 GHz"), QLatin1String("75G")},
    {QLatin1String("120 GHz"), QLatin1String("122G")},
    {QLatin1String("144 GHz"), QLatin1String("134G")},
    {QLatin1String("248 GHz"), QLatin1String("241G")},
}};

// An exact label match; empty when the band has no designator.
QString DesignatorOf(QStringView label) {
    for (const Designator& band : kDesignators) {
        if (label == band.label) {
            return band.designator;
        }
    }
    return {};
}

// The Cabrillo modes of the log's modes. A cross mode goes by the mode it sends; SSTV and ATV
// count with the digital modes, as Cabrillo has no picture mode.
struct CabrilloModeOf {
    QLatin1String mode;
    QLatin1String cabrillo;
};
constexpr std::array<CabrilloModeOf, 22> kCabrilloModes{{
    {QLatin1String("CW"), QLatin1String("CW")},     {QLatin1String("C/S"), QLatin1String("CW")},
    {QLatin1String("SSB"), QLatin1String("PH")},    {QLatin1String("USB"), QLatin1String("PH")},
    {QLatin1String("LSB"), QLatin1String("PH")},    {QLatin1String("AM"), QLatin1String("PH")},
    {QLatin1String("S/C"), QLatin1String("PH")},    {QLatin1String("FM"), QLatin1String("FM")},
    {QLatin1String("RTTY"), QLatin1String("RY")},   {QLatin1String("RTTYM"), QLatin1String("RY")},
    {QLatin1String("SSTV"), QLatin1String("DG")},   {QLatin1String("ATV"), QLatin1String("DG")},
    {QLatin1String("PSK"), QLatin1String("DG")},    {QLatin1String("PSK31"), QLatin1String("DG")},
    {QLatin1String("PSK63"), QLatin1String("DG")},  {QLatin1String("FT8"), QLatin1String("DG")},
    {QLatin1String("FT4"), QLatin1String("DG")},    {QLatin1String("JT65"), QLatin1String("DG")},
    {QLatin1String("JT9"), QLatin1String("DG")},    {QLatin1String("MFSK"), QLatin1String("DG")},
    {QLatin1String("OLIVIA"), QLatin1String("DG")}, {QLatin1String("PKT"), QLatin1String("DG")},
}};

// The widest kHz figure the five-place column holds.
constexpr qint64 kWidestKHz = 99999;

}  // namespace

// The designator from the band label wins over any frequency. Otherwise the text is read in kHz
// with the C locale. The range from 0.5 up to below 1e15 keeps the rounded value at 1 or more and
// inside qint64. Rounding uses nearbyint, so 3573.5 becomes 3574 and 3572.5 becomes 3572. A value
// above 99999 first tries the designator of the band its frequency falls in, and is otherwise
// written whole.
QString CabrilloFrequency(const QsoRecord& qso) {
    const QString designator = DesignatorOf(qso.Band);
    if (!designator.isEmpty()) {
        return designator;
    }
    bool ok = false;
    const double kHz = QLocale::c().toDouble(qso.Freq.trimmed(), &ok);
    // Rounded to the nearest kHz, halves to the even neighbour (the default rounding mode).
    if (ok && std::isfinite(kHz) && kHz >= 0.5 && kHz < 1e15) {
        const auto whole = static_cast<qint64>(std::nearbyint(kHz));
        if (whole > kWidestKHz) {
            const QString byFrequency = DesignatorOf(BandOfFrequency(kHz).label);
            if (!byFrequency.isEmpty()) {
                return byFrequency;
            }
        }
        return QString::number(whole);
    }
    // With no usable frequency, the band's lower edge is used: a band starting at 3.5 MHz gives
    // "3500". An unknown band gives "0".
    const int index = BandIndex(qso.Band);
    if (index == 0) {
        return QStringLiteral("0");
    }
    const double lowerEdge = kBands[static_cast<std::size_t>(index - 1)].fromMHz * 1000.0;
    return QString::number(static_cast<qint64>(std::nearbyint(lowerEdge)));
}

// Example: "59" gives " 59  " and an empty report gives "  -  ". A report longer than three
// characters is not cut.
QString CabrilloReport(const QString& rst) {
    return (rst.isEmpty() ? kEmptyColumn : rst).rightJustified(3) + QStringLiteral("  ");
}

QString CabrilloMode(const QString& mode) {
    // Matching ignores case and surrounding spaces.
    const QString upper = mode.trimmed().toUpper();
    for (const CabrilloModeOf& known : kCabrilloModes) {
        if (upper == known.mode) {
            return known.cabrillo;
        }
    }
    return {};
}

QString CabrilloQsoLine(const ContestHeader& header, const QsoRecord& qso) {
    const QString mode = CabrilloMode(qso.Mode);
    // The mode is checked first, so a QSO without a Cabrillo mode is reported before its other
    // columns are checked.
    if (mode.isEmpty()) {
        throw ExportValueError(QsoValuePlace(qso, qso::Mode) + u' ' + QuotedValue(qso.Mode) +
                               QStringLiteral(" has no Cabrillo mode (CW, PH, FM, RY or DG)"));
    }
    const auto column = [&qso](const QString& value, const char* field) {
        return Column(value, QsoValuePlace(qso, field));
    };
    const auto report = [&qso](const QString& rst, const char* field) {
        CheckColumnValue(rst, QsoValuePlace(qso, field), kCabrillo, kQsoColumnRole);
        return CabrilloReport(rst);
    };
    const QString ownCall = Column(header.Call, HeaderValuePlace(u"Call"));
    // The own exchange is the two-digit year; its placeholder keeps the same width.
    const QString ownExchange =
        Column(header.LetnicaLicence, HeaderValuePlace(u"LetnicaLicence")).leftJustified(2);
    // leftJustified never truncates, so a call of 16 characters or more is written whole, and the
    // space appended before padding still separates it. The frequency is right-aligned: "144"
    // gives "  144".
    return QStringLiteral("QSO: ") + CabrilloFrequency(qso).rightJustified(5) + u' ' + mode +
           QStringLiteral("  ") + qso.Date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
           qso.Time.toString(QStringLiteral("HHmm")) + u' ' + (ownCall + u' ').leftJustified(16) +
           report(qso.Sent_RST, qso::Sent_RST) + ownExchange +
           (QStringLiteral("     ") + column(qso.Call, qso::Call) + u' ').leftJustified(20) +
           report(qso.Received_RST, qso::Received_RST) +
           column(qso.Received_Exchange, qso::Received_Exchange);
}

QStringList CabrilloLines(const ContestHeader& header, int bandIndex, const TBandInfo& totals,
                          const std::vector<QsoRecord>& qsos, const QString& identification) {
    const BandEquipment& band = header.Band(bandIndex);
    // The QSO lines first: a value that cannot be written is named by its QSO.
    QStringList qsoLines;
    for (const QsoRecord& qso : qsos) {
        qsoLines << CabrilloQsoLine(header, qso);
    }
    QStringList lines{
        QStringLiteral("START-OF-LOG: 2.0"),
        QStringLiteral("CREATED-BY: ") + identification,
        HeaderLine(QLatin1String("CALLSIGN: "), header.Call, u"Call"),
        QStringLiteral("CONTEST: KV prvenstvo ZRS"),
        HeaderLine(QLatin1String("LICENCE-YEAR: "), header.LetnicaLicence, u"LetnicaLicence"),
        HeaderLine(QLatin1String("CATEGORY: "), band.Category, u"Category"),
        QStringLiteral("CATEGORY-OVERLAY: ") +
            (band.KategorijaNovinci ? QStringLiteral("NOVINCI") : QString()),
        HeaderLine(QLatin1String("TEAM: "), header.Team, u"Team"),
        HeaderLine(QLatin1String("CLUB: "), header.RadioClub, u"RadioClub"),
        QStringLiteral("CLAIMED-SCORE: ") + QString::number(totals.Score),
        QStringLiteral("OPERATORS: ") + OperatorList(header, qsos),
        HeaderLine(QLatin1String("NAME: "), header.RName, u"RName"),
        HeaderLine(QLatin1String("ADDRESS: "), header.RAdress1, u"RAdress1"),
        HeaderLine(QLatin1String("ADDRESS: "), header.RAdress2, u"RAdress2"),
    };
    const QStringList comment = BandCommentLines(header, bandIndex);
    // Starts at 1, so the comment's first line never becomes a SOAPBOX line.
    for (qsizetype i = 1; i < comment.size(); ++i) {
        lines << HeaderLine(QLatin1String("SOAPBOX: "), comment[i],
                            QStringLiteral("comment of %1").arg(BandLabel(bandIndex)));
    }
    lines << qsoLines;
    lines << QStringLiteral("END-OF-LOG:");
    return lines;
}

QString ExportCabrillo(const QString& path, const ContestHeader& header, int bandIndex,
                       const TBandInfo& totals, const std::vector<QsoRecord>& qsos,
                       const QString& identification) {
    QStringList lines;
    // A thrown ExportValueError returns its message before WriteExportFile runs, so the file is
    // not created or replaced.
    try {
        lines = CabrilloLines(header, bandIndex, totals, qsos, identification);
    } catch (const ExportValueError& error) {
        return error.Message();
    }
    return WriteExportFile(path, lines);
}

QString CabrilloFileName(const QString& call) {
    QString name = call;
    // Both kinds of slash become "_", so the call cannot add folder levels to the name: "AB1CD/P"
    // gives "AB1CD_P.cbr".
    name.replace(u'/', u'_').replace(u'\\', u'_');
    return name + QStringLiteral(".cbr");
}

}  // namespace orvanto
