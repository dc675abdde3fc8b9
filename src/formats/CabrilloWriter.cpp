#include "formats/CabrilloWriter.h"

#include "log/Bands.h"

#include <QLocale>
#include <cmath>

namespace orvanto {

namespace {

// The comment lines the band's Cabrillo file carries.
const QStringList& BandComment(const ContestHeader& header, int bandIndex) {
    const std::size_t index =
        header.SameCommentForAllBands ? 0 : static_cast<std::size_t>(bandIndex);
    return header.Comments.at(index);
}

// The QSO's frequency in whole kHz as text; the band's lower edge when it has none.
QString WholeKHz(const QsoRecord& qso) {
    bool ok = false;
    const double kHz = QLocale::c().toDouble(qso.Freq.trimmed(), &ok);
    // Rounded to the nearest kHz, halves to the even neighbour (the default rounding mode).
    if (ok && std::isfinite(kHz) && kHz >= 0.5 && kHz < 1e15) {
        return QString::number(static_cast<qint64>(std::nearbyint(kHz)));
    }
    const int index = BandIndex(qso.Band);
    if (index == 0) {
        return QStringLiteral("0");
    }
    const double lowerEdge = kBands[static_cast<std::size_t>(index - 1)].fromMHz * 1000.0;
    return QString::number(static_cast<qint64>(std::nearbyint(lowerEdge)));
}

}  // namespace

QString CabrilloReport(const QString& rst) {
    const QString report = rst + QStringLiteral("  ");
    return report.size() == 4 ? u' ' + report : report;
}

QString CabrilloQsoLine(const ContestHeader& header, const QsoRecord& qso) {
    const QString mode = qso.Mode == u"CW" ? QStringLiteral("CW") : QStringLiteral("PH");
    return QStringLiteral("QSO: ") + WholeKHz(qso).rightJustified(5) + u' ' + mode +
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
