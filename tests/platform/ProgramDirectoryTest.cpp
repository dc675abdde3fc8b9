/*
 * Checks where the program keeps its files. A set ORVANTO_HOME names the data folder. Without it,
 * an Orvanto folder under XDG_DATA_HOME is used. Either folder is created on demand, and the
 * settings file and temp folder are derived from it. ScopedEnv changes one variable for a single
 * test and puts it back afterwards, so the tests do not depend on the shell that runs them or on
 * each other. The file also checks how a trailing separator is added, and how installed data is
 * found beside a bin folder.
 */
#include "platform/ProgramDirectory.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace orvanto;

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value and whether the variable was set at all are captured before it is changed.
    // This keeps "set but empty" apart from "unset" when the destructor restores it.
    ScopedEnv(const char* name, const QString& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        // A null QString means "remove the variable", not "set it to empty".
        if (value.isNull()) {
            unsetenv(name);
        } else {
            setenv(name, QFile::encodeName(value).constData(), 1);
        }
    }
    ~ScopedEnv() {
        // A variable that was set to an empty string comes back empty rather than unset.
        if (had_) {
            setenv(name_, old_.constData(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    QByteArray old_;
    bool had_;
};

}  // namespace

TEST(ProgramDirectory, OrvantoHomeWinsAndIsCreated) {
    QTemporaryDir root;
    const QString home = root.path() + "/nested/home";
    ScopedEnv env("ORVANTO_HOME", home);
    // Only the temporary root exists beforehand, so the nested/home path shows that the missing
    // intermediate folders are made. The returned path always ends in a separator.
    EXPECT_EQ(ProgramDirectory(), home + "/");
    EXPECT_TRUE(QDir(home).exists());
    EXPECT_EQ(SettingsFilePath(), home + "/Orvanto.ini");
    EXPECT_EQ(TempDirectory(), home + "/Temp/");
}

TEST(ProgramDirectory, WithoutOrvantoHomeUsesTheXdgDataFolder) {
    QTemporaryDir root;
    // Unset with a null QString so that the XDG branch is taken, whatever the caller's environment
    // holds.
    ScopedEnv home("ORVANTO_HOME", QString());
    ScopedEnv xdg("XDG_DATA_HOME", root.path());
    EXPECT_EQ(ProgramDirectory(), root.path() + "/Orvanto/");
    EXPECT_TRUE(QDir(root.path() + "/Orvanto").exists());
}

TEST(ProgramDirectory, TrailingSeparatorIsAddedOnce) {
    EXPECT_EQ(WithTrailingSeparator("/a/b"), "/a/b/");
    EXPECT_EQ(WithTrailingSeparator("/a/b/"), "/a/b/");
    // An empty path stays empty instead of becoming "/", which would point at the file system
    // root.
    EXPECT_EQ(WithTrailingSeparator(""), "");
}

// An installed program finds share/orvanto beside its bin folder, whatever the prefix; run from
// a build folder, where there is none, it has no installed data.
TEST(ProgramDirectory, InstalledDataIsBesideTheBinFolder) {
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("usr/bin")));
    const QString bin = prefix.path() + QStringLiteral("/usr/bin");
    // Without share/orvanto beside bin the result is a null QString, as for a program run from a
    // build folder.
    EXPECT_EQ(InstalledDataDirectoryOf(bin), QString());
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("usr/share/orvanto")));
    EXPECT_EQ(InstalledDataDirectoryOf(bin), prefix.path() + QStringLiteral("/usr/share/orvanto/"));
    // A bin path given with its own trailing separator resolves to the same folder.
    EXPECT_EQ(InstalledDataDirectoryOf(bin + QStringLiteral("/")),
              prefix.path() + QStringLiteral("/usr/share/orvanto/"));
}
