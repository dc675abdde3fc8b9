/*
 * Checks that running copies of the program share a lock folder by slot. Each RunningInstance
 * takes the lowest index whose lock is free and gives it back when destroyed. A lock file left by
 * a process that no longer runs counts as free. Once all kSlots are held, or the folder cannot be
 * used, an instance shares the last slot instead of failing.
 */
#include "platform/RunningInstance.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace orvanto {
namespace {

TEST(RunningInstance, EachProgramRunningTakesTheLowestFreeSlot) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Held in a unique_ptr so that this instance can be destroyed in the middle of the test while
    // the second still runs.
    auto first = std::make_unique<RunningInstance>(folder.path());
    RunningInstance second(folder.path());
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(second.Index(), 1);
    // The first ends; the next program started takes its slot.
    first.reset();
    // Slot 0 was freed by the reset and slot 1 is still held, so the lowest free index is 0 again.
    RunningInstance third(folder.path());
    EXPECT_EQ(third.Index(), 0);
}

TEST(RunningInstance, ALockLeftByAProgramThatDiedIsTakenOver) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A lock file naming a process that does not run.
    QFile left(folder.filePath(QStringLiteral("orvanto-0.lock")));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    // The lock names the process id, program name and host, one per line. The host is this
    // machine, so the lock reads as one left by a local process that is gone.
    left.write("2147483646\norvanto\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    left.close();
    RunningInstance instance(folder.path());
    EXPECT_EQ(instance.Index(), 0);
}

TEST(RunningInstance, WithEverySlotTakenTheLastIsShared) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<std::unique_ptr<RunningInstance>> running;
    for (int i = 0; i < RunningInstance::kSlots; ++i) {
        running.push_back(std::make_unique<RunningInstance>(folder.path()));
        EXPECT_EQ(running.back()->Index(), i);
    }
    // A temporary instance beyond the last slot gets index kSlots - 1, shared with the instance
    // already there.
    EXPECT_EQ(RunningInstance(folder.path()).Index(), RunningInstance::kSlots - 1);
    // A folder that cannot exist gives the same shared last index rather than an error.
    EXPECT_EQ(RunningInstance(QStringLiteral("/proc/no/such/folder")).Index(),
              RunningInstance::kSlots - 1);
}

}  // namespace
}  // namespace orvanto
