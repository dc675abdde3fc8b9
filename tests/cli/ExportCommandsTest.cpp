/*
 * Tests the CLI's export-adif, export-cabrillo and report commands and ADIF import against a
 * contest that the shared fixture provides as contest_. Each test first imports the fixture QSOs,
 * then checks stdout, stderr, exit codes and the written files line by line. Lines reads every
 * written file and also checks that it is single-byte text ending each line with CR LF. Some tests
 * read a file back into a second contest or check the log afterwards, to show that a failed
 * command leaves it unchanged.
 */
#include "CliContestTest.h"

#include "platform/IniFile.h"

#include <QFile>

namespace {

class ExportCommandsTest : public CliContestTest {
protected:
    void SetUp() override {
        CliContestTest::SetUp();
        // Without this check, SetUp would go on after a fatal failure in the base SetUp, because
        // an ASSERT there returns only from that function.
        if (HasFatalFailure()) {
            return;
        }
        // Loads the two-row country table before each test; the report test depends on it to
        // assign the QA9 prefix to QC.
        const CliRun countries =
            Run({"import-cty", QStringLiteral(ORVANTO_TEST_DATA "/cty-two-rows.dat")});
        ASSERT_EQ(countries.exitCode, 0) << countries.err.toStdString();
    }

    static QString Data(const char* name) {
        return QStringLiteral(ORVANTO_TEST_DATA "/adif/") + QLatin1String(name);
    }

    // Imports the four QSOs of the fixture, three of them on 3,5 MHz.
    void ImportFixture() {
        // stdout carries only the number of records imported.
        const CliRun imported = Run({"import-adif", contest_, Data("import.adi")});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        ASSERT_EQ(imported.out, "4\n");
    }

    int ListedQsos() {
        const CliRun list = Run({"list", contest_});
        EXPECT_EQ(list.exitCode, 0);
        // Counts the non-empty output lines less one, so four lines mean three QSOs. It uses
        // EXPECT because an ASSERT cannot appear in a function that returns a value.
        return static_cast<int>(list.out.split(u'\n', Qt::SkipEmptyParts).size()) - 1;
    }
};

// The lines of a written file: single-byte text with CR LF line ends.
QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    // Latin-1 maps each byte to one character, so a non-ASCII byte still counts as one column.
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.endsWith("\r\n")) << path.toStdString();
    // A file ending in CR LF splits into its lines plus one empty string after the last break.
    // removeLast drops that string; for an empty file it leaves an empty list.
    QStringList lines = text.split("\r\n");
    lines.removeLast();
    for (const QString& line : lines) {
        // A bare CR or LF left over after the split would mean a line end other than CR LF.
        EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r')) << path.toStdString();
    }
    return lines;
}

}  // namespace

// The fixture's fourth QSO is on another band, so export-adif writes only the three QSOs of the
// active band.
TEST_F(ExportCommandsTest, ImportedQsosGoOutAsAdifAndComeBack) {
    ImportFixture();
    EXPECT_EQ(ListedQsos(), 3);  // the active band, 3,5 MHz

    const CliRun exported = Run({"export-adif", contest_});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const QString adif = home_.File("kvp.adi");
    // With no -o, the file is written as kvp.adi in the test home, and only its path goes to
    // stdout.
    EXPECT_EQ(exported.out, adif + "\n");
    const QStringList lines = Lines(adif);
    // Three header lines (title, header fields, <eoh>) plus four lines for each of the three QSOs:
    // 3 + 12 = 15.
    ASSERT_EQ(lines.size(), 3 + 3 * 4);
    EXPECT_EQ(lines[0], "Orvanto ver 1.0 build 44 by Orvanto team");
    EXPECT_EQ(lines.mid(1, 2),
              QStringList({"<ADIF_VER:5>3.1.4<PROGRAMID:7>Orvanto<PROGRAMVERSION:12>1.0 build 44",
                           "<eoh>"}));
    // Imported QSOs have no frequency; calls and values are upper case.
    EXPECT_EQ(lines[3], "<Call:6>QA9ABC<QSO_DATE:8>20240309<TIME_ON:4>0705<MODE:2>CW<BAND:3>80m");
    // The own exchange is the contest's year of licence; the fixture's QSOs carry none.
    EXPECT_EQ(lines[4], "<RST_SENT:3>599<STX:1>1<STX_STRING:2>85<RST_RCVD:3>579<SRX:1>5");
    // Only the start and end of the line are checked, because the distance between it lies in the
    // middle.
    EXPECT_TRUE(lines[5].startsWith("<GRIDSQUARE:6>JN75AA<DISTANCE:")) << lines[5].toStdString();
    EXPECT_TRUE(lines[5].endsWith("<CONTEST_ID:3>KVP")) << lines[5].toStdString();
    EXPECT_EQ(lines[7], "<Call:6>QC1XYZ<QSO_DATE:8>20240309<TIME_ON:4>0710<MODE:3>SSB<BAND:3>80m");
    EXPECT_EQ(lines[12], "<RST_SENT:0><STX:1>3<STX_STRING:2>85<RST_RCVD:0><SRX:1>7");

    // Read into another contest, the file gives the same QSOs on the same band; the duplicate
    // is found again.
    const QString other = home_.File("other.vhf");
    // --year 85 gives the second contest the same own exchange, STX_STRING 85, so its export can
    // match the first file exactly.
    ASSERT_EQ(Run({"new", other, "--call", "q0xyz", "--wwl", "jn76to", "--contest", "KVP", "--year",
                   "85"})
                  .exitCode,
              0);
    const CliRun again = Run({"import-adif", other, adif});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    // All three exported QSOs are imported, since they are new to this contest.
    EXPECT_EQ(again.out, "3\n");
    const QString copy = home_.File("copy.adi");
    ASSERT_EQ(Run({"export-adif", other, "-o", copy}).exitCode, 0);
    // A second round trip gives the same lines, header included.
    EXPECT_EQ(Lines(copy), lines);
}

