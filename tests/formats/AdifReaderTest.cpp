#include "TestHome.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "formats/AdifReader.h"
#include "formats/AdifTag.h"
#include "formats/AdifWriter.h"
#include "log/Locator.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "reference/PartialCallSearch.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace orvanto;

namespace {

const QString kOwn = QStringLiteral("JN76TO");
const QDateTime kNow(QDate(2024, 3, 10), QTime(12, 0));

AdifParseResult Parse(const char* text) {
    return ParseAdif(QString::fromLatin1(text));
}

}  // namespace

TEST(AdifTagValue, ReadsTheFirstTagOfTheNameInALine) {
    const struct {
        const char* line;
        bool found;
        const char* value;
    } cases[] = {
        {"<CALL:5>Q0ABC<MODE:2>CW", true, "Q0ABC"},
        {"<MODE:2>CW<CALL:3>Q0A<CALL:3>Q0B", true, "Q0A"},  // the first occurrence
        {"<CALL:5:S>Q0ABC", true, "Q0ABC"},                 // a data-type indicator
        {"<CALL:0><MODE:2>CW", true, ""},
        {"<CALL:3>Q0ABC", true, "Q0A"},  // the length decides
        {"<MODE:2>CW", false, ""},
        {"<call:5>q0abc", false, ""},  // names are compared as given; the reader upper-cases
        {"<CALLSIGN:5>Q0ABC", false, ""},
    };
    for (const auto& c : cases) {
        const AdifTagValue value = FindAdifTagValue(u"CALL", QString::fromLatin1(c.line));
        EXPECT_EQ(value.found, c.found) << c.line;
        EXPECT_EQ(value.value, QString::fromLatin1(c.value)) << c.line;
        EXPECT_EQ(value.error, QString()) << c.line;
    }
    EXPECT_NE(FindAdifTagValue(u"CALL", u"<CALL:x>Q0ABC").error, QString());
}

TEST(AdifParse, ReadsTagsAsAStreamWhateverTheLines) {
    const AdifParseResult result = Parse(
        "Some program <with> a preamble\r\n<ADIF_VER:4>3.10 <eoh>\r\n"
        // one record spread over three lines, lower-case tags and values
        "<call:5>q0abc <qso_date:8>20240309\r\n<TIME_ON:6>070512 <band:3>80m\r\n"
        "<MODE:2>CW <STX:3>007 <SRX:6>12 abc <eor>\r\n"
        // two records on one line; a tag given twice keeps its last value
        "<CALL:5>Q0DEF<CALL:5>Q0DEG<QSO_DATE:8>20240309<TIME_ON:4>0710<EOR><CALL:5>Q0GHI"
        "<QSO_DATE:8>20240309<TIME_ON:4>0711<EOR>\r\n"
        // an unknown tag whose value holds tag-like text is skipped as a whole
        "<COMMENT:14>see <CALL:3>XX<CALL:5>Q0JKL<QSO_DATE:8>20240309<TIME_ON:4>0712<EOR>\r\n"
        // a record without a call is left out
        "<QSO_DATE:8>20240309<TIME_ON:4>0713<EOR>\r\n"
        // the last record needs no <EOR>
        "<CALL:5>Q0MNO<QSO_DATE:8>20240309<TIME_ON:4>0714\r\n");
    ASSERT_EQ(result.error, QString());
    ASSERT_TRUE(result.hasHeader);
    ASSERT_EQ(result.records.size(), 5u);
    const AdifRecord& first = result.records[0];
    EXPECT_EQ(first.call, "Q0ABC");
    EXPECT_EQ(first.timeOn, "070512");
    EXPECT_EQ(first.band, "80M");
    EXPECT_EQ(first.stx, "007");
    EXPECT_EQ(first.srx, "12 ABC");
    EXPECT_EQ(first.line, 3);
    EXPECT_EQ(result.records[1].call, "Q0DEG");
    EXPECT_EQ(result.records[1].line, 6);
    EXPECT_EQ(result.records[2].call, "Q0GHI");
    EXPECT_EQ(result.records[2].line, 6);
    EXPECT_EQ(result.records[3].call, "Q0JKL");
    EXPECT_EQ(result.records[4].call, "Q0MNO");
    EXPECT_EQ(result.records[4].timeOn, "0714");
}

TEST(AdifParse, WithoutAHeaderNothingIsRead) {
    const AdifParseResult result = Parse("<CALL:5>Q0ABC<QSO_DATE:8>20240309<TIME_ON:4>0705<EOR>");
    EXPECT_FALSE(result.hasHeader);
    EXPECT_TRUE(result.records.empty());
    EXPECT_EQ(result.error, QString());
}

