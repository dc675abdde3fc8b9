/*
 * Tests how serial port choices for CW and CAT are stored in settings and read back, and how two
 * port names are matched to one device. A choice is kept as a name plus a position in the listed
 * ports. Reading prefers the name and falls back to the position when the file holds no name.
 * DeviceFolder builds a temporary folder with two device files and by-id links, so that ByIdPaths
 * and SameDevice run against real links. CWPortIsCATPort combines the CW line setting with both
 * stored ports.
 */
#include "platform/PortChoice.h"

#include "TestHome.h"
#include "platform/IniFile.h"
#include "platform/SerialPort.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvanto {
namespace {

// One row of the reading table. A position of -1 stands for no port chosen, as the cases show.
struct StoredPortCase {
    const char* what;
    const char* name;  // nullptr: the file has no name key (an older file)
    int position;
    const char* expected;
};

// What the settings file says and the ports the system lists now: the name wins, an older file
// is read by position.
TEST(PortChoiceTest, TheStoredNameWinsOverThePositionWhichOlderFilesHoldAlone) {
    const QStringList listed = {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0"),
                                QStringLiteral("ttyUSB1")};
    // With ttyS0, ttyUSB0 and ttyUSB1 listed, position 1 gives ttyUSB0, and positions 5 and -1
    // give no port. A stored name is returned even when it is not listed or sits at another
    // position. A blank name counts as none, so position 0 gives ttyS0.
    const StoredPortCase cases[] = {
        {"older file: by position", nullptr, 1, "ttyUSB0"},
        {"older file: position past the list", nullptr, 5, ""},
        {"older file: no port chosen", nullptr, -1, ""},
        {"name moved in the list", "ttyUSB1", 1, "ttyUSB1"},
        {"a device path the list does not hold", "/dev/serial/by-id/usb-FTDI_X-if00-port0", -1,
         "/dev/serial/by-id/usb-FTDI_X-if00-port0"},
        {"a pseudo-terminal", "/dev/pts/7", -1, "/dev/pts/7"},
        {"blank name: by position", "  ", 0, "ttyS0"},
    };
    for (const StoredPortCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestHome home;
        IniFile file(home.File(QStringLiteral("Orvanto.ini")));
        Settings settings(file);
        // The CW and CAT keys are set alike so that both readers are held to the same rules.
        settings.SetInteger(setting::CWComPort, c.position);
        settings.SetInteger(setting::CATPort, c.position);
        if (c.name != nullptr) {
            settings.SetText(setting::CWComPortName, QString::fromLatin1(c.name));
            settings.SetText(setting::CATPortName, QString::fromLatin1(c.name));
        }
        EXPECT_EQ(StoredCWComPort(settings, listed), QLatin1String(c.expected));
        EXPECT_EQ(StoredCATPort(settings, listed), QLatin1String(c.expected));
    }
}

// Storing trims the name and keeps its index in the list given: 1 for ttyUSB0, or -1 when the list
// does not hold it. Reading with a changed list still returns the stored names, and storing an
// empty name leaves no port chosen.
TEST(PortChoiceTest, StoringKeepsTheNameAndItsPositionForOlderReaders) {
    TestHome home;
    const QString path = home.File(QStringLiteral("Orvanto.ini"));
    const QStringList listed = {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
    {
        IniFile file(path);
        Settings settings(file);
        StoreCWComPort(settings, QStringLiteral("ttyUSB0"), listed);
        StoreCATPort(settings, QStringLiteral(" /dev/pts/3 "), listed);
    }
    IniFile file(path);
    Settings settings(file);
    EXPECT_EQ(settings.Text(setting::CWComPortName), QStringLiteral("ttyUSB0"));
    EXPECT_EQ(settings.Integer(setting::CWComPort), 1);
    EXPECT_EQ(settings.Text(setting::CATPortName), QStringLiteral("/dev/pts/3"));
    EXPECT_EQ(settings.Integer(setting::CATPort), -1);
    // The list changed (an adapter plugged in before): the stored names still hold.
    const QStringList now = {QStringLiteral("ttyACM0"), QStringLiteral("ttyS0"),
                             QStringLiteral("ttyUSB0")};
    EXPECT_EQ(StoredCWComPort(settings, now), QStringLiteral("ttyUSB0"));
    EXPECT_EQ(StoredCATPort(settings, now), QStringLiteral("/dev/pts/3"));

    StoreCATPort(settings, QString(), listed);
    EXPECT_EQ(StoredCATPort(settings, listed), QString()) << "no port chosen";
}

// A folder standing in for /dev: two "devices" and a by-id link to one of them.
class DeviceFolder {
public:
    // Creates empty files for ttyUSB0 and ttyUSB1 and two links in serial/by-id: FTDI_Z to ttyUSB1
    // and Acme_A to ttyUSB0. The QTemporaryDir removes all of it when the object goes.
    DeviceFolder() {
        QDir root(dir_.path());
        root.mkpath(QStringLiteral("serial/by-id"));
        for (const char* device : {"ttyUSB0", "ttyUSB1"}) {
            QFile file(Path(QString::fromLatin1(device)));
            (void)file.open(QIODevice::WriteOnly);
        }
        QFile::link(Path(QStringLiteral("ttyUSB1")), ById());
        QFile::link(Path(QStringLiteral("ttyUSB0")),
                    Path(QStringLiteral("serial/by-id/usb-Acme_A-if00-port0")));
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString ById() const { return Path(QStringLiteral("serial/by-id/usb-FTDI_Z-if00-port0")); }

private:
    QTemporaryDir dir_;
};

// ByIdPaths returns the full link paths, here Acme before FTDI, and an empty list for a missing
// folder. SameDevice follows a link to its target and treats a bare name as the same device as its
// /dev path. Empty names, and paths that do not exist, do not match.
TEST(PortChoiceTest, ByIdNamesAreListedAsPathsAndAreTheDeviceTheyLinkTo) {
    DeviceFolder dev;
    EXPECT_EQ(
        SerialPort::ByIdPaths(dev.Path(QStringLiteral("serial/by-id"))),
        (QStringList{dev.Path(QStringLiteral("serial/by-id/usb-Acme_A-if00-port0")), dev.ById()}));
    EXPECT_EQ(SerialPort::ByIdPaths(dev.Path(QStringLiteral("no-such-folder"))), QStringList());

    const QString usb0 = dev.Path(QStringLiteral("ttyUSB0"));
    const QString usb1 = dev.Path(QStringLiteral("ttyUSB1"));
    EXPECT_TRUE(SerialPort::SameDevice(dev.ById(), usb1));
    EXPECT_FALSE(SerialPort::SameDevice(dev.ById(), usb0));
    EXPECT_FALSE(SerialPort::SameDevice(usb0, usb1));
    EXPECT_TRUE(SerialPort::SameDevice(QStringLiteral("ttyS0"), QStringLiteral("/dev/ttyS0")));
    EXPECT_FALSE(SerialPort::SameDevice(QString(), QString()));
    EXPECT_FALSE(SerialPort::SameDevice(dev.Path(QStringLiteral("gone")),
                                        dev.Path(QStringLiteral("gone2"))));
}

TEST(PortChoiceTest, TheCWPortIsTheCATPortWhenCWIsOnCOMAndBothNameOneDevice) {
    DeviceFolder dev;
    const QString usb0 = dev.Path(QStringLiteral("ttyUSB0"));
    const QString usb1 = dev.Path(QStringLiteral("ttyUSB1"));
    struct Case {
        const char* what;
        int cwLine;
        QString cw;
        QString cat;
        bool shared;
    };
    const Case cases[] = {
        {"one port", 1, usb1, usb1, true},
        {"a by-id name and its device", 1, dev.ById(), usb1, true},
        {"two ports", 1, usb0, usb1, false},
        {"CW on LPT", 2, usb1, usb1, false},
        {"CW on no line", 0, usb1, usb1, false},
        {"no CAT port chosen", 1, usb1, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHome home;
        IniFile file(home.File(QStringLiteral("Orvanto.ini")));
        Settings settings(file);
        settings.SetInteger(setting::CWPort, c.cwLine);
        StoreCWComPort(settings, c.cw, {});
        StoreCATPort(settings, c.cat, {});
        EXPECT_EQ(CWPortIsCATPort(settings, {}), c.shared);
    }

    // An older file: the same position in the list is the same port.
    TestHome home;
    IniFile file(home.File(QStringLiteral("Orvanto.ini")));
    Settings settings(file);
    settings.SetInteger(setting::CWPort, 1);
    settings.SetInteger(setting::CWComPort, 1);
    settings.SetInteger(setting::CATPort, 1);
    EXPECT_TRUE(CWPortIsCATPort(settings, {usb0, usb1}));
    settings.SetInteger(setting::CATPort, 0);
    EXPECT_FALSE(CWPortIsCATPort(settings, {usb0, usb1}));
}

}  // namespace
}  // namespace orvanto
