#include "formats/CabrilloWriter.h"

#include "log/Bands.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace orvanto {

namespace {

// The comment lines the band's Cabrillo file carries.
const QStringList& BandComment(const ContestHeader& header, int bandIndex) {
    const std::size_t index =
        header.SameCommentForAllBands ? 0 : static_cast<std::size_t>(bandIndex);
    return header.Comments.at(index);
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

QString DesignatorOf(QStringView label) {
    for (const Designator& band : kDesignators) {
        if (label == band.label) {
            return band.designator;
        }
    }
    return {};
}

// The widest kHz figure the five-place column holds.
constexpr qint64 kWidestKHz = 99999;

}  // namespace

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
    const int index = BandIndex(qso.Band);
    if (index == 0) {
        return QStringLiteral("0");
    }
    const double lowerEdge = kBands[static_cast<std::size_t>(index - 1)].fromMHz * 1000.0;
    return QString::number(static_cast<qint64>(std::nearbyint(lowerEdge)));
}

QString CabrilloReport(const QString& rst) {
    const QString report = rst + QStringLiteral("  ");
    return report.size() == 4 ? u' ' + report : report;
}

QString CabrilloQsoLine(const ContestHeader& header, const QsoRecord& qso) {
    const QString mode = qso.Mode == u"CW" ? QStringLiteral("CW") : QStringLiteral("PH");
    return QStringLiteral("QSO: ") + CabrilloFrequency(qso).rightJustified(5) + u' ' + mode +
           QStringLiteral("  ") + qso.Date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
           qso.Time.toString(QStringLiteral("HHmm")) + u' ' +
           header.Call.leftJustified(16, u' ', true) + CabrilloReport(qso.Sent_RST) +
           header.LetnicaLicence +
           (QStringLiteral("     ") + qso.Call).leftJustified(20, u' ', true) +
           CabrilloReport(qso.Received_RST) + qso.Received_Exchange;
}

QStringList CabrilloLines(const ContestHeader& header, int bandIndex, const TBandInfo& totals,
                          const std::vector<QsoRecord>& qsos, const QString& identification) {
    const BandEquipment& band = header.Band(bandIndex);
    QStringList lines{
        QStringLiteral("START-OF-LOG: 2.0"),
        QStringLiteral("CREATED-BY: ") + identification,
        QStringLiteral("CALLSIGN: ") + header.Call,
        QStringLiteral("CONTEST: KV prvenstvo ZRS"),
        QStringLiteral("LICENCE-YEAR: ") + header.LetnicaLicence,
        QStringLiteral("CATEGORY: ") + band.Category,
        QStringLiteral("CATEGORY-OVERLAY: ") +
            (band.KategorijaNovinci ? QStringLiteral("NOVINCI") : QString()),
        QStringLiteral("TEAM: ") + header.Team,
        QStringLiteral("CLUB: ") + header.RadioClub,
        QStringLiteral("CLAIMED-SCORE: ") + QString::number(totals.Score),
        QStringLiteral("OPERATORS: ") + header.RCallSign,
        QStringLiteral("NAME: ") + header.RName,
        QStringLiteral("ADDRESS: ") + header.RAdress1,
        QStringLiteral("ADDRESS: ") + header.RAdress2,
    };
    const QStringList& comment = BandComment(header, bandIndex);
    for (qsizetype i = 1; i < comment.size(); ++i) {
        lines << QStringLiteral("SOAPBOX: ") + comment[i];
    }
    for (const QsoRecord& qso : qsos) {
        lines << CabrilloQsoLine(header, qso);
    }
    lines << QStringLiteral("END-OF-LOG:");
    return lines;
}

QString CabrilloFileName(const QString& call) {
    QString name = call;
    name.replace(u'/', u'_').replace(u'\\', u'_');
    return name + QStringLiteral(".cbr");
}

}  // namespace orvanto
