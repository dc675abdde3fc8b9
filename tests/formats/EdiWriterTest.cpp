#include "EdiTestLog.h"

#include "formats/EdiFileName.h"
#include "formats/EdiFormat.h"
#include "formats/EdiWriter.h"
#include "log/Contest.h"
#include "log/ContestRules.h"

#include <functional>

using namespace orvanto;

namespace {

const QString kBand = QStringLiteral("3,5 MHz");

QsoRecord Qso(int minute, int number, const char* call, const char* mode, const char* exchange,
              int points) {
    QsoRecord qso;
    qso.Date = QDate(2024, 3, 9);
    qso.Time = QTime(7, minute);
    qso.Band = kBand;
    qso.Sent_QSO_number = number;
    qso.Call = QString::fromLatin1(call);
    qso.Mode = QString::fromLatin1(mode);
    const QString rst = qso.Mode == u"SSB" ? QStringLiteral("59") : QStringLiteral("599");
    qso.Sent_RST = rst;
    qso.Received_RST = rst;
    qso.Received_Exchange = QString::fromLatin1(exchange);
    qso.QSO_points = points;
    return qso;
}

QString Export(EdiTestLog& log, const TContest& contest, const ContestHeader& header) {
    const QString path = log.Path(QStringLiteral("out.edi"));
    EXPECT_EQ(ExportEdi(log.engine, log.dir.path(), QStringLiteral("log.dat"), contest, header,
                        kTestIdentification, kBand, path),
              QString());
    return path;
}

TContest KvpContest() {
    TContest contest;
    contest.ContestTypeCode = kKvpContestCode;
    return contest;
}

}  // namespace

TEST(EdiWriter, EmptyBandWritesZeroTotalsOneMultiplierAndTheCommonComment) {
    EdiTestLog log;
    ContestHeader header = KvpTestHeader();
    header.Operators[0] = {QStringLiteral("Q0AA"), true};
    header.Operators[1] = {QStringLiteral("Q0BB"), true};
    header.Operators[2] = {QStringLiteral("Q0XX"), false};
    header.Operators[kOperatorSlots / 2] = {QStringLiteral("Q0CC"), true};
    header.Comments[16] = QStringList{QStringLiteral("not written: the common comment is on")};
    // A QSO on another band stays out of the file.
    QsoRecord other = Qso(0, 1, "Q0ZZZ", "CW", "70", 2);
    other.Band = QStringLiteral("144 MHz");
    log.Add(other);

    const QString path = Export(log, KvpContest(), header);
    EXPECT_EQ(ReadBytes(path), ReadBytes(TestDataFile("empty-band.edi")));
}

TEST(EdiWriter, RecountsMarksTotalsAndOdxWithDupesAndTheOwnYearWithoutTouchingTheLog) {
    EdiTestLog log;
    // Stored marks are partly wrong: the recount decides what the file carries.
    QsoRecord q1 = Qso(0, 1, "Q0AAA", "CW", "72", 2);
    QsoRecord q2 = Qso(1, 2, "Q0BBB", "CW", "72", 2);
    q2.New_Exchange = QStringLiteral("N");
    q2.Received_WWL = QStringLiteral("JN86AA");
    q2.QSO_distance = 120;
    QsoRecord q3 = Qso(2, 3, "Q0AAA", "CW", "72", 0);
    q3.Duplicate_QSO = QStringLiteral("D");
    q3.New_Exchange = QStringLiteral("N");
    q3.QSO_distance = 500;                              // a duplicate is never the ODX
    QsoRecord q4 = Qso(3, 4, "Q0CCC", "SSB", "85", 1);  // the own year as exchange
    QsoRecord q5 = Qso(4, 1234, "QA/Q0DDD", "SSB", "60", 1);
    q5.Received_QSO_number = 56;
    q5.New_Exchange = QStringLiteral("N");
    q5.New_WWL = QStringLiteral("N");
    q5.QSO_distance = 120;  // as far as the ODX, but later
    QsoRecord q6 = Qso(5, 6, "Q0EEE", "RTTY", "60", 1);
    QsoRecord q7 = Qso(6, 7, "Q0FFF", "PSK", "61", 1);
    // Appended out of order: the file follows date and time.
    for (const QsoRecord& qso : {q7, q3, q1, q2, q5, q4, q6}) {
        log.Add(qso);
    }
    ContestHeader header = KvpTestHeader();
    header.SameCommentForAllBands = false;
    header.Comments[16] = QStringList{QStringLiteral("Own comment")};
    TContest contest = KvpContest();
    contest.Band(16).PointSum = 999;  // kept totals that the export must not trust
    contest.Band(16).QsoCount = 7;
    const TContest before = contest;

    const QString path = Export(log, contest, header);
    const QByteArray written = ReadBytes(path);
    EXPECT_EQ(written, ReadBytes(TestDataFile("dupes-own-year.edi")));
    // Seven QSO lines, of which the duplicate is not claimed; the own year is the exchange sent;
    // a QSO without a received number leaves that field empty.
    EXPECT_TRUE(written.contains("\r\nCQSOs=6;1\r\n"));
    EXPECT_TRUE(written.contains("\r\n[QSORecords;7]\r\n"));
    EXPECT_TRUE(written.contains("\r\nPExch=85\r\n"));
    EXPECT_TRUE(written.contains("\r\n240309;0700;Q0AAA;2;599;001;599;;72;;2;N;;;\r\n"));
    EXPECT_EQ(contest, before);
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[1].New_Exchange, "N");  // Q0BBB's wrong mark stays in the log
    EXPECT_EQ(records[0].New_Exchange, "");
}