TEST(AdifParse, DamagedTagsStopWithTheirLine) {
    const struct {
        const char* record;
        const char* message;  // part of the message
    } cases[] = {
        {"<CALL:x5>Q0ABC<EOR>", "'x5' is not a valid integer value (length of tag <CALL>)"},
        {"<CALL:>Q0ABC<EOR>", "'' is not a valid integer value"},
        {"<CALL:-3>Q0A<EOR>", "the length of tag <CALL> is negative (-3)"},
        {"<CALL:99999999999>Q0ABC<EOR>", "'99999999999' is not a valid integer value"},
        {"<CALL:2147483647>Q0ABC<EOR>", "needs 2147483647 characters, more than the file holds"},
        {"<CALL:50>Q0ABC<EOR>", "the file is cut short"},
        {"<CALL:5", "tag <CALL: is not closed"},
        {"<NOTES:5:M", "tag <NOTES: is not closed"},
    };
    for (const auto& c : cases) {
        const AdifParseResult result =
            ParseAdif(QStringLiteral("<EOH>\n<CALL:5>Q0AAA<EOR>\n\n") + QLatin1String(c.record));
        EXPECT_TRUE(result.error.startsWith("line 4: ")) << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(QLatin1String(c.message))) << result.error.toStdString();
    }
}

TEST(AdifRecordConversion, ConvertsOrNamesTheFaultyValue) {
    AdifRecord record;
    record.call = "QA/Q0ABC";
    record.qsoDate = "20240309";
    record.timeOn = "070559";
    record.band = "2M";
    record.mode = "SSB";
    record.stx = "007";
    record.srx = "12 ABC";
    record.gridsquare = "JN75AA";
    record.line = 4;
    const AdifQso good = QsoOfAdifRecord(record, kOwn, kNow);
    ASSERT_EQ(good.error, QString());
    EXPECT_EQ(good.qso.BaseCall, "Q0ABC");
    EXPECT_EQ(good.qso.Date, QDate(2024, 3, 9));
    EXPECT_EQ(good.qso.Time, QTime(7, 5, 0));
    EXPECT_EQ(good.qso.Band, "144 MHz");
    EXPECT_EQ(good.qso.Sent_QSO_number, 7);
    EXPECT_EQ(good.qso.Received_QSO_number, 12);
    EXPECT_EQ(good.qso.QSO_distance, Qrb(kOwn, u"JN75AA"));
    EXPECT_EQ(good.qso.QSO_azimuth, Qtf(kOwn, u"JN75AA"));
    EXPECT_EQ(good.qso.Last_updated, kNow);

    const struct {
        QString AdifRecord::*field;
        const char* value;
        const char* message;
    } faults[] = {
        {&AdifRecord::qsoDate, "", "line 4: the QSO with QA/Q0ABC has no QSO_DATE"},
        {&AdifRecord::timeOn, "", "line 4: the QSO with QA/Q0ABC has no TIME_ON"},
        {&AdifRecord::qsoDate, "2024039", "'2024039' is not a valid date"},
        {&AdifRecord::qsoDate, "20241309", "'20241309' is not a valid date"},
        {&AdifRecord::qsoDate, "2024-3-9", "'2024-3-9' is not a valid date"},
        {&AdifRecord::timeOn, "7", "'7' is not a valid time (TIME_ON of QA/Q0ABC)"},
        {&AdifRecord::timeOn, "2460", "'2460' is not a valid time"},
        {&AdifRecord::stx, "A7", "'A7' is not a valid integer value (STX of QA/Q0ABC)"},
        {&AdifRecord::srx, "1.5", "'1.5' is not a valid integer value (SRX of QA/Q0ABC)"},
        {&AdifRecord::stx, "99999", "'99999' is out of the range of a serial number"},
    };
    for (const auto& fault : faults) {
        AdifRecord bad = record;
        bad.*fault.field = QString::fromLatin1(fault.value);
        const AdifQso converted = QsoOfAdifRecord(bad, kOwn, kNow);
        EXPECT_TRUE(converted.error.contains(QLatin1String(fault.message)))
            << fault.value << ": " << converted.error.toStdString();
    }
}

