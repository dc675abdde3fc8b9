/*
 * Drives the EDI commands of orvanto-cli against the fixture's contest log and files in the edi
 * test data folder. The commands are export-edi, import-edi, check-edi and s5name. Posted QSOs
 * feed the export, and the file it writes is read back byte by byte, checked with check-edi and
 * imported again. Edited copies of the data files cause one import or check error each, and the
 * tests check which QSOs the failed import kept.
 */
#include "CliContestTest.h"

#include "platform/IniFile.h"

#include <QFile>

namespace {

// Builds a path in the edi subfolder of the test data folder.
QString DataFile(const char* name) {
    return QStringLiteral(ORVANTO_TEST_DATA "/edi/") + QString::fromLatin1(name);
}

// Returns an empty array when the file cannot be opened, so a missing file makes the later byte
// checks fail.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE can be used because this returns void. A failure only ends this helper, not the
// calling test.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class EdiCommandsTest : public CliContestTest {
protected:
    // Posts one QSO and stops the calling helper on a non-zero exit. The date is fixed and the
    // time varies per QSO.
    void Post(const QString& call, const QString& exchange, const QString& mode,
              const QString& time) {
        const CliRun run = Run({"post", contest_, "--call", call, "--exchange", exchange, "--mode",
                                mode, "--date", "09.03.2024", "--time", time});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }

    // Data rows of the list command for a band.
    QStringList Listed(const QString& contest, const QString& band) {
        const CliRun list = Run({"list", contest, "--band", band});
        EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
        QStringList rows = list.out.split(u'\n', Qt::SkipEmptyParts);
        if (!rows.isEmpty()) {
            rows.removeFirst();
        }
        return rows;
    }
};

}  // namespace

// With no -o option, the export writes next to the contest file under the same base name with
// .edi, and prints the path.
TEST_F(EdiCommandsTest, ExportWritesTheActiveBandBesideTheContestFile) {
    Post("Q0AAA", "72", "CW", "07:00");
    Post("Q0BBB", "72", "CW", "07:01");
    Post("Q0AAA", "72", "CW", "07:02");  // a duplicate
    const CliRun run = Run({"export-edi", contest_});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString path = home_.File("kvp.edi");
    EXPECT_EQ(run.out, path + u'\n');
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(bytes.startsWith("[REG1TEST;1]\r\nTName=KVP\r\nTDate=20240309;20240309\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nPBand=3,5 MHz\r\n"));
    // 2 + 2 + 0 points, keys 72-CW and the own 85-CW; the duplicate is not a valid QSO. The
    // contest receives no numbers: the field is empty.
    EXPECT_TRUE(bytes.contains("\r\nPExch=85\r\n"));
    // CToSc is 4 points multiplied by the 2 multiplier keys: 4 × 2 = 8.
    EXPECT_TRUE(bytes.contains("\r\nCQSOs=2;1\r\nCQSOP=4\r\nCWWLs=2;0;1\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nCToSc=8\r\n"));
    EXPECT_TRUE(
        bytes.contains("\r\n[QSORecords;3]\r\n240309;0700;Q0AAA;2;599;001;599;;72;;2;N;;;"
                       "\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n240309;0702;Q0AAA;2;599;003;599;;72;;0;;;;D\r\n"));
    EXPECT_TRUE(
        bytes.endsWith("\r\n[END;converted from Orvanto ver 1.0 build 44 by Orvanto team]\r\n"))
        << bytes.right(60).toStdString();

    // The contest exchanges a number instead of a locator: the check finds nothing to say.
    const CliRun check = Run({"check-edi", path});
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.out, "OK\n");
}

