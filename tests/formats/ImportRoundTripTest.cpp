// A KVP log goes out as ADIF or EDI and comes back into a new log with the same QSOs, points,
// marks and score; values taken in through an import never make an export break.
#include "EdiTestLog.h"

#include "db/Table.h"
#include "formats/AdifReader.h"
#include "formats/AdifWriter.h"
#include "formats/CabrilloWriter.h"
#include "formats/EdiFormat.h"
#include "formats/EdiReader.h"
#include "formats/EdiWriter.h"
#include "formats/OwnExchange.h"
#include "log/Bands.h"
#include "log/Contest.h"
#include "log/ContestRules.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "log/Posting.h"
#include "log/Score.h"
#include "platform/TextCodec.h"
#include "reference/PartialCallSearch.h"

#include <QRegularExpression>

using namespace orvanto;

namespace {

const QString kBand = QStringLiteral("3,5 MHz");
const int kBandIndex = BandIndex(kBand);
const QDateTime kNow(QDate(2024, 3, 10), QTime(12, 0));

// The KVP test header with text beyond ASCII in the contest name and the remarks.
ContestHeader KvpHeader() {
    ContestHeader header = KvpTestHeader();
    header.ContestName = QStringLiteral("KVP-KV Prvenstvo Šoštanj");
    header.Comments[0] = QStringList{QStringLiteral("Lep pozdrav iz Čateža"), QString()};
    return header;
}

// A band's totals as the score line and the exports read them.
QString Totals(const TBandInfo& band) {
    return QStringLiteral("score %1 points %2 mults %3 (SSB %4, CW %5) valid %6 (SSB %7, CW %8)")
        .arg(band.Score)
        .arg(band.PointSum)
        .arg(band.MultiplierCount)
        .arg(band.SsbMultipliers)
        .arg(band.CwMultipliers)
        .arg(band.ValidQsos)
        .arg(band.SsbQsos)
        .arg(band.CwQsos);
}

// A QSO's fields on one line, Last_updated left out (each import stamps its own).
QString Fields(const QsoRecord& q) {
    return QStringList{q.Date.toString(Qt::ISODate),
                       q.Time.toString(Qt::ISODate),
                       q.Band,
                       q.Freq,
                       QString::number(q.Sent_QSO_number),
                       q.Call,
                       q.BaseCall,
                       q.Mode,
                       q.Sent_RST,
                       q.Received_RST,
                       q.Received_QSO_number ? QString::number(*q.Received_QSO_number) : "none",
                       q.Received_Exchange,
                       q.Received_WWL,
                       QString::number(q.QSO_points),
                       QString::number(q.QSO_distance),
                       QString::number(q.QSO_azimuth),
                       q.New_Exchange,
                       q.New_WWL,
                       q.New_DXCC,
                       q.Duplicate_QSO,
                       q.Remarks,
                       q.Sent_QSL,
                       q.Received_QSL,
                       q.Operator}
        .join(u'|');
}

// The band of a log, recounted as "Recalculate score" does; the marks in the table are put
// right on the way.
TBandInfo Recount(EdiTestLog& log, const QString& ownYear) {
    TContest contest;
    contest.ContestTypeCode = kKvpContestCode;
    Table band(log.engine);
    EXPECT_TRUE(OpenLogTable(band, log.dir.path(), QStringLiteral("log.dat")).opened);
    SelectBand(band, kBand);
    RecalculateBand(contest, kBandIndex, &band, RulesForCode(kKvpContestCode), ownYear,
                    std::nullopt);
    return contest.Band(kBandIndex);
}

// The band's QSOs in Sent_QSO_number order, each as Fields gives it.
QStringList BandQsos(EdiTestLog& log, bool withFrequency = true) {
    Table band(log.engine);
    EXPECT_TRUE(OpenLogTable(band, log.dir.path(), QStringLiteral("log.dat")).opened);
    SelectBand(band, kBand);
    QStringList qsos;
    for (band.First(); !band.Eof(); band.Next()) {
        QsoRecord qso = QsoRecord::FromDataset(band);
        if (!withFrequency) {
            qso.Freq.clear();
        }
        qsos << Fields(qso);
    }
    return qsos;
}

// The source log, typed in as the entry line posts: the duplicate check of the partial-call
// search, then the posting with its points and multiplier marks.
class ImportRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        contest_.ContestTypeCode = kKvpContestCode;
        ASSERT_TRUE(
            OpenLogTable(searchView_, source_.dir.path(), QStringLiteral("log.dat")).opened);
        search_.SetLogDataSet(&searchView_);
        SelectBand(source_.table, kBand);
        struct Typed {
            int minute;
            const char* call;
            const char* mode;
            const char* exchange;
            const char* sentRst;
            const char* receivedRst;
            double kHz;
        };
        const Typed typed[] = {
            {0, "Q0AAA", "CW", "72", "599", "579", 3510},
            {1, "Q0BBB", "SSB", "72", "59", "59", 3700},
            {2, "Q0AAA", "CW", "72", "599", "599", 3510},  // duplicate
            {3, "Q0AAA", "SSB", "72", "59", "57", 3700},   // the other mode: no duplicate
            {4, "QA/Q0CCC/P", "CW", "05", "599", "599", 3512.5},
            {5, "Q0CCC", "CW", "60", "599", "599", 3512.5},  // duplicate by its base call
            {6, "Q0DDD", "CW", "85", "599", "599", 3520},    // the own year
            {7, "Q0EEE", "SSB", "99", "", "", 3730},         // reports left empty
            {8, "Q0FFF", "CW", "05", "599", "589", 3525},
            {9, "Q0BBB", "SSB", "61", "59", "59", 3700},  // duplicate, another exchange
        };
        PostingState state;
        int number = 0;
        for (const Typed& t : typed) {
            QsoEntry entry;
            entry.date = QDate(2024, 3, 9);
            entry.time = QTime(7, t.minute);
            entry.band = kBand;
            entry.frequencyKHz = t.kHz;
            entry.sentNumber = ++number;
            entry.call = QString::fromLatin1(t.call);
            entry.mode = QString::fromLatin1(t.mode);
            entry.sentRst = QString::fromLatin1(t.sentRst);
            entry.receivedRst = QString::fromLatin1(t.receivedRst);
            entry.exchange = QString::fromLatin1(t.exchange);
            search_.SearchCall(entry.call, entry.band, entry.sentNumber, entry.mode);
            PostQso(entry, search_.IsDupe(), store_, contest_, RulesForCode(kKvpContestCode),
                    header_.LetnicaLicence, state, kNow.toUTC());
        }
        posted_ = Totals(contest_.Band(kBandIndex));
        original_ = Totals(Recount(source_, header_.LetnicaLicence));
        originalQsos_ = BandQsos(source_);
    }
    void TearDown() override { search_.SetLogDataSet(nullptr); }

    ContestHeader header_ = KvpHeader();
    EdiTestLog source_;
    LogStore store_{source_.table, source_.engine};
    Table searchView_{source_.engine};
    PartialCallSearch search_;
    TContest contest_;
    QString posted_;    // the totals as posting kept them
    QString original_;  // and as a recount gives them
    QStringList originalQsos_;
};

}  // namespace

