/*
 * Checks ImportEdi and ImportEdiFile, which read an EDI file into a ContestHeader and add its QSOs
 * to a log table. They return an EdiImportResult holding an outcome, an error text and line,
 * counts of imported and refused QSOs, notes, and the log's record count. Tests build their input
 * from the import-144.edi fixture with single lines replaced, then check the header, the stored
 * records and the result. Tests that import more than once make a new EdiTestLog and ContestHeader
 * each round, so records and header values don't carry over. Failures are checked to keep what was
 * read before them and to leave the log alone when no QSO was read.
 */
#include "EdiTestLog.h"

#include "formats/EdiReader.h"
#include "log/Locator.h"
#include "platform/TextCodec.h"

using namespace orvanto;
using namespace Qt::StringLiterals;

namespace {

using Outcome = EdiImportResult::Outcome;

// Decodes as Latin-1 and drops empty parts, so list index i is file line i + 1.
QStringList Lines(const QString& path) {
    return QString::fromLatin1(ReadBytes(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Joins with CRLF, ends the last line too, and encodes as Windows-1250, the encoding the reader is
// also tested with.
QByteArray Bytes(const QStringList& lines) {
    return EncodeWindows1250(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// The 144 MHz fixture with one line replaced (1-based).
QByteArray WithLine(int number, const QString& text) {
    // number is 1-based, like the result's errorLine, so callers pass the same number they expect
    // back.
    QStringList lines = Lines(TestDataFile("import-144.edi"));
    lines[number - 1] = text;
    return Bytes(lines);
}

// Builds a QSO that is already in the log before an import, on 3,5 MHz in May, apart from the
// fixture's 144 MHz June QSOs. minute and number keep two such records distinct.
QsoRecord Logged(int minute, int number) {
    QsoRecord qso;
    qso.Date = QDate(2024, 5, 1);
    qso.Time = QTime(9, minute);
    qso.Band = QStringLiteral("3,5 MHz");
    qso.Sent_QSO_number = number;
    qso.Call = QStringLiteral("Q0OLD");
    return qso;
}

class EdiReaderTest : public ::testing::Test {
protected:
    // Passes deleteExisting as a plain bool; other tests pass a callable instead, which ImportEdi
    // calls to ask whether to delete.
    EdiImportResult Import(const QByteArray& bytes, bool deleteExisting = false) {
        return ImportEdi(bytes, QStringLiteral("in.edi"), header_, log_.table, deleteExisting);
    }

    EdiTestLog log_;
    ContestHeader header_;
};

}  // namespace

TEST_F(EdiReaderTest, ReadsHeaderRemarksAndTheAnnouncedNumberOfQsos) {
    // Set before the import so the test can show which header values the file does not overwrite.
    header_.Adress2 = QStringLiteral("kept");
    header_.Comments[0] = QStringList{QStringLiteral("common")};
    const EdiImportResult result =
        ImportEdiFile(TestDataFile("import-144.edi"), header_, log_.table, false);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.imported, 5);  // the file holds six QSO lines but announces five
    EXPECT_EQ(result.logRecords, 5);
    EXPECT_EQ(result.StatusText(), "Imported 5 QSO's");
    // bandIndex 3 is the band the import chose for 144 MHz. Band(3) and Comments[3] below are read
    // at that index, and Comments[0] stays as set.
    EXPECT_EQ(result.bandIndex, 3);

    EXPECT_EQ(header_.ContestName, "Test Contest");
    EXPECT_EQ(header_.DateStart, QDate(2024, 6, 1));
    EXPECT_EQ(header_.DateEnd, QDate(2024, 6, 2));
    EXPECT_EQ(header_.Call, "Q0XYZ/P");
    EXPECT_EQ(header_.WWL_sent, "JN76TO");
    EXPECT_EQ(header_.Adress2, "kept");  // an empty PAdr2 does not replace it
    EXPECT_EQ(header_.RHBBS, "a@b.c");
    const BandEquipment& band = header_.Band(3);
    EXPECT_TRUE(band.Band);
    EXPECT_EQ(band.Category, "SINGLE");
    EXPECT_EQ(band.TXPower, "1500");  // an empty SPowe keeps the power
    EXPECT_EQ(band.Antennas, "Yagi");
    EXPECT_EQ(band.HeightAboveGround, "");  // "12" without ";" is the height above sea
    EXPECT_EQ(band.HeightAboveSea, "12");
    EXPECT_EQ(header_.Comments[3], (QStringList{"First remark", "Second remark"}));
    EXPECT_EQ(header_.Comments[0], QStringList{"common"});
    EXPECT_FALSE(header_.SameCommentForAllBands);

    const auto records = log_.Records();
    ASSERT_EQ(records.size(), 5u);
    const QsoRecord& first = records[0];
    EXPECT_EQ(first.Date, QDate(2024, 6, 1));
    EXPECT_EQ(first.Time, QTime(14, 2));
    EXPECT_EQ(first.Band, "144 MHz");
    EXPECT_EQ(first.Mode, "SSB");
    EXPECT_EQ(first.Sent_QSO_number, 1);
    EXPECT_EQ(first.Received_QSO_number, 12);
    // Checked to be positive so the distance equality below cannot pass with both sides 0.
    const int qrb = Qrb(u"JN76TO", u"JN86AA");
    EXPECT_GT(qrb, 0);
    EXPECT_EQ(first.QSO_distance, qrb);
    EXPECT_EQ(first.QSO_azimuth, Qtf(u"JN76TO", u"JN86AA"));
    EXPECT_TRUE(first.Last_updated.isValid());

    const QsoRecord& second = records[1];
    EXPECT_EQ(second.Call, "QA/Q0BBB/P");
    EXPECT_EQ(second.BaseCall, "Q0BBB");
    EXPECT_EQ(second.Mode, "CW");
    EXPECT_EQ(second.Sent_QSO_number, 2);  // written without padding
    EXPECT_EQ(second.Received_WWL, "JN76??");
    EXPECT_EQ(second.QSO_distance, 0);
    EXPECT_EQ(second.QSO_azimuth, kNoBearing);
    EXPECT_EQ(second.New_WWL, "N");

    // The rules score every QSO, whatever the file claims: the points of its mode (a received
    // number of 0 or none takes nothing away), and none for the station worked again in the
    // same mode; the "N" marks are the band recount's.
    EXPECT_EQ(records[2].Mode, "FM");
    EXPECT_EQ(records[2].Received_QSO_number, 0);
    EXPECT_EQ(records[2].QSO_distance, Qrb(u"JN76TO", u"JN65AB"));
    EXPECT_EQ(records[3].Mode, "ATV");
    EXPECT_FALSE(records[3].Received_QSO_number.has_value());
    const struct {
        int points;
        const char* mark;
        const char* dupe;
    } expected[] = {{1, "N", ""}, {2, "N", ""}, {1, "N", ""}, {1, "N", ""}, {0, "", "D"}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(records[i].Call.toStdString());
        EXPECT_EQ(records[i].QSO_points, expected[i].points);
        EXPECT_EQ(records[i].New_Exchange, QLatin1String(expected[i].mark));
        EXPECT_EQ(records[i].Duplicate_QSO, QLatin1String(expected[i].dupe));
    }
    EXPECT_EQ(records[4].QSO_distance, qrb);
}

// A QSO line's date carries its own year, taken in the century of the contest's start: a
// contest over New Year dates its QSOs after midnight in the new year.
TEST_F(EdiReaderTest, TheQsoLineGivesTheYearInTheCenturyOfTheStart) {
    // The last case has a start in 1999, so "99" is read as 1999 and not as the next century.
    const struct {
        const char* tdate;
        const char* date;
        QDate stored;
    } cases[] = {
        {"20071231;20080101", "071231", QDate(2007, 12, 31)},
        {"20071231;20080101", "080101", QDate(2008, 1, 1)},
        {"20240601;20240602", "240602", QDate(2024, 6, 2)},
        {"19991231;19991231", "991231", QDate(1999, 12, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        QStringList lines = Lines(TestDataFile("import-144.edi"));
        // Index 2 is TDate, index 40 the [QSORecords;n] line and index 41 the first QSO line.
        // Announcing 1 keeps the fixture's later QSO lines from being read.
        lines[2] = QStringLiteral("TDate=") + QLatin1String(c.tdate);
        lines[40] = QStringLiteral("[QSORecords;1]");
        lines[41] =
            QStringLiteral("%1;0001;Q0AAA;1;59;001;59;012;;JN86AA;;;;;").arg(QLatin1String(c.date));
        EdiTestLog log;
        ContestHeader header;
        ASSERT_TRUE(ImportEdi(Bytes(lines), "in.edi", header, log.table, false).Ok());
        const auto records = log.Records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].Date, c.stored);
    }
}

TEST_F(EdiReaderTest, WrongKeyLinesGiveTheBoxTextWithTheLineNumber) {
    struct Case {
        int line;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {1, "[REG1TEST;2]", "(line1 must be '[REG1TEST;1]')"},
        {2, "Name=Test", "(line2 must be 'TName=')"},
        {5, "PWWL=JN76TO", "(line5 must be 'PWWLo=')"},
        {10, "PBand=145 MHz", "(line10 must be 'Unknown frequency 145 MHz')"},
        {27, "SAnt=12;300", "(line27 must be 'SAntH=')"},
        {37, "CODX=", "(line37 must be 'CODXC=')"},
        {38, "[Remark]", "(line38 must be '[Remarks]')"},
    };
    for (const Case& c : cases) {
        ContestHeader header;
        const EdiImportResult result = ImportEdi(WithLine(c.line, QString::fromLatin1(c.text)),
                                                 "/tmp/x.edi", header, log_.table, false);
        // errorLine equals the 1-based line that was replaced.
        EXPECT_EQ(result.outcome, Outcome::FormatError) << c.line;
        EXPECT_EQ(result.error,
                  QStringLiteral("Error: file /tmp/x.edi is not an vaild edi file ") + c.message);
        EXPECT_EQ(result.errorLine, c.line);
        EXPECT_EQ(result.imported, 0);
    }
    // All errors sit in the header, before any QSO line, so the shared log_ stays empty across all
    // cases.
    EXPECT_TRUE(log_.Records().empty());
}

TEST_F(EdiReaderTest, OperatorLinesAreNotChecked) {
    QStringList lines = Lines(TestDataFile("import-144.edi"));
    lines[20] = QStringLiteral("anything");
    lines[21] = QString();
    EXPECT_TRUE(Import(Bytes(lines)).Ok());
}

TEST_F(EdiReaderTest, HeaderFieldsBeforeAnErrorStaySet) {
    const EdiImportResult result = Import(WithLine(10, QStringLiteral("PBand=145 MHz")));
    EXPECT_EQ(result.outcome, Outcome::FormatError);
    EXPECT_EQ(header_.ContestName, "Test Contest");
    EXPECT_EQ(header_.WWL_sent, "JN76TO");
    EXPECT_TRUE(header_.RName.isEmpty());  // line 13 was not reached
}

TEST_F(EdiReaderTest, ConversionErrorKeepsTheQsosReadBeforeIt) {
    struct Case {
        const char* line44;  // the third QSO line
        const char* message;
    };
    const Case cases[] = {
        {"240601;1404;Q0CCC;x;59;003;59;1;;JN65AB;77;;;;", "'x' is not a valid integer value"},
        {"240601;1404;Q0CCC;6;59;3a;59;1;;JN65AB;77;;;;", "'3a' is not a valid integer value"},
        {"240601;1404;Q0CCC;6;59;003;59;1;;JN65AB;7.5;;;;", "'7.5' is not a valid integer value"},
        {"241301;1404;Q0CCC;6;59;003;59;1;;JN65AB;77;;;;", "Invalid argument to date encode"},
        {"240601;2460;Q0CCC;6;59;003;59;1;;JN65AB;77;;;;", "Invalid argument to time encode"},
        {"", "'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        EdiTestLog log;
        ContestHeader header;
        const EdiImportResult result = ImportEdi(WithLine(44, QString::fromLatin1(c.line44)),
                                                 "in.edi", header, log.table, false);
        EXPECT_EQ(result.outcome, Outcome::ValueError) << c.line44;
        EXPECT_EQ(result.error, QString::fromLatin1(c.message));
        EXPECT_EQ(result.errorLine, 44);
        EXPECT_EQ(result.imported, 2);
        EXPECT_EQ(result.logRecords, 2);
        EXPECT_EQ(log.Records().size(), 2u);
    }
}

// The exchange is a two-digit year: one written with a single digit is stored with its
// leading 0, so it makes the same multiplier as the one typed in the log.
TEST_F(EdiReaderTest, OneDigitExchangeIsStoredWithItsLeadingZero) {
    const struct {
        const char* exchange;
        const char* stored;
    } cases[] = {{"5", "05"}, {"05", "05"}, {"72", "72"}, {"", ""}, {"123", "123"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange);
        EdiTestLog log;
        ContestHeader header;
        const QString line =
            QStringLiteral("240601;1402;Q0AAA;2;599;001;599;012;%1;JN86AA;;;;;").arg(c.exchange);
        ASSERT_TRUE(ImportEdi(WithLine(42, line), "in.edi", header, log.table, false).Ok());
        const auto records = log.Records();
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0].Call, "Q0AAA");
        EXPECT_EQ(records[0].Received_Exchange, QString::fromLatin1(c.stored));
    }
}

// The log would cut a value too long for its field without a word: the import cuts it itself
// and names it (the marks of the file are not stored, so they are not cut either). A call too long
// for the call field cannot be a call: its line is left out and named, and the lines after it are
// read.
TEST_F(EdiReaderTest, TooLongValuesAreCutOrTheirQsoRefusedAndNamed) {
    QStringList lines = Lines(TestDataFile("import-144.edi"));
    lines[41] = QStringLiteral("240601;1402;Q0AAAAAAAAAAAAA;1;59;001;59;012;;JN86AA;;;;;");
    lines[42] =
        QStringLiteral("240601;1403;Q0BBB;2;5999;002;599x;7;12345678901;JN86AA12;150;NEW;N;;");
    lines[43] = QStringLiteral("240601;1404;Q0CCC;6;59;003;59;1;;JN65AB;77;;;;DUPE");
    const EdiImportResult result = Import(Bytes(lines));
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    // Five QSOs are announced and one is refused, which leaves 4 imported. The refused one is not
    // counted as imported.
    EXPECT_EQ(result.imported, 4);
    EXPECT_EQ(result.refused, 1);
    // A refused QSO is named only with its line; a cut one names line, call, field, old and new
    // value and field size, one note per field, in field order.
    EXPECT_EQ(result.notes,
              QStringList({
                  "line 42: QSO with Q0AAAAAAAAAAAAA refused: the call has 15 characters, the "
                  "log's call field holds 14",
                  "line 43 (Q0BBB): Sent_RST '5999' cut to '599' (the field holds 3)",
                  "line 43 (Q0BBB): Received_RST '599x' cut to '599' (the field holds 3)",
                  "line 43 (Q0BBB): Received_Exchange '12345678901' cut to '1234567890' (the "
                  "field holds 10)",
                  "line 43 (Q0BBB): Received_WWL 'JN86AA12' cut to 'JN86AA' (the field holds 6)",
              }));

    const auto records = log_.Records();
    ASSERT_EQ(records.size(), 4u);
    const QsoRecord& cut = records[0];
    EXPECT_EQ(cut.Call, "Q0BBB");
    EXPECT_EQ(cut.Sent_RST, "599");
    EXPECT_EQ(cut.Received_RST, "599");
    EXPECT_EQ(cut.Received_Exchange, "1234567890");
    EXPECT_EQ(cut.Received_WWL, "JN86AA");
    EXPECT_EQ(cut.QSO_distance, Qrb(u"JN76TO", u"JN86AA"));  // from the locator as stored
    EXPECT_EQ(cut.New_Exchange, "N");
    // The file's marks are not taken: the rules and the band recount set them.
    EXPECT_EQ(records[1].Duplicate_QSO, "");
    EXPECT_EQ(records[1].QSO_points, 1);
}

TEST_F(EdiReaderTest, NonNumericCountAndDateAreConversionErrors) {
    // The count and the TDate year-month-day are parsed as integers. The error quotes the part
    // that fails: 'xx' is the month.
    EXPECT_EQ(Import(WithLine(41, QStringLiteral("[QSORecords;five]"))).error,
              "'five' is not a valid integer value");
    EXPECT_EQ(Import(WithLine(3, QStringLiteral("TDate=2024xx01;20240602"))).error,
              "'xx' is not a valid integer value");
    EXPECT_TRUE(log_.Records().empty());
}

TEST_F(EdiReaderTest, ModeCodesMapBothWaysAndUnknownCodesReadAsNone) {
    QStringList lines = Lines(TestDataFile("import-144.edi"));
    // The count is set to 12 and all fixture QSO lines are dropped, so only the twelve lines below
    // are read.
    lines[40] = QStringLiteral("[QSORecords;12]");
    lines.erase(lines.begin() + 41, lines.end());
    const char* modes[] = {"NONE", "SSB", "CW", "S/C", "C/S", "AM", "FM", "RTTY", "SSTV", "ATV"};
    for (int code = 0; code <= 9; ++code) {
        // %1 gets the code padded to two digits and %2 the plain code. For code 3 this gives time
        // "1003", call Q0A03, mode field 3 and sent number 03, so calls and keys differ per line.
        lines << QStringLiteral("240601;10%1;Q0A%1;%2;59;%1;59;1;;JN86AA;1;;;;")
                     .arg(code, 2, 10, QLatin1Char('0'))
                     .arg(code);
    }
    // Code 12 is out of the 0 to 9 range and the next line has no code; both are read as NONE and
    // not as errors.
    lines << QStringLiteral("240601;1010;Q0B;12;59;10;59;1;;JN86AA;1;;;;");
    lines << QStringLiteral("240601;1011;Q0C;;59;11;59;1;;JN86AA;1;;;;");
    const EdiImportResult result = Import(Bytes(lines));
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    const auto records = log_.Records();
    ASSERT_EQ(records.size(), 12u);
    for (int code = 0; code <= 9; ++code) {
        EXPECT_EQ(records[code].Mode, QString::fromLatin1(modes[code]));
    }
    EXPECT_EQ(records[10].Mode, "NONE");
    EXPECT_EQ(records[11].Mode, "NONE");
}

TEST_F(EdiReaderTest, ExistingQsosAreDeletedOnlyWhenAsked) {
    // The callable is asked exactly once, because the log already holds two QSOs. With false the 5
    // imported QSOs join the 2 old ones (7); with true the old ones are deleted first (5).
    for (const bool deleteExisting : {false, true}) {
        EdiTestLog log;
        log.Add(Logged(0, 1));
        log.Add(Logged(1, 2));
        ContestHeader header;
        int asked = 0;
        const EdiImportResult result =
            ImportEdi(ReadBytes(TestDataFile("import-144.edi")), "in.edi", header, log.table, [&] {
                ++asked;
                return deleteExisting;
            });
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(result.imported, 5);
        EXPECT_EQ(result.logRecords, deleteExisting ? 5 : 7);
        EXPECT_EQ(log.Records().size(), deleteExisting ? 5u : 7u);
    }
}

TEST_F(EdiReaderTest, NoQuestionForAnEmptyLogOrABrokenHeader) {
    int asked = 0;
    const auto ask = [&] {
        ++asked;
        return true;
    };
    // log_ starts empty, so there is nothing to delete and no question.
    EXPECT_TRUE(
        ImportEdi(ReadBytes(TestDataFile("import-144.edi")), "in.edi", header_, log_.table, ask)
            .Ok());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ImportEdi(WithLine(38, "x"), "in.edi", header_, log_.table, ask).outcome,
              Outcome::FormatError);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(log_.Records().size(), 5u);
}

TEST_F(EdiReaderTest, TheLogTableObjectsRangeDoesNotLimitTheDeletion) {
    log_.Add(Logged(0, 1));
    QsoRecord other = Logged(1, 1);
    other.Band = QStringLiteral("432 MHz");
    log_.Add(other);
    // Limiting the table to 3,5 MHz makes RecordCount show 1 of its 2 records; the deletion must
    // still remove the 432 MHz one too.
    SelectBand(log_.table, QStringLiteral("3,5 MHz"));
    ASSERT_EQ(log_.table.RecordCount(), 1);
    const EdiImportResult result = Import(ReadBytes(TestDataFile("import-144.edi")), true);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.logRecords, 5);
    // Clearing the range before counting lets Records see every record, so 5 proves both old QSOs
    // are gone.
    log_.table.CancelRange();
    EXPECT_EQ(log_.Records().size(), 5u);
}

TEST_F(EdiReaderTest, AKeyViolationKeepsTheQsosBeforeIt) {
    QStringList lines = Lines(TestDataFile("import-144.edi"));
    lines[42] = lines[41];  // the first QSO line twice
    const EdiImportResult result = Import(Bytes(lines));
    EXPECT_EQ(result.outcome, Outcome::TableError);
    EXPECT_TRUE(result.error.startsWith("Key violation")) << result.error.toStdString();
    EXPECT_EQ(result.errorLine, 43);
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(log_.Records().size(), 1u);
}

TEST_F(EdiReaderTest, HostileInputGivesAMessageAndLeavesTheLogAlone) {
    log_.Add(Logged(0, 1));
    const QByteArray good = ReadBytes(TestDataFile("import-144.edi"));
    const qsizetype qsoStart = good.indexOf("[QSORecords;");
    QByteArray binary;
    for (int i = 0; i < 4096; ++i) {
        // Fills 4096 bytes with arbitrary non-text data.
        binary += static_cast<char>((i * 7919) & 0xff);
    }
    QByteArray hugeLine = good;
    hugeLine.insert(good.indexOf("First remark"), QByteArray(20000, 'x'));
    QByteArray manyCount = good;
    // The largest int as a count: reading stops at the end of the file after the fixture's six QSO
    // lines and reports the line where it ended.
    manyCount.replace("[QSORecords;5]", "[QSORecords;2147483647]");
    struct Case {
        const char* name;
        QByteArray bytes;
        Outcome outcome;
        int imported;
        const char* messageStart;
    };
    const Case cases[] = {
        {"empty", QByteArray(), Outcome::FormatError, 0,
         "Error: file in.edi is not an vaild edi file (line1 must be '[REG1TEST;1]')"},
        {"binary", binary, Outcome::FormatError, 0, "Error: file in.edi is not an vaild edi"},
        {"truncated header", good.left(good.indexOf("SAntH")), Outcome::FormatError, 0,
         "Error: file in.edi is not an vaild edi file (line27 must be 'SAntH=')"},
        {"no QSO records line", good.left(qsoStart), Outcome::FormatError, 0,
         "Error: file in.edi is not an vaild edi file (line41 must be '[QSORecords;')"},
        {"truncated QSOs", good.left(good.indexOf("240601;1404")), Outcome::FormatError, 2,
         "Error: file in.edi ends at line 43, before the 5 QSO lines its [QSORecords;5] line "
         "announces"},
        {"count beyond the lines", manyCount, Outcome::FormatError, 6,
         "Error: file in.edi ends at line 47, before the 2147483647 QSO lines"},
        {"huge line", hugeLine, Outcome::FormatError, 0,
         "Error: file in.edi has a line longer than 10000 characters (line 39)"},
        {"NUL bytes", QByteArray("[REG1TEST;1]\r\nTName=\0\0\0\r\n", 25), Outcome::FormatError, 0,
         "Error: file in.edi is not an vaild edi file (line3 must be 'TDate=')"},
    };
    for (const Case& c : cases) {
        EdiTestLog log;
        log.Add(Logged(0, 1));
        ContestHeader header;
        // Every case asks to delete existing QSOs, so the check below shows deletion happens only
        // once QSOs were read.
        const EdiImportResult result = ImportEdi(c.bytes, "in.edi", header, log.table, true);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_TRUE(result.error.startsWith(QString::fromLatin1(c.messageStart)))
            << c.name << ": " << result.error.toStdString();
        EXPECT_EQ(result.imported, c.imported) << c.name;
        // Nothing is deleted unless QSOs were read.
        EXPECT_EQ(log.Records().size(), c.imported == 0 ? 1u : std::size_t(c.imported)) << c.name;
    }
}

TEST_F(EdiReaderTest, ReadsUtf8AndWindows1250Text) {
    const QString name = QStringLiteral("Prvenstvo Čšž");
    for (const bool utf8 : {true, false}) {
        const QString line = QStringLiteral("TName=") + name;
        QStringList lines = Lines(TestDataFile("import-144.edi"));
        lines[1] = line;
        // The same name goes in as UTF-8 or as Windows-1250; ImportEdi has to decode both to the
        // same ContestName.
        const QByteArray bytes = utf8 ? (lines.join("\r\n") + "\r\n").toUtf8() : Bytes(lines);
        ContestHeader header;
        EdiTestLog log;
        ASSERT_TRUE(ImportEdi(bytes, "in.edi", header, log.table, false).Ok());
        EXPECT_EQ(header.ContestName, name) << utf8;
    }
}

TEST_F(EdiReaderTest, LineEndsMayBeLfOrCr) {
    QByteArray bytes = ReadBytes(TestDataFile("import-144.edi"));
    for (const char* end : {"\n", "\r"}) {
        QByteArray changed = bytes;
        // Every CRLF becomes a bare LF or a bare CR, and all 5 QSOs must still be read.
        changed.replace("\r\n", end);
        EdiTestLog log;
        ContestHeader header;
        const EdiImportResult result = ImportEdi(changed, "in.edi", header, log.table, false);
        EXPECT_TRUE(result.Ok()) << result.error.toStdString();
        EXPECT_EQ(result.imported, 5);
    }
}

TEST_F(EdiReaderTest, AMissingFileReadsNothing) {
    const EdiImportResult result =
        ImportEdiFile(log_.Path(QStringLiteral("none.edi")), header_, log_.table, true);
    EXPECT_EQ(result.outcome, Outcome::NoFile);
    // A missing file gives NoFile and leaves the header equal to a default-constructed one.
    EXPECT_EQ(header_, ContestHeader());
}

// Every imported QSO goes out again: a call of anything but letters, digits and "/", a QSO line
// with a field too many (a ";" in a value), or a value holding a control character, or white
// space where Cabrillo would split it, is left out and named with its line; the other lines
// are imported.
TEST_F(EdiReaderTest, ValuesTheExportsCannotCarryAreRefusedWithTheirLine) {
    // Each refused line is added after the header, and its note expects the 1-based number it
    // gets: lines.size() + 1 is taken before appending.
    const QString kCallRule = QStringLiteral(": a call is letters, digits and \"/\"");
    const struct {
        QString line;
        QString note;
    } refused[] = {
        {"240601;1402;Q0AAA;1;59;001;59;012;72;JN86AA;;;;;;extra",
         "QSO with Q0AAA refused: the line has more than 15 fields"},
        {"240601;1403;Q0 BB;1;59;002;59;012;72;JN86AA;;;;;",
         "QSO with Q0 BB refused: the call 'Q0 BB' holds ' ' (U+0020)" + kCallRule},
        {u"240601;1404;Q0\uFEFFCC;1;59;003;59;012;72;JN86AA;;;;;"_s,
         "QSO with Q0<U+FEFF>CC refused: the call 'Q0<U+FEFF>CC' holds U+FEFF" + kCallRule},
        {u"240601;1405;Q0D\u017D;1;59;004;59;012;72;JN86AA;;;;;"_s,
         u"QSO with Q0D\u017D refused: the call 'Q0D\u017D' holds '\u017D' (U+017D)"_s + kCallRule},
        {"240601;1406;;1;59;005;59;012;72;JN86AA;;;;;", "QSO with  refused: it has no call"},
        {"240601;1407;Q0FFF;1;59;006;59;012;7\t2;JN86AA;;;;;",
         "QSO with Q0FFF refused: Received_Exchange '7<U+0009>2' holds the control character "
         "U+0009, which no exported file carries"},
        {"240601;1408;Q0HHH;1;5 9;007;59;012;72;JN86AA;;;;;",
         "QSO with Q0HHH refused: Sent_RST '5 9' holds white space, which would split a column "
         "of the Cabrillo line"},
    };
    QStringList lines = Lines(TestDataFile("import-144.edi"));
    lines.erase(lines.begin() + 41, lines.end());
    QStringList notes;
    for (const auto& c : refused) {
        notes << QStringLiteral("line %1: ").arg(lines.size() + 1) + c.note;
        lines << c.line;
    }
    lines << QStringLiteral("240601;1409;QA/Q0GGG/P;2;599;008;599;;72;JN86AA;;;;;");
    // The count announces the seven refused lines plus the one good line after them, 8 in all.
    lines[40] = QStringLiteral("[QSORecords;%1]").arg(std::size(refused) + 1);
    // Encoded as UTF-8 so U+FEFF and U+017D reach the reader as written.
    const EdiImportResult result = Import(lines.join("\r\n").toUtf8() + "\r\n");
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    // Only the last line, with an empty received number, is imported; the notes list the seven
    // refusals in file order.
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(result.refused, static_cast<int>(std::size(refused)));
    EXPECT_EQ(result.notes, notes);
    const auto records = log_.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Call, "QA/Q0GGG/P");
}

// A byte-order mark where the file starts is no part of its first line, whether the rest is
// UTF-8 or Windows-1250.
TEST_F(EdiReaderTest, AByteOrderMarkWhereTheFileStartsIsSkipped) {
    QStringList lines = Lines(TestDataFile("import-144.edi"));
    lines[1] = QStringLiteral("TName=Prvenstvo Čšž");
    for (const QByteArray& text : {(lines.join("\r\n") + "\r\n").toUtf8(), Bytes(lines)}) {
        EdiTestLog log;
        ContestHeader header;
        const EdiImportResult result =
            ImportEdi("\xEF\xBB\xBF" + text, "in.edi", header, log.table, false);
        ASSERT_TRUE(result.Ok()) << result.error.toStdString();
        EXPECT_EQ(result.imported, 5);
        EXPECT_EQ(header.ContestName, "Prvenstvo Čšž");
    }
}
