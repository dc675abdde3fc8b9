/*
 * Tests the spot command, which takes one cluster line as its only argument and prints its fields
 * as key=value, or "not a spot". Both outcomes exit 0; only a wrong number of arguments exits 2.
 */
#include "CliRunner.h"

#include <gtest/gtest.h>

namespace {

// name labels the trace, line is the single argument, and out is the exact stdout expected.
struct SpotCase {
    const char* name;
    QString line;
    QString out;
};

TEST(SpotCommand, PrintsTheSpotOfALineOrSaysItIsNone) {
    TestHome home;
    // The frequency is in kHz and chooses the band label, and 28500.0 is expected to give an empty
    // band. A line shorter than the standard layout, a frequency with letters in it, and an empty
    // line are all "not a spot", yet still exit 0.
    const SpotCase cases[] = {
        {"standard line",
         "DX de OK1XYZ:   144300.0  OK2ABC       JO70 tnx QSO                   1234Z\r\n",
         "call=OK2ABC freq=144300.0 band=144 MHz time=12:34 spotter=OK1XYZ remarks=JO70 tnx QSO\n"},
        {"3,5 MHz",
         "DX de S57AB:      3512.5  9A/OK1KHL/P  CW 559                         0712Z JN75",
         "call=9A/OK1KHL/P freq=3512.5 band=3,5 MHz time=07:12 spotter=S57AB remarks=CW 559\n"},
        {"answer form, frequency on no band",
         "   28500.0  OK1KHL      14-Dec-2026 1815Z  JO60 599                     <OK1DIX>",
         "call=OK1KHL freq=28500.0 band= time=18:15 spotter=OK1DIX remarks=14-Dec-2026\n"},
        {"too short", "DX de OK1XYZ:   144300.0  OK2ABC       JO70 tnx QSO       1234Z",
         "not a spot\n"},
        {"frequency not a number",
         "DX de DL1AAA:   432ABC.0  S51ZZ        test                           2359Z",
         "not a spot\n"},
        {"empty", "", "not a spot\n"},
    };
    for (const SpotCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(home, {"spot", c.line});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out);
    }
}

// Zero or two arguments are usage faults: exit 2, empty stdout, and stderr starting with "spot: ".
TEST(SpotCommand, WantsExactlyOneLine) {
    TestHome home;
    for (const QStringList& args : {QStringList{"spot"}, QStringList{"spot", "a", "b"}}) {
        const CliRun run = RunCli(home, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("spot: ")) << run.err.toStdString();
    }
}

}  // namespace