TEST(EdiWriter, RefusesABandThatIsNotOneOfTheList) {
    EdiTestLog log;
    EXPECT_EQ(ExportEdi(log.engine, log.dir.path(), QStringLiteral("log.dat"), KvpContest(),
                        KvpTestHeader(), kTestIdentification, QStringLiteral("145 MHz"),
                        log.Path(QStringLiteral("x.edi"))),
              "Unknown band 145 MHz");
    EXPECT_FALSE(QFile::exists(log.Path(QStringLiteral("x.edi"))));
}

TEST(EdiWriter, AContestRecordWithoutRulesWritesNoFile) {
    EdiTestLog log;
    log.Add(Qso(0, 1, "Q0AAA", "CW", "72", 2));
    const QString path = log.Path(QStringLiteral("x.edi"));
    EXPECT_EQ(ExportEdi(log.engine, log.dir.path(), QStringLiteral("log.dat"), TContest(),
                        KvpTestHeader(), kTestIdentification, kBand, path),
              "Unknown contest type code 0");
    EXPECT_FALSE(QFile::exists(path));
}

// REG1TEST's mode codes: either sideband is SSB (1), a cross mode is coded by what is sent
// first; a mode without a code is 0.
TEST(EdiWriter, ModeCodes) {
    const struct {
        const char* mode;
        int code;
    } cases[] = {
        {"SSB", 1}, {"USB", 1},  {"LSB", 1},  {"CW", 2},  {"S/C", 3},  {"C/S", 4}, {"AM", 5},
        {"FM", 6},  {"RTTY", 7}, {"SSTV", 8}, {"ATV", 9}, {"NONE", 0}, {"", 0},    {"PSK", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EdiModeCode(QString::fromLatin1(c.mode)), c.code) << c.mode;
    }
}

// A received number of 0, as earlier imports stored for none, is no number either: the field
// stays empty, so a file read back does not take it for a QSO that received number 0.
TEST(EdiWriter, ReceivedNumberIsEmptyWithoutOne) {
    EdiTestLog log;
    QsoRecord none = Qso(0, 1, "Q0AAA", "CW", "72", 2);
    QsoRecord zero = Qso(1, 2, "Q0BBB", "CW", "73", 2);
    zero.Received_QSO_number = 0;
    QsoRecord seven = Qso(2, 3, "Q0CCC", "CW", "74", 2);
    seven.Received_QSO_number = 7;
    for (const QsoRecord& qso : {none, zero, seven}) {
        log.Add(qso);
    }
    const QByteArray written = ReadBytes(Export(log, KvpContest(), KvpTestHeader()));
    EXPECT_TRUE(written.contains("\r\n240309;0700;Q0AAA;2;599;001;599;;72;"));
    EXPECT_TRUE(written.contains("\r\n240309;0701;Q0BBB;2;599;002;599;;73;"));
    EXPECT_TRUE(written.contains("\r\n240309;0702;Q0CCC;2;599;003;599;007;74;"));
}

