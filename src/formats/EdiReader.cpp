/*
 * Imports an EDI file into the contest header and the log table. ImportEdiFile checks that the
 * file exists, checks its size and reads the bytes. ImportEdi strips a byte-order mark, splits the
 * text into lines and picks the contest rules, and EdiImport::ReadHeader then checks the fixed
 * layout and fills the header. Only after that, inside one ImportTable transaction, can the
 * existing records be deleted; each announced QSO line is then read by ReadQso, scored by
 * ImportScoring and appended. Errors travel as ImportFailure exceptions into the EdiImportResult,
 * and ReadHeader must run before ReadQso because it sets the line list, band, start year and first
 * QSO line.
 */
#include "formats/EdiReader.h"

#include "db/DbError.h"
#include "db/Table.h"
#include "formats/EdiFormat.h"
#include "formats/ImportFieldFit.h"
#include "formats/ImportScoring.h"
#include "formats/ImportTable.h"
#include "formats/ImportValueCheck.h"
#include "log/Bands.h"
#include "log/BaseCall.h"
#include "log/ContestHeader.h"
#include "log/ContestRules.h"
#include "log/Locator.h"
#include "log/QsoRecord.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace orvanto {

namespace {

using Outcome = EdiImportResult::Outcome;

// Ends the import; carries what the operator is told.
struct ImportFailure {
    Outcome outcome;
    QString message;
    int line;
};

// Empty or non-numeric text fails the conversion and ends the import with a ValueError naming the
// line, so callers test optional fields for emptiness before calling.
int IntegerOf(const QString& text, int line) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        throw ImportFailure{Outcome::ValueError,
                            QStringLiteral("'%1' is not a valid integer value").arg(text), line};
    }
    return value;
}

// The year is limited to 1 to 9999 on top of QDate's own validity test; a year of 0 or a date such
// as 30 February ends the import.
QDate DateOf(int year, int month, int day, int line) {
    const QDate date(year, month, day);
    if (year < 1 || year > 9999 || !date.isValid()) {
        throw ImportFailure{Outcome::ValueError, QStringLiteral("Invalid argument to date encode"),
                            line};
    }
    return date;
}

// The fields of a QSO line: the first 14 split at ";", the 15th the rest of the line; fields
// missing at the end are empty.
QStringList QsoFields(const QString& line) {
    // Example: "a;b" gives "a", "b" and thirteen empty fields. A line with sixteen fields keeps
    // its last two, joined by ";", as the fifteenth field, which ReadQso refuses.
    QStringList fields;
    qsizetype start = 0;
    while (fields.size() < kEdiQsoFields - 1) {
        const qsizetype semicolon = line.indexOf(u';', start);
        if (semicolon < 0) {
            break;
        }
        fields << line.mid(start, semicolon - start);
        start = semicolon + 1;
    }
    fields << (start <= line.size() ? line.mid(start) : QString());
    while (fields.size() < kEdiQsoFields) {
        fields << QString();
    }
    return fields;
}

// Reads one EDI file's lines. ReadHeader comes first: it stores a pointer to the caller's line
// list and sets the band, start year and first QSO line that ReadQso relies on. The header, rules
// and result are referenced, not owned, and must outlive the object.
class EdiImport {
public:
    EdiImport(const QString& fileName, ContestHeader& header, const ContestRules& rules,
              EdiImportResult& result)
        : fileName_(fileName), header_(header), rules_(rules), result_(result) {}