// Imports into a real log table, with the partial-call search reading the log through its own
// table object as the program does.
class AdifImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateLogTable(engine_, home_.File("log.dat"));
        ASSERT_TRUE(OpenLogTable(log_, home_.Path(), "log.dat").opened);
        ASSERT_TRUE(OpenLogTable(searchView_, home_.Path(), "log.dat").opened);
        search_.SetLogDataSet(&searchView_);
    }
    void TearDown() override { search_.SetLogDataSet(nullptr); }

    AdifImportResult Import(const QString& records) {
        return ImportAdifText(QStringLiteral("header <EOH>\r\n") + records, log_, &search_, kOwn,
                              kNow);
    }

    // The log's QSOs in the order they were appended.
    std::vector<QsoRecord> Qsos() {
        std::vector<QsoRecord> qsos;
        log_.Refresh();
        for (log_.First(); !log_.Eof(); log_.Next()) {
            qsos.push_back(QsoRecord::FromDataset(log_));
        }
        std::sort(qsos.begin(), qsos.end(),
                  [](const QsoRecord& a, const QsoRecord& b) { return a.Time < b.Time; });
        return qsos;
    }

    TestHome home_;
    TableEngine engine_{home_.File("Temp")};
    Table log_{engine_};
    Table searchView_{engine_};
    PartialCallSearch search_;
};

QString Record(const char* call, const char* time, const char* band, const char* mode,
               const char* stx, const char* srx, const char* grid) {
    QString text = QStringLiteral("<CALL:%1>%2<QSO_DATE:8>20240309<TIME_ON:4>%3")
                       .arg(qstrlen(call))
                       .arg(QLatin1String(call), QLatin1String(time));
    const std::pair<const char*, const char*> optional[] = {
        {"BAND", band}, {"MODE", mode}, {"STX", stx}, {"SRX", srx}, {"GRIDSQUARE", grid}};
    for (const auto& [name, value] : optional) {
        if (value != nullptr) {
            text += QStringLiteral("<%1:%2>%3")
                        .arg(QLatin1String(name))
                        .arg(qstrlen(value))
                        .arg(QLatin1String(value));
        }
    }
    return text + QStringLiteral("<EOR>\r\n");
}

TEST_F(AdifImportTest, ComputesDistancePointsAndDuplicates) {
    // Worked before the import: Q0OLD on 144 MHz in CW with points.
    LogStore store(log_, engine_);
    QsoRecord old;
    old.Date = QDate(2024, 3, 9);
    old.Time = QTime(6, 0);
    old.Band = "144 MHz";
    old.Sent_QSO_number = 1;
    old.Call = "Q0OLD";
    old.Mode = "CW";
    old.QSO_points = 50;
    store.AppendQso(old);

    const AdifImportResult result =
        Import(Record("Q0ABC", "0701", "2m", "CW", "2", "5", "JN75AA") +       // counted
               Record("Q0OLD", "0702", "2m", "CW", "3", "6", "JN75AA") +       // dupe of the log
               Record("Q0ABC", "0703", "2m", "CW", "4", "7", "JN75AA") +       // dupe in the file
               Record("Q0ABC", "0704", "2m", "SSB", "5", "8", "JN75AA") +      // another mode
               Record("Q0ABC", "0705", "70cm", "CW", "6", "9", "JN75AA") +     // another band
               Record("Q0DEF", "0706", "2m", "CW", "7", nullptr, "JN75AA") +   // no SRX
               Record("Q0GHI", "0707", "2m", "CW", "8", "10", nullptr) +       // no locator
               Record("Q0ABC", "0708", "2m", "CW", nullptr, "11", "JN75AA") +  // no STX
               Record("Q0JKL", "0709", "11m", "CW", "9", "12", "JN75"));       // square only
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.imported, 9);

    const int km = Qrb(kOwn, u"JN75AA");
    ASSERT_GT(km, 0);
    const struct {
        const char* band;
        int points;
        int distance;
        const char* dupe;
    } expected[] = {
        {"144 MHz", 50, 0, ""},  // the QSO logged before
        {"144 MHz", km, km, ""}, {"144 MHz", 0, km, "D"}, {"144 MHz", 0, km, "D"},
        {"144 MHz", km, km, ""}, {"432 MHz", km, km, ""}, {"144 MHz", 0, km, ""},
        {"144 MHz", 0, 0, ""},   {"144 MHz", 0, km, ""},  {"", 0, 0, ""},
    };
    const std::vector<QsoRecord> qsos = Qsos();
    ASSERT_EQ(qsos.size(), std::size(expected));
    for (std::size_t i = 0; i < qsos.size(); ++i) {
        const QsoRecord& qso = qsos[i];
        EXPECT_EQ(qso.Band, QLatin1String(expected[i].band)) << i;
        EXPECT_EQ(qso.QSO_points, expected[i].points) << i;
        EXPECT_EQ(qso.QSO_distance, expected[i].distance) << i;
        EXPECT_EQ(qso.Duplicate_QSO, QLatin1String(expected[i].dupe)) << i;
    }
    EXPECT_EQ(qsos[1].QSO_azimuth, Qtf(kOwn, u"JN75AA"));
    EXPECT_EQ(qsos[7].QSO_azimuth, 0);  // no locator: no bearing either
    EXPECT_FALSE(qsos[6].Received_QSO_number.has_value());
    EXPECT_EQ(qsos[9].Received_WWL, "JN75");
}