// A QSO exported with its exchange comes back with it; a record the log cannot hold is left
// out, named on stderr, and the count on stdout tells what was imported.
TEST_F(ExportCommandsTest, ExchangesComeBackAndRefusedRecordsAreNamed) {
    // --freq is in kHz: 3512 comes out as FREQ 3.512 in the file.
    const CliRun posted = Run({"post", contest_, "--call", "Q0ABC", "--exchange", "72", "--mode",
                               "CW", "--date", "09.03.2024", "--time", "07:00", "--freq", "3512"});
    ASSERT_EQ(posted.exitCode, 0) << posted.err.toStdString();
    const QString adif = home_.File("kvp.adi");
    ASSERT_EQ(Run({"export-adif", contest_, "-o", adif}).exitCode, 0);
    const QStringList lines = Lines(adif);
    // One QSO takes four lines after the three header lines.
    ASSERT_EQ(lines.size(), 3 + 4);
    EXPECT_TRUE(lines[3].contains("<FREQ:5>3.512<MODE:2>CW<BAND:3>80m")) << lines[3].toStdString();
    // The posted exchange 72 goes to SRX_STRING; SRX stays empty.
    EXPECT_TRUE(lines[4].endsWith("<STX_STRING:2>85<RST_RCVD:3>599<SRX:0><SRX_STRING:2>72"))
        << lines[4].toStdString();

    // Into another contest, with a record on a band the log does not have.
    QFile file(adif);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("<CALL:5>Q0DEF<QSO_DATE:8>20240309<TIME_ON:4>0710<BAND:3>40m<EOR>\r\n");
    file.close();
    const QString other = home_.File("other.vhf");
    // Unlike the first test, this contest is created without --year.
    ASSERT_EQ(
        Run({"new", other, "--call", "q0xyz", "--wwl", "jn76to", "--contest", "KVP"}).exitCode, 0);
    const CliRun imported = Run({"import-adif", other, adif});
    EXPECT_EQ(imported.exitCode, 0);
    // The record on 40m is refused, but the other is imported, so the exit code stays 0 and the
    // count is 1.
    EXPECT_EQ(imported.out, "1\n");
    EXPECT_EQ(imported.err,
              "import-adif: line 8: QSO with Q0DEF refused: the log has no band 40M\n");
    const CliRun list = Run({"list", other});
    EXPECT_TRUE(list.out.contains("Q0ABC")) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains("72")) << list.out.toStdString();
}

// After each case, stdout must be empty and the log must still list three QSOs. Exit code 1 marks
// a file whose content is refused; 2 marks a missing file or too few arguments.
TEST_F(ExportCommandsTest, AFaultyFileIsRefusedAndTheLogKept) {
    ImportFixture();
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"import-adif", contest_, Data("bad-number.adi")},
         1,
         "'1O1' is not a valid integer value (SRX of QA9ABD)"},
        // the same QSOs again: the table refuses the first of them
        {{"import-adif", contest_, Data("import.adi")}, 1, "No QSO was imported."},
        {{"import-adif", contest_, home_.File("missing.adi")}, 2, "no file"},
        {{"import-adif", contest_}, 2, "expected a contest file and an ADIF file"},
    };
    for (const auto& c : cases) {
        const CliRun run = Run(c.args);
        // The expected message is printed with a failure to show which case failed.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
        EXPECT_EQ(ListedQsos(), 3);
    }
}

