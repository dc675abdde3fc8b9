#include "formats/EdiWriter.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "formats/EdiFormat.h"
#include "formats/ExportText.h"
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
    RecountTable(TableEngine& engine, Dataset& rows)
        : engine_(engine),
          name_(QStringLiteral("EdiRecount-") + QUuid::createUuid().toString(QUuid::Id128)),
          table_(engine) {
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

// The checked operators of slots [from, to), joined with ";".
QString OperatorList(const ContestHeader& header, int from, int to) {
    QStringList calls;
    for (int i = from; i < to; ++i) {
        if (header.Operators[i].Checked) {
            calls << header.Operators[i].Call;
        }
    }
    return calls.join(u';');
}

QString QsoLine(const Dataset& row) {
    const QsoRecord qso = QsoRecord::FromDataset(row);
    return QStringList{
        qso.Date.toString(QStringLiteral("yyyyMMdd")).mid(2),
        qso.Time.toString(QStringLiteral("HHmm")),
        qso.Call,
        QString::number(EdiModeCode(qso.Mode)),
        qso.Sent_RST,
        EdiPaddedNumber(qso.Sent_QSO_number),
        qso.Received_RST,
        EdiPaddedNumber(qso.Received_QSO_number.value_or(0)),
        qso.Received_Exchange,
        qso.Received_WWL,
        QString::number(qso.QSO_points),
        qso.New_Exchange,
        qso.New_WWL,
        qso.New_DXCC,
        qso.Duplicate_QSO,
    }
        .join(u';');
}

void AddRemarks(QStringList& lines, const QStringList& comments) {
    for (const QString& comment : comments) {
        // A comment holding a line break would otherwise end the remark line early.
        lines << SplitEdiLines(comment);
        if (comment.isEmpty()) {
            lines << QString();
        }
    }
}

}  // namespace

QStringList EdiLines(Dataset& bandRows, TableEngine& scratch, const TContest& contest,
                     const ContestHeader& header, const QString& identification, int bandIndex) {
    if (!TContest::IsBandIndex(bandIndex)) {
        return {};
    }
    RecountTable recount(scratch, bandRows);
    Table& rows = recount.table();
    TContest totals = contest;
    totals.Band(bandIndex).PointSum = 0;  // makes the recount read every row
    RecalculateBand(totals, bandIndex, &rows, RulesForCode(totals.ContestTypeCode),
                    header.LetnicaLicence, std::nullopt);
    const TBandInfo& band = totals.Band(bandIndex);
    const BandEquipment& equipment = header.Band(bandIndex);
    const int half = kOperatorSlots / 2;
    const QString date = QStringLiteral("yyyyMMdd");

    QStringList lines = {
        kEdiFirstLine,
        QStringLiteral("TName=") + header.ContestName,
        QStringLiteral("TDate=") + header.DateStart.toString(date) + u';' +
            header.DateEnd.toString(date),
        QStringLiteral("PCall=") + header.Call,
        QStringLiteral("PWWLo=") + header.WWL_sent,
        QStringLiteral("PExch="),
        QStringLiteral("PAdr1=") + header.Adress1,
        QStringLiteral("PAdr2=") + header.Adress2,
        QStringLiteral("PSect=") + equipment.Category,
        QStringLiteral("PBand=") + BandLabel(bandIndex),
        QStringLiteral("PClub=") + header.RadioClub,
        QStringLiteral("RName=") + header.RName,
        QStringLiteral("RCall=") + header.RCallSign,
        QStringLiteral("RAdr1=") + header.RAdress1,
        QStringLiteral("RAdr2=") + header.RAdress2,
        QStringLiteral("RPoCo=") + header.RPostalCode,
        QStringLiteral("RCity=") + header.RCity,
        QStringLiteral("RCoun=") + header.RCountry,
        QStringLiteral("RPhon=") + header.RPhone,
        QStringLiteral("RHBBS=") + header.RHBBS,
        QStringLiteral("MOpe1=") + OperatorList(header, 0, half),
        QStringLiteral("MOpe2=") + OperatorList(header, half, kOperatorSlots),
        QStringLiteral("STXEq=") + equipment.TX,
        QStringLiteral("SPowe=") + equipment.TXPower,
        QStringLiteral("SRXEq=") + equipment.RX,
        QStringLiteral("SAnte=") + equipment.Antennas,
        QStringLiteral("SAntH=") + equipment.HeightAboveGround + u';' + equipment.HeightAboveSea,
        QStringLiteral("CQSOs=%1;1").arg(band.QsoCount),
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
    AddRemarks(lines, header.Comments[header.SameCommentForAllBands ? 0 : bandIndex]);
    lines << kEdiQsoRecords + QString::number(band.QsoCount) + u']';
    for (rows.First(); !rows.Eof(); rows.Next()) {
        lines << QsoLine(rows);
    }
    lines << QStringLiteral("[END;converted from ") + identification + u']';
    return lines;
}

QString ExportEdi(TableEngine& engine, const QString& logDirectory, const QString& tableFile,
                  const TContest& contest, const ContestHeader& header,
                  const QString& identification, const QString& bandLabel, const QString& path) {
    const int bandIndex = BandIndex(bandLabel);
    if (bandIndex == 0) {
        return QStringLiteral("Unknown band %1").arg(bandLabel);
    }
    QStringList lines;
    try {
        Query query(engine);
        SelectBandQuery(query, logDirectory, tableFile, bandLabel);
        lines = EdiLines(query, engine, contest, header, identification, bandIndex);
    } catch (const DbError& error) {
        return error.Message();
    } catch (const UnknownContestError& error) {
        return error.Message();
    }
    return WriteExportFile(path, lines);
}

}  // namespace orvanto
