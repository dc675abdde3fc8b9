#pragma once

#include "CliRunner.h"

// A test with its own program folder and a contest log "kvp.vhf" made there by the new command:
// call Q0XYZ, locator JN76TO, contest KVP, own year 85, starting 09.03.2024.
class CliContestTest : public ::testing::Test {
protected:
    void SetUp() override {
        contest_ = home_.File("kvp.vhf");
        const CliRun created = Run({"new", contest_, "--call", "q0xyz", "--wwl", "jn76to",
                                    "--contest", "KVP", "--year", "85", "--start", "09.03.2024"});
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    }

    CliRun Run(const QStringList& args) { return RunCli(home_, args); }

    TestHome home_;
    QString contest_;
};
