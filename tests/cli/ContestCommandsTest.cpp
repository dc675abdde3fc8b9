/*
 * Drives the contest commands of orvanto-cli as separate processes against one log made by the
 * fixture: post, score, list, new and check. Post pins the date and takes the time, so successive
 * QSOs can be given distinct times. The tests compare exact stdout text, exit codes and the single
 * stderr line, and one test kills a posting process to see that the QSO is already stored.
 */
#include "CliContestTest.h"

#include <QFile>
#include <csignal>

namespace {

class ContestCommandsTest : public CliContestTest {
protected:
    // Every QSO gets the same date, and only the time changes from call to call.
    CliRun Post(const QString& call, const QString& exchange, const QString& mode,
                const QString& time) {
        return Run({"post", contest_, "--call", call, "--exchange", exchange, "--mode", mode,
                    "--date", "09.03.2024", "--time", time});
    }
};

}  // namespace

TEST_F(ContestCommandsTest, PostScoresNumbersAndMarksDuplicatesByMode) {
    struct Case {
        const char* call;
        const char* exchange;
        const char* mode;
        const char* time;
        const char* out;
    };
    // Each output line is the QSO number, its points, N for a new multiplier or -, and D for a
    // duplicate or -. For example, the third row repeats Q0AAA in CW and so gets 0 points and D.
    const Case cases[] = {
        {"Q0AAA", "72", "CW", "07:00", "1 2 N -\n"},
        {"Q0BBB", "72", "CW", "07:01", "2 2 - -\n"},   // same exchange and mode: no new multiplier
        {"Q0AAA", "72", "CW", "07:02", "3 0 - D\n"},   // worked in this mode already
        {"Q0AAA", "72", "SSB", "07:03", "4 1 N -\n"},  // the other mode is a new QSO
        {"Q0CCC", "85", "SSB", "07:04", "5 1 - -\n"},  // the own key came with the first SSB QSO
    };
    // The cases run in order and each depends on the QSOs posted before it.
    for (const Case& c : cases) {
        const CliRun run = Post(c.call, c.exchange, c.mode, c.time);
        EXPECT_EQ(run.exitCode, 0) << c.call << ' ' << run.err.toStdString();
        EXPECT_EQ(run.out, QString::fromLatin1(c.out)) << c.call << ' ' << c.mode;
    }
    const CliRun score = Run({"score", contest_});
    // The score is the 6 points multiplied by the 4 multipliers: 6 × 4 = 24. The duplicate is left
    // out of the QSO count.
    EXPECT_EQ(score.exitCode, 0);
    // 4 valid QSOs (2 SSB, 2 CW), points 2+2+1+1 = 6, multipliers 85-CW 72-CW 72-SSB 85-SSB.
    EXPECT_EQ(score.out,
              "4 QSO's,    2 SSB QSO's,  2 CW QSO's,  2 SSB Mult,  2 CW Mult,   Points=24\n");
}

// Lists two QSOs and checks the tab-separated columns of the second. Column 6 holds the call
// without the QA/ prefix, and the band comes from the contest header.
TEST_F(ContestCommandsTest, ListPrintsTheFieldsOfEveryQsoInNumberOrder) {
    Post("Q0AAA", "72", "CW", "07:00");
    Post("QA/Q0BBB", "60", "SSB", "07:05");
    const CliRun list = Run({"list", contest_});
    ASSERT_EQ(list.exitCode, 0);
    const QStringList lines = list.out.split(u'\n', Qt::SkipEmptyParts);
    // Three lines are expected: the column header and one line per QSO.
    ASSERT_EQ(lines.size(), 3);
    const QStringList header = lines[0].split(u'\t');
    ASSERT_EQ(header.size(), 25);
    EXPECT_EQ(header.front(), "Date");
    EXPECT_EQ(header.back(), "Last_updated");
    const QStringList second = lines[2].split(u'\t');
    ASSERT_EQ(second.size(), 25);
    EXPECT_EQ(second[0], "09.03.2024");
    EXPECT_EQ(second[1], "07:05:00");
    EXPECT_EQ(second[2], "3,5 MHz");
    EXPECT_EQ(second[4], "2");
    EXPECT_EQ(second[5], "QA/Q0BBB");
    EXPECT_EQ(second[6], "Q0BBB");
    EXPECT_EQ(second[8], "59");
    // Last_updated depends on the clock, so it is only checked to parse in the given format.
    EXPECT_TRUE(QDateTime::fromString(second[24], "dd.MM.yyyy HH:mm:ss").isValid());
}