TEST_F(ImportRoundTripTest, TheSourceLogHasDuplicatesAndBothModes) {
    EXPECT_EQ(original_, posted_);
    // 2 + 1 + 1 + 2 + 2 + 1 + 2 points; 72-CW, 72-SSB, 05-CW, 85-CW, 99-SSB and the own 85-SSB.
    EXPECT_EQ(original_, "score 66 points 11 mults 6 (SSB 3, CW 3) valid 7 (SSB 3, CW 4)");
    ASSERT_EQ(originalQsos_.size(), 10);
    EXPECT_TRUE(originalQsos_[2].endsWith("|0|0|0||||D||||")) << originalQsos_[2].toStdString();
    EXPECT_TRUE(originalQsos_[6].endsWith("|2|0|0|N|||||||")) << originalQsos_[6].toStdString();
}

TEST_F(ImportRoundTripTest, AdifExportedAndImportedIntoANewLogGivesTheSameLog) {
    Table band(source_.engine);
    ASSERT_TRUE(OpenLogTable(band, source_.dir.path(), QStringLiteral("log.dat")).opened);
    SelectBand(band, kBand);
    band.First();
    const QString path = source_.Path(QStringLiteral("kvp.adi"));
    ASSERT_EQ(
        ExportAdif(path, band, header_.ContestName, kTestIdentification, OwnExchange(header_)),
        QString());

    // A new log of the same contest: ADIF carries no contest header.
    EdiTestLog target;
    const AdifImportResult result = ImportAdifFile(path, target.table, header_, kNow);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.imported, 10);
    EXPECT_EQ(result.notes, QStringList());
    EXPECT_EQ(BandQsos(target), originalQsos_);
    EXPECT_EQ(Totals(Recount(target, header_.LetnicaLicence)), original_);
    EXPECT_EQ(BandQsos(target), originalQsos_);  // the recount found every mark in place
}