    // Reads the header and remarks; returns the announced number of QSO lines.
    int ReadHeader(const QStringList& lines) {
        lines_ = &lines;
        // Line lengths are checked over the whole file before any line is examined, so an overlong
        // line is reported even when it lies past the header.
        CheckLineLengths();
        if (Line(1) != kEdiFirstLine) {
            throw FormatError(1, kEdiFirstLine);
        }
        QString section;
        for (int key = 0; key < static_cast<int>(kEdiHeaderKeys.size()); ++key) {
            const int number = EdiKeyLine(key);
            const QString& line = Line(number);
            if (number == 21 || number == 22) {
                continue;  // the operator lists are not read back
            }
            if (!line.startsWith(kEdiHeaderKeys[key])) {
                throw FormatError(number, kEdiHeaderKeys[key]);
            }
            TakeValue(number, line.mid(kEdiKeyLength), section);
        }
        if (Line(kEdiRemarksLine) != kEdiRemarks) {
            throw FormatError(kEdiRemarksLine, kEdiRemarks);
        }
        QStringList remarks;
        int number = kEdiRemarksLine + 1;
        // Every line from 39 up to the first one starting with "[QSORecords;" is a remark, blank
        // lines included.
        for (; number <= lines.size() && !Line(number).startsWith(kEdiQsoRecords); ++number) {
            remarks << Line(number);
        }
        // The remarks go to the file's band only. Turning off the shared-comment switch means an
        // export of this band writes these remarks, because EdiLines reads slot 0 only while the
        // switch is on.
        header_.Comments[band_] = remarks;
        header_.SameCommentForAllBands = false;
        // Without a records line the loop has run one past the last line, and that line number is
        // the one reported.
        if (number > lines.size()) {
            throw FormatError(number, kEdiQsoRecords);
        }
        const QString& records = Line(number);
        qsoStart_ = number + 1;
        // The count is the text between "[QSORecords;" and the line's last character:
        // "[QSORecords;42]" gives mid(12, 2), that is "42".
        return IntegerOf(
            records.mid(kEdiQsoRecords.size(), records.size() - kEdiQsoRecords.size() - 1), number);
    }

    int QsoStart() const { return qsoStart_; }

    // The record of the QSO line with the given number, fitted to the log's fields; refusal
    // tells why the log cannot take it. Points and marks are left to the scoring.
    struct LineQso {
        QsoRecord qso;
        QString refusal;
        QStringList cuts;
    };
    LineQso ReadQso(int number, const QDateTime& now) const {
        const QStringList f = QsoFields(Line(number));
        LineQso read;
        QsoRecord& qso = read.qso;
        // The line's own year, in the century of the contest's start.
        const int year = startYear_ - startYear_ % 100 + IntegerOf(f[0].left(2), number);
        qso.Date = DateOf(year, IntegerOf(f[0].mid(2, 2), number),
                          IntegerOf(f[0].mid(4, 2), number), number);
        const int hours = IntegerOf(f[1].left(2), number);
        const int minutes = IntegerOf(f[1].mid(2, 2), number);
        if (!QTime::isValid(hours, minutes, 0)) {
            throw ImportFailure{Outcome::ValueError,
                                QStringLiteral("Invalid argument to time encode"), number};
        }
        qso.Time = QTime(hours, minutes);
        qso.Call = f[2];
        qso.BaseCall = MakeBaseCall(qso.Call);
        // An empty mode field is taken as code 0 rather than as a conversion error.
        const int code = f[3].isEmpty() ? 0 : IntegerOf(f[3], number);
        // A code outside 0 to 9 counts as no mode, like 0.
        qso.Mode = EdiModeOfCode(code);
        if (qso.Mode.isEmpty()) {
            qso.Mode = EdiModeOfCode(0);
        }
        qso.Band = BandLabel(band_);
        qso.Sent_RST = f[4];
        // An empty sent number is stored as 0, while an empty received number is never assigned;
        // the writer exports a missing or zero received number as an empty field.
        qso.Sent_QSO_number = f[5].isEmpty() ? 0 : IntegerOf(f[5], number);
        qso.Received_RST = f[6];
        if (!f[7].isEmpty()) {
            qso.Received_QSO_number = IntegerOf(f[7], number);
        }
        qso.Received_Exchange = rules_.NormalizedExchange(f[8]);
        qso.Received_WWL = QString(f[9]).replace(u'*', u'?');
        if (!f[10].isEmpty()) {
            IntegerOf(f[10], number);  // the claimed points are checked, the rules score
        }
        qso.New_WWL = f[12];
        qso.New_DXCC = f[13];
        // Every QSO of one import carries the same update time, the now passed to ImportEdi.
        qso.Last_updated = now;
        // The last field is the rest of the line: a ";" in it is a field too many.
        if (f[kEdiQsoFields - 1].contains(u';')) {
            read.refusal = QStringLiteral("the line has more than %1 fields").arg(kEdiQsoFields);
            return read;
        }
        // A refusal returns at once, before fitting, so a refused record is neither cut nor given
        // a distance.
        read.refusal = ImportValueRefusal(qso);
        if (!read.refusal.isEmpty()) {
            return read;
        }
        // What the log stores decides the distance, so the fields are cut first.
        QsoFieldFit fit = FitQsoToLogFields(qso);
        read.refusal = fit.refusal;
        read.cuts = std::move(fit.cuts);
        // A QSO without a locator has neither distance nor bearing, as when it was posted.
        if (!qso.Received_WWL.isEmpty()) {
            // Both locators are upper-cased before Qtf and Qrb, so the letter case in the file or
            // the header has no effect on bearing and distance.
            const QString own = header_.WWL_sent.toUpper();
            const QString other = qso.Received_WWL.toUpper();
            qso.QSO_azimuth = Qtf(own, other);
            qso.QSO_distance = Qrb(own, other);
        }
        return read;
    }

