/*
 * Writes one band of the log as EDI lines. ExportEdi runs the band query. EdiLines copies the
 * query's rows into an in-memory RecountTable, recounts a copy of the contest's band totals over
 * that copy, builds every QSO line, and then adds the header, remarks, record count and end line.
 * Values that cannot be written raise ExportValueError; ExportEdi turns that, and database errors,
 * into a returned message before any file is written, so only a complete line list reaches
 * WriteExportFile.
 */
#include "formats/EdiWriter.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "formats/EdiFormat.h"
#include "formats/ExportText.h"
#include "formats/ExportValueCheck.h"
#include "formats/OwnExchange.h"
#include "log/BandQuery.h"
#include "log/Contest.h"
#include "log/ContestHeader.h"
#include "log/ContestRules.h"
#include "log/QsoRecord.h"
#include "log/Score.h"

#include <QUuid>

namespace orvanto {

namespace {

// An in-memory copy of the band's rows for the recount, dropped with the object. Its primary
// index (date, time, band, sent number, call) gives the rows of one band in the band query's
// order.
class RecountTable {
public:
    // The memory table gets a random name so that two copies never share one. The rows are copied
    // through QsoRecord in one transaction.
    RecountTable(TableEngine& engine, Dataset& rows)
        : engine_(engine),
          name_(QStringLiteral("EdiRecount-") + QUuid::createUuid().toString(QUuid::Id128)),
          table_(engine) {
        // Created before the try: if creation fails there is nothing to drop.
        engine_.CreateMemoryTable(name_, LogFields(), LogIndexes());
        try {
            table_.SetDatabaseName(TableEngine::kMemory);
            table_.SetTableName(name_);
            table_.Open();
            table_.StartTransaction();
            for (rows.First(); !rows.Eof(); rows.Next()) {
                table_.AppendRecord(QsoRecord::FromDataset(rows).ToValues());
            }
            table_.Commit();
        } catch (...) {
            Drop();
            throw;
        }
    }
    ~RecountTable() { Drop(); }
    RecountTable(const RecountTable&) = delete;
    RecountTable& operator=(const RecountTable&) = delete;

    Table& table() { return table_; }

private:
    // A failing Close is ignored so that the memory table is still dropped.
    void Drop() noexcept {
        try {
            table_.Close();
        } catch (const DbError&) {
        }
        engine_.DropMemoryTable(name_);
    }

