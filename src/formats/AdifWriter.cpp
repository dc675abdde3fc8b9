/*
 * Builds an ADIF export as text lines: the free identification text, the header fields, "<eoh>",
 * then four lines for each QSO. Every value from the log or the contest header goes through a
 * check, which names its QSO or header field, and is then transliterated to ASCII. The derived
 * fields (frequency in MHz, MODE/SUBMODE, band) are computed by the small public helpers.
 * WriteAdifFile catches ExportValueError before anything is written, and ExportAdif first gathers
 * the dataset's rows into records.
 */
#include "formats/AdifWriter.h"

#include "db/Dataset.h"
#include "formats/AdifBands.h"
#include "formats/AdifTag.h"
#include "formats/AsciiText.h"
#include "formats/ExportText.h"
#include "formats/ExportValueCheck.h"
#include "formats/OwnExchange.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace orvanto {

namespace {

// The format name that the value checks put into their messages.
const QString kAdif = QStringLiteral("ADIF");

// The MODE enumeration of ADIF 3.1.4.
constexpr std::array<QLatin1String, 46> kAdifModes{{
    QLatin1String("AM"),      QLatin1String("ARDOP"),        QLatin1String("ATV"),
    QLatin1String("CHIP"),    QLatin1String("CLO"),          QLatin1String("CONTESTI"),
    QLatin1String("CW"),      QLatin1String("DIGITALVOICE"), QLatin1String("DOMINO"),
    QLatin1String("DYNAMIC"), QLatin1String("FAX"),          QLatin1String("FM"),
    QLatin1String("FSK441"),  QLatin1String("FT8"),          QLatin1String("HELL"),
    QLatin1String("ISCAT"),   QLatin1String("JT4"),          QLatin1String("JT6M"),
    QLatin1String("JT9"),     QLatin1String("JT44"),         QLatin1String("JT65"),
    QLatin1String("MFSK"),    QLatin1String("MSK144"),       QLatin1String("MT63"),
    QLatin1String("OLIVIA"),  QLatin1String("OPERA"),        QLatin1String("PAC"),
    QLatin1String("PAX"),     QLatin1String("PKT"),          QLatin1String("PSK"),
    QLatin1String("PSK2K"),   QLatin1String("Q15"),          QLatin1String("QRA64"),
    QLatin1String("ROS"),     QLatin1String("RTTY"),         QLatin1String("RTTYM"),
    QLatin1String("SSB"),     QLatin1String("SSTV"),         QLatin1String("T10"),
    QLatin1String("THOR"),    QLatin1String("THRB"),         QLatin1String("TOR"),
    QLatin1String("V4"),      QLatin1String("VOI"),          QLatin1String("WINMOR"),
    QLatin1String("WSPR"),
}};

// Submodes a log may hold as its mode, with the MODE they belong to.
struct Submode {
    QLatin1String submode;
    QLatin1String mode;
};
// AdifModeOf looks these up before the MODE enumeration, so a submode a log holds is written as
// its parent MODE plus SUBMODE.
constexpr std::array<Submode, 5> kSubmodes{{
    {QLatin1String("USB"), QLatin1String("SSB")},
    {QLatin1String("LSB"), QLatin1String("SSB")},
    {QLatin1String("FT4"), QLatin1String("MFSK")},
    {QLatin1String("PSK31"), QLatin1String("PSK")},
    {QLatin1String("PSK63"), QLatin1String("PSK")},
}};

// The log's own mode, for modes that MODE and SUBMODE do not give back.
const QString kOwnModeField = QStringLiteral("APP_ORVANTO_MODE");

// A field of a QSO: checked, then written in ASCII.
QString QsoField(const QsoRecord& qso, QStringView name, const QString& value, const char* field) {
    // The check runs on the value as stored, before transliteration. QsoValuePlace gives the QSO
    // and field that an error message names.
    CheckLineValue(value, QsoValuePlace(qso, field), kAdif);
    return AdifField(name, AsciiTransliteration(value));
}

// A field from the contest header: checked, then written in ASCII.
QString HeaderField(QStringView name, const QString& value, QStringView headerField) {
    CheckLineValue(value, HeaderValuePlace(headerField), kAdif);
    return AdifField(name, AsciiTransliteration(value));
}

}  // namespace

// Parses with the C locale so that "." is the decimal point whatever the user's locale is.
// Negative, zero, infinite and unreadable values give nothing. Example: "3573.5" kHz gives
// "3.5735", and "144300" gives "144.3", since the shortest form drops trailing zeros.
std::optional<QString> AdifFrequency(const QString& freqKHz) {
    bool ok = false;
    const double kHz = QLocale::c().toDouble(freqKHz.trimmed(), &ok);
    if (!ok || !std::isfinite(kHz) || kHz <= 0) {
        return std::nullopt;
    }
    return QString::number(kHz / 1000.0, 'f', QLocale::FloatingPointShortest);
}

QString AdifSentExchange(const ContestHeader& header) {
    return OwnExchange(header);
}

