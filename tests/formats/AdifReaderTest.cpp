/*
 * Tests the ADIF import path, from raw bytes to rows of a log table. FindAdifTagValue and
 * ParseAdif turn text into tag values and AdifRecords. QsoOfAdifRecord and KHzOfAdifFrequency turn
 * one record into a QSO, an error or a refusal. ImportAdifText, ImportAdif and ImportAdifFile
 * convert a whole file, score it and write it into an opened log table. The free tests call the
 * parsing and conversion functions with fixed inputs; the AdifImportTest fixture opens a fresh
 * table for each test, and several tests export with AdifLines and ExportBytes and import the
 * result again so reader and writer stay in step.
 */
#include "TestHome.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "formats/AdifReader.h"
#include "formats/AdifTag.h"
#include "formats/AdifWriter.h"
#include "formats/ExportText.h"
#include "log/ContestHeader.h"
#include "log/Locator.h"
#include "log/LogStore.h"
#include "log/LogTable.h"

#include <gtest/gtest.h>
#include <QFile>
#include <optional>

using namespace orvanto;
using namespace Qt::StringLiterals;

namespace {

// Own locator for conversion and for the fixture's header, so distances expected through Qrb(kOwn,
// ...) are the ones the import stores.
const QString kOwn = QStringLiteral("JN76TO");
// Fixed clock passed as the "now" argument; conversion copies it into Last_updated, which lets the
// tests compare that field exactly.
const QDateTime kNow(QDate(2024, 3, 10), QTime(12, 0));

// Latin-1 widening maps each byte to one character, so the ASCII test texts reach ParseAdif
// unchanged.
AdifParseResult Parse(const char* text) {
    return ParseAdif(QString::fromLatin1(text));
}

}  // namespace

// Each case looks up CALL in one line and checks found, value and error together; a missing tag is
// not an error, only found false with an empty value.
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
    // The case text is streamed on failure, so a failing expectation names its line.
    for (const auto& c : cases) {
        const AdifTagValue value = FindAdifTagValue(u"CALL", QString::fromLatin1(c.line));
        EXPECT_EQ(value.found, c.found) << c.line;
        EXPECT_EQ(value.value, QString::fromLatin1(c.value)) << c.line;
        EXPECT_EQ(value.error, QString()) << c.line;
    }
    // A length that is not a number is the one case here that gives an error instead of "not
    // found".
    EXPECT_NE(FindAdifTagValue(u"CALL", u"<CALL:x>Q0ABC").error, QString());
}

// The input mixes a preamble holding "<", a record spread over three lines, two records on one
// line, a repeated tag, a tag hidden in another tag's value, a record without a call and a last
// record without <EOR>.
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
    // No error although one record has no call: such a record is dropped silently rather than
    // refused.
    ASSERT_EQ(result.error, QString());
    ASSERT_TRUE(result.hasHeader);
    // Five records: the call-less one is dropped and the CALL inside the COMMENT value never
    // becomes one.
    ASSERT_EQ(result.records.size(), 5u);
    const AdifRecord& first = result.records[0];
    EXPECT_EQ(first.call, "Q0ABC");
    EXPECT_EQ(first.timeOn, "070512");
    // Values are upper-cased by the reader, so "80m" arrives as "80M".
    EXPECT_EQ(first.band, "80M");
    // STX is still text at this stage, so "007" keeps its zeros; QsoOfAdifRecord turns it into a
    // number later.
    EXPECT_EQ(first.stx, "007");
    // SRX has length 6, which covers "12 abc" with its space, so the space stays inside the value.
    EXPECT_EQ(first.srx, "12 ABC");
    EXPECT_EQ(first.line, 3);
    EXPECT_EQ(result.records[1].call, "Q0DEG");
    EXPECT_EQ(result.records[1].line, 6);
    EXPECT_EQ(result.records[2].call, "Q0GHI");
    EXPECT_EQ(result.records[2].line, 6);
    EXPECT_EQ(result.records[3].call, "Q0JKL");
    // COMMENT's length 14 covers "see " (4), "<CALL:3>" (8) and "XX" (2), so parsing resumes at
    // the real CALL of Q0JKL.
    EXPECT_EQ(result.records[4].call, "Q0MNO");
    // The end of the text closes the last record just as <EOR> would.
    EXPECT_EQ(result.records[4].timeOn, "0714");
}

