#include "formats/AdifReader.h"

#include "db/DbError.h"
#include "db/Table.h"
#include "formats/AdifBands.h"
#include "formats/AdifTagReader.h"
#include "log/BaseCall.h"
#include "log/Locator.h"
#include "platform/TextCodec.h"
#include "reference/PartialCallSearch.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <limits>

namespace orvanto {

namespace {

// Where each of the ten tags goes in a record.
QString* FieldOf(AdifRecord& record, const QString& upperName) {
    static const QHash<QString, QString AdifRecord::*> fields = {
        {QStringLiteral("CALL"), &AdifRecord::call},
        {QStringLiteral("QSO_DATE"), &AdifRecord::qsoDate},
        {QStringLiteral("TIME_ON"), &AdifRecord::timeOn},
        {QStringLiteral("BAND"), &AdifRecord::band},
        {QStringLiteral("MODE"), &AdifRecord::mode},
        {QStringLiteral("RST_SENT"), &AdifRecord::rstSent},
        {QStringLiteral("RST_RCVD"), &AdifRecord::rstRcvd},
        {QStringLiteral("GRIDSQUARE"), &AdifRecord::gridsquare},
        {QStringLiteral("STX"), &AdifRecord::stx},
        {QStringLiteral("SRX"), &AdifRecord::srx},
    };
    const auto it = fields.constFind(upperName);
    return it == fields.constEnd() ? nullptr : &(record.*(it.value()));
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
                           .arg(cut, QLatin1String(tag), call);
    } else if (value < std::numeric_limits<qint16>::min() ||
               value > std::numeric_limits<qint16>::max()) {
        number.error = QStringLiteral("'%1' is out of the range of a serial number (%2 of %3)")
                           .arg(cut, QLatin1String(tag), call);
    } else {
        number.value = static_cast<int>(value);
    }
    return number;
}

// The QSOs of this file seen so far that a later QSO can be a duplicate of: the log's search
// cannot see them before the file's transaction is committed.
class FileDuplicates {
public:
    bool Contains(const QsoRecord& qso) const {
        const auto it = worked_.constFind(qso.BaseCall);
        if (it == worked_.constEnd()) {
            return false;
        }
        for (const Worked& worked : it.value()) {
            if (worked.band == qso.Band && (qso.Mode.isEmpty() || worked.mode == qso.Mode) &&
                worked.sent != qso.Sent_QSO_number) {
                return true;
            }
        }
        return false;
    }

    // Only QSOs with points can make a later one a duplicate.
    void Add(const QsoRecord& qso) {
        if (qso.QSO_points > 0) {
            worked_[qso.BaseCall].push_back({qso.Band, qso.Mode, qso.Sent_QSO_number});
        }
    }

private:
    struct Worked {
        QString band;
        QString mode;
        int sent;
    };
    QHash<QString, std::vector<Worked>> worked_;
};

QString NothingImported(const QString& message) {
    return message + QStringLiteral(". No QSO was imported.");
}

}  // namespace

AdifParseResult ParseAdif(QStringView text) {
    AdifParseResult result;
    const qsizetype header = text.indexOf(QLatin1String("<EOH>"), 0, Qt::CaseInsensitive);
    if (header < 0) {
        return result;
    }
    result.hasHeader = true;
    AdifTagReader reader(text, header + 5);
    AdifRecord record;
    bool open = false;
    auto finish = [&] {
        if (open && !record.call.isEmpty()) {
            result.records.push_back(std::move(record));
        }
        record = AdifRecord();
        open = false;
    };
    AdifTag tag;
    while (reader.Next(tag)) {
        const QString name = tag.name.toUpper();
        if (name == u"EOR") {
            finish();
            continue;
        }
        if (QString* field = FieldOf(record, name)) {
            if (!open) {
                record.line = reader.Line();
                open = true;
            }
            *field = tag.value.toUpper();
        }
    }
    if (!reader.Error().isEmpty()) {
        result.error = reader.Error();
        return result;
    }
    finish();  // a last record without "<EOR>"
    return result;
}