TEST_F(EdiCommandsTest, ExportTakesAnOutputFileOrTheS5Name) {
    const QString chosen = home_.File("chosen.edi");
    // Both spellings of the option are tried. The earlier file is removed first, so a file left by
    // the other spelling cannot pass the checks.
    for (const char* option : {"-o", "--output"}) {
        QFile::remove(chosen);
        const CliRun run = Run({"export-edi", contest_, option, chosen});
        EXPECT_EQ(run.exitCode, 0) << option << run.err.toStdString();
        EXPECT_EQ(run.out, chosen + u'\n');
        EXPECT_TRUE(ReadAll(chosen).startsWith("[REG1TEST;1]\r\n"));
    }
    const CliRun s5 = Run({"export-edi", contest_, "--s5"});
    EXPECT_EQ(s5.exitCode, 0) << s5.err.toStdString();
    EXPECT_EQ(s5.out, home_.File("4mr90XYZ.edi") + u'\n');
    EXPECT_TRUE(QFile::exists(home_.File("4mr90XYZ.edi")));

    // A band the contest does not have is a usage error, exit 2.
    const CliRun band = Run({"export-edi", contest_, "--band", "144 MHz"});
    EXPECT_EQ(band.exitCode, 2);
    EXPECT_EQ(band.err, "band \"144 MHz\" is not a band of this contest\n");
}

