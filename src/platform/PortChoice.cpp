/*
 * Reads and stores the CW and CAT port choices, each kept as two settings: a name and a list
 * position. Reading prefers the trimmed name and otherwise takes the position in the current list;
 * storing writes both.
 */
#include "platform/PortChoice.h"

#include "platform/SerialPort.h"
#include "platform/Settings.h"

namespace orvanto {

namespace {

// "CW on port:" items.
constexpr int kCWOnCom = 1;

QString StoredPort(const Settings& settings, const SettingDef& name, const SettingDef& position,
                   const QStringList& listed) {
    const QString stored = settings.Text(name).trimmed();
    if (!stored.isEmpty()) {
        return stored;
    }
    // QStringList::value gives an empty string for a position outside the list, so -1, or 3 in a
    // list of two, means no port.
    return listed.value(settings.Integer(position));
}

void StorePort(Settings& settings, const SettingDef& nameKey, const SettingDef& positionKey,
               const QString& name, const QStringList& listed) {
    const QString trimmed = name.trimmed();
    // The batch on settings.File() holds that file's writes back until both settings are set.
    IniFile::Batch batch(settings.File());
    settings.SetText(nameKey, trimmed);
    // Example: with listed {"/dev/ttyS0", "/dev/ttyUSB0"} and the name " /dev/ttyUSB0 ",
    // "/dev/ttyUSB0" is stored with position 1; a name the list does not hold stores -1.
    settings.SetInteger(positionKey,
                        trimmed.isEmpty() ? -1 : static_cast<int>(listed.indexOf(trimmed)));
}

}  // namespace

QString StoredCWComPort(const Settings& settings, const QStringList& listed) {
    return StoredPort(settings, setting::CWComPortName, setting::CWComPort, listed);
}

QString StoredCATPort(const Settings& settings, const QStringList& listed) {
    return StoredPort(settings, setting::CATPortName, setting::CATPort, listed);
}

void StoreCWComPort(Settings& settings, const QString& name, const QStringList& listed) {
    StorePort(settings, setting::CWComPortName, setting::CWComPort, name, listed);
}

void StoreCATPort(Settings& settings, const QString& name, const QStringList& listed) {
    StorePort(settings, setting::CATPortName, setting::CATPort, name, listed);
}

bool CWPortIsCATPort(const Settings& settings, const QStringList& listed) {
    // SerialPort::SameDevice decides whether the two stored names are one device.
    return settings.Integer(setting::CWPort) == kCWOnCom &&
           SerialPort::SameDevice(StoredCWComPort(settings, listed),
                                  StoredCATPort(settings, listed));
}

}  // namespace orvanto