// A file that begins with "<" has no header and is read from its first byte; any other file
// is read after its "<EOH>", and one with neither is refused with a message.
TEST(AdifParse, RecordsBeginAtTheFirstTagOrAfterTheHeader) {
    // One complete record; each case puts different bytes in front of it.
    const QByteArray record = "<CALL:5>Q0ABC<QSO_DATE:8>20240309<TIME_ON:4>0705<EOR>";
    // The cases show that an <EOH> makes a header even when the file begins with a tag, and tags
    // before it then give no record; a leading space without <EOH> is refused like plain text.
    const struct {
        const char* name;
        QByteArray bytes;
        bool hasHeader;
        int records;  // -1: refused
    } cases[] = {
        {"no header", record, false, 1},
        {"no header after a byte-order mark", "\xEF\xBB\xBF" + record, false, 1},
        {"a header of tags only", "<ADIF_VER:5>3.1.0<EOH>" + record, true, 1},
        {"tags before <EOH> are no record", "<CALL:5>Q0XYZ<EOH>\r\n" + record, true, 1},
        {"free text, then the header", "Made by <some> logger <adif_ver:4>1.00 <eoh>" + record,
         true, 1},
        {"text before the tags, no <EOH>", " " + record, false, -1},
        {"plain text", "nothing here", false, -1},
        {"empty", QByteArray(), false, -1},
    };
    for (const auto& c : cases) {
        const AdifParseResult result = ParseAdif(c.bytes);
        EXPECT_EQ(result.hasHeader, c.hasHeader) << c.name;
        // hasHeader is checked first, so the refused cases must also report no header.
        if (c.records < 0) {
            // Refusals share the "no ADIF data" start, and no partial records come with them.
            EXPECT_TRUE(result.error.startsWith("no ADIF data")) << c.name;
            EXPECT_TRUE(result.records.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(result.error, QString()) << c.name;
        // An ASSERT, so records[0] below is never read from an empty vector.
        ASSERT_EQ(result.records.size(), std::size_t(c.records)) << c.name;
        EXPECT_EQ(result.records[0].call, "Q0ABC") << c.name;
    }
}

// ADIF counts the bytes of a value, but some loggers count the characters of UTF-8 text;
// whichever count a file uses, the value is whole and the next tag is not lost.
TEST(AdifParse, Utf8ValuesCountedInBytesOrInCharacters) {
    // "Jože" is four characters but five UTF-8 bytes, so each case's NAME length counts either
    // bytes (5) or characters (4); either way the value and the following record must come out
    // whole.
    const struct {
        const char* name;
        QByteArray name_tag;  // the NAME tag and what follows it up to the next tag
        QString value;
    } cases[] = {
        {"bytes",
         "<NAME:5>Jo\xC5\xBE"
         "e",
         QStringLiteral("Jože")},
        {"bytes, separator",
         "<NAME:5>Jo\xC5\xBE"
         "e ",
         QStringLiteral("Jože")},
        {"bytes, line end",
         "<NAME:5>Jo\xC5\xBE"
         "e\r\n",
         QStringLiteral("Jože")},
        {"bytes, last character wide", "<NAME:4>Jo\xC5\xBE", QStringLiteral("Jož")},
        {"characters",
         "<NAME:4>Jo\xC5\xBE"
         "e",
         QStringLiteral("Jože")},
        {"characters, separator",
         "<NAME:4>Jo\xC5\xBE"
         "e ",
         QStringLiteral("Jože")},
        {"characters, line end",
         "<NAME:4>Jo\xC5\xBE"
         "e\r\n",
         QStringLiteral("Jože")},
        {"characters, last character wide", "<NAME:3>Jo\xC5\xBE", QStringLiteral("Jož")},
        {"characters, two wide",
         "<NAME:4>\xC5\xBD\xC5\xBE"
         "ab",
         QStringLiteral("Žžab")},
        {"Windows-1250",
         "<NAME:4>Jo\x9E"
         "e",
         QStringLiteral("Jože")},
        {"ASCII", "<NAME:4>Joze", QStringLiteral("Joze")},
    };
    for (const auto& c : cases) {
        // A full record follows NAME, so a wrong count would eat part of "<CALL" or leave stray
        // bytes before it, and the checks below would catch it.
        const QByteArray record =
            c.name_tag + "<CALL:5>Q0ABC<QSO_DATE:8>20240309<TIME_ON:4>0705<EOR>";
        // The tag lookup on the bytes must already give the whole name, for example "Jož" from
        // <NAME:3> counting characters and from <NAME:4> counting bytes.
        const AdifTagValue value = FindAdifTagValue(u"NAME", record);
        EXPECT_EQ(value.error, QString()) << c.name;
        EXPECT_EQ(value.value, c.value) << c.name;

        // Two copies of the record after <EOH>: the second shows that the parser found the first
        // record's end and lost no tag.
        const AdifParseResult parsed = ParseAdif("<EOH>" + record + record);
        EXPECT_EQ(parsed.error, QString()) << c.name;
        ASSERT_EQ(parsed.records.size(), 2u) << c.name;
        // Call and date of both records must be intact, which they would not be if NAME's value
        // had taken bytes of the next tag.
        for (const AdifRecord& r : parsed.records) {
            EXPECT_EQ(r.call, "Q0ABC") << c.name;
            EXPECT_EQ(r.qsoDate, "20240309") << c.name;
        }
    }
}

TEST(AdifParse, DamagedTagsStopWithTheirLine) {
    // 99999999999 does not fit an int and is rejected as not an integer; 2147483647 fits but
    // exceeds the input; 50 fits the input size check yet runs past the end.
    const struct {
        const char* record;
        const char* message;  // part of the message
    } cases[] = {
        {"<CALL:x5>Q0ABC<EOR>", "'x5' is not a valid integer value (length of tag <CALL>)"},
        {"<CALL:>Q0ABC<EOR>", "'' is not a valid integer value"},
        {"<CALL:-3>Q0A<EOR>", "the length of tag <CALL> is negative (-3)"},
        {"<CALL:99999999999>Q0ABC<EOR>", "'99999999999' is not a valid integer value"},
        {"<CALL:2147483647>Q0ABC<EOR>", "needs 2147483647 bytes, more than the file holds"},
        {"<CALL:50>Q0ABC<EOR>", "the file is cut short"},
        {"<CALL:5", "tag <CALL: is not closed"},
        {"<NOTES:5:M", "tag <NOTES: is not closed"},
    };
    for (const auto& c : cases) {
        // A good record comes before the damage, so the error must still stop the parse after
        // records were already read.
        const AdifParseResult result =
            ParseAdif(QStringLiteral("<EOH>\n<CALL:5>Q0AAA<EOR>\n\n") + QLatin1String(c.record));
        EXPECT_TRUE(result.error.startsWith("line 4: ")) << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(QLatin1String(c.message))) << result.error.toStdString();
    }
}

// The good record converts field by field; then each fault replaces one field of a copy and must
// produce a message naming that value.
TEST(AdifRecordConversion, ConvertsOrNamesTheFaultyValue) {
    AdifRecord record;
    // The base call drops the prefix before "/", so "QA/Q0ABC" gives BaseCall "Q0ABC".
    record.call = "QA/Q0ABC";
    record.qsoDate = "20240309";
    // Seconds are dropped, not rounded: "070559" gives 07:05:00.
    record.timeOn = "070559";
    record.band = "2M";
    record.mode = "SSB";
    record.stx = "007";
    // SRX "12 ABC" yields 12, so only the part before the space is read as the number; "1.5" below
    // shows that part must be a whole integer.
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
    // Distance and bearing are worked out from kOwn to GRIDSQUARE during conversion.
    EXPECT_EQ(good.qso.QSO_distance, Qrb(kOwn, u"JN75AA"));
    EXPECT_EQ(good.qso.QSO_azimuth, Qtf(kOwn, u"JN75AA"));
    EXPECT_EQ(good.qso.Last_updated, kNow);

    const struct {
        // A pointer to member lets one table damage any string field of a copy of the record.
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
        // Only the one field differs from the good record, so the message can only come from that
        // field.
        bad.*fault.field = QString::fromLatin1(fault.value);
        const AdifQso converted = QsoOfAdifRecord(bad, kOwn, kNow);
        EXPECT_TRUE(converted.error.contains(QLatin1String(fault.message)))
            << fault.value << ": " << converted.error.toStdString();
    }
}

// Megahertz become kilohertz by moving the decimal point in the text, so "1296.20025" gives
// exactly "1296200.25"; a comma works as the point, leading zeros, trailing zeros and surrounding
// spaces go, and "1e3", a sign, two points or a lone "." are no frequency.
TEST(AdifFrequency, MegahertzBecomeKilohertzWithoutLosingADigit) {
    const struct {
        const char* mhz;
        const char* kHz;  // nullptr: not a frequency
    } cases[] = {
        {"144.3", "144300"},     {"144,3", "144300"},
        {"3.5055", "3505.5"},    {"1296.20025", "1296200.25"},
        {"10368.2", "10368200"}, {"7", "7000"},
        {".5", "500"},           {" 0144.300000 ", "144300"},
        {"120000", "120000000"}, {"0", "0"},
        {"", nullptr},           {"1e3", nullptr},
        {"-3.5", nullptr},       {"1.2.3", nullptr},
        {".", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> kHz = KHzOfAdifFrequency(QString::fromLatin1(c.mhz));
        if (c.kHz == nullptr) {
            EXPECT_FALSE(kHz.has_value()) << c.mhz;
        } else {
            // value_or("none") makes a missing result fail the comparison with readable text
            // instead of throwing.
            EXPECT_EQ(kHz.value_or("none"), QString::fromLatin1(c.kHz)) << c.mhz;
        }
    }
}

// The band comes from BAND, else from FREQ; FREQ is kept in kHz. A record on no band of the
// log is refused with the reason.
TEST(AdifRecordConversion, BandFromBandOrFrequencyOrRefused) {
    // Refusals are not errors: a record on no band of the log leaves error empty and sets refusal,
    // so an import can skip it and go on.
    const struct {
        const char* band;
        const char* freq;
        const char* label;  // nullptr: refused
        const char* kept;   // Freq, or the reason of the refusal
    } cases[] = {
        {"2M", "", "144 MHz", ""},
        {"", "144.3", "144 MHz", "144300"},
        {"", "3.5055", "3,5 MHz", "3505.5"},
        {"", "120000", "120 GHz", "120000000"},
        {"80M", "144.3", "3,5 MHz", "144300"},  // BAND decides
        {"", "", nullptr, "it has neither BAND nor FREQ"},
        {"40M", "7.01", nullptr, "the log has no band 40M"},
        {"11M", "", nullptr, "the log has no band 11M"},
        {"", "7.01", nullptr, "FREQ 7.01 MHz lies on no band of the log"},
    };
    // Only the band and frequency change between cases; the call, date and time are always valid.
    for (const auto& c : cases) {
        AdifRecord record;
        record.call = "Q0ABC";
        record.qsoDate = "20240309";
        record.timeOn = "0705";
        record.band = QString::fromLatin1(c.band);
        record.freq = QString::fromLatin1(c.freq);
        const AdifQso converted = QsoOfAdifRecord(record, kOwn, kNow);
        // Every case, refused or not, must convert without an error.
        EXPECT_EQ(converted.error, QString()) << c.band << c.freq;
        if (c.label == nullptr) {
            EXPECT_EQ(converted.refusal, QString::fromLatin1(c.kept)) << c.band << c.freq;
            continue;
        }
        EXPECT_EQ(converted.refusal, QString()) << c.band << c.freq;
        EXPECT_EQ(converted.qso.Band, QString::fromLatin1(c.label)) << c.band << c.freq;
        EXPECT_EQ(converted.qso.Freq, QString::fromLatin1(c.kept)) << c.band << c.freq;
    }
}

// Imports into a real log table of a KVP contest whose own locator is kOwn.
class AdifImportTest : public ::testing::Test {
protected:
    // Creates the table file in the test's own home and opens it; WWL_sent is kOwn so the import
    // measures distances from the same locator as the expectations.
    void SetUp() override {
        CreateLogTable(engine_, home_.File("log.dat"));
        ASSERT_TRUE(OpenLogTable(log_, home_.Path(), "log.dat").opened);
        header_.WWL_sent = kOwn;
        header_.LetnicaLicence = QStringLiteral("85");
    }

    AdifImportResult Import(const QString& records) {
        return ImportAdifText(QStringLiteral("header <EOH>\r\n") + records, log_, header_, kNow);
    }

    // The log's QSOs in the order they were appended.
    std::vector<QsoRecord> Qsos() {
        // Refresh comes first so rows the import wrote are seen; the sort is by Time alone, so
        // each test gives its QSOs distinct times on one date.
        std::vector<QsoRecord> qsos;
        log_.Refresh();
        for (log_.First(); !log_.Eof(); log_.Next()) {
            qsos.push_back(QsoRecord::FromDataset(log_));
        }
        std::sort(qsos.begin(), qsos.end(),
                  [](const QsoRecord& a, const QsoRecord& b) { return a.Time < b.Time; });
        return qsos;
    }

    // Declaration order is initialisation order: engine_ needs home_ for its path and log_ needs
    // engine_, so these members must keep this order.
    TestHome home_;
    TableEngine engine_{home_.File("Temp")};
    Table log_{engine_};
    ContestHeader header_;
};

// Builds one record line; a null optional argument leaves its tag out, and lengths come from
// qstrlen, which counts bytes and so equals characters for the ASCII arguments used.
QString Record(const char* call, const char* time, const char* band, const char* mode,
               const char* stx, const char* srx, const char* grid, const char* exchange = nullptr) {
    // The two-string arg fills %2 and %3 after %1 is set; TIME_ON's length is fixed at 4, so time
    // must have four characters.
    QString text = QStringLiteral("<CALL:%1>%2<QSO_DATE:8>20240309<TIME_ON:4>%3")
                       .arg(qstrlen(call))
                       .arg(QLatin1String(call), QLatin1String(time));
    const std::pair<const char*, const char*> optional[] = {
        {"BAND", band}, {"MODE", mode},       {"STX", stx},
        {"SRX", srx},   {"GRIDSQUARE", grid}, {"SRX_STRING", exchange}};
    for (const auto& [name, value] : optional) {
        if (value != nullptr) {
            text += QStringLiteral("<%1:%2>%3")
                        .arg(QLatin1String(name))
                        .arg(qstrlen(value))
                        .arg(QLatin1String(value));
        }
    }
    // Each record ends with CRLF, so records built here are one per line.
    return text + QStringLiteral("<EOR>\r\n");
}

// Imported QSOs are scored by the contest's rules as if they were posted: the points of their
// mode whatever locator and serial numbers they carry, "D" and no points for a station worked
// before on the band in the mode (its base call, in the log or earlier in the file), and the
// "N" marks of the band recount, the QSOs logged before included.
TEST_F(AdifImportTest, QsosAreScoredByTheContestRulesAsIfPosted) {
    // The earlier QSO is appended directly, so it is in the log before the import and its exchange
    // 60 is already marked "N" on 144 MHz CW.
    LogStore store(log_, engine_);
    QsoRecord old;
    old.Date = QDate(2024, 3, 9);
    old.Time = QTime(6, 0);
    old.Band = "144 MHz";
    old.Sent_QSO_number = 1;
    old.Call = "Q0OLD";
    old.BaseCall = "Q0OLD";
    old.Mode = "CW";
    old.Received_Exchange = "60";
    old.QSO_points = 2;
    old.New_Exchange = "N";
    store.AppendQso(old);

    const AdifImportResult result =
        Import(Record("Q0ABC", "0701", "2m", "CW", "2", "5", "JN75AA", "72") +  // counted
               Record("Q0OLD", "0702", "2m", "CW", "3", "6", "JN75AA", "60") +  // dupe of the log
               Record("Q0ABC", "0703", "2m", "CW", "4", "7", "JN75AA", "72") +  // dupe in the file
               Record("QA/Q0ABC", "0704", "2m", "SSB", "5", "8", nullptr, "72") +  // another mode
               Record("Q0ABC/P", "0705", "2m", "SSB", "6", "9", nullptr, "72") +   // its base call
               Record("Q0ABC", "0706", "70cm", "CW", "7", nullptr, nullptr, "72") +  // band
               Record("Q0DEF", "0707", "2m", "CW", "8", nullptr, nullptr, "5") +     // "5" is "05"
               Record("Q0GHI", "0708", "2m", "FM", "9", "10", "JN75", "72") +        // other mode
               Record("Q0DEF", "0709", "2m", "CW", nullptr, "11", nullptr, "05"));   // no STX
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    // Dupes are written with "D", not refused, so all nine records count as imported.
    EXPECT_EQ(result.imported, 9);

    // Distance must be positive so a computed value cannot pass for the 0 of a QSO without
    // locator.
    const int km = Qrb(kOwn, u"JN75AA");
    ASSERT_GT(km, 0);
    // The table shows CW worth 2 points and SSB and FM 1, and exchange 72 marked "N" once per mode
    // on 144 MHz and again on 432 MHz; dupes keep their distance but lose points and mark.
    const struct {
        const char* band;
        const char* exchange;
        int points;
        const char* mark;
        const char* dupe;
        int distance;
    } expected[] = {
        {"144 MHz", "60", 2, "N", "", 0},  // the QSO logged before
        {"144 MHz", "72", 2, "N", "", km}, {"144 MHz", "60", 0, "", "D", km},
        {"144 MHz", "72", 0, "", "D", km}, {"144 MHz", "72", 1, "N", "", 0},
        {"144 MHz", "72", 0, "", "D", 0},  {"432 MHz", "72", 2, "N", "", 0},
        {"144 MHz", "05", 2, "N", "", 0},  {"144 MHz", "72", 1, "N", "", Qrb(kOwn, u"JN75")},
        {"144 MHz", "05", 0, "", "D", 0},
    };
    // Ten rows: the one logged before plus nine imported, in time order from 06:00.
    const std::vector<QsoRecord> qsos = Qsos();
    ASSERT_EQ(qsos.size(), std::size(expected));
    for (std::size_t i = 0; i < qsos.size(); ++i) {
        const QsoRecord& qso = qsos[i];
        SCOPED_TRACE(qso.Call.toStdString() + " " + qso.Time.toString().toStdString());
        EXPECT_EQ(qso.Band, QLatin1String(expected[i].band));
        EXPECT_EQ(qso.Received_Exchange, QLatin1String(expected[i].exchange));
        EXPECT_EQ(qso.QSO_points, expected[i].points);
        EXPECT_EQ(qso.New_Exchange, QLatin1String(expected[i].mark));
        EXPECT_EQ(qso.Duplicate_QSO, QLatin1String(expected[i].dupe));
        EXPECT_EQ(qso.QSO_distance, expected[i].distance);
    }
    EXPECT_EQ(qsos[1].QSO_azimuth, Qtf(kOwn, u"JN75AA"));
    EXPECT_EQ(qsos[4].QSO_azimuth, 0);  // no locator: no bearing either
    // The 432 MHz QSO had no SRX, so its received number stays empty rather than becoming 0.
    EXPECT_FALSE(qsos[6].Received_QSO_number.has_value());
    // A four-character GRIDSQUARE is kept as given and still yields a distance.
    EXPECT_EQ(qsos[8].Received_WWL, "JN75");
    // A successful import must leave no transaction open on the table.
    EXPECT_FALSE(log_.InTransaction());
}

// An import into a log that holds a QSO with the same key later in Sent_QSO_number order moves
// the "N" to the QSO that now comes first, as the band recount does.
TEST_F(AdifImportTest, TheRecountMovesAnEarlierMarkOfTheLog) {
    // The log's QSO has serial 5 and the "N" for 72 on 3,5 MHz CW; the import adds the same
    // exchange with serial 1, which then comes first and must take the mark.
    LogStore store(log_, engine_);
    QsoRecord later;
    later.Date = QDate(2024, 3, 9);
    later.Time = QTime(8, 0);
    later.Band = "3,5 MHz";
    later.Sent_QSO_number = 5;
    later.Call = "Q0LATE";
    later.BaseCall = "Q0LATE";
    later.Mode = "CW";
    later.Received_Exchange = "72";
    later.QSO_points = 2;
    later.New_Exchange = "N";
    store.AppendQso(later);

    ASSERT_TRUE(Import(Record("Q0EARLY", "0701", "80m", "CW", "1", nullptr, nullptr, "72")).Ok());
    const std::vector<QsoRecord> qsos = Qsos();
    ASSERT_EQ(qsos.size(), 2u);
    EXPECT_EQ(qsos[0].Call, "Q0EARLY");
    EXPECT_EQ(qsos[0].New_Exchange, "N");
    EXPECT_EQ(qsos[1].Call, "Q0LATE");
    EXPECT_EQ(qsos[1].New_Exchange, "");
}

// Each tail fails at a different stage: conversion of a date or STX, parsing a cut or negative
// length, a bad frequency, or the table refusing a second QSO with the same key; any of them must
// undo the whole import.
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
        {"<CALL:5>Q0GHI<QSO_DATE:8>20240309<TIME_ON:4>0703<FREQ:5>3,5.1<EOR>",
         "'3,5.1' is not a valid frequency (FREQ of Q0GHI)"},
        // the same QSO twice (date, time, band, number and call) is refused by the table
        {Record("Q0ABC", "0701", "2m", "CW", "1", "5", "JN75AA"), "line 4: "},
    };
    // After each failing case the log must be empty again, so the next case starts from the same
    // state.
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
    // 37 is odd, so i * 37 runs through all 256 residues for each 256 values of i: every byte
    // value appears exactly twice.
    for (int i = 0; i < 512; ++i) {
        bytes += static_cast<char>((i * 37 + 11) % 256);
    }
    const QString path = home_.File("binary.adi");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A short record and an unclosed tag follow the noise, so the file ends in damage whatever the
    // noise does.
    file.write(bytes + "<CALL:3>Q0A<EOR><CALL:9");
    file.close();
    const AdifImportResult result = ImportAdifFile(path, log_, header_, kNow);
    EXPECT_FALSE(result.Ok());
    // File errors put the path before the line, so the message names where to look.
    EXPECT_TRUE(result.error.startsWith("File " + path + ", line ")) << result.error.toStdString();
    EXPECT_TRUE(Qsos().empty());

    // A file that cannot be opened gives its own message, not a parse error.
    const AdifImportResult missing = ImportAdifFile(home_.File("missing.adi"), log_, header_, kNow);
    EXPECT_TRUE(missing.error.startsWith("Cannot read file ")) << missing.error.toStdString();
}

