#pragma once

#include <QString>

namespace orvanto {

// The folder that holds the settings file, the defaults file, the reference tables, the
// scratch folder and the other files of this installation:
//   1. $ORVANTO_HOME when set;
//   2. else the executable's folder when it holds "Orvanto.ini" (a portable install);
//   3. else $XDG_DATA_HOME/Orvanto (~/.local/share/Orvanto).
// The folder is created when missing. The returned path ends in "/".
QString ProgramDirectory();

// ProgramDirectory() + "Orvanto.ini".
QString SettingsFilePath();

// ProgramDirectory() + "UserInfo.ini", the defaults of new contest headers.
QString DefaultsFilePath();

// ProgramDirectory() + "Temp/", the table engine's scratch folder.
QString TempDirectory();

// The folder of the files installed with the program (share/orvanto beside bin/):
// "<executable's folder>/../share/orvanto/" when that folder exists, whatever the install
// prefix; empty for a program run from its build folder. Files the operator puts into the
// program directory come first; this folder holds what the program ships.
QString InstalledDataDirectory();

// The same for an executable in the given folder.
QString InstalledDataDirectoryOf(const QString& executableDirectory);

// Adds a trailing "/" when missing.
QString WithTrailingSeparator(const QString& directory);

}  // namespace orvanto
