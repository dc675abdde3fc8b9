/*
 * Tests the CLI commands that fill the call library (import-library, import-ex, import-scp) and
 * the search command, which checks a call against that library and a contest log. MakeLog builds a
 * real log table with three QSOs on two bands, plus an empty contest file beside it. Tests compare
 * stdout exactly, and ExpectOneLineError checks the error convention: nothing on stdout, one line
 * on stderr, exit code 2 for usage and 1 for a file that fails.
 */
#include "CliRunner.h"
#include "TestHome.h"

#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/BaseCall.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

using namespace orvanto;

namespace {

// Fixture names are Latin-1 and resolve under the test data folder.
QString Fixture(const char* name) {
    return QStringLiteral(ORVANTO_TEST_DATA "/") + QString::fromLatin1(name);
}

class LibraryCommandsTest : public ::testing::Test {
protected:
    CliRun Run(const QStringList& args) { return RunCli(home_, args); }

    // A log table "log.dat" in its own folder, with an empty contest file beside it.
    QString MakeLog() {
        // The trailing slash lets file names be appended directly to the folder path.
        const QString folder = home_.File(QStringLiteral("contest/"));
        QDir().mkpath(folder);
        // The engine gets a Temp folder inside the test home, so nothing is written outside it.
        TableEngine engine(home_.Path() + QStringLiteral("Temp"));
        CreateLogTable(engine, folder + QStringLiteral("log.dat"));
        Table log(engine);
        // The table is opened by folder plus base name "log", which matches the log.dat created
        // above.
        OpenLogTable(log, folder, QStringLiteral("log"));
        struct Row {
            const char* call;
            const char* band;
            const char* mode;
            int sent;
            int points;
            const char* wwl;
            const char* exchange;
        };
        // Q0ABC is logged on both bands, and Q0ABD only on 3,5 MHz; the search test depends on
        // this.
        const Row rows[] = {
            {"Q0ABC", "3,5 MHz", "CW", 1, 2, "", "85"},
            {"Q0ABC", "144 MHz", "CW", 1, 1, "JN76TO", "86"},
            {"Q0ABD", "3,5 MHz", "SSB", 2, 1, "", "70"},
        };
        int minute = 0;
        for (const Row& row : rows) {
            QsoRecord qso;
            qso.Date = QDate(2024, 3, 9);
            // minute++ gives the rows the times 10:00, 10:01 and 10:02.
            qso.Time = QTime(10, minute++);
            qso.Band = QString::fromUtf8(row.band);
            qso.Mode = QString::fromLatin1(row.mode);
            qso.Sent_QSO_number = row.sent;
            qso.Call = QString::fromLatin1(row.call);
            // The base call is stored with the QSO because it is not derived when the record is
            // appended.
            qso.BaseCall = MakeBaseCall(qso.Call);
            qso.QSO_points = row.points;
            qso.Received_WWL = QString::fromLatin1(row.wwl);
            qso.Received_Exchange = QString::fromLatin1(row.exchange);
            log.AppendRecord(qso.ToValues());
        }
        QFile contest(folder + QStringLiteral("log.vhf"));
        // Opening the file for writing is enough to create it, empty.
        EXPECT_TRUE(contest.open(QIODevice::WriteOnly));
        return folder + QStringLiteral("log.dat");
    }

    // Exit code 2 for bad usage, 1 for a command that failed on its file.
    static void ExpectOneLineError(const CliRun& run, int exitCode = 2) {
        EXPECT_EQ(run.exitCode, exitCode);
        EXPECT_EQ(run.out.toStdString(), "");
        EXPECT_TRUE(run.err.endsWith(u'\n')) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }

    TestHome home_;
};

TEST_F(LibraryCommandsTest, ImportsPrintTheRecordsWritten) {
    struct Case {
        const char* command;
        const char* file;
        const char* out;
    };
    // Each import prints the number of records written: 5 from the library file, and 3 each from
    // the EX and SCP files.
    const Case cases[] = {
        {"import-library", "library.vhf", "5\n"},
        {"import-ex", "initial.ex", "3\n"},
        {"import-scp", "master.scp", "3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const CliRun run = Run({QString::fromLatin1(c.command), Fixture(c.file)});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out.toStdString(), c.out);
        EXPECT_EQ(run.err.toStdString(), "");
    }
    // The imports write the library to vhfmstr.dat in the test home.
    EXPECT_TRUE(QFile::exists(home_.File(QStringLiteral("vhfmstr.dat"))));
}

TEST_F(LibraryCommandsTest, SearchPrintsListAndResults) {
    const QString log = MakeLog();
    ASSERT_EQ(Run({"import-library", Fixture("library.vhf")}).exitCode, 0);

    // A partial call, in any case, lists each matching call with a count, then the details of the
    // first match. Q0ABC is not a dupe on the default band here, since no --number or --mode is
    // given.
    const CliRun partial = Run({"search", "q0ab", "--log", log});
    EXPECT_EQ(partial.exitCode, 0) << partial.err.toStdString();
    EXPECT_EQ(partial.out.toStdString(),
              "Q0ABC=1\nQ0ABD=1\n"
              "dupe=0 sent=0 rcvd=0\nfound=Q0ABC\ninfo=\n"
              "qrv=000000000000000\nworked=000000000000000\nlocators=\n");

    // The contest file's path leads to the log beside it.
    QString contest = log;
    // The .vhf path is accepted in place of the .dat path, and search finds the log in the same
    // folder.
    contest.replace(QStringLiteral(".dat"), QStringLiteral(".vhf"));
    const CliRun dupe = Run({"search", "Q0ABC", "--log", contest, "--number", "5", "--mode", "CW"});
    EXPECT_EQ(dupe.exitCode, 0) << dupe.err.toStdString();
    // Q0ABC is already in the log, so dupe=1. The locators line tells which come from the log and
    // which from the library.
    EXPECT_EQ(dupe.out.toStdString(),
              "Q0ABC=1\n"
              "dupe=1 sent=1 rcvd=0\nfound=Q0ABC\ninfo=86\n"
              "qrv=001100000000000\nworked=001000000000000\n"
              "locators=JN76TO=LOGB,JN76TP=LIB\n");

    const CliRun otherBand = Run({"search", "Q0AB", "--log", log, "--band", "144 MHz"});
    EXPECT_EQ(otherBand.exitCode, 0) << otherBand.err.toStdString();
    // On 144 MHz the count printed for Q0ABD becomes 2, so the counts depend on the band chosen.
    EXPECT_TRUE(otherBand.out.startsWith(u"Q0ABC=1\nQ0ABD=2\n")) << otherBand.out.toStdString();
}

TEST_F(LibraryCommandsTest, BadInputGivesOneLineOnStderrAndExitCode2) {
    const QString log = MakeLog();
    // Cases include wrong word counts, --log without a value, a band name the log lacks ("2m"), a
    // non-numeric --number, an unknown option, a .dat that does not exist and a file that is not a
    // log.
    const QStringList cases[] = {
        {"import-library"},
        {"import-library", Fixture("library.vhf"), Fixture("library.vhf")},
        {"import-ex"},
        {"import-ex", Fixture("initial.ex"), "--all"},
        {"import-scp", Fixture("master.scp"), Fixture("master.scp")},
        {"search"},
        {"search", "Q0ABC"},
        {"search", "--log", log},
        {"search", "Q0ABC", "Q0ABD", "--log", log},
        {"search", "Q0ABC", "--log"},
        {"search", "Q0ABC", "--log", log, "--band", "2m"},
        {"search", "Q0ABC", "--log", log, "--number", "x"},
        {"search", "Q0ABC", "--log", log, "--colour", "red"},
        {"search", "Q0ABC", "--log", home_.File("none.dat")},
        {"search", "Q0ABC", "--log", home_.File("log.txt")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        ExpectOneLineError(Run(args));
    }
}

// A file that cannot be imported fails the command (exit code 1) with one line on stderr; a
// file refused by its header leaves the library as it was.
TEST_F(LibraryCommandsTest, BadFilesFailTheImportWithExitCode1) {
    // The SCP import fills the library first, so the failing imports below have something to leave
    // unchanged.
    ASSERT_EQ(Run({"import-scp", Fixture("master.scp")}).exitCode, 0);
    const QStringList cases[] = {
        {"import-library", home_.File("missing.vhf")},
        {"import-library", Fixture("library-badheader.vhf")},
        {"import-ex", home_.File("initial.ex")},
        {"import-scp", home_.Path()},
        {"import-scp", home_.File("missing.scp")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        ExpectOneLineError(Run(args), 1);
    }
    // The call is only in the library the first import filled.
    const CliRun kept = Run({"search", "Q2D", "--log", MakeLog()});
    EXPECT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_TRUE(kept.out.contains(u"found=Q2DEF\n")) << kept.out.toStdString();

    const CliRun header = Run({"import-library", Fixture("library-badheader.vhf")});
    // The expected text is compared as the command prints it.
    EXPECT_TRUE(
        header.err.contains(u"is not an vaild edi file (line1 must be "
                            u"'Napacna vrstica 1!')"))
        << header.err.toStdString();
    const CliRun band = Run({"import-library", Fixture("library-badband.vhf")});
    ExpectOneLineError(band, 1);
    EXPECT_TRUE(band.err.contains(u"'x' is not a valid integer value")) << band.err.toStdString();
    // The band error comes after one record has been written, and the message reports that count.
    EXPECT_TRUE(band.err.contains(u"(1 records written)")) << band.err.toStdString();
}

}  // namespace
