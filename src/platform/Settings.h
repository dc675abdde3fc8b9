#pragma once

#include "platform/IniFile.h"
#include "platform/SettingsSchema.h"

namespace orvanto {

// Typed access to the settings file through its schema: a missing key, or an integer that does
// not parse, yields the key's default; integers are held inside their allowed range.
class Settings {
public:
    explicit Settings(IniFile& file) : file_(file) {}

    QString Text(const SettingDef& def, const QString& arg = {}) const;
    int Integer(const SettingDef& def, const QString& arg = {}) const;
    bool Boolean(const SettingDef& def, const QString& arg = {}) const;
    // For keys whose default is the current value of a window.
    int Integer(const SettingDef& def, const QString& arg, int current) const;

    bool SetText(const SettingDef& def, const QString& value, const QString& arg = {});
    bool SetInteger(const SettingDef& def, int value, const QString& arg = {});
    bool SetBoolean(const SettingDef& def, bool value, const QString& arg = {});
    bool Exists(const SettingDef& def, const QString& arg = {}) const;

    IniFile& File() { return file_; }

private:
    IniFile& file_;
};

}  // namespace orvanto
