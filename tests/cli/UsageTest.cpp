#include "CliContestTest.h"

#include <gtest/gtest.h>

namespace {

// What orvanto-cli prints for help, version and usage faults: usage faults exit 2 with one
// line on stderr that names the culprit, help and version exit 0 on stdout.
class UsageTest : public CliContestTest {};

const char* const kExportEdiHelp =
    "Usage: orvanto-cli export-edi CONTEST.vhf [--band LABEL] [-o FILE] [--s5]\n"
    "Writes a band as an EDI file.\n";

TEST_F(UsageTest, HelpAndVersion) {
    const struct {
        QStringList args;
        QString out;  // the start of stdout
    } cases[] = {
        {{"--version"}, "orvanto-cli 1.0.0.44\nOrvanto ver 1.0 build 44 by Orvanto team\n"},
        {{"-v"}, "orvanto-cli 1.0.0.44\n"},
        {{"--help"}, "Usage: orvanto-cli COMMAND [ARGUMENTS]...\n"},
        {{"-h"}, "Usage: orvanto-cli COMMAND [ARGUMENTS]...\n"},
        {{"help"}, "Usage: orvanto-cli COMMAND [ARGUMENTS]...\n"},
        {{"help", "export-edi"}, kExportEdiHelp},
        {{"export-edi", "--help"}, kExportEdiHelp},
        {{"export-edi", contest_, "--band", "3,5 MHz", "-h"}, kExportEdiHelp},
        {{"help", "post"}, "Usage: orvanto-cli post CONTEST.vhf --call CALL --exchange TEXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.startsWith(c.out)) << run.out.toStdString();
        EXPECT_EQ(run.err, QString());
    }
    // The full help lists every command with its usage, the options and the exit codes.
    const QString help = Run({"--help"}).out;
    for (const char* part : {"  -h, --help", "  -v, --version", "  locator OWN OTHER\n",
                             "  export-edi CONTEST.vhf [--band LABEL] [-o FILE] [--s5]\n",
                             "  lan [--broadcast ADDR] [--port N]\n", "Exit status:"}) {
        EXPECT_TRUE(help.contains(QLatin1String(part))) << part;
    }
    // Nothing was exported while help was asked for.
    EXPECT_FALSE(QFile::exists(home_.File("kvp.edi")));
}

TEST_F(UsageTest, UsageFaultsNameTheCulpritAndExitTwo) {
    const struct {
        QStringList args;
        const char* err;  // what stderr holds
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"nosuch", "x"}, "no command \"nosuch\""},
        {{"help", "nosuch"}, "no command \"nosuch\""},
        {{"export-edi", contest_, "--bogus"}, "export-edi: unknown option --bogus"},
        {{"export-edi", contest_, "--band"}, "export-edi: --band needs a value"},
        {{"post", contest_, "--call", "Q0ABC", "--exchange"}, "post: --exchange needs a value"},
        {{"search", "Q0", "--log"}, "search: --log needs a value"},
        {{"band", "--khz", "3600"}, "band: unknown option --khz"},
        {{"locator", "-q", "JN76TO", "JN86AA"}, "locator: unknown option -q"},
        {{"import-scp", "--fast", "x.scp"}, "import-scp: unknown option --fast"},
        {{"check", contest_, "--deep"}, "check: unknown option --deep"},
        {{"check-edi", "--strict", "x.edi"}, "check-edi: unknown option --strict"},
        {{"import-adif", contest_, "x.adi", "--merge"}, "import-adif: unknown option --merge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, QString());
        EXPECT_TRUE(run.err.contains(QLatin1String(c.err))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
}

// The usage exit code 2 stays apart from 1, a command that was understood but failed.
TEST_F(UsageTest, AFailedCommandExitsOne) {
    const CliRun run = Run({"export-edi", contest_, "-o", home_.File("no/such/folder/x.edi")});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
}

TEST_F(UsageTest, OptionsTakeTheNameValueFormAndDoubleDashEndsThem) {
    const CliRun byEquals = Run({"list", contest_, "--band=3,5 MHz"});
    EXPECT_EQ(byEquals.exitCode, 0) << byEquals.err.toStdString();
    // "--help" after "--" is the text to key, not a request for help.
    const CliRun keyed = Run({"cw", "--wpm", "20", "--timeline", "--", "--help"});
    EXPECT_EQ(keyed.exitCode, 0) << keyed.err.toStdString();
    EXPECT_TRUE(keyed.out.startsWith("0 ptt on\n")) << keyed.out.toStdString();
    // "-5" after "--" reaches the command as a frequency, on no band.
    const CliRun negative = Run({"band", "--", "-5"});
    EXPECT_EQ(negative.exitCode, 0) << negative.err.toStdString();
    EXPECT_EQ(negative.out, "\n");
}

}  // namespace