// A file as earlier versions of the program wrote it (ADIF 1.00 header, QRB) reads back with
// its QSOs, and what they are written as reads back the same again.
TEST_F(AdifImportTest, AnOlderFileOfOursReadsBack) {
    // The distance's text length becomes the QRB tag length.
    const QString km = QString::number(Qrb(kOwn, u"JN75AA"));
    // Mixed-case tag names, a lower-case <eor>, a "1.25cm" band, empty SRX and GRIDSQUARE and tags
    // the log has no field for must all be accepted.
    const QString file =
        QStringLiteral(
            "Orvanto ver 1.0 build 44 test\r\n<adif_ver:4>1.00\r\n<eoh>\r\n"
            "<Call:5>Q0ABC<QSO_DATE:8>20240309<TIME_ON:4>0705<MODE:2>CW<BAND:2>2m\r\n"
            "<RST_SENT:3>599<STX:1>1<RST_RCVD:3>579<SRX:2>12\r\n"
            "<GRIDSQUARE:6>JN75AA<QRB:%1>%2<CONTEST_ID:3>KVP\r\n<eor>\r\n"
            "<Call:8>QA/Q0XYZ<QSO_DATE:8>20240309<TIME_ON:4>0710<MODE:3>SSB<BAND:6>1.25cm\r\n"
            "<RST_SENT:2>59<STX:1>2<RST_RCVD:2>57<SRX:0>\r\n"
            "<GRIDSQUARE:0><QRB:1>0<CONTEST_ID:3>KVP\r\n<eor>\r\n")
            .arg(km.size())
            .arg(km);

    const AdifImportResult result = ImportAdifText(file, log_, header_, kNow);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    const std::vector<QsoRecord> read = Qsos();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Call, "Q0ABC");
    EXPECT_EQ(read[0].Date, QDate(2024, 3, 9));
    EXPECT_EQ(read[0].Time, QTime(7, 5));
    EXPECT_EQ(read[0].Band, "144 MHz");
    EXPECT_EQ(read[0].Mode, "CW");
    EXPECT_EQ(read[0].Sent_RST, "599");
    EXPECT_EQ(read[0].Sent_QSO_number, 1);
    EXPECT_EQ(read[0].Received_RST, "579");
    EXPECT_EQ(read[0].Received_QSO_number, 12);
    EXPECT_EQ(read[0].Received_WWL, "JN75AA");
    EXPECT_EQ(read[0].QSO_distance, km.toInt());
    EXPECT_EQ(read[1].Call, "QA/Q0XYZ");
    EXPECT_EQ(read[1].BaseCall, "Q0XYZ");
    EXPECT_EQ(read[1].Band, "24 GHz");
    EXPECT_EQ(read[1].Mode, "SSB");
    EXPECT_FALSE(read[1].Received_QSO_number.has_value());
    EXPECT_EQ(read[1].Received_WWL, "");

    // Export what was read and import it again after clearing the table.
    const QByteArray written =
        ExportBytes(AdifLines(read, "KVP", "Orvanto ver 1.0 build 44 test", ""));
    // Rows are deleted until the table is empty, so the second import cannot collide with the
    // first on the table's key.
    for (log_.First(); !log_.IsEmpty();) {
        log_.Delete();
    }
    ASSERT_TRUE(ImportAdif(written, log_, header_, kNow).Ok());
    // Whole-record equality: nothing may be lost or changed in the round trip, Last_updated
    // included, since both imports use kNow.
    EXPECT_EQ(Qsos(), read);
}

