/*
 * Runs the CLI's locator, basecall and band commands in a fresh TestHome. Valid input must give
 * one result line on stdout with exit code 0; bad input must give exactly one line on stderr, an
 * empty stdout and exit code 2. Frequencies must be read with a decimal point whatever the locale.
 */
#include "CliRunner.h"

namespace {

class GeometryCommandsTest : public ::testing::Test {
protected:
    // localeVariables are passed to RunCli for the child process's environment.
    CliRun Run(const QStringList& args, const QStringList& localeVariables = {}) {
        return RunCli(home_, args, localeVariables);
    }

    TestHome home_;
};

struct GoodCase {
    QStringList args;
    QString out;
};

TEST_F(GeometryCommandsTest, PrintsOneLineResult) {
    // Two identical locators give QRB=1, not 0. A frequency outside every band prints an empty
    // line and still exits 0. After the tab, band adds the mode from the frequency's sub-band, or
    // nothing: 3600 gives CW, 3600.5 SSB. Lower-case input is accepted.
    const GoodCase cases[] = {
        {{"locator", "JN68PA", "KN23AA"}, "QRB=1004 QTF=120 RQTF=307\n"},
        {{"locator", "jn68pa", "jo60aa"}, "QRB=241 QTF=338 RQTF=157\n"},
        {{"locator", "JN68PA", "JN68PA"}, "QRB=1 QTF=0 RQTF=0\n"},
        {{"locator", "JN68PA", "JN68QA"}, "QRB=7 QTF=90 RQTF=270\n"},
        {{"basecall", "qa/q0xyz/p"}, "Q0XYZ\n"},
        {{"basecall", "AB/CD"}, "AB\n"},
        {{"basecall", "Q0XYZ"}, "Q0XYZ\n"},
        {{"band", "3600"}, "3,5 MHz\tCW\n"},
        {{"band", "3600.5"}, "3,5 MHz\tSSB\n"},
        {{"band", "3800"}, "3,5 MHz\tSSB\n"},
        {{"band", "144300"}, "144 MHz\t\n"},
        {{"band", "120000000"}, "120 GHz\t\n"},
        {{"band", "120000001"}, "\n"},
        {{"band", "3499.9"}, "\n"},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out.toStdString(), c.out.toStdString());
        EXPECT_EQ(run.err.toStdString(), "");
    }
}

TEST_F(GeometryCommandsTest, BadInputGivesOneLineOnStderrAndExitCode2) {
    // Each case has the wrong number of words, a malformed locator (wrong length, bad character or
    // out of range), or a frequency that is not a plain number with a point, such as a comma, a
    // unit, nan or inf.
    const QStringList cases[] = {
        {"locator"},
        {"locator", "JN68PA"},
        {"locator", "JN68PA", "KN23AA", "JN68PA"},
        {"locator", "JN68PA", "JN68P?"},
        {"locator", "JN68P", "KN23AA"},
        {"locator", "JN68PA", "KN23AAA"},
        {"locator", "JN68PA", "ZZ99ZZ"},
        {"locator", "JN68PA", "JNA8PA"},
        {"basecall"},
        {"basecall", "Q0XYZ", "P"},
        {"band"},
        {"band", "3600", "3700"},
        {"band", "abc"},
        {"band", ""},
        {"band", "3600,5"},
        {"band", "3,600"},
        {"band", "3600kHz"},
        {"band", "nan"},
        {"band", "inf"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out.toStdString(), "");
        EXPECT_TRUE(run.err.endsWith(u'\n')) << run.err.toStdString();
        // Exactly one newline: the error fits on one line.
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_GT(run.err.trimmed().size(), 0);
    }
}

// A locale that writes decimals with a comma must not change how the frequency is read.
TEST_F(GeometryCommandsTest, BandReadsDecimalPointWhateverTheLocale) {
    // de_DE uses a comma as its decimal separator; "3600.5" must still be read as 3600.5 kHz.
    const CliRun run = Run({"band", "3600.5"}, {"LANG=sl_SI.UTF-8", "LC_NUMERIC=de_DE.UTF-8"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), "3,5 MHz\tSSB\n");
}

}  // namespace
