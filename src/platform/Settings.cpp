/*
 * Reads and writes schema-described keys through IniFile. Each call first resolves the def's
 * section and key with arg, then reads with the schema default as the fallback. Integers are
 * clamped to the def's range both when read and when written. Integer either parses the default
 * text or, in its three-argument form, falls back to the caller's current value.
 */
#include "platform/Settings.h"

#include <algorithm>

namespace orvanto {

namespace {

int Bounded(const SettingDef& def, int value) {
    // For example, LogFontSize is 4 to 40, so 50 becomes 40; the defaults min 1 and max 0 leave a
    // value unbounded.
    return def.min <= def.max ? std::clamp(value, def.min, def.max) : value;
}

int DefaultInteger(const SettingDef& def, const QString& arg) {
    bool ok = false;
    const int value = DefaultText(def, arg).toInt(&ok);
    // A default that does not parse, such as the empty text of a def with no default value, gives
    // 0.
    return ok ? value : 0;
}

}  // namespace

QString Settings::Text(const SettingDef& def, const QString& arg) const {
    const SettingKey k = Resolve(def, arg);
    QString value = file_.ReadString(k.section, k.key, DefaultText(def, arg));
    if (def.type == SettingType::Character) {
        // Only the first character is kept, so "^^" reads as "^" and empty stays empty.
        value.truncate(1);
    }
    return value;
}

int Settings::Integer(const SettingDef& def, const QString& arg) const {
    // A def with no default value falls back to 0 here; the three-argument form supplies the
    // window's value instead.
    return Integer(def, arg, DefaultInteger(def, arg));
}

int Settings::Integer(const SettingDef& def, const QString& arg, int current) const {
    const SettingKey k = Resolve(def, arg);
    // The clamp also applies to stored values, so a stored BackupInterval of 3 reads as 30.
    return Bounded(def, file_.ReadInteger(k.section, k.key, current));
}

bool Settings::Boolean(const SettingDef& def, const QString& arg) const {
    const SettingKey k = Resolve(def, arg);
    // The default text "1" gives true, and "0" or text that does not parse gives false.
    return file_.ReadBool(k.section, k.key, DefaultInteger(def, arg) != 0);
}

bool Settings::SetText(const SettingDef& def, const QString& value, const QString& arg) {
    const SettingKey k = Resolve(def, arg);
    return file_.WriteString(k.section, k.key, value);
}

bool Settings::SetInteger(const SettingDef& def, int value, const QString& arg) {
    const SettingKey k = Resolve(def, arg);
    return file_.WriteInteger(k.section, k.key, Bounded(def, value));
}

bool Settings::SetBoolean(const SettingDef& def, bool value, const QString& arg) {
    const SettingKey k = Resolve(def, arg);
    return file_.WriteBool(k.section, k.key, value);
}

bool Settings::Exists(const SettingDef& def, const QString& arg) const {
    const SettingKey k = Resolve(def, arg);
    return file_.ValueExists(k.section, k.key);
}

}  // namespace orvanto