// A record the log cannot hold is left out and named; a value too long for its field is cut
// and named; the rest of the file is imported.
TEST_F(AdifImportTest, RefusedRecordsAndCutValuesAreNamed) {
    // Three records are refused (a 15-character call, a band the log lacks, no band at all); the
    // fourth is imported with Mode, Received_Exchange and Received_WWL cut to their field widths
    // of 6, 10 and 6.
    const AdifImportResult result =
        Import(Record("Q0ABCDEFGHIJKLM", "0701", "2m", "CW", "1", "5", "JN75AA") +
               Record("Q0ABC", "0702", "40m", "CW", "2", "6", nullptr) +
               Record("Q0DEF", "0703", nullptr, "CW", "3", "7", nullptr) +
               "<CALL:5>Q0GHI<QSO_DATE:8>20240309<TIME_ON:4>0704<FREQ:5>3.505<MODE:12>DIGITALVOICE"
               "<STX:1>4<SRX:1>8<SRX_STRING:11>12345678901<GRIDSQUARE:8>JN75AA12<EOR>\r\n");
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.imported, 1);
    // Refused records count apart from imported ones and do not make the result fail.
    EXPECT_EQ(result.refused, 3);
    // Notes come in line order; a refusal names the call after its line, a cut names the call in
    // brackets and shows old and new value.
    EXPECT_EQ(result.notes,
              QStringList({
                  "line 2: QSO with Q0ABCDEFGHIJKLM refused: the call has 15 characters, the "
                  "log's call field holds 14",
                  "line 3: QSO with Q0ABC refused: the log has no band 40M",
                  "line 4: QSO with Q0DEF refused: it has neither BAND nor FREQ",
                  "line 5 (Q0GHI): Mode 'DIGITALVOICE' cut to 'DIGITA' (the field holds 6)",
                  "line 5 (Q0GHI): Received_Exchange '12345678901' cut to '1234567890' (the "
                  "field holds 10)",
                  "line 5 (Q0GHI): Received_WWL 'JN75AA12' cut to 'JN75AA' (the field holds 6)",
              }));
    const std::vector<QsoRecord> qsos = Qsos();
    ASSERT_EQ(qsos.size(), 1u);
    EXPECT_EQ(qsos[0].Call, "Q0GHI");
    EXPECT_EQ(qsos[0].Band, "3,5 MHz");
    // FREQ 3.505 MHz is stored as "3505" kHz and places the QSO on 3,5 MHz.
    EXPECT_EQ(qsos[0].Freq, "3505");
    EXPECT_EQ(qsos[0].Mode, "DIGITA");
    EXPECT_EQ(qsos[0].Received_Exchange, "1234567890");
    EXPECT_EQ(qsos[0].Received_WWL, "JN75AA");
    EXPECT_EQ(qsos[0].QSO_distance, Qrb(kOwn, u"JN75AA"));
}