    TableEngine& engine_;
    QString name_;
    Table table_;
};

// The format name and the two separator roles are passed to the value checks for their messages.
const QString kEdi = QStringLiteral("EDI");
const QString kQsoFieldRole = QStringLiteral("separates the fields of an EDI QSO line");
const QString kHeaderFieldRole = QStringLiteral("separates the values of an EDI header line");

// A header line: the key and the value, which must stay on the line.
QString HeaderLine(QLatin1String key, const QString& value, QStringView field) {
    // The field name is passed so that a refused value is named by its header field.
    CheckLineValue(value, HeaderValuePlace(field), kEdi);
    return key + value;
}

// One of several values of a header line, separated by ";".
QString HeaderPart(const QString& value, const QString& place) {
    // Each part is also checked for ";", which would split the header value.
    CheckFieldValue(value, place, kEdi, u';', kHeaderFieldRole);
    return value;
}

// The checked operators of slots [from, to), joined with ";".
QString OperatorList(const ContestHeader& header, int from, int to) {
    QStringList calls;
    for (int i = from; i < to; ++i) {
        // Unchecked slots are skipped, so the list has no empty entries for them.
        if (header.Operators[i].Checked) {
            calls << HeaderPart(header.Operators[i].Call,
                                HeaderValuePlace(QStringLiteral("operator %1").arg(i + 1)));
        }
    }
    return calls.join(u';');
}

// The received number; empty when the QSO has none (0 is what earlier imports stored for none).
QString ReceivedNumber(const QsoRecord& qso) {
    // Example: 5 gives "005"; no number, or 0, gives an empty field.
    if (!qso.Received_QSO_number || *qso.Received_QSO_number == 0) {
        return {};
    }
    return EdiPaddedNumber(*qso.Received_QSO_number);
}

QString QsoLine(const QsoRecord& qso) {
    // Free-text values go through field(), which checks them for ";" and names the QSO in a
    // refusal; the date, time and numbers are built here and are not checked.
    const auto field = [&qso](const QString& value, const char* name) {
        CheckFieldValue(value, QsoValuePlace(qso, name), kEdi, u';', kQsoFieldRole);
        return value;
    };
    // The fields follow the order the reader's QsoFields expects, fifteen in all. Example:
    // 2005-06-12 becomes "050612" once the century is cut, and 09:05 becomes "0905".
    return QStringList{
        qso.Date.toString(QStringLiteral("yyyyMMdd")).mid(2),
        qso.Time.toString(QStringLiteral("HHmm")),
        field(qso.Call, qso::Call),
        QString::number(EdiModeCode(qso.Mode)),
        field(qso.Sent_RST, qso::Sent_RST),
        EdiPaddedNumber(qso.Sent_QSO_number),
        field(qso.Received_RST, qso::Received_RST),
        ReceivedNumber(qso),
        field(qso.Received_Exchange, qso::Received_Exchange),
        field(qso.Received_WWL, qso::Received_WWL),
        QString::number(qso.QSO_points),
        field(qso.New_Exchange, qso::New_Exchange),
        field(qso.New_WWL, qso::New_WWL),
        field(qso.New_DXCC, qso::New_DXCC),
        field(qso.Duplicate_QSO, qso::Duplicate_QSO),
    }
        .join(u';');
}

// A QSO the claims count: not a duplicate, and with points.
bool IsValid(const QsoRecord& qso) {
    // Only these count towards CQSOs; the records line counts every QSO.
    return qso.Duplicate_QSO != u"D" && qso.QSO_points > 0;
}

void AddRemarks(QStringList& lines, const QStringList& comments, int bandIndex) {
    for (const QString& comment : comments) {
        // A comment holding a line break would otherwise end the remark line early.
        const QStringList remarks = SplitEdiLines(comment);
        for (const QString& remark : remarks) {
            const QString place = QStringLiteral("Comment line of %1").arg(BandLabel(bandIndex));
            CheckLineValue(remark, place, kEdi);
            // A remark starting with "[" is refused, since the reader ends the remarks at the
            // first "[QSORecords;" line.
            if (remark.startsWith(u'[')) {
                throw ExportValueError(
                    place + u' ' + QuotedValue(remark) +
                    QStringLiteral(" begins with \"[\", which would start a section of the EDI "
                                   "file"));
            }
        }
        lines << remarks;
        // An empty comment splits into no lines, so one empty line is added to keep it.
        if (comment.isEmpty()) {
            lines << QString();
        }
    }
}

}  // namespace

QStringList EdiLines(Dataset& bandRows, TableEngine& scratch, const TContest& contest,
                     const ContestHeader& header, const QString& identification, int bandIndex) {
    // An invalid band index gives no lines at all.
    if (!TContest::IsBandIndex(bandIndex)) {
        return {};
    }
    // The recount and the QSO lines both read the memory copy, in its index order.
    RecountTable recount(scratch, bandRows);
    Table& rows = recount.table();
    TContest totals = contest;
    totals.Band(bandIndex).PointSum = 0;  // makes the recount read every row
    // The totals are recounted on a copy, so the contest passed in is not changed.
    RecalculateBand(totals, bandIndex, &rows, RulesForCode(totals.ContestTypeCode),
                    header.LetnicaLicence, std::nullopt);
    const TBandInfo& band = totals.Band(bandIndex);
    const BandEquipment& equipment = header.Band(bandIndex);
    // MOpe1 lists the first half of the operator slots and MOpe2 the second half.
    const int half = kOperatorSlots / 2;
    const QString date = QStringLiteral("yyyyMMdd");

    // The QSO lines first: a value that cannot be written is named by its QSO.
    QStringList qsoLines;
    int validQsos = 0;
    // Every row gets a QSO line, duplicates and zero-point QSOs included; only validQsos leaves
    // them out.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QsoRecord qso = QsoRecord::FromDataset(rows);
        qsoLines << QsoLine(qso);
        validQsos += IsValid(qso) ? 1 : 0;
    }

