/*
 * Reads ADIF data into QSOs and appends them to the log. ParseAdif finds where the records begin,
 * turns the tag stream into upper-case AdifRecords and keeps those with a call. QsoOfAdifRecord
 * checks and converts one record, either failing it (error) or refusing it (refusal). ImportAdif
 * converts every record before it opens the table. It then scores and appends the QSOs through one
 * ImportTable, commits, and refreshes the caller's table. ImportAdifText and ImportAdifFile only
 * turn their input into bytes for ImportAdif.
 */
#include "formats/AdifReader.h"

#include "db/DbError.h"
#include "db/Table.h"
#include "formats/AdifBands.h"
#include "formats/AdifTagReader.h"
#include "formats/ImportFieldFit.h"
#include "formats/ImportScoring.h"
#include "formats/ImportTable.h"
#include "formats/ImportValueCheck.h"
#include "log/Bands.h"
#include "log/BaseCall.h"
#include "log/ContestHeader.h"
#include "log/ContestRules.h"
#include "log/Locator.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <limits>
#include <optional>

namespace orvanto {

namespace {

// Where each tag the import reads goes in a record.
QString* FieldOf(AdifRecord& record, const QString& upperName) {
    // Built once and keyed by upper-case names, so callers must upper-case the tag name first, as
    // ParseAdif does.
    static const QHash<QString, QString AdifRecord::*> fields = {
        {QStringLiteral("CALL"), &AdifRecord::call},
        {QStringLiteral("QSO_DATE"), &AdifRecord::qsoDate},
        {QStringLiteral("TIME_ON"), &AdifRecord::timeOn},
        {QStringLiteral("BAND"), &AdifRecord::band},
        {QStringLiteral("FREQ"), &AdifRecord::freq},
        {QStringLiteral("MODE"), &AdifRecord::mode},
        // What our export writes where MODE cannot give the log's mode ("C/S" is MODE CW).
        {QStringLiteral("APP_ORVANTO_MODE"), &AdifRecord::ownMode},
        {QStringLiteral("RST_SENT"), &AdifRecord::rstSent},
        {QStringLiteral("RST_RCVD"), &AdifRecord::rstRcvd},
        {QStringLiteral("GRIDSQUARE"), &AdifRecord::gridsquare},
        {QStringLiteral("STX"), &AdifRecord::stx},
        {QStringLiteral("SRX"), &AdifRecord::srx},
        {QStringLiteral("SRX_STRING"), &AdifRecord::srxString},
    };
    const auto it = fields.constFind(upperName);
    // The pointer is into the record passed in. nullptr marks a tag the import does not read, and
    // ParseAdif skips those.
    return it == fields.constEnd() ? nullptr : &(record.*(it.value()));
}

// Where the records begin: at the first byte (after a byte-order mark) of a file that begins
// with "<", else after the "<EOH>" that ends the header.
struct RecordsStart {
    qsizetype at = -1;  // -1 when the file has neither
    bool afterHeader = false;
};

// Examples: a byte-order mark followed by "<CALL:..." gives at 3 with no header.
// "Log\n<eoh>\n<CALL..." finds the "<" at 4 and gives at 9 with afterHeader set.
RecordsStart FindRecords(QByteArrayView bytes) {
    const qsizetype first = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (first < bytes.size() && bytes[first] == '<') {
        return {first, false};
    }
    for (qsizetype open = bytes.indexOf('<', first); open >= 0;
         open = bytes.indexOf('<', open + 1)) {
        // The size test keeps the four-byte compare inside the data. qstrnicmp makes "<eoh>" match
        // as well.
        if (bytes.size() - open >= 5 && qstrnicmp(bytes.data() + open + 1, "EOH>", 4) == 0) {
            return {open + 5, true};
        }
    }
    return {};
}

bool AllDigits(QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9') {
            return false;
        }
    }
    return true;
}

// Only called on slices that AllDigits has already accepted, so toInt cannot fail here.
int Number(QStringView digits) {
    return digits.toInt();
}

// A serial number: the text up to its first space, which must be a whole number that fits
// the table's field.
struct SerialNumber {
    bool present = false;
    int value = 0;
    QString error;
};