TEST_F(ExportCommandsTest, CabrilloCarriesEachQsosDate) {
    ImportFixture();
    const CliRun run = Run({"export-cabrillo", contest_});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // With no -o, the Cabrillo file is named after the contest's call.
    const QString path = home_.File("Q0XYZ.cbr");
    EXPECT_EQ(run.out, path + "\n");
    const QStringList lines = Lines(path);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[1], "CREATED-BY: Orvanto ver 1.0 build 44 by Orvanto team");
    EXPECT_EQ(lines[2], "CALLSIGN: Q0XYZ");
    EXPECT_EQ(lines[4], "LICENCE-YEAR: 85");
    // The last four lines are joined with '|' so that a mismatch prints as one readable string.
    // The SSB QSO has mode PH, and the third QSO, which has no reports, shows '-'. None of the
    // imported QSOs has a frequency, and each line reads 3500.
    EXPECT_EQ(
        lines.mid(lines.size() - 4).join(u'|'),
        QStringList(
            {
                "QSO:  3500 CW  2024-03-09 0705 Q0XYZ           599  85     QA9ABC         579  -",
                "QSO:  3500 PH  2024-03-09 0710 Q0XYZ            59  85     QC1XYZ          57  -",
                "QSO:  3500 CW  2024-03-09 0720 Q0XYZ             -  85     QA9ABC           -  -",
                "END-OF-LOG:",
            })
            .join(u'|'));
}

// A value an export cannot write ends the command with exit code 1 and the QSO or header field
// named on stderr; no file is written.
TEST_F(ExportCommandsTest, AValueThatWouldBreakTheFileIsNamedAndNothingWritten) {
    // The block below ends the IniFile's lifetime before the export command opens the contest
    // file.
    ImportFixture();
    {
        orvanto::IniFile file(contest_);
        ASSERT_TRUE(file.WriteString("Operators", "Op2", "Q0A B"));
        // Op2Checked set to true puts the second operator into the header, where its space is
        // refused.
        ASSERT_TRUE(file.WriteBool("Operators", "Op2Checked", true));
    }
    const QString cabrillo = home_.File("out.cbr");
    const CliRun run = Run({"export-cabrillo", contest_, "-o", cabrillo});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "export-cabrillo: Contest header operator 2 'Q0A B' holds a space, which separates "
              "the calls of the OPERATORS line\n");
    EXPECT_EQ(run.out, QString());
    // The file must not exist at all, not even a partial one.
    EXPECT_FALSE(QFile::exists(cabrillo));
}

TEST_F(ExportCommandsTest, ReportOfTheBand) {
    ImportFixture();
    const QString path = home_.File("kvp-80m.rep");
    // The band is named as the contest names it, "3,5 MHz", with a comma.
    const CliRun run = Run({"report", contest_, "--band", "3,5 MHz", "-o", path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, path + "\n");
    const QStringList lines = Lines(path);
    ASSERT_GE(lines.size(), 40);
    EXPECT_EQ(lines[0], "Contest report: Q0XYZ from JN76TO at 3,5 MHz");
    EXPECT_EQ(lines[13], "QSOs          : 3");
    // Of the three QSOs, one has no reports, and only two count as valid.
    EXPECT_EQ(lines[14], "Valid QSOs    : 2");
    EXPECT_EQ(lines[21], "Software      : Orvanto ver 1.0 build 44 by Orvanto team");
    // Countries from the country table: QA9 belongs to QC; QC1 matches no row.
    EXPECT_TRUE(lines[30].mid(37).startsWith("QC   1")) << lines[30].toStdString();
    EXPECT_TRUE(lines[31].mid(37).startsWith("QC1  1")) << lines[31].toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 4),
              QStringList({"Worked UL fields - 2", "", "<JN76>JN86", " JN75"}));

    // By default the report is beside the contest file.
    const CliRun byDefault = Run({"report", contest_});
    // With neither --band nor -o, the report covers the active band, 3,5 MHz, so its lines equal
    // the explicit report above.
    ASSERT_EQ(byDefault.exitCode, 0) << byDefault.err.toStdString();
    EXPECT_EQ(byDefault.out, home_.File("kvp.rep") + "\n");
    EXPECT_EQ(Lines(home_.File("kvp.rep")), lines);
}

// Exit code 2 covers usage errors: a foreign band, a missing contest file, and an option without
// its value. Exit code 1 covers an output path inside a folder that does not exist, for each of
// the three writers.
TEST_F(ExportCommandsTest, BadArgumentsAndUnwritableFiles) {
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"export-adif", contest_, "--band", "144 MHz"}, 2, "not a band of this contest"},
        {{"report", home_.File("none.vhf")}, 2, "no contest file"},
        {{"export-cabrillo", contest_, "--output"}, 2, "needs a value"},
        {{"export-adif", contest_, "-o", home_.File("no/such/folder/x.adi")},
         1,
         "Cannot write file"},
        {{"report", contest_, "-o", home_.File("no/such/folder/x.rep")}, 1, "Cannot write file"},
        {{"export-cabrillo", contest_, "-o", home_.File("no/such/folder/x.cbr")},
         1,
         "Cannot write file"},
    };
    for (const auto& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }
}