TEST_F(ImportRoundTripTest, EdiExportedAndImportedIntoANewLogGivesTheSameLog) {
    const QString path = source_.Path(QStringLiteral("kvp.edi"));
    ASSERT_EQ(ExportEdi(source_.engine, source_.dir.path(), QStringLiteral("log.dat"), contest_,
                        header_, kTestIdentification, kBand, path),
              QString());

    // A new log: the file brings the contest header with it.
    EdiTestLog target;
    ContestHeader imported;
    const EdiImportResult result = ImportEdiFile(path, imported, target.table, false);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.imported, 10);
    EXPECT_EQ(result.notes, QStringList());
    for (const auto& [name, before, after] : {
             std::tuple{"ContestName", header_.ContestName, imported.ContestName},
             std::tuple{"Call", header_.Call, imported.Call},
             std::tuple{"WWL_sent", header_.WWL_sent, imported.WWL_sent},
             std::tuple{"Adress1", header_.Adress1, imported.Adress1},
             std::tuple{"RName", header_.RName, imported.RName},
             std::tuple{"RAdress1", header_.RAdress1, imported.RAdress1},
             std::tuple{"LetnicaLicence", header_.LetnicaLicence, imported.LetnicaLicence},
         }) {
        EXPECT_EQ(after, before) << name;
    }
    EXPECT_EQ(imported.DateStart, header_.DateStart);
    EXPECT_EQ(imported.Comments[kBandIndex], header_.Comments[0]);

    // EDI carries no frequency.
    EXPECT_EQ(BandQsos(target), BandQsos(source_, false));
    EXPECT_EQ(Totals(Recount(target, imported.LetnicaLicence)), original_);
    EXPECT_EQ(BandQsos(target), BandQsos(source_, false));
}

namespace {

// Whether an exported EDI file is whole: its QSO lines as many as announced, each of fifteen
// fields, then the end line.
void ExpectWholeEdi(const QByteArray& bytes, int qsos) {
    const QStringList lines = SplitEdiLines(DecodeText(bytes));
    const qsizetype start = lines.indexOf(QStringLiteral("[QSORecords;%1]").arg(qsos));
    ASSERT_GE(start, 0);
    ASSERT_EQ(lines.size(), start + 1 + qsos + 1);
    for (int i = 1; i <= qsos; ++i) {
        EXPECT_EQ(lines[start + i].count(u';'), 14) << lines[start + i].toStdString();
    }
    EXPECT_TRUE(lines.back().startsWith(QStringLiteral("[END;")));
}

}  // namespace