// Examples: "12 A" reads 12. "" or " 5" leave the cut empty, so present stays false and value
// stays 0. "40000" is outside qint16 and sets error with value left at 0.
SerialNumber ReadSerialNumber(const QString& text, const char* tag, const QString& call) {
    SerialNumber number;
    const qsizetype space = text.indexOf(u' ');
    const QString cut = space < 0 ? text : text.left(space);
    if (cut.isEmpty()) {
        return number;
    }
    number.present = true;
    bool ok = false;
    const qlonglong value = cut.toLongLong(&ok);
    if (!ok) {
        number.error = QStringLiteral("'%1' is not a valid integer value (%2 of %3)")
                           .arg(ShownValue(cut), QLatin1String(tag), call);
    } else if (value < std::numeric_limits<qint16>::min() ||
               value > std::numeric_limits<qint16>::max()) {
        number.error = QStringLiteral("'%1' is out of the range of a serial number (%2 of %3)")
                           .arg(ShownValue(cut), QLatin1String(tag), call);
    } else {
        number.value = static_cast<int>(value);
    }
    return number;
}

}  // namespace

AdifParseResult ParseAdif(QByteArrayView bytes) {
    AdifParseResult result;
    const RecordsStart start = FindRecords(bytes);
    if (start.at < 0) {
        result.error = QStringLiteral(
            "no ADIF data: the file neither begins with a tag (\"<\") nor has a header ended "
            "by <EOH>");
        return result;
    }
    result.hasHeader = start.afterHeader;
    AdifTagReader reader(bytes, start.at);
    AdifRecord record;
    bool open = false;
    // finish shares record and open with the loop. It resets record after the move so the next
    // record starts from defaults. With open false, or no CALL, the gathered values are dropped.
    auto finish = [&] {
        if (open && !record.call.isEmpty()) {
            result.records.push_back(std::move(record));
        }
        record = AdifRecord();
        open = false;
    };
    AdifTag tag;
    while (reader.Next(tag)) {
        // Upper-casing the name makes the FieldOf lookup and the EOR/EOH tests ignore case.
        const QString name = tag.name.toUpper();
        if (name == u"EOR") {
            finish();
            continue;
        }
        // Whatever tags came before this "<EOH>" are discarded, including a record still being
        // filled.
        if (name == u"EOH") {
            // The header of a file that begins with a tag: nothing before it is a record.
            result.hasHeader = true;
            record = AdifRecord();
            open = false;
            continue;
        }
        // Only a tag the import reads opens a record, so line is the reader's line at the first
        // such tag, not at an unread one.
        if (QString* field = FieldOf(record, name)) {
            if (!open) {
                record.line = reader.Line();
                open = true;
            }
            *field = tag.value.toUpper();
        }
    }
    // On a tag that cannot be read, the records gathered so far stay in result beside the error.
    // ImportAdif discards them.
    if (!reader.Error().isEmpty()) {
        result.error = reader.Error();
        return result;
    }
    finish();  // a last record without "<EOR>"
    return result;
}

AdifParseResult ParseAdif(QStringView text) {
    return ParseAdif(QByteArrayView(text.toUtf8()));
}

// Examples: "144.3" gives "144" + "300" = "144300". "3.5055" gives "3" + "505" plus rest "5" =
// "3505.5". ".5" gives "500". "7" gives "7000". Two separators, a sign, or text that is empty
// after trimming gives nothing.
std::optional<QString> KHzOfAdifFrequency(QStringView mhz) {
    const QStringView text = mhz.trimmed();
    qsizetype point = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'.' || ch == u',') {
            if (point >= 0) {
                return std::nullopt;
            }
            point = i;
        } else if (ch < u'0' || ch > u'9') {
            return std::nullopt;
        }
    }
    const QStringView whole = point < 0 ? text : text.first(point);
    const QStringView fraction = point < 0 ? QStringView() : text.sliced(point + 1);
    if (whole.isEmpty() && fraction.isEmpty()) {
        return std::nullopt;
    }
    // MHz to kHz: the point moves three digits to the right.
    QString kHz = whole.toString() + fraction.left(3).toString().leftJustified(3, u'0');
    // Leading zeros are stripped, but one character always remains: "0.000" becomes "0000" and
    // then "0", and "0.1375" becomes "137.5".
    while (kHz.size() > 1 && kHz.front() == u'0') {
        kHz.remove(0, 1);
    }
    QString rest = fraction.size() > 3 ? fraction.sliced(3).toString() : QString();
    // Trailing zeros of the sub-kHz part are dropped: "3.50550" leaves rest "5".
    while (rest.endsWith(u'0')) {
        rest.chop(1);
    }
    return rest.isEmpty() ? kHz : kHz + u'.' + rest;
}