    int Band() const { return band_; }

private:
    // Line n of the file, 1-based; an empty text past the end.
    const QString& Line(int number) const {
        // A static empty string keeps the returned reference valid for lines past the end, for
        // instance when the remarks run to the end of the file.
        static const QString kNone;
        return number >= 1 && number <= lines_->size() ? (*lines_)[number - 1] : kNone;
    }

    void CheckLineLengths() const {
        for (qsizetype i = 0; i < lines_->size(); ++i) {
            if ((*lines_)[i].size() > kEdiMaxLineLength) {
                throw ImportFailure{Outcome::FormatError,
                                    QStringLiteral("Error: file %1 has a line longer than %2 "
                                                   "characters (line %3)")
                                        .arg(fileName_)
                                        .arg(kEdiMaxLineLength)
                                        .arg(i + 1),
                                    static_cast<int>(i + 1)};
            }
        }
    }

    ImportFailure FormatError(int line, const QString& expected) const {
        return {Outcome::FormatError,
                QStringLiteral("Error: file ") + fileName_ +
                    QStringLiteral(" is not an vaild edi file (line") + QString::number(line) +
                    QStringLiteral(" must be '") + expected + QStringLiteral("')"),
                line};
    }

    void TakeValue(int number, const QString& value, QString& section) {
        ContestHeader& h = header_;
        switch (number) {
            case 2:
                h.ContestName = value;
                break;
            case 3: {
                // Example: "20050611;20050612" gives start 2005-06-11 from characters 0 to 7 and
                // end 2005-06-12 from characters 9 to 16; character 8 is not examined. The start
                // year is kept so that ReadQso can give the QSO dates their century.
                startYear_ = IntegerOf(value.mid(0, 4), number);
                h.DateStart = DateOf(startYear_, IntegerOf(value.mid(4, 2), number),
                                     IntegerOf(value.mid(6, 2), number), number);
                h.DateEnd =
                    DateOf(IntegerOf(value.mid(9, 4), number), IntegerOf(value.mid(13, 2), number),
                           IntegerOf(value.mid(15, 2), number), number);
                break;
            }
            case 4:
                h.Call = value;
                break;
            case 5:
                h.WWL_sent = value;
                break;
            case 6:
                // The own exchange (the year of first licence) that the file's QSOs were sent.
                if (!value.isEmpty()) {
                    // An empty PExch leaves the own exchange the header already had.
                    h.LetnicaLicence = value;
                }
                break;
            case 7:
                h.Adress1 = value;
                break;
            case 8:
                // As with PExch, an empty value keeps what the header had; RAdr2 and SPowe are
                // handled the same way.
                if (!value.isEmpty()) {
                    h.Adress2 = value;
                }
                break;
            case 9:
                section = value;
                break;
            case 10:
                // BandIndex gives less than 1 for a label it does not know; the message then
                // stands where the expected key would otherwise be.
                band_ = BandIndex(value);
                if (band_ < 1) {
                    throw FormatError(number, QStringLiteral("Unknown frequency ") + value);
                }
                // The band is reported even if the import fails later, because it is set during
                // ReadHeader.
                result_.bandIndex = band_;
                h.Band(band_).Band = true;
                h.Band(band_).Category = section;
                break;
            case 11:
                h.RadioClub = value;
                break;
            case 12:
                h.RName = value;
                break;
            case 13:
                h.RCallSign = value;
                break;
            case 14:
                h.RAdress1 = value;
                break;
            case 15:
                if (!value.isEmpty()) {
                    h.RAdress2 = value;
                }
                break;
            case 16:
                h.RPostalCode = value;
                break;
            case 17:
                h.RCity = value;
                break;
            case 18:
                h.RCountry = value;
                break;
            case 19:
                h.RPhone = value;
                break;
            case 20:
                h.RHBBS = value;
                break;
            case 23:
                h.Band(band_).TX = value;
                break;
            case 24:
                if (!value.isEmpty()) {
                    h.Band(band_).TXPower = value;
                }
                break;
            case 25:
                h.Band(band_).RX = value;
                break;
            case 26:
                h.Band(band_).Antennas = value;
                break;
            case 27: {
                const qsizetype semicolon = value.indexOf(u';');
                // "10;350" gives a height above ground of "10" and above sea of "350". Without a
                // ";" indexOf returns -1, so the ground height is empty and mid(0) puts the whole
                // value into the sea height.
                h.Band(band_).HeightAboveGround = semicolon < 0 ? QString() : value.left(semicolon);
                h.Band(band_).HeightAboveSea = value.mid(semicolon + 1);
                break;
            }
            default:
                break;  // the claimed totals are not read
        }
    }