// A value that would split a QSO line's fields or end a line early is refused with its QSO
// (call, band, number) or header field named, and no file is written. A ";" where the line
// has a single value, and a remark with ";", are written as they are.
TEST(EdiWriter, RefusesValuesThatWouldBreakTheFile) {
    const struct {
        const char* what;
        std::function<void(QsoRecord&, ContestHeader&)> change;
        const char* message;
    } cases[] = {
        {"';' in the exchange", [](QsoRecord& q, ContestHeader&) { q.Received_Exchange = "7;2"; },
         "QSO Q0ABC on 3,5 MHz, number 7: Received_Exchange '7;2' holds \";\", which separates "
         "the fields of an EDI QSO line"},
        {"';' in the call", [](QsoRecord& q, ContestHeader&) { q.Call = "Q0A;BC"; },
         "QSO Q0A;BC on 3,5 MHz, number 7: Call 'Q0A;BC' holds \";\", which separates the fields "
         "of an EDI QSO line"},
        {"line break in the call", [](QsoRecord& q, ContestHeader&) { q.Call = "Q0A\r\nBC"; },
         "QSO Q0A\\r\\nBC on 3,5 MHz, number 7: Call 'Q0A\\r\\nBC' holds a line break, which "
         "would end the EDI line early"},
        {"line feed in a report", [](QsoRecord& q, ContestHeader&) { q.Received_RST = "5\n9"; },
         "QSO Q0ABC on 3,5 MHz, number 7: Received_RST '5\\n9' holds a line break, which would "
         "end the EDI line early"},
        {"tab in the locator", [](QsoRecord& q, ContestHeader&) { q.Received_WWL = "JN76\tO"; },
         "QSO Q0ABC on 3,5 MHz, number 7: Received_WWL 'JN76\\tO' holds a control character, "
         "which EDI files cannot carry"},
        {"line break in the header", [](QsoRecord&, ContestHeader& h) { h.Adress1 = "Cesta\r1"; },
         "Contest header Adress1 'Cesta\\r1' holds a line break, which would end the EDI line "
         "early"},
        {"';' in an antenna height",
         [](QsoRecord&, ContestHeader& h) { h.Band(16).HeightAboveGround = "12;5"; },
         "Contest header HeightAboveGround '12;5' holds \";\", which separates the values of an "
         "EDI header line"},
        {"';' in an operator",
         [](QsoRecord&, ContestHeader& h) {
             h.Operators[3] = {"Q0A;B", true};
         },
         "Contest header operator 4 'Q0A;B' holds \";\", which separates the values of an EDI "
         "header line"},
        {"a remark that opens a section",
         [](QsoRecord&, ContestHeader& h) {
             h.Comments[0] = {"fine", "x\n[QSORecords;1]"};
         },
         "Comment line of 3,5 MHz '[QSORecords;1]' begins with \"[\", which would start a section "
         "of the EDI file"},
    };
    for (const auto& c : cases) {
        EdiTestLog log;
        QsoRecord qso = Qso(0, 7, "Q0ABC", "CW", "72", 2);
        ContestHeader header = KvpTestHeader();
        c.change(qso, header);
        log.Add(qso);
        const QString path = log.Path(QStringLiteral("out.edi"));
        EXPECT_EQ(ExportEdi(log.engine, log.dir.path(), QStringLiteral("log.dat"), KvpContest(),
                            header, kTestIdentification, kBand, path),
                  QString::fromLatin1(c.message))
            << c.what;
        EXPECT_FALSE(QFile::exists(path)) << c.what;
    }

    EdiTestLog log;
    log.Add(Qso(0, 7, "Q0ABC", "CW", "72", 2));
    ContestHeader header = KvpTestHeader();
    header.Adress1 = QStringLiteral("Cesta 1; 1000 Ljubljana");
    header.Comments[0] = QStringList{QStringLiteral("QRV; 80 m"), QStringLiteral("a [note]")};
    const QByteArray written = ReadBytes(Export(log, KvpContest(), header));
    EXPECT_TRUE(written.contains("\r\nPAdr1=Cesta 1; 1000 Ljubljana\r\n"));
    EXPECT_TRUE(written.contains("\r\n[Remarks]\r\nQRV; 80 m\r\na [note]\r\n[QSORecords;1]"));
}

TEST(EdiFileName, S5NamesFollowYearMonthBandAreaAndSuffix) {
    struct Case {
        const char* call;
        QDate start;
        const char* band;
        const char* name;
    };
    const Case cases[] = {
        // Band digit 9 for 70 MHz, area digit 9, suffix ABC.
        {"Q9ABC", QDate(2005, 6, 18), "70 MHz", "5jn99ABC.edi"},
        {"Q5XYZ/P", QDate(2024, 4, 13), "144 MHz", "4mr15XYZ.edi"},  // April is "mr" too
        {"Q5XYZ", QDate(2024, 3, 2), "432 MHz", "4mr25XYZ.edi"},
        {"QA/Q0XYZ", QDate(2023, 12, 1), "1,3 GHz", "330XYZ.edi"},      // no code for December
        {"Q0ABCDEFG", QDate(2022, 8, 1), "24 GHz", "2au80ABCDEF.edi"},  // suffix cut to six
        {"Q1AA", QDate(2020, 1, 15), "10 GHz", "071AA.edi"},
        {"Q1AA", QDate(2021, 5, 1), "2,3 GHz", "1mj41AA.edi"},
        {"Q1AA", QDate(2021, 7, 1), "3,4 GHz", "1jl51AA.edi"},
        {"Q1AA", QDate(2021, 9, 1), "5,7 GHz", "1sp61AA.edi"},
        {"Q1AA", QDate(2021, 10, 1), "3,5 MHz", "1ok91AA.edi"},
        {"Q1AA", QDate(2021, 11, 1), "50 MHz", "1no91AA.edi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S5FileName(QString::fromLatin1(c.call), c.start, QString::fromLatin1(c.band)),
                  QString::fromLatin1(c.name))
            << c.call << ' ' << c.band;
    }
}

TEST(EdiFileName, ProposedNameIsBesideTheContestFile) {
    EXPECT_EQ(
        ProposedEdiFileName("/logs/kvp.2024.vhf", false, "Q9ABC", QDate(2005, 6, 1), "70 MHz"),
        "/logs/kvp.2024.edi");
    EXPECT_EQ(ProposedEdiFileName("/logs/kvp.vhf", true, "Q9ABC", QDate(2005, 6, 1), "70 MHz"),
              "/logs/5jn99ABC.edi");
}
