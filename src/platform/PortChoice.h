#pragma once

#include <QString>
#include <QStringList>

namespace orvanto {

class Settings;

// The serial ports the port setup chose for CW and for CAT, as the settings file keeps them: by
// name (a name the system lists, or any device path: a /dev/serial/by-id link, a
// pseudo-terminal) and by position in the system's port list. The position is what older files
// hold; plugging in a USB adapter moves it, so the name wins whenever it is there.
QString StoredCWComPort(const Settings& settings, const QStringList& listed);
QString StoredCATPort(const Settings& settings, const QStringList& listed);
// Stores the name and its position in the list (-1 for a name the list does not hold; an empty
// name chooses no port).
void StoreCWComPort(Settings& settings, const QString& name, const QStringList& listed);
void StoreCATPort(Settings& settings, const QString& name, const QStringList& listed);

// "CW on port:" is "COM" and its port is the CAT port's device: one port carries both, its DTR
// and RTS keying CW and PTT. Whether "CAT port" is ticked is not part of this.
bool CWPortIsCATPort(const Settings& settings, const QStringList& listed);

}  // namespace orvanto
