#include "formats/AdifWriter.h"

#include "db/Dataset.h"
#include "formats/AdifBands.h"
#include "formats/AdifTag.h"
#include "formats/ExportText.h"
#include "log/ContestHeader.h"
#include "log/ContestRules.h"

#include <QLocale>
#include <cmath>

namespace orvanto {

std::optional<QString> AdifFrequency(const QString& freqKHz) {
    bool ok = false;
    const double kHz = QLocale::c().toDouble(freqKHz.trimmed(), &ok);
    if (!ok || !std::isfinite(kHz) || kHz <= 0) {
        return std::nullopt;
    }
    return QString::number(kHz / 1000.0, 'f', QLocale::FloatingPointShortest);
}

QString AdifSentExchange(const ContestHeader& header) {
    const QString exchange = header.LetnicaLicence.trimmed();
    const ContestRules* rules = FindRules(ApplyHeader(header).contestTypeCode);
    return rules != nullptr ? rules->NormalizedExchange(exchange) : exchange;
}

QStringList AdifQsoLines(const QsoRecord& qso, const QString& contestName,
                         const QString& sentExchange) {
    QString first = AdifField(u"Call", qso.Call) +
                    AdifField(u"QSO_DATE", qso.Date.toString(QStringLiteral("yyyyMMdd"))) +
                    AdifField(u"TIME_ON", qso.Time.toString(QStringLiteral("HHmm")));
    if (const std::optional<QString> mhz = AdifFrequency(qso.Freq)) {
        first += AdifField(u"FREQ", *mhz);
    }
    first += AdifField(u"MODE", qso.Mode);
    const QString band = AdifBandOfLabel(qso.Band);
    if (!band.isEmpty()) {
        first += AdifField(u"BAND", band);
    }
    const QString received =
        qso.Received_QSO_number ? QString::number(*qso.Received_QSO_number) : QString();
    QString reports = AdifField(u"RST_SENT", qso.Sent_RST) +
                      AdifField(u"STX", QString::number(qso.Sent_QSO_number));
    if (!sentExchange.isEmpty()) {
        reports += AdifField(u"STX_STRING", sentExchange);
    }
    reports += AdifField(u"RST_RCVD", qso.Received_RST) + AdifField(u"SRX", received);
    if (!qso.Received_Exchange.isEmpty()) {
        reports += AdifField(u"SRX_STRING", qso.Received_Exchange);
    }
    return {
        first,
        reports,
        AdifField(u"GRIDSQUARE", qso.Received_WWL) +
            AdifField(u"QRB", QString::number(qso.QSO_distance)) +
            AdifField(u"CONTEST_ID", contestName),
        QStringLiteral("<eor>"),
    };
}

QStringList AdifLines(const std::vector<QsoRecord>& qsos, const QString& contestName,
                      const QString& identification, const QString& sentExchange) {
    QStringList lines{identification, QStringLiteral("<adif_ver:4>1.00"), QStringLiteral("<eoh>")};
    lines.reserve(3 + 4 * static_cast<qsizetype>(qsos.size()));
    for (const QsoRecord& qso : qsos) {
        lines += AdifQsoLines(qso, contestName, sentExchange);
    }
    return lines;
}

QString ExportAdif(const QString& path, Dataset& qsos, const QString& contestName,
                   const QString& identification, const QString& sentExchange) {
    std::vector<QsoRecord> records;
    for (qsos.First(); !qsos.Eof(); qsos.Next()) {
        records.push_back(QsoRecord::FromDataset(qsos));
    }
    return WriteExportFile(path, AdifLines(records, contestName, identification, sentExchange));
}

}  // namespace orvanto
