/*
 * Checks CheckEdi, which takes the raw bytes of an EDI file and returns findings, each with a
 * 1-based line number and a ToString text. Most tests start from the clean 144 MHz fixture, change
 * entries of its line list, encode it again and compare the finding texts with the expected ones.
 * The tests cover the header keys, the QSO fields, the claimed totals, unmarked duplicates, the
 * order of the findings, and input that is not an EDI file at all.
 */
#include "EdiTestLog.h"

#include "formats/EdiCheck.h"
#include "platform/TextCodec.h"

using namespace orvanto;

namespace {

QStringList CleanLines() {
    return QString::fromLatin1(ReadBytes(TestDataFile("clean-144.edi")))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QByteArray Bytes(const QStringList& lines) {
    // Joining with CRLF and adding one more CRLF ends the last line too. An empty entry inserted
    // by a test stays in the output as a blank line, which the "extra blank line" case needs.
    return EncodeWindows1250(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Turning findings into their texts, in the order given, lets whole lists be compared and printed
// in failure messages.
QStringList Texts(const QList<EdiFinding>& findings) {
    QStringList texts;
    for (const EdiFinding& finding : findings) {
        texts << finding.ToString();
    }
    return texts;
}

}  // namespace

TEST(EdiCheck, ACleanFileAndTheWritersOwnFilesHaveNoFindings) {
    EXPECT_EQ(Texts(CheckEdi(ReadBytes(TestDataFile("clean-144.edi")))), QStringList());
}

// In a contest that exchanges a number instead of a locator, the program's own export has QSO
// lines without a locator: no finding while a line carries its exchange.
TEST(EdiCheck, AnExchangedNumberStandsInForTheLocator) {
    // The program's own export for a contest with a number exchange has no findings as written, so
    // every finding below comes from the three changed lines.
    const QByteArray own = ReadBytes(TestDataFile("dupes-own-year.edi"));
    EXPECT_EQ(Texts(CheckEdi(own)), QStringList());

    QStringList lines = QString::fromLatin1(own).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Asserting the original text first makes sure index 40 is the QSO line the changes expect, so
    // the reported numbers 41, 44 and 45 mean what the test claims.
    ASSERT_EQ(lines[40], "240309;0700;Q0AAA;2;599;001;599;;72;;2;N;;;");
    lines[40] = "240309;0700;Q0AAA;2;599;001;599;;;;2;N;;;";             // no exchange either
    lines[43] = "240309;0703;Q0CCC;1;59;004;59;;8x;;1;N;;;";             // not a number
    lines[44] = "240309;0704;QA/Q0DDD;1;59;1234;59;056;60;JN7;1;N;N;;";  // a bad locator
    EXPECT_EQ(Texts(CheckEdi(Bytes(lines))),
              QStringList({"line 41: locator '' is not a six-character locator",
                           "line 44: locator '' is not a six-character locator",
                           "line 45: locator 'JN7' is not a six-character locator"}));
}

TEST(EdiCheck, OneFindingPerFaultWithItsLine) {
    struct Case {
        const char* name;
        std::function<void(QStringList&)> change;
        QStringList findings;
    };
    // Each case names its change to the clean lines and the complete set of findings that change
    // must give.
    const Case cases[] = {
        {"first line",
         [](QStringList& l) { l[0] = "[REG1TEST;2]"; },
         {"line 1: the first line must be '[REG1TEST;1]', not '[REG1TEST;2]'"}},
        {"missing key",
         [](QStringList& l) { l.removeAt(4); },  // PWWLo
         {"line 5: key 'PWWLo=' missing"}},
        {"misplaced key",
         [](QStringList& l) { l.swapItemsAt(1, 2); },
         {"line 3: key 'TName=' out of place: it belongs before 'TDate=' (line 2)"}},
        {"unknown and repeated lines",
         [](QStringList& l) {
             l.insert(3, "Hello");
             l.insert(4, "TName=again");
         },
         {"line 4: not a header line: 'Hello'", "line 5: key 'TName=' repeated (first on line 2)"}},
        {"extra blank line in the claims",
         [](QStringList& l) { l.insert(30, ""); },
         {"line 31: not a header line: ''"}},
        {"bad header values",
         [](QStringList& l) {
             l[2] = "TDate=20240602;20240601";
             l[4] = "PWWLo=JN76";
             l[9] = "PBand=145 MHz";
         },
         {"line 3: TDate '20240602;20240601' ends before it starts",
          "line 5: PWWLo 'JN76' is not a six-character locator",
          "line 10: PBand '145 MHz' is not a known band"}},
        {"count too small",
         [](QStringList& l) { l[38] = "[QSORecords;2]"; },
         {"line 39: [QSORecords;2] announces 2 QSO lines, the file has 3"}},
        {"no remarks line",
         [](QStringList& l) { l.removeAt(37); },
         {"line 38: the '[Remarks]' line is missing"}},
        {"no end line",
         [](QStringList& l) { l.removeLast(); },
         {"line 43: the '[END;...]' line is missing"}},
        {"field count",
         [](QStringList& l) { l[39] = "240601;1402;Q0AAA;1;59;001;59;012;;JN75AA;100;;N;"; },
         {"line 40: 14 fields, a QSO line has 15"}},
        {"fields",
         [](QStringList& l) { l[39] = "240631;2400;;12;59;1a;59;1b;;JN75A*;x;;N;;"; },
         {"line 40: date '240631' is not yymmdd", "line 40: time '2400' is not hhmm",
          "line 40: the call is empty", "line 40: mode code '12' is not 0 to 9",
          "line 40: sent number '1a' is not a number",
          "line 40: received number '1b' is not a number",
          "line 40: locator 'JN75A*' is not a six-character locator",
          "line 40: points 'x' are not a number"}},
        {"date outside the contest",
         [](QStringList& l) { l[39] = "240603;1402;Q0AAA;1;59;001;59;012;;JN75AA;100;;N;;"; },
         {"line 40: date '240603' lies outside the contest's TDate"}},
        {"duplicate not marked",
         [](QStringList& l) { l[41] = "240601;1404;Q0AAA/P;1;59;003;59;013;;JN75AA;30;;;;"; },
         {"line 42: 'Q0AAA/P' in mode 1 was logged on line 40 already; the duplicate is not "
          "marked 'D'",
          "line 28: CQSOs claims '2;1' QSOs, the file has 3 valid QSO lines"}},
        {"claims",
         [](QStringList& l) {
             // Worked numbers: the QSO lines give 2 valid QSOs and 330 points with 2 multipliers,
             // so the claims of 4, 331 and 600 each miss (600 against 330 x 2 = 660).
             l[27] = "CQSOs=4;1";
             l[28] = "CQSOP=331";
             l[35] = "CToSc=600";
         },
         {"line 28: CQSOs claims '4;1' QSOs, the file has 2 valid QSO lines",
          "line 29: CQSOP claims '331' points, the QSO lines add up to 330",
          "line 36: CToSc claims '600', the QSO lines give 330 points x 2 multipliers = 660"}},
    };
    // Every case starts from a fresh copy of the clean lines, so one case's change never reaches
    // the next.
    for (const Case& c : cases) {
        QStringList lines = CleanLines();
        c.change(lines);
        QStringList found = Texts(CheckEdi(Bytes(lines)));
        QStringList expected = c.findings;
        // Both lists are sorted, so this test checks only which findings appear;
        // FindingsComeInLineOrder checks their order.
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected) << c.name;
    }
}

TEST(EdiCheck, FindingsComeInLineOrder) {
    QStringList lines = CleanLines();
    lines[0] = "x";
    lines.removeAt(4);  // a missing key is found after the lines that follow it
    lines.insert(29, "Hello");
    const QList<EdiFinding> findings = CheckEdi(Bytes(lines));
    ASSERT_EQ(findings.size(), 3);
    EXPECT_EQ(findings[0].line, 1);
    EXPECT_EQ(findings[1].line, 5);
    EXPECT_EQ(findings[2].line, 30);
}

TEST(EdiCheck, HostileInputGivesFindingsNotACrash) {
    QByteArray binary;
    // Builds 5000 bytes of arbitrary non-text data.
    for (int i = 0; i < 5000; ++i) {
        binary += static_cast<char>((i * 131) & 0xff);
    }
    EXPECT_FALSE(CheckEdi(binary).isEmpty());
    // Empty input must also give at least one finding, not an empty list.
    EXPECT_FALSE(CheckEdi(QByteArray()).isEmpty());
    QStringList lines = CleanLines();
    // 20000 semicolons make 20001 empty fields. Both the length finding and the field-count
    // finding are expected, so the check goes on after finding a line too long.
    lines[39] = QString(20000, u';');
    const QStringList found = Texts(CheckEdi(Bytes(lines)));
    EXPECT_TRUE(found.contains("line 40: line longer than 10000 characters"));
    EXPECT_TRUE(found.contains("line 40: 20001 fields, a QSO line has 15"));
}