TEST_F(AdifImportTest, AFaultAnywhereLeavesTheLogAsItWas) {
    const QString good = Record("Q0ABC", "0701", "2m", "CW", "1", "5", "JN75AA") +
                         Record("Q0DEF", "0702", "2m", "CW", "2", "6", "JN75AA");
    const struct {
        QString tail;
        const char* message;
    } cases[] = {
        {"<CALL:5>Q0GHI<QSO_DATE:8>2024x309<TIME_ON:4>0703<EOR>", "'2024X309' is not a valid"},
        {"<CALL:5>Q0GHI<QSO_DATE:8>20240309<TIME_ON:4>0703<STX:3>abc<EOR>", "'ABC' is not"},
        {"<CALL:5>Q0GHI<QSO_DATE:8>20240309<TIME_ON:40>0703<EOR>", "cut short"},
        {"<CALL:-1>", "negative"},
        // the same QSO twice (date, time, band, number and call) is refused by the table
        {Record("Q0ABC", "0701", "2m", "CW", "1", "5", "JN75AA"), "line 4: "},
    };
    for (const auto& c : cases) {
        const AdifImportResult result = Import(good + c.tail);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.imported, 0);
        EXPECT_TRUE(result.error.contains(QLatin1String(c.message))) << result.error.toStdString();
        EXPECT_TRUE(result.error.endsWith("No QSO was imported.")) << result.error.toStdString();
        EXPECT_FALSE(log_.InTransaction());
        EXPECT_TRUE(Qsos().empty()) << c.message;
    }
    // The log still takes the good records afterwards.
    EXPECT_EQ(Import(good).imported, 2);
    EXPECT_EQ(Qsos().size(), 2u);
}

TEST_F(AdifImportTest, BinaryBytesGiveAMessageOrNothing) {
    QByteArray bytes("<EOH>");
    for (int i = 0; i < 512; ++i) {
        bytes += static_cast<char>((i * 37 + 11) % 256);
    }
    const QString path = home_.File("binary.adi");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes + "<CALL:3>Q0A<EOR><CALL:9");
    file.close();
    const AdifImportResult result = ImportAdifFile(path, log_, &search_, kOwn, kNow);
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.error.startsWith("File " + path + ", line ")) << result.error.toStdString();
    EXPECT_TRUE(Qsos().empty());

    const AdifImportResult missing =
        ImportAdifFile(home_.File("missing.adi"), log_, &search_, kOwn, kNow);
    EXPECT_TRUE(missing.error.startsWith("Cannot read file ")) << missing.error.toStdString();
}

// A file written by the program and read back gives the same file again.
TEST_F(AdifImportTest, RoundTripKeepsTheFile) {
    const QString text = QStringLiteral(
        "Orvanto ver 1.0 build 44 test\r\n<adif_ver:4>1.00\r\n<eoh>\r\n"
        "<Call:5>Q0ABC<QSO_DATE:8>20240309<TIME_ON:4>0705<MODE:2>CW<BAND:2>2m\r\n"
        "<RST_SENT:3>599<STX:1>1<RST_RCVD:3>579<SRX:2>12\r\n"
        "<GRIDSQUARE:6>JN75AA<QRB:%1>%2<CONTEST_ID:3>KVP\r\n<eor>\r\n"
        "<Call:8>QA/Q0XYZ<QSO_DATE:8>20240309<TIME_ON:4>0710<MODE:3>SSB<BAND:6>1.25cm\r\n"
        "<RST_SENT:2>59<STX:1>2<RST_RCVD:2>57<SRX:0>\r\n"
        "<GRIDSQUARE:0><QRB:1>0<CONTEST_ID:3>KVP\r\n<eor>\r\n");
    const QString km = QString::number(Qrb(kOwn, u"JN75AA"));
    const QString file = text.arg(km.size()).arg(km);

    const AdifImportResult result = ImportAdifText(file, log_, &search_, kOwn, kNow);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    const QStringList lines = AdifLines(Qsos(), "KVP", "Orvanto ver 1.0 build 44 test");
    EXPECT_EQ(lines.join("\r\n") + "\r\n", file);
}