AdifQso QsoOfAdifRecord(const AdifRecord& record, QStringView ownLocator,
                        const QDateTime& lastUpdated) {
    AdifQso result;
    QsoRecord& qso = result.qso;
    const QString call = ShownValue(record.call);  // for the messages
    // fail prefixes the record's line, because an error ends the whole import. refuse below does
    // not, because ImportAdif adds the line to its note.
    auto fail = [&](const QString& message) {
        result.error = QStringLiteral("line %1: %2").arg(record.line).arg(message);
        return result;
    };

    if (record.qsoDate.isEmpty()) {
        return fail(QStringLiteral("the QSO with %1 has no QSO_DATE").arg(call));
    }
    if (record.timeOn.isEmpty()) {
        return fail(QStringLiteral("the QSO with %1 has no TIME_ON").arg(call));
    }
    const QStringView date(record.qsoDate);
    // Only the first eight characters must be digits, and anything after them is ignored. A month
    // of 13 builds an invalid QDate and fails here.
    if (date.size() >= 8 && AllDigits(date.first(8))) {
        qso.Date = QDate(Number(date.first(4)), Number(date.mid(4, 2)), Number(date.mid(6, 2)));
    }
    if (!qso.Date.isValid()) {
        return fail(QStringLiteral("'%1' is not a valid date (QSO_DATE of %2)")
                        .arg(ShownValue(record.qsoDate), call));
    }
    const QStringView time(record.timeOn);
    // Only HHMM is read and seconds become 0. "2460" gives an invalid QTime.
    if (time.size() >= 4 && AllDigits(time.first(4))) {
        qso.Time = QTime(Number(time.first(2)), Number(time.mid(2, 2)), 0);
    }
    if (!qso.Time.isValid()) {
        return fail(QStringLiteral("'%1' is not a valid time (TIME_ON of %2)")
                        .arg(ShownValue(record.timeOn), call));
    }
    // Both numbers are read before either error is reported, and an STX error is reported first.
    const SerialNumber sent = ReadSerialNumber(record.stx, "STX", call);
    const SerialNumber received = ReadSerialNumber(record.srx, "SRX", call);
    if (!sent.error.isEmpty()) {
        return fail(sent.error);
    }
    if (!received.error.isEmpty()) {
        return fail(received.error);
    }

    std::optional<QString> kHz;
    // FREQ is validated even when BAND is present, since its kHz text is stored. A bad FREQ fails
    // the import before any refusal can happen.
    if (!record.freq.isEmpty()) {
        kHz = KHzOfAdifFrequency(record.freq);
        if (!kHz) {
            return fail(QStringLiteral("'%1' is not a valid frequency (FREQ of %2)")
                            .arg(ShownValue(record.freq), call));
        }
    }

    auto refuse = [&](const QString& reason) {
        result.refusal = reason;
        return result;
    };
    // BAND takes precedence over FREQ and is never corrected by it. A label that BandIndex maps to
    // 0 is refused.
    if (!record.band.isEmpty()) {
        qso.Band = BandLabelOfAdif(record.band);
        if (BandIndex(qso.Band) == 0) {
            return refuse(QStringLiteral("the log has no band %1").arg(ShownValue(record.band)));
        }
    } else if (kHz) {
        qso.Band = BandOfFrequency(kHz->toDouble()).label;
        if (qso.Band.isEmpty()) {
            return refuse(QStringLiteral("FREQ %1 MHz lies on no band of the log")
                              .arg(ShownValue(record.freq)));
        }
    } else {
        return refuse(QStringLiteral("it has neither BAND nor FREQ"));
    }

    qso.Freq = kHz.value_or(QString());
    qso.Call = record.call;
    qso.BaseCall = MakeBaseCall(record.call);
    qso.Mode = record.ownMode.isEmpty() ? record.mode : record.ownMode;
    qso.Sent_RST = record.rstSent;
    qso.Received_RST = record.rstRcvd;
    // Sent_QSO_number gets 0 when STX is absent. Received_QSO_number keeps QsoRecord's default
    // unless SRX had a number.
    qso.Sent_QSO_number = sent.value;
    if (received.present) {
        qso.Received_QSO_number = received.value;
    }
    qso.Received_Exchange = record.srxString;
    qso.Received_WWL = record.gridsquare;
    qso.Last_updated = lastUpdated;
    // The value check runs on the complete QSO before fitting, and fitting may still refuse, for
    // example a call too long for its field.
    if (const QString refusal = ImportValueRefusal(qso); !refusal.isEmpty()) {
        return refuse(refusal);
    }
    QsoFieldFit fit = FitQsoToLogFields(qso);
    if (fit.Refused()) {
        return refuse(fit.refusal);
    }
    result.cuts = std::move(fit.cuts);
    // From the locator as the log keeps it.
    if (!qso.Received_WWL.isEmpty()) {
        qso.QSO_distance = Qrb(ownLocator, qso.Received_WWL);
        qso.QSO_azimuth = Qtf(ownLocator, qso.Received_WWL);
    }
    return result;
}