TEST_F(AdifImportTest, TooLargeOrUnreadableFilesGiveAMessage) {
    const QString large = home_.File("large.adi");
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Resizing without writing makes a file one byte over the limit cheaply; the message shows
        // the size is checked before any data is read.
        ASSERT_TRUE(file.resize(kAdifMaxBytes + 1));  // sparse: nothing is written
    }
    const AdifImportResult tooLarge = ImportAdifFile(large, log_, header_, kNow);
    EXPECT_EQ(tooLarge.error, "File " + large + " is too large for an ADIF file (more than " +
                                  QString::number(kAdifMaxBytes) + " bytes)");

    const QString text = home_.File("text.adi");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Just some notes, no ADIF here.\r\n");
    }
    const AdifImportResult noData = ImportAdifFile(text, log_, header_, kNow);
    // The error for a file without ADIF data prefixes the path and ends with "No QSO was
    // imported."
    EXPECT_EQ(noData.error, "File " + text +
                                ", no ADIF data: the file neither begins with a tag (\"<\") nor "
                                "has a header ended by <EOH>. No QSO was imported.");
    EXPECT_EQ(noData.imported, 0);
}

// What the export writes, the import reads back: band, frequency, received exchange and the
// rest of what the file carries.
TEST_F(AdifImportTest, ExportedQsosComeBack) {
    // Three QSOs cover a frequency with one decimal, a call with prefix and suffix plus a locator
    // but no received number, and a 1,3 GHz frequency with two decimals and an empty exchange.
    QsoRecord cw;
    cw.Date = QDate(2024, 3, 9);
    cw.Time = QTime(7, 5);
    cw.Band = "3,5 MHz";
    cw.Freq = "3505.5";
    cw.Sent_QSO_number = 1;
    cw.Call = "Q0ABC";
    cw.BaseCall = "Q0ABC";
    cw.Mode = "CW";
    cw.Sent_RST = "599";
    cw.Received_RST = "579";
    cw.Received_QSO_number = 12;
    cw.Received_Exchange = "72";
    QsoRecord ssb = cw;
    ssb.Time = QTime(7, 10);
    ssb.Band = "144 MHz";
    ssb.Freq = "";
    ssb.Call = "QA/Q0XYZ/P";
    ssb.BaseCall = "Q0XYZ";
    ssb.Mode = "SSB";
    ssb.Sent_RST = "59";
    ssb.Received_RST = "57";
    ssb.Received_QSO_number.reset();
    ssb.Received_Exchange = "05";
    ssb.Received_WWL = "JN75AA";
    // The second export below compares the whole text, so the distance written must equal the one
    // the import derives from Received_WWL.
    ssb.QSO_distance = Qrb(kOwn, u"JN75AA");  // as the import works it out
    QsoRecord high = cw;
    high.Time = QTime(7, 20);
    high.Band = "1,3 GHz";
    high.Freq = "1296200.25";
    high.Received_Exchange = "";
    const std::vector<QsoRecord> written{cw, ssb, high};

    const QStringList lines = AdifLines(written, "KVP", "Orvanto ver 1.0 build 44 test", "85");
    // The fourth AdifLines argument, "85", is written as STX_STRING next to the sent serial.
    EXPECT_EQ(lines[4],
              "<RST_SENT:3>599<STX:1>1<STX_STRING:2>85<RST_RCVD:3>579<SRX:2>12"
              "<SRX_STRING:2>72");
    const AdifImportResult result = ImportAdif(ExportBytes(lines), log_, header_, kNow);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.imported, 3);
    // No notes: every exported value fits its field and passes the import's checks.
    EXPECT_EQ(result.notes, QStringList());
    const std::vector<QsoRecord> read = Qsos();
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const QsoRecord& a = written[i];
        const QsoRecord& b = read[i];
        SCOPED_TRACE(a.Call.toStdString());
        EXPECT_EQ(b.Date, a.Date);
        EXPECT_EQ(b.Time, a.Time);
        EXPECT_EQ(b.Band, a.Band);
        EXPECT_EQ(b.Freq, a.Freq);
        EXPECT_EQ(b.Call, a.Call);
        EXPECT_EQ(b.BaseCall, a.BaseCall);
        EXPECT_EQ(b.Mode, a.Mode);
        EXPECT_EQ(b.Sent_RST, a.Sent_RST);
        EXPECT_EQ(b.Received_RST, a.Received_RST);
        EXPECT_EQ(b.Sent_QSO_number, a.Sent_QSO_number);
        EXPECT_EQ(b.Received_QSO_number, a.Received_QSO_number);
        EXPECT_EQ(b.Received_Exchange, a.Received_Exchange);
        EXPECT_EQ(b.Received_WWL, a.Received_WWL);
    }
    // And written again, the file is the same.
    EXPECT_EQ(AdifLines(read, "KVP", "Orvanto ver 1.0 build 44 test", "85").join(u'\n'),
              lines.join(u'\n'));
}