    // The file name is copied for the messages; the three references that follow point to the
    // caller's objects.
    QString fileName_;
    ContestHeader& header_;
    const ContestRules& rules_;
    EdiImportResult& result_;
    // Points to the list passed to ReadHeader; it is null before that call.
    const QStringList* lines_ = nullptr;
    int startYear_ = 0;
    int band_ = 0;
    // The line after [QSORecords;N], where the first QSO line is.
    int qsoStart_ = 0;
};

// The number of records in the log table, whatever range the given table object shows; 0 when
// the table cannot be read.
int RecordsIn(const Table& log) {
    // A fresh table object on the same engine, database and table name sees every record, whatever
    // range or filter log has; any DbError gives 0.
    try {
        Table table(log.Engine());
        table.SetDatabaseName(log.DatabaseName());
        table.SetTableName(log.TableName());
        table.Open();
        return table.RecordCount();
    } catch (const DbError&) {
        return 0;
    }
}

}  // namespace

QString EdiImportResult::StatusText() const {
    // The count is of the log table afterwards, not of the QSOs this import added.
    return QStringLiteral("Imported %1 QSO's").arg(logRecords);
}

EdiImportResult ImportEdi(const QByteArray& bytes, const QString& fileName, ContestHeader& header,
                          Table& log, const DeleteExistingQuestion& deleteExisting,
                          const QDateTime& now) {
    EdiImportResult result;
    // The size is checked here too, for callers that pass bytes directly; ImportEdiFile also
    // checks the size on disk.
    if (bytes.size() > kEdiMaxBytes) {
        result.outcome = Outcome::FileError;
        result.error = QStringLiteral("Error: file %1 is too large for an edi file").arg(fileName);
        return result;
    }
    // A byte-order mark where the file starts is no part of its first line, whatever the
    // encoding of the rest.
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    const QStringList lines = SplitEdiLines(DecodeText(text));
    // The exchanges are stored, and the QSOs scored, by the rules of the header's contest.
    const ContestRules& rules = RulesForCode(ApplyHeader(header).contestTypeCode);
    EdiImport import(fileName, header, rules, result);
    int count = 0;
    try {
        count = import.ReadHeader(lines);
    } catch (const ImportFailure& failure) {
        result.outcome = failure.outcome;
        result.error = failure.message;
        result.errorLine = failure.line;
        result.logRecords = RecordsIn(log);
        return result;
    }

    try {
        // Deleting, appending and the band recount all go through the importer's own table object
        // and are committed together at the end.
        ImportTable importTable(log);
        Table& table = importTable.table();
        // The question is asked only when the table holds records and a question was given; an
        // empty std::function is skipped.
        if (!table.IsEmpty() && deleteExisting && deleteExisting()) {
            for (table.First(); !table.IsEmpty();) {
                table.Delete();
            }
        }
        ImportScoring scoring(rules);
        // The scoring reads what the table holds after any deletion, before the first QSO of the
        // file is scored.
        scoring.ReadLog(table);
        try {
            for (int i = 0; i < count; ++i) {
                const int number = import.QsoStart() + i;
                if (number > lines.size() || lines[number - 1].startsWith(kEdiEnd)) {
                    throw ImportFailure{
                        Outcome::FormatError,
                        QStringLiteral("Error: file %1 ends at line %2, before the %3 QSO lines "
                                       "its [QSORecords;%3] line announces")
                            .arg(fileName)
                            .arg(number - 1)
                            .arg(count),
                        number};
                }
                // ReadQso may throw a ValueError, which the inner catch turns into the outcome;
                // the records already appended are kept.
                auto [qso, refusal, cuts] = import.ReadQso(number, now);
                // A refused line is noted and counted but not appended, and the loop goes on.
                if (!refusal.isEmpty()) {
                    result.notes << QStringLiteral("line %1: QSO with %2 refused: %3")
                                        .arg(number)
                                        .arg(ShownValue(qso.Call), refusal);
                    ++result.refused;
                    continue;
                }
                // Cuts only produce notes; the record is still scored and appended.
                for (const QString& cut : cuts) {
                    result.notes
                        << QStringLiteral("line %1 (%2): %3").arg(number).arg(qso.Call, cut);
                }
                scoring.Score(qso);
                try {
                    table.AppendRecord(qso.ToValues());
                } catch (const DbError& error) {
                    // A record the table refuses stops the loop as a TableError carrying the file
                    // line; the QSOs before it stay.
                    throw ImportFailure{Outcome::TableError, error.Message(), number};
                }
                ++result.imported;
            }
        } catch (const ImportFailure& failure) {
            result.outcome = failure.outcome;
            result.error = failure.message;
            result.errorLine = failure.line;
        }
        // The band recount runs after an error as well, over the records the table holds.
        scoring.RecountBands(table);
        importTable.Commit();
        result.logRecords = table.RecordCount();
    } catch (const DbError& error) {
        // The transaction was rolled back: nothing of the file reached the log.
        result.outcome = Outcome::TableError;
        result.error = error.Message();
        // The counters and notes are cleared because the rollback removed what they describe.
        result.imported = 0;
        result.refused = 0;
        result.notes.clear();
        result.logRecords = RecordsIn(log);
    }
    return result;
}