// Matching uses the trimmed upper-case text. exact is true only when that text equals the stored
// mode, so "usb" or " FT8" are written with their MODE but also keep the original in
// APP_ORVANTO_MODE. Cross modes are always inexact: "S/C" gives MODE SSB with exact false.
AdifMode AdifModeOf(const QString& mode) {
    const QString upper = mode.trimmed().toUpper();
    if (upper == u"S/C") {
        return {QStringLiteral("SSB"), QString(), false};
    }
    if (upper == u"C/S") {
        return {QStringLiteral("CW"), QString(), false};
    }
    for (const Submode& sub : kSubmodes) {
        if (upper == sub.submode) {
            return {sub.mode, sub.submode, upper == mode};
        }
    }
    for (const QLatin1String adif : kAdifModes) {
        if (upper == adif) {
            return {adif, QString(), upper == mode};
        }
    }
    // "NONE" is what an EDI import stores for a QSO without a mode: nothing to keep.
    return {QString(), QString(), upper.isEmpty() || upper == u"NONE"};
}

QString AdifHeaderFields(const QString& identification) {
    const QStringList words = AsciiTransliteration(identification).split(u' ', Qt::SkipEmptyParts);
    QString fields = AdifField(u"ADIF_VER", kAdifVersion);
    if (words.isEmpty()) {
        return fields;
    }
    fields += AdifField(u"PROGRAMID", words[0]);
    if (words.size() >= 3 && words[1] == u"ver") {
        QString version = words[2];
        if (words.size() >= 5 && words[3] == u"build") {
            version += QStringLiteral(" build ") + words[4];
        }
        fields += AdifField(u"PROGRAMVERSION", version);
    }
    return fields;
}

QStringList AdifQsoLines(const QsoRecord& qso, const QString& contestName,
                         const QString& sentExchange) {
    // Date and time are formatted from their values rather than stored text, so they skip the
    // value check.
    QString first = QsoField(qso, u"Call", qso.Call, qso::Call) +
                    AdifField(u"QSO_DATE", qso.Date.toString(QStringLiteral("yyyyMMdd"))) +
                    AdifField(u"TIME_ON", qso.Time.toString(QStringLiteral("HHmm")));
    if (const std::optional<QString> mhz = AdifFrequency(qso.Freq)) {
        first += AdifField(u"FREQ", *mhz);
    }
    const AdifMode mode = AdifModeOf(qso.Mode);
    if (!mode.mode.isEmpty()) {
        first += AdifField(u"MODE", mode.mode);
    }
    if (!mode.submode.isEmpty()) {
        first += AdifField(u"SUBMODE", mode.submode);
    }
    // Keeps the log's own mode wherever MODE and SUBMODE cannot give it back as it is stored.
    if (!mode.exact) {
        first += QsoField(qso, kOwnModeField, qso.Mode, qso::Mode);
    }
    const QString band = AdifBandOfLabel(qso.Band);
    if (!band.isEmpty()) {
        first += AdifField(u"BAND", band);
    }
    // SRX is always written, with an empty value when there is no received number.
    const QString received =
        qso.Received_QSO_number ? QString::number(*qso.Received_QSO_number) : QString();
    QString reports = QsoField(qso, u"RST_SENT", qso.Sent_RST, qso::Sent_RST) +
                      AdifField(u"STX", QString::number(qso.Sent_QSO_number));
    if (!sentExchange.isEmpty()) {
        // The own exchange comes from the contest header, so a bad value is reported against the
        // header field LetnicaLicence.
        reports += HeaderField(u"STX_STRING", sentExchange, u"LetnicaLicence");
    }
    reports += QsoField(qso, u"RST_RCVD", qso.Received_RST, qso::Received_RST) +
               AdifField(u"SRX", received);
    if (!qso.Received_Exchange.isEmpty()) {
        reports += QsoField(qso, u"SRX_STRING", qso.Received_Exchange, qso::Received_Exchange);
    }
    QString place = QsoField(qso, u"GRIDSQUARE", qso.Received_WWL, qso::Received_WWL);
    // A distance of zero or less counts as no distance and is left out.
    if (qso.QSO_distance > 0) {
        place += AdifField(u"DISTANCE", QString::number(qso.QSO_distance));
    }
    place += HeaderField(u"CONTEST_ID", contestName, u"ContestName");
    // Always exactly four lines, which the reserve in AdifLines counts on.
    return {first, reports, place, QStringLiteral("<eor>")};
}

QStringList AdifLines(const std::vector<QsoRecord>& qsos, const QString& contestName,
                      const QString& identification, const QString& sentExchange) {
    QStringList lines{AsciiTransliteration(identification), AdifHeaderFields(identification),
                      QStringLiteral("<eoh>")};
    // Three header lines plus four for each QSO.
    lines.reserve(3 + 4 * static_cast<qsizetype>(qsos.size()));
    for (const QsoRecord& qso : qsos) {
        lines += AdifQsoLines(qso, contestName, sentExchange);
    }
    return lines;
}

QString WriteAdifFile(const QString& path, const std::vector<QsoRecord>& qsos,
                      const QString& contestName, const QString& identification,
                      const QString& sentExchange) {
    QStringList lines;
    // Any value that cannot be written aborts the whole export here, before WriteExportFile is
    // called, so the file is left untouched.
    try {
        lines = AdifLines(qsos, contestName, identification, sentExchange);
    } catch (const ExportValueError& error) {
        return error.Message();
    }
    return WriteExportFile(path, lines);
}

QString ExportAdif(const QString& path, Dataset& qsos, const QString& contestName,
                   const QString& identification, const QString& sentExchange) {
    std::vector<QsoRecord> records;
    // Walks the dataset's cursor from its first row and leaves it at the end.
    for (qsos.First(); !qsos.Eof(); qsos.Next()) {
        records.push_back(QsoRecord::FromDataset(qsos));
    }
    return WriteAdifFile(path, records, contestName, identification, sentExchange);
}

}  // namespace orvanto