AdifImportResult ImportAdif(QByteArrayView bytes, Table& log, const ContestHeader& header,
                            const QDateTime& now) {
    AdifImportResult result;
    // failed replaces the whole result, so the notes and counts gathered so far are not reported
    // with an error.
    auto failed = [&result](const QString& message) {
        result = AdifImportResult();
        result.error = message + QStringLiteral(". No QSO was imported.");
        return result;
    };
    const AdifParseResult parsed = ParseAdif(bytes);
    if (!parsed.error.isEmpty()) {
        return failed(parsed.error);
    }
    const int contestType = ApplyHeader(header).contestTypeCode;
    const ContestRules* rules = FindRules(contestType);
    if (rules == nullptr) {
        return failed(UnknownContestError(contestType).Message());
    }

    // Every record is converted before the log is touched: a fault anywhere leaves it as it was.
    std::vector<QsoRecord> qsos;
    std::vector<int> lines;  // of each QSO's record
    qsos.reserve(parsed.records.size());
    lines.reserve(parsed.records.size());
    // Refused records are counted and noted, and the loop goes on. The first record with an error
    // ends the import with nothing written.
    for (const AdifRecord& record : parsed.records) {
        AdifQso converted = QsoOfAdifRecord(record, header.WWL_sent, now);
        if (!converted.error.isEmpty()) {
            return failed(converted.error);
        }
        if (!converted.refusal.isEmpty()) {
            result.notes << QStringLiteral("line %1: QSO with %2 refused: %3")
                                .arg(record.line)
                                .arg(ShownValue(record.call), converted.refusal);
            ++result.refused;
            continue;
        }
        for (const QString& cut : converted.cuts) {
            result.notes
                << QStringLiteral("line %1 (%2): %3").arg(record.line).arg(record.call, cut);
        }
        // Normalized after fitting, as the contest's rules store exchanges.
        converted.qso.Received_Exchange =
            rules->NormalizedExchange(converted.qso.Received_Exchange);
        qsos.push_back(std::move(converted.qso));
        lines.push_back(record.line);
    }

    // posted lives outside the try so the catch can name the QSO whose append threw. When
    // RecountBands or Commit throws, posted equals the count and no line is named.
    std::size_t posted = 0;
    try {
        ImportTable import(log);
        Table& table = import.table();
        ImportScoring scoring(*rules);
        // ReadLog comes before the first Score, and RecountBands after the last append. Commit is
        // reached only if none of them throws.
        scoring.ReadLog(table);
        for (; posted < qsos.size(); ++posted) {
            scoring.Score(qsos[posted]);
            table.AppendRecord(qsos[posted].ToValues());
        }
        scoring.RecountBands(table);
        import.Commit();
    } catch (const DbError& error) {
        QString message = error.Message();
        if (posted < qsos.size()) {
            message = QStringLiteral("line %1: %2 (QSO with %3)")
                          .arg(lines[posted])
                          .arg(message, qsos[posted].Call);
        }
        return failed(message);
    }
    // Set only after the commit, so any failure leaves imported at 0.
    result.imported = static_cast<int>(qsos.size());
    // A failed refresh is swallowed, and the result stays Ok with its count.
    try {
        log.Refresh();  // the caller's table object shows the new rows at once
    } catch (const DbError&) {
        // The QSOs are in the log; the table object shows them once it can read again.
    }
    return result;
}

AdifImportResult ImportAdifText(QStringView text, Table& log, const ContestHeader& header,
                                const QDateTime& now) {
    return ImportAdif(QByteArrayView(text.toUtf8()), log, header, now);
}

AdifImportResult ImportAdifFile(const QString& path, Table& log, const ContestHeader& header,
                                const QDateTime& now) {
    AdifImportResult result;
    const QString name = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read file %1: %2").arg(name, file.errorString());
        return result;
    }
    auto tooLarge = [&] {
        result.error = QStringLiteral("File %1 is too large for an ADIF file (more than %2 bytes)")
                           .arg(name)
                           .arg(kAdifMaxBytes);
        return result;
    };
    // The size is checked before reading, so an oversized file is never loaded.
    if (file.size() > kAdifMaxBytes) {
        return tooLarge();
    }
    // Asking for one byte beyond the limit lets a file that grew since the size check show up as
    // too large.
    const QByteArray bytes = file.read(kAdifMaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Cannot read file %1: %2").arg(name, file.errorString());
        return result;
    }
    if (bytes.size() > kAdifMaxBytes) {  // a file that grew while it was read
        return tooLarge();
    }
    result = ImportAdif(bytes, log, header, now);
    if (!result.Ok()) {
        // Only the error gets the file name. Notes keep their "line N" form.
        result.error = QStringLiteral("File %1, %2").arg(name, result.error);
    }
    return result;
}

}  // namespace orvanto