// Every refused command must exit 2, print nothing on stdout and write exactly one line on stderr.
// Among the cases are a `new` on a log that already exists without --force, a four-character
// locator, and bands the contest does not have.
TEST_F(ContestCommandsTest, BadInputIsRefusedWithAMessage) {
    struct Case {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        {{"post", contest_, "--call", "Q0", "--exchange", "72"}, 2},  // call too short
        {{"post", contest_, "--call", "Q0AAA"}, 2},                   // no exchange
        {{"post", contest_, "--call", "Q0AAA", "--exchange", "1", "--band", "144 MHz"}, 2},
        {{"post", contest_, "--call", "Q0AAA", "--exchange", "1", "--time", "25:00"}, 2},
        {{"post", contest_, "--call", "Q0AAA", "--exchange", "1", "--bogus", "x"}, 2},
        {{"post", home_.File("none.vhf"), "--call", "Q0AAA", "--exchange", "1"}, 2},
        {{"new", contest_, "--call", "Q0XYZ", "--wwl", "JN76TO", "--contest", "K"}, 2},  // exists
        {{"new", home_.File("b.vhf"), "--call", "Q0XYZ", "--wwl", "JN76", "--contest", "K"}, 2},
        {{"new", home_.File("c.vhf"), "--call", "Q0XYZ", "--wwl", "JN76TO", "--contest", "K",
          "--band", "2 m"},
         2},
    };
    for (const Case& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_FALSE(run.err.trimmed().isEmpty()) << c.args.join(' ').toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << c.args.join(' ').toStdString();
    }
    // Only the header line is listed, so none of the refused posts wrote a QSO.
    EXPECT_EQ(Run({"list", contest_}).out.count(u'\n'), 1);  // nothing was posted
    // --force replaces the log.
    Post("Q0AAA", "72", "CW", "07:00");
    EXPECT_EQ(
        Run({"new", contest_, "--call", "Q0XYZ", "--wwl", "JN76TO", "--contest", "K", "--force"})
            .exitCode,
        0);
    // After --force the log is new and empty, even though one QSO had been posted to the old one.
    EXPECT_EQ(Run({"check", contest_}).out, "ok 0\n");
}

// check prints "ok" and the QSO count when the log opens. Removing the index file makes opening
// fail with exit 1, and the error then goes to stdout.
TEST_F(ContestCommandsTest, CheckReportsTheOutcomeOfOpening) {
    Post("Q0AAA", "72", "CW", "07:00");
    EXPECT_EQ(Run({"check", contest_}).out, "ok 1\n");
    QFile::remove(home_.File("kvp.idx"));
    const CliRun broken = Run({"check", contest_});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.out, "Error opening file!\n");
}

// The process is killed with SIGKILL as soon as it has reported the QSO. If the following list
// finds the call, the QSO was written before the report was printed.
TEST_F(ContestCommandsTest, APostedQsoSurvivesTheProcessBeingKilled) {
    QProcess process;
    process.setProcessEnvironment(CliEnvironment(home_));
    process.start(QStringLiteral(ORVANTO_CLI_PATH),
                  {"post", contest_, "--call", "Q0KIL", "--exchange", "72", "--mode", "CW"});
    // Waits up to 30 s for the first output, which is the post's report line.
    ASSERT_TRUE(process.waitForReadyRead(30000));
    const QString reported = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(reported, "1 2 N -\n");
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished();
    const CliRun list = Run({"list", contest_});
    ASSERT_EQ(list.exitCode, 0);
    // The tabs around the call make the search match a whole column, not part of another value.
    EXPECT_TRUE(list.out.contains("\tQ0KIL\t")) << list.out.toStdString();
}