// Modes that ADIF's MODE cannot give back (a cross mode is written as the mode it sends) come
// back from the field the export keeps them in.
TEST_F(AdifImportTest, TheLogsOwnModesComeBack) {
    // Cross modes such as "S/C" and "C/S" sit next to plain ones; each must come back exactly.
    const char* const modes[] = {"CW", "SSB", "S/C", "C/S", "FM", "RTTY"};
    std::vector<QsoRecord> written;
    for (const char* mode : modes) {
        QsoRecord qso;
        qso.Date = QDate(2024, 3, 9);
        // Distinct minutes, serials and calls keep the six QSOs apart in the table and in Qsos'
        // time order.
        qso.Time = QTime(7, static_cast<int>(written.size()));
        qso.Band = "3,5 MHz";
        qso.Sent_QSO_number = static_cast<int>(written.size()) + 1;
        qso.Call = QStringLiteral("Q0A%1").arg(written.size());
        qso.Mode = QString::fromLatin1(mode);
        written.push_back(qso);
    }
    const QByteArray file = ExportBytes(AdifLines(written, "KVP", "Orvanto ver 1.0 build 44", ""));
    ASSERT_TRUE(ImportAdif(file, log_, header_, kNow).Ok());
    const std::vector<QsoRecord> read = Qsos();
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].Mode, written[i].Mode);
    }
}