// A value the file cannot carry ends the export with exit code 1 and the value named; nothing
// is written.
TEST_F(EdiCommandsTest, ExportRefusesAValueThatWouldBreakTheFile) {
    Post("Q0AAA", "72", "CW", "07:00");
    {
        // The contest file is edited as an ini file. The braces end the IniFile object before the
        // CLI opens the same file.
        orvanto::IniFile file(contest_);
        ASSERT_TRUE(file.WriteString("Operators", "Op2", "Q0A;B"));
        ASSERT_TRUE(file.WriteBool("Operators", "Op2Checked", true));
    }
    const QString path = home_.File("out.edi");
    const CliRun run = Run({"export-edi", contest_, "-o", path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "export-edi: Contest header operator 2 'Q0A;B' holds \";\", which "
              "separates the values of an EDI header line\n");
    EXPECT_EQ(run.out, QString());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(EdiCommandsTest, ImportAddsOrReplacesQsosAndSwitchesTheBandOn) {
    // The first import adds the file's 5 QSOs on 144 MHz and switches that band on in the header.
    const QString file = DataFile("import-144.edi");
    const CliRun first = Run({"import-edi", contest_, file});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, "5\n");
    EXPECT_EQ(Listed(contest_, "144 MHz").size(), 5);

    // The header now holds the file's contest and band: the band can be exported.
    const QString out = home_.File("again.edi");
    const CliRun exported = Run({"export-edi", contest_, "--band", "144 MHz", "-o", out});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const QByteArray bytes = ReadAll(out);
    // The exported header carries the contest name, section and remarks taken from the imported
    // file.
    EXPECT_TRUE(bytes.contains("\r\nTName=Test Contest\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nPSect=SINGLE\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n[Remarks]\r\nFirst remark\r\nSecond remark\r\n"));

    Post("Q0AAA", "72", "CW", "07:00");
    // home_.File("kvp.vhf") is the same log as contest_. Importing the exported QSOs into it again
    // stops at the first one with exit 1.
    const CliRun added = Run({"import-edi", home_.File("kvp.vhf"), out});
    EXPECT_EQ(added.exitCode, 1);  // the same QSOs again: the first one is a key violation
    EXPECT_TRUE(added.err.startsWith("Key violation")) << added.err.toStdString();
    EXPECT_TRUE(added.err.endsWith(" (line 42)\n")) << added.err.toStdString();

    // --delete-existing removes the log's QSOs first. The 3,5 MHz QSO posted above is gone, and
    // only the 5 imported ones remain.
    const CliRun replaced = Run({"import-edi", contest_, out, "--delete-existing"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(replaced.out, "5\n");
    EXPECT_EQ(Listed(contest_, "144 MHz").size(), 5);
    EXPECT_TRUE(Listed(contest_, "3,5 MHz").isEmpty());
}

TEST_F(EdiCommandsTest, ImportErrorsPrintTheProgramsMessageAndExitOne) {
    // Each failing case below writes an edited copy of the same import file.
    QByteArray bytes = ReadAll(DataFile("import-144.edi"));
    const QString band = home_.File("band.edi");
    WriteAll(band, QByteArray(bytes).replace("PBand=144 MHz", "PBand=145 MHz"));
    const CliRun wrongBand = Run({"import-edi", contest_, band});
    EXPECT_EQ(wrongBand.exitCode, 1);
    EXPECT_EQ(wrongBand.err, "Error: file " + band +
                                 " is not an vaild edi file (line10 must be 'Unknown frequency "
                                 "145 MHz')\n");
    EXPECT_EQ(wrongBand.out, "");

    const QString mode = home_.File("mode.edi");
    // Putting 'x' into a numeric field fails that line with exit 1. The two QSOs before it stay in
    // the log.
    WriteAll(mode, QByteArray(bytes).replace(";Q0CCC;6;", ";Q0CCC;x;"));
    const CliRun conversion = Run({"import-edi", contest_, mode});
    EXPECT_EQ(conversion.exitCode, 1);
    EXPECT_EQ(conversion.err, "'x' is not a valid integer value (line 44)\n");
    EXPECT_EQ(Listed(contest_, "144 MHz").size(), 2);  // the QSOs before it are kept

    const CliRun missing = Run({"import-edi", contest_, home_.File("none.edi")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("File ")) << missing.err.toStdString();

    // Without the file argument the command is a usage error, exit 2.
    const CliRun usage = Run({"import-edi", contest_});
    EXPECT_EQ(usage.exitCode, 2);
}

// The count stays the one line of the output; what the import left out goes to stderr.
TEST_F(EdiCommandsTest, ImportNamesARefusedQsoOnStderr) {
    // A call one character longer than the log's call field is refused. The import still exits 0
    // and counts 4 of the 5 QSOs.
    const QString file = home_.File("long-call.edi");
    WriteAll(file, ReadAll(DataFile("import-144.edi")).replace(";Q0CCC;", ";Q0CCCCCCCCCCCCC;"));
    const CliRun run = Run({"import-edi", contest_, file});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "4\n");
    EXPECT_EQ(run.err,
              "import-edi: line 44: QSO with Q0CCCCCCCCCCCCC refused: the call has 15 characters, "
              "the log's call field holds 14\n");
    EXPECT_EQ(Listed(contest_, "144 MHz").size(), 4);
}

TEST_F(EdiCommandsTest, S5NamePrintsTheFileName) {
    // The date must be in dd.MM.yyyy form. An ISO date, or missing date and band, exits 2.
    const CliRun run = Run({"s5name", "Q9ABC", "18.06.2005", "70 MHz"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "5jn99ABC.edi\n");
    EXPECT_EQ(Run({"s5name", "Q9ABC", "2005-06-18", "70 MHz"}).exitCode, 2);
    EXPECT_EQ(Run({"s5name", "Q9ABC"}).exitCode, 2);
}

TEST_F(EdiCommandsTest, CheckPrintsOkOrOneLinePerFinding) {
    const CliRun clean = Run({"check-edi", DataFile("clean-144.edi")});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, "OK\n");

    QByteArray bytes = ReadAll(DataFile("clean-144.edi"));
    const QString bad = home_.File("bad.edi");
    // The copy announces one more QSO line than it has and shortens one locator to four
    // characters. Each finding is one stdout line, and the command exits 1.
    WriteAll(bad,
             bytes.replace("[QSORecords;3]", "[QSORecords;4]").replace("JN86AA;200", "JN86;200"));
    const CliRun findings = Run({"check-edi", bad});
    EXPECT_EQ(findings.exitCode, 1);
    EXPECT_EQ(findings.out,
              "line 39: [QSORecords;4] announces 4 QSO lines, the file has 3\n"
              "line 41: locator 'JN86' is not a six-character locator\n");

    // A file that does not exist gives exit 2 rather than 1.
    EXPECT_EQ(Run({"check-edi", home_.File("none.edi")}).exitCode, 2);
}