EdiImportResult ImportEdi(const QByteArray& bytes, const QString& fileName, ContestHeader& header,
                          Table& log, bool deleteExisting) {
    // With true, the existing records are deleted whenever the table holds any.
    return ImportEdi(bytes, fileName, header, log, [deleteExisting] { return deleteExisting; });
}

EdiImportResult ImportEdiFile(const QString& path, ContestHeader& header, Table& log,
                              const DeleteExistingQuestion& deleteExisting) {
    EdiImportResult result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.outcome = Outcome::NoFile;
        result.error = QStringLiteral("File %1 does not exist").arg(QDir::toNativeSeparators(path));
        return result;
    }
    QFile file(path);
    // The size on disk is checked before opening. At most one byte over the limit is then read, so
    // a file that has grown since the check still fails ImportEdi's own size check.
    if (info.size() > kEdiMaxBytes) {
        result.outcome = Outcome::FileError;
        result.error = QStringLiteral("Error: file %1 is too large for an edi file").arg(path);
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = Outcome::FileError;
        result.error = QStringLiteral("Cannot read file %1").arg(QDir::toNativeSeparators(path));
        return result;
    }
    const QByteArray bytes = file.read(kEdiMaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.outcome = Outcome::FileError;
        result.error = QStringLiteral("Cannot read file %1").arg(QDir::toNativeSeparators(path));
        return result;
    }
    return ImportEdi(bytes, path, header, log, deleteExisting);
}

EdiImportResult ImportEdiFile(const QString& path, ContestHeader& header, Table& log,
                              bool deleteExisting) {
    return ImportEdiFile(path, header, log, [deleteExisting] { return deleteExisting; });
}

}  // namespace orvanto
