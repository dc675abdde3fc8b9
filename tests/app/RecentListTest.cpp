/*
 * Checks the recent-files list. Adding moves a path to the front, keeps each path once and keeps
 * at most five, and empty paths are ignored. The list reads and writes Item keys in the
 * RecentFiles section of an ini file.
 */
#include "app/RecentList.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace orvanto;

TEST(RecentList, HoldsEachPathOnceMostRecentFirstAndAtMostFive) {
    TRecentList list;
    // The sixth Add pushes out the oldest path, "/a.vhf".
    for (const char* path : {"/a.vhf", "/b.vhf", "/c.vhf", "/d.vhf", "/e.vhf", "/f.vhf"}) {
        list.Add(QString::fromLatin1(path));
    }
    EXPECT_EQ(list.Entries(), (QStringList{"/f.vhf", "/e.vhf", "/d.vhf", "/c.vhf", "/b.vhf"}));
    // Re-adding a listed path moves it to the front without duplicating it.
    list.Add(QStringLiteral("/c.vhf"));
    EXPECT_EQ(list.Entries(), (QStringList{"/c.vhf", "/f.vhf", "/e.vhf", "/d.vhf", "/b.vhf"}));
    list.Add(QString());
    EXPECT_EQ(list.Entries().size(), 5);
    // Paths differing in case are different files.
    list.Add(QStringLiteral("/C.vhf"));
    // "/C.vhf" is a new entry, so it goes in front and "/b.vhf" drops off the end.
    EXPECT_EQ(list.Entries().front(), QStringLiteral("/C.vhf"));
    EXPECT_EQ(list.Entries()[1], QStringLiteral("/c.vhf"));
}

// Item20 repeats Item00's path, so Read keeps only the first occurrence, and Item90 does not reach
// the list. After Add the list is the new path, "/x.vhf", "/y.vhf". Write stores these under
// Item00, Item10 and Item20, which is why Item20 reads back "/y.vhf".
TEST(RecentList, ReadsAndWritesTheItemKeysOfTheFileMenu) {
    QTemporaryDir dir;
    IniFile file(dir.filePath(QStringLiteral("Orvanto.ini")));
    file.WriteString(QStringLiteral("RecentFiles"), QStringLiteral("Item00"),
                     QStringLiteral("/x.vhf"));
    file.WriteString(QStringLiteral("RecentFiles"), QStringLiteral("Item10"),
                     QStringLiteral("/y.vhf"));
    file.WriteString(QStringLiteral("RecentFiles"), QStringLiteral("Item20"),
                     QStringLiteral("/x.vhf"));
    file.WriteString(QStringLiteral("RecentFiles"), QStringLiteral("Item90"),
                     QStringLiteral("/z.vhf"));
    TRecentList list;
    list.Read(file);
    EXPECT_EQ(list.Entries(), (QStringList{"/x.vhf", "/y.vhf"}));

    list.Add(QStringLiteral("/new & old.vhf"));
    ASSERT_TRUE(list.Write(file));
    // A second IniFile reads the file afresh, confirming the values reached disk rather than only
    // the first object.
    const IniFile reread(dir.filePath(QStringLiteral("Orvanto.ini")));
    EXPECT_EQ(reread.ReadString(QStringLiteral("RecentFiles"), QStringLiteral("Item00"), {}),
              QStringLiteral("/new & old.vhf"));
    EXPECT_EQ(reread.ReadString(QStringLiteral("RecentFiles"), QStringLiteral("Item20"), {}),
              QStringLiteral("/y.vhf"));
    // The stale key beyond the written entries is removed by Write.
    EXPECT_FALSE(reread.ValueExists(QStringLiteral("RecentFiles"), QStringLiteral("Item90")));
}