AdifQso QsoOfAdifRecord(const AdifRecord& record, QStringView ownLocator,
                        const QDateTime& lastUpdated) {
    AdifQso result;
    QsoRecord& qso = result.qso;
    const QString& call = record.call;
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
    if (date.size() >= 8 && AllDigits(date.first(8))) {
        qso.Date = QDate(Number(date.first(4)), Number(date.mid(4, 2)), Number(date.mid(6, 2)));
    }
    if (!qso.Date.isValid()) {
        return fail(
            QStringLiteral("'%1' is not a valid date (QSO_DATE of %2)").arg(record.qsoDate, call));
    }
    const QStringView time(record.timeOn);
    if (time.size() >= 4 && AllDigits(time.first(4))) {
        qso.Time = QTime(Number(time.first(2)), Number(time.mid(2, 2)), 0);
    }
    if (!qso.Time.isValid()) {
        return fail(
            QStringLiteral("'%1' is not a valid time (TIME_ON of %2)").arg(record.timeOn, call));
    }
    const SerialNumber sent = ReadSerialNumber(record.stx, "STX", call);
    const SerialNumber received = ReadSerialNumber(record.srx, "SRX", call);
    if (!sent.error.isEmpty()) {
        return fail(sent.error);
    }
    if (!received.error.isEmpty()) {
        return fail(received.error);
    }

    qso.Call = call;
    qso.BaseCall = MakeBaseCall(call);
    qso.Band = BandLabelOfAdif(record.band);
    qso.Mode = record.mode;
    qso.Sent_RST = record.rstSent;
    qso.Received_RST = record.rstRcvd;
    result.hasSentNumber = sent.present;
    result.hasReceivedNumber = received.present;
    qso.Sent_QSO_number = sent.value;
    if (received.present) {
        qso.Received_QSO_number = received.value;
    }
    qso.Received_WWL = record.gridsquare;
    if (!record.gridsquare.isEmpty()) {
        qso.QSO_distance = Qrb(ownLocator, record.gridsquare);
        qso.QSO_azimuth = Qtf(ownLocator, record.gridsquare);
    }
    qso.Last_updated = lastUpdated;
    return result;
}

AdifImportResult ImportAdifText(QStringView text, Table& log, PartialCallSearch* search,
                                const QString& ownLocator, const QDateTime& now) {
    AdifImportResult result;
    const AdifParseResult parsed = ParseAdif(text);
    if (!parsed.error.isEmpty()) {
        result.error = NothingImported(parsed.error);
        return result;
    }

    // Every QSO is worked out before the first is appended: the search reads the log through
    // its own table object, which would have to wait for the transaction below.
    std::vector<QsoRecord> qsos;
    qsos.reserve(parsed.records.size());
    FileDuplicates fileDuplicates;
    try {
        for (const AdifRecord& record : parsed.records) {
            AdifQso converted = QsoOfAdifRecord(record, ownLocator, now);
            if (!converted.error.isEmpty()) {
                result.error = NothingImported(converted.error);
                return result;
            }
            QsoRecord& qso = converted.qso;
            bool duplicate = false;
            if (converted.hasSentNumber) {
                if (search != nullptr) {
                    search->SearchCall(qso.Call, qso.Band, qso.Sent_QSO_number, qso.Mode);
                    duplicate = search->IsDupe();
                }
                duplicate = duplicate || fileDuplicates.Contains(qso);
            }
            if (!duplicate && qso.QSO_distance > 0 && converted.hasSentNumber &&
                converted.hasReceivedNumber) {
                qso.QSO_points = qso.QSO_distance;
            }
            if (duplicate) {
                qso.Duplicate_QSO = QStringLiteral("D");
            }
            fileDuplicates.Add(qso);
            qsos.push_back(std::move(qso));
        }
    } catch (const DbError& error) {
        result.error = NothingImported(error.Message());
        return result;
    }

    std::size_t posted = 0;
    try {
        log.StartTransaction();
        for (; posted < qsos.size(); ++posted) {
            log.AppendRecord(qsos[posted].ToValues());
        }
        log.Commit();
    } catch (const DbError& error) {
        if (log.InTransaction()) {
            try {
                log.Rollback();
            } catch (const DbError&) {
                // The connection rolls the transaction back when it closes.
            }
        }
        QString message = error.Message();
        if (posted < qsos.size()) {
            message = QStringLiteral("line %1: %2 (QSO with %3)")
                          .arg(parsed.records[posted].line)
                          .arg(message, qsos[posted].Call);
        }
        result.error = NothingImported(message);
        return result;
    }
    result.imported = static_cast<int>(qsos.size());
    return result;
}

AdifImportResult ImportAdifFile(const QString& path, Table& log, PartialCallSearch* search,
                                const QString& ownLocator, const QDateTime& now) {
    AdifImportResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read file %1: %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Cannot read file %1: %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    const QString text = DecodeText(bytes);
    result = ImportAdifText(text, log, search, ownLocator, now);
    if (!result.Ok()) {
        result.error =
            QStringLiteral("File %1, %2").arg(QDir::toNativeSeparators(path), result.error);
    }
    return result;
}

}  // namespace orvanto