// Every imported QSO goes out again in EDI, Cabrillo and ADIF: a call of anything but letters,
// digits and "/", or a value holding EDI's separator, a line break, a control character or
// (in a column of the Cabrillo line) white space, would hide in the log or break the file it is
// written to. Such a record is left out and named
// (unseen characters as code points); the rest of the file is imported.
TEST_F(AdifImportTest, ValuesTheExportsCannotCarryAreRefusedWithTheirRecord) {
    // Each refused record breaks one rule; the notes show unseen characters as <U+XXXX>, and a
    // byte sequence that is not valid UTF-8 appears as U+FFFD.
    const QString kCallRule = QStringLiteral(": a call is letters, digits and \"/\"");
    const struct {
        QByteArray record;  // before the date, time and band
        QString call;       // as the note shows it
        QString reason;
    } refused[] = {
        {"<CALL:6>Q0AB;C", "Q0AB;C", "the call 'Q0AB;C' holds ';' (U+003B)" + kCallRule},
        {"<CALL:8>Q0ABD\xEF\xBB\xBF", "Q0ABD<U+FEFF>",
         "the call 'Q0ABD<U+FEFF>' holds U+FEFF" + kCallRule},
        {"<CALL:5>Q0AB\x81", u"Q0AB\uFFFD"_s,
         u"the call 'Q0AB\uFFFD' holds '\uFFFD' (U+FFFD)"_s + kCallRule},
        {"<CALL:5>Q0 AB", "Q0 AB", "the call 'Q0 AB' holds ' ' (U+0020)" + kCallRule},
        {"<CALL:6>Q0\xC3\x84"
         "BC",
         u"Q0\u00C4BC"_s, u"the call 'Q0\u00C4BC' holds '\u00C4' (U+00C4)"_s + kCallRule},
        {"<CALL:5>Q0ABC<SRX_STRING:3>7;2", "Q0ABC",
         "Received_Exchange '7;2' holds ';', which separates the fields of an EDI line"},
        {"<CALL:5>Q0ABC<RST_SENT:5>59\r\n9", "Q0ABC",
         "Sent_RST '59<U+000D><U+000A>9' holds a line break, which would split the exported "
         "line"},
        {"<CALL:5>Q0ABC<GRIDSQUARE:6>JN7\t5A", "Q0ABC",
         "Received_WWL 'JN7<U+0009>5A' holds the control character U+0009, which no exported "
         "file carries"},
        {"<CALL:5>Q0ABC<MODE:3>C;W", "Q0ABC",
         "Mode 'C;W' holds ';', which separates the fields of an EDI line"},
        {"<CALL:5>Q0ABC<SRX_STRING:5>12 AB", "Q0ABC",
         "Received_Exchange '12 AB' holds white space, which would split a column of the "
         "Cabrillo line"},
    };
    // The expected notes are built alongside the file, line by line.
    QByteArray file = "header <EOH>\r\n";
    QStringList notes;
    int line = 2;
    for (const auto& c : refused) {
        // Each record gets a valid date, time and band, so its refusal can only come from the
        // value under test.
        file += c.record + "<QSO_DATE:8>20240309<TIME_ON:4>0700<BAND:3>80m<EOR>\r\n";
        notes << QStringLiteral("line %1: QSO with %2 refused: %3").arg(line).arg(c.call, c.reason);
        // A value holding a line break moves the following records down a line, so the line
        // counter adds the record's newlines.
        line += static_cast<int>(c.record.count('\n')) + 1;
    }
    // What the exports can carry: "<" in a value, letters beyond ASCII in the exchange.
    file +=
        "<CALL:10>qa/q0abc/p<QSO_DATE:8>20240309<TIME_ON:4>0701<BAND:3>80m<MODE:2>CW"
        "<SRX_STRING:4>7<2\xC5\xBD<EOR>\r\n";
    const AdifImportResult result = ImportAdif(file, log_, header_, kNow);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(result.refused, static_cast<int>(std::size(refused)));
    EXPECT_EQ(result.notes, notes);
    const std::vector<QsoRecord> qsos = Qsos();
    ASSERT_EQ(qsos.size(), 1u);
    EXPECT_EQ(qsos[0].Call, "QA/Q0ABC/P");
    EXPECT_EQ(qsos[0].Received_Exchange, u"7<2\u017D"_s);
}

// A byte-order mark where a file starts is no part of its first value.
TEST_F(AdifImportTest, AByteOrderMarkWhereTheFileStartsIsSkipped) {
    // Tried once without and once with a header after the byte-order mark.
    const QByteArray record = "<CALL:5>Q0ABC<QSO_DATE:8>20240309<TIME_ON:4>0700<BAND:3>80m<EOR>";
    for (const QByteArray& file :
         {"\xEF\xBB\xBF" + record, QByteArray("\xEF\xBB\xBF<ADIF_VER:5>3.1.4<EOH>") + record}) {
        // The table is cleared each time so the same QSO imported twice does not hit the table's
        // key.
        for (log_.First(); !log_.IsEmpty();) {
            log_.Delete();
        }
        const AdifImportResult result = ImportAdif(file, log_, header_, kNow);
        ASSERT_TRUE(result.Ok()) << result.error.toStdString();
        EXPECT_EQ(result.notes, QStringList());
        const std::vector<QsoRecord> qsos = Qsos();
        ASSERT_EQ(qsos.size(), 1u);
        EXPECT_EQ(qsos[0].Call, "Q0ABC");
    }
}
