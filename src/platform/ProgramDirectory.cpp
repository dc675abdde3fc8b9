/*
 * Finds the folder that holds this installation's own files and builds the settings, defaults and
 * scratch paths on it. ProgramDirectory takes $ORVANTO_HOME, then the executable's folder if it
 * holds Orvanto.ini, then the XDG data folder. It creates the folder and returns it absolute and
 * ending in "/". The three file-path functions append to that result, so each call repeats the
 * lookup and the mkpath. The installed data folder is found relative to the executable instead.
 */
#include "platform/ProgramDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvanto {

QString WithTrailingSeparator(const QString& directory) {
    if (directory.isEmpty() || directory.endsWith(u'/')) {
        return directory;
    }
    return directory + u'/';
}

QString ProgramDirectory() {
    QString dir = qEnvironmentVariable("ORVANTO_HOME");
    // applicationDirPath needs a QCoreApplication, so without one the portable check is skipped.
    if (dir.isEmpty() && QCoreApplication::instance() != nullptr) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (QFileInfo::exists(exeDir + QStringLiteral("/Orvanto.ini"))) {
            dir = exeDir;
        }
    }
    if (dir.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        if (base.isEmpty()) {
            base = QDir::homePath() + QStringLiteral("/.local/share");
        }
        dir = base + QStringLiteral("/Orvanto");
    }
    QDir().mkpath(dir);
    // cleanPath drops any trailing "/" ("/home/u/x/" becomes "/home/u/x"), so exactly one is added
    // back.
    return WithTrailingSeparator(QDir::cleanPath(QDir(dir).absolutePath()));
}

QString InstalledDataDirectory() {
    if (QCoreApplication::instance() == nullptr) {
        return {};
    }
    return InstalledDataDirectoryOf(QCoreApplication::applicationDirPath());
}

QString InstalledDataDirectoryOf(const QString& executableDirectory) {
    // For example, "/opt/orvanto/bin" gives "/opt/orvanto/share/orvanto".
    const QString dir = QDir::cleanPath(executableDirectory + QStringLiteral("/../share/orvanto"));
    return QFileInfo(dir).isDir() ? WithTrailingSeparator(dir) : QString();
}

QString SettingsFilePath() {
    return ProgramDirectory() + QStringLiteral("Orvanto.ini");
}

QString DefaultsFilePath() {
    return ProgramDirectory() + QStringLiteral("UserInfo.ini");
}

QString TempDirectory() {
    return ProgramDirectory() + QStringLiteral("Temp/");
}

}  // namespace orvanto
