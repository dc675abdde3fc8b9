/*
 * Runs the country commands of orvanto-cli: prefix splitting, import of cty files into the
 * program's country table, and looking up a call's country. Each test has its own home folder, so
 * the table starts empty. ExpectOutput and ExpectFailure pin down the exact stdout, an empty or
 * one-line stderr, and the exit code. One test needs the system cty file and is skipped when it is
 * not installed.
 */
#include "CliRunner.h"

#include <QFile>

namespace {

// Builds a path in the test data folder, which is given at build time through ORVANTO_TEST_DATA.
QString Fixture(const char* name) {
    return QStringLiteral(ORVANTO_TEST_DATA "/") + QLatin1String(name);
}

const QString kSystemCtyFile = QStringLiteral("/usr/share/hamradio-files/cty.dat");

class CountryCommandsTest : public ::testing::Test {
protected:
    CliRun Run(const QStringList& args) { return RunCli(home_, args); }

    // A successful run must exit 0, print exactly `out` and leave stderr empty.
    void ExpectOutput(const QStringList& args, const QString& out) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out.toStdString(), out.toStdString());
        EXPECT_EQ(run.err.toStdString(), "");
    }

    // Exit code 2 for bad usage, 1 for a command that failed on its file.
    void ExpectFailure(const QStringList& args, const QString& fragment = {}, int exitCode = 2) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, exitCode);
        EXPECT_EQ(run.out.toStdString(), "");
        EXPECT_TRUE(run.err.endsWith(u'\n')) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(fragment)) << run.err.toStdString();
    }

    TestHome home_;
};

TEST_F(CountryCommandsTest, PrefixPrintsPrefixAreaDigitAndSuffix) {
    // The output is prefix, area digit and suffix, separated by tabs. For example, Q1XYZ/3 takes
    // its digit 3 from the trailing /3, so the prefix becomes Q3. QA/Q1XYZ gives QA0 with digit 0
    // and the whole base call as suffix. A bare QA has no digit and an empty suffix.
    const std::pair<const char*, const char*> cases[] = {
        {"QA9XYZ", "QA9\t9\tXYZ\n"},       {"qa1xyz/p", "QA1\t1\tXYZ/P\n"},
        {"Q1XYZ/3", "Q3\t3\tXYZ/3\n"},     {"QA/Q1XYZ", "QA0\t0\tQ1XYZ\n"},
        {"QA5XYZ/QB", "QB0\t0\tXYZ/QB\n"}, {"QA", "QA\t0\t\n"},
    };
    for (const auto& [call, out] : cases) {
        ExpectOutput({"prefix", call}, QString::fromLatin1(out));
    }
    // The prefix split needs no country table.
    EXPECT_FALSE(QFile::exists(home_.File("Country.dat")));
}

// The second import replaces the first table rather than merging with it, since QA9AA changes from
// QB to QC. The count printed is the number of rows read.
TEST_F(CountryCommandsTest, ImportThenCountry) {
    ExpectOutput({"import-cty", Fixture("cty-mixed.dat")}, "9\n");
    ExpectOutput({"country", "QA9AA"}, "QB\n");
    ExpectOutput({"import-cty", Fixture("cty-two-rows.dat")}, "2\n");
    const std::pair<const char*, const char*> cases[] = {
        {"QA9XYZ", "QC\n"},   {"qa1xyz", "QB\n"}, {"QA1XYZ/9", "QC\n"},
        {"QA/Q1XYZ", "QB\n"}, {"Q1XYZ", "Q1\n"},  {"QA9AA", "QC\n"},
    };
    for (const auto& [call, out] : cases) {
        ExpectOutput({"country", call}, QString::fromLatin1(out));
    }
}

// After a good import, each bad file fails with exit 1 and a line or file named in the message,
// and a directory fails too. The final lookup still answers QC, so the table from the good import
// is unchanged.
TEST_F(CountryCommandsTest, HostileCountryFileChangesNothing) {
    ExpectOutput({"import-cty", Fixture("cty-two-rows.dat")}, "2\n");
    ExpectFailure({"import-cty", Fixture("cty-binary.dat")}, "line 4: byte 0x00", 1);
    ExpectFailure({"import-cty", Fixture("cty-no-semicolon.dat")}, "line 3:", 1);
    ExpectFailure({"import-cty", Fixture("cty-truncated.dat")}, "line 3:", 1);
    ExpectFailure({"import-cty", Fixture("cty-missing.dat")}, "cty-missing.dat", 1);
    ExpectFailure({"import-cty", QStringLiteral(ORVANTO_TEST_DATA)}, {}, 1);
    ExpectOutput({"country", "QA9XYZ"}, "QC\n");
}

TEST_F(CountryCommandsTest, BadArgumentsGiveOneLineOnStderrAndExitCode2) {
    // Usage errors include a wrong number of arguments, an empty call, a space, a hyphen or
    // non-ASCII letter in a call, and an unknown option.
    const QStringList cases[] = {
        {"prefix"},
        {"prefix", "QA9XYZ", "QA1XYZ"},
        {"prefix", ""},
        {"prefix", "QA9 XYZ"},
        {"prefix", "QA9-XYZ"},
        {"prefix", "QÄ9XYZ"},
        {"country"},
        {"country", "QA9XYZ", "QA1XYZ"},
        {"country", "Q#9"},
        {"import-cty"},
        {"import-cty", Fixture("cty-two-rows.dat"), Fixture("cty-mixed.dat")},
        {"import-cty", "--fast", Fixture("cty-two-rows.dat")},
    };
    for (const QStringList& args : cases) {
        ExpectFailure(args);
    }
    // No table file exists afterwards, so the argument checks run before any table is built.
    EXPECT_FALSE(QFile::exists(home_.File("Country.dat")));
}

// A lookup with no table builds one from the system cty file and leaves both the data and index
// files in the home folder. The second lookup uses that table.
TEST_F(CountryCommandsTest, CountryBuildsTheTableFromTheSystemFileOnFirstUse) {
    if (!QFile::exists(kSystemCtyFile)) {
        GTEST_SKIP() << kSystemCtyFile.toStdString() << " is not installed";
    }
    ExpectOutput({"country", "W1AW"}, "K\n");
    EXPECT_TRUE(QFile::exists(home_.File("Country.dat")));
    EXPECT_TRUE(QFile::exists(home_.File("Country.idx")));
    ExpectOutput({"country", "DL1ABC"}, "DL\n");
}

}  // namespace