// Values a hostile or careless ADIF file holds either stay out of the log, named, or go out in
// every export without breaking it: EDI lines keep their fields, Cabrillo QSO lines their
// columns, and the ADIF file reads back with the same records.
TEST(ImportedValues, HostileAdifValuesNeverBreakAnExport) {
    const QByteArray file =
        "<EOH>\r\n"
        // refused: a ";", a line break, a "<" and a letter beyond ASCII in the call
        "<CALL:6>Q0A;BC<QSO_DATE:8>20240309<TIME_ON:4>0700<BAND:3>80m<MODE:2>CW<EOR>\r\n"
        "<CALL:7>Q0A\r\nBC<QSO_DATE:8>20240309<TIME_ON:4>0701<BAND:3>80m<MODE:2>CW<EOR>\r\n"
        "<CALL:6>Q0A<BC<QSO_DATE:8>20240309<TIME_ON:4>0702<BAND:3>80m<MODE:2>CW<EOR>\r\n"
        "<CALL:6>Q0A\xC5\xBD"
        "C<QSO_DATE:8>20240309<TIME_ON:4>0703<BAND:3>80m<MODE:2>CW<EOR>\r\n"
        // refused: a ";" or a line break in the exchange or a report
        "<CALL:5>Q0BBB<QSO_DATE:8>20240309<TIME_ON:4>0704<BAND:3>80m<MODE:2>CW"
        "<SRX_STRING:3>7;2<EOR>\r\n"
        "<CALL:5>Q0BBB<QSO_DATE:8>20240309<TIME_ON:4>0705<BAND:3>80m<MODE:2>CW"
        "<RST_RCVD:5>59\r\n9<EOR>\r\n"
        // taken: a "<" and letters beyond ASCII in the exchange, the reports and the locator
        "<CALL:5>Q0CCC<QSO_DATE:8>20240309<TIME_ON:4>0706<BAND:3>80m<MODE:2>CW<STX:1>1"
        "<RST_SENT:3>5<9<RST_RCVD:3>\xC5\xBD"
        "99<SRX_STRING:4>7<\xC4\x8C"
        "2<GRIDSQUARE:6>JN<5AA<EOR>\r\n"
        "<CALL:5>Q0DDD<QSO_DATE:8>20240309<TIME_ON:4>0707<BAND:3>80m<MODE:3>SSB<STX:1>2"
        "<RST_SENT:2>59<RST_RCVD:2>59<SRX_STRING:2>72<EOR>\r\n";
    EdiTestLog log;
    ContestHeader header = KvpHeader();
    const AdifImportResult result = ImportAdif(file, log.table, header, kNow);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(result.refused, 6);
    ASSERT_EQ(result.notes.size(), 6);
    for (const QString& note : result.notes) {
        EXPECT_FALSE(note.contains(u'\r') || note.contains(u'\n')) << note.toStdString();
        EXPECT_TRUE(note.contains(QRegularExpression(QStringLiteral("^line \\d+: QSO with "))))
            << note.toStdString();
    }
    const std::vector<QsoRecord> qsos = log.Records();
    ASSERT_EQ(qsos.size(), 2u);

    // EDI.
    TContest contest;
    contest.ContestTypeCode = kKvpContestCode;
    const QString edi = log.Path(QStringLiteral("out.edi"));
    ASSERT_EQ(ExportEdi(log.engine, log.dir.path(), QStringLiteral("log.dat"), contest, header,
                        kTestIdentification, kBand, edi),
              QString());
    ExpectWholeEdi(ReadBytes(edi), 2);

    // Cabrillo: every QSO line has the columns of a clean one.
    const TBandInfo totals = Recount(log, header.LetnicaLicence);
    const QString cabrillo = log.Path(QStringLiteral("out.cbr"));
    ASSERT_EQ(ExportCabrillo(cabrillo, header, kBandIndex, totals, qsos, kTestIdentification),
              QString());
    const QStringList lines =
        SplitEdiLines(DecodeText(ReadBytes(cabrillo))).filter(QRegularExpression("^QSO: "));
    ASSERT_EQ(lines.size(), 2);
    const auto columns = [](const QString& line) {
        return line.split(u' ', Qt::SkipEmptyParts).size();
    };
    EXPECT_EQ(columns(lines[0]), columns(lines[1])) << lines[0].toStdString();

    // ADIF: the same records read back.
    const QString adif = log.Path(QStringLiteral("out.adi"));
    ASSERT_EQ(
        WriteAdifFile(adif, qsos, header.ContestName, kTestIdentification, OwnExchange(header)),
        QString());
    const AdifParseResult again = ParseAdif(QByteArrayView(ReadBytes(adif)));
    ASSERT_EQ(again.error, QString());
    ASSERT_EQ(again.records.size(), qsos.size());
    for (std::size_t i = 0; i < qsos.size(); ++i) {
        EXPECT_EQ(again.records[i].call, qsos[i].Call);
        EXPECT_EQ(again.records[i].timeOn, qsos[i].Time.toString(QStringLiteral("HHmm")));
    }
}