    // The header lines must keep the order of kEdiHeaderKeys, since the reader checks each key by
    // its line number. The computed values (dates, band, operators, totals) are written without
    // the line check.
    QStringList lines = {
        kEdiFirstLine,
        HeaderLine(QLatin1String("TName="), header.ContestName, u"ContestName"),
        QStringLiteral("TDate=") + header.DateStart.toString(date) + u';' +
            header.DateEnd.toString(date),
        HeaderLine(QLatin1String("PCall="), header.Call, u"Call"),
        HeaderLine(QLatin1String("PWWLo="), header.WWL_sent, u"WWL_sent"),
        HeaderLine(QLatin1String("PExch="), OwnExchange(header), u"LetnicaLicence"),
        HeaderLine(QLatin1String("PAdr1="), header.Adress1, u"Adress1"),
        HeaderLine(QLatin1String("PAdr2="), header.Adress2, u"Adress2"),
        HeaderLine(QLatin1String("PSect="), equipment.Category, u"Category"),
        QStringLiteral("PBand=") + BandLabel(bandIndex),
        HeaderLine(QLatin1String("PClub="), header.RadioClub, u"RadioClub"),
        HeaderLine(QLatin1String("RName="), header.RName, u"RName"),
        HeaderLine(QLatin1String("RCall="), header.RCallSign, u"RCallSign"),
        HeaderLine(QLatin1String("RAdr1="), header.RAdress1, u"RAdress1"),
        HeaderLine(QLatin1String("RAdr2="), header.RAdress2, u"RAdress2"),
        HeaderLine(QLatin1String("RPoCo="), header.RPostalCode, u"RPostalCode"),
        HeaderLine(QLatin1String("RCity="), header.RCity, u"RCity"),
        HeaderLine(QLatin1String("RCoun="), header.RCountry, u"RCountry"),
        HeaderLine(QLatin1String("RPhon="), header.RPhone, u"RPhone"),
        HeaderLine(QLatin1String("RHBBS="), header.RHBBS, u"RHBBS"),
        QStringLiteral("MOpe1=") + OperatorList(header, 0, half),
        QStringLiteral("MOpe2=") + OperatorList(header, half, kOperatorSlots),
        HeaderLine(QLatin1String("STXEq="), equipment.TX, u"TX"),
        HeaderLine(QLatin1String("SPowe="), equipment.TXPower, u"TXPower"),
        HeaderLine(QLatin1String("SRXEq="), equipment.RX, u"RX"),
        HeaderLine(QLatin1String("SAnte="), equipment.Antennas, u"Antennas"),
        QStringLiteral("SAntH=") +
            HeaderPart(equipment.HeightAboveGround, HeaderValuePlace(u"HeightAboveGround")) + u';' +
            HeaderPart(equipment.HeightAboveSea, HeaderValuePlace(u"HeightAboveSea")),
        QStringLiteral("CQSOs=%1;1").arg(validQsos),
        QStringLiteral("CQSOP=%1").arg(band.PointSum),
        QStringLiteral("CWWLs=%1;0;1").arg(band.MultiplierCount),
        QStringLiteral("CWWLB="),
        QStringLiteral("CExcs=;;"),
        QStringLiteral("CExcB="),
        QStringLiteral("CDXCs=;;"),
        QStringLiteral("CDXCB="),
        QStringLiteral("CToSc=%1").arg(band.Score),
        QStringLiteral("CODXC=") + band.OdxCall + u';' + band.OdxLocator + u';' +
            QString::number(band.OdxDistance),
        kEdiRemarks,
    };
    // With one comment for all bands slot 0 is used; otherwise the band's own slot is used.
    AddRemarks(lines, header.Comments[header.SameCommentForAllBands ? 0 : bandIndex], bandIndex);
    // The records line counts all QSO lines, so it can be larger than CQSOs.
    lines << kEdiQsoRecords + QString::number(qsoLines.size()) + u']';
    lines << qsoLines;
    lines << QStringLiteral("[END;converted from ") + identification + u']';
    return lines;
}

QString ExportEdi(TableEngine& engine, const QString& logDirectory, const QString& tableFile,
                  const TContest& contest, const ContestHeader& header,
                  const QString& identification, const QString& bandLabel, const QString& path) {
    const int bandIndex = BandIndex(bandLabel);
    // BandIndex gives 0 for a label it does not know.
    if (bandIndex == 0) {
        return QStringLiteral("Unknown band %1").arg(bandLabel);
    }
    QStringList lines;
    // All lines are built before WriteExportFile is called, so a refused value leaves no file
    // written.
    try {
        Query query(engine);
        SelectBandQuery(query, logDirectory, tableFile, bandLabel);
        lines = EdiLines(query, engine, contest, header, identification, bandIndex);
    } catch (const DbError& error) {
        return error.Message();
    } catch (const UnknownContestError& error) {
        return error.Message();
    } catch (const ExportValueError& error) {
        return error.Message();
    }
    return WriteExportFile(path, lines);
}

}  // namespace orvanto
