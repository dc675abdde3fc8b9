// One serial port for CAT and CW: the CAT link opens and closes it, the keyer keys its DTR (the
// key) and RTS (PTT). Whichever side opens it, the lines must be as the keyer holds them.

#include "TestCoreApp.h"
#include "TestHome.h"
#include "app/Program.h"
#include "keyer/FakeKeyerClock.h"
#include "keyer/FakeSound.h"
#include "keyer/RecordingSidetone.h"
#include "platform/ModemControl.h"
#include "platform/PortChoice.h"
#include "platform/Settings.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <functional>
#include <map>
#include <vector>

namespace orvanto {
namespace {

// Pseudo-terminals have no modem lines, so the lines are kept here, per device (a descriptor
// duplicated from another, or opened anew, is the same device), with every state they passed
// through.
class DeviceModemLines : public ModemControl {
public:
    bool SetLines(int fd, int lines, bool on, QString& error) override {
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            error = QStringLiteral("not open");
            return false;
        }
        ModemLineState& state = lines_[info.st_rdev];
        if (lines & kDtr) {
            state.dtr = on;
        }
        if (lines & kRts) {
            state.rts = on;
        }
        history_[info.st_rdev].push_back(state);
        return true;
    }

    ModemLineState Lines(const QString& path) const {
        const auto found = lines_.find(Device(path));
        return found == lines_.end() ? ModemLineState{} : found->second;
    }
    // Whether DTR was ever up on the device.
    bool KeyedEver(const QString& path) const {
        const auto found = history_.find(Device(path));
        if (found == history_.end()) {
            return false;
        }
        for (const ModemLineState& state : found->second) {
            if (state.dtr) {
                return true;
            }
        }
        return false;
    }
    std::size_t Changes(const QString& path) const {
        const auto found = history_.find(Device(path));
        return found == history_.end() ? 0 : found->second.size();
    }

private:
    static dev_t Device(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_rdev : 0;
    }

    std::map<dev_t, ModemLineState> lines_;
    std::map<dev_t, std::vector<ModemLineState>> history_;
};

// The transceiver's end of the port; the program opens Path().
class PtyPair {
public:
    PtyPair() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0 &&
            ::ptsname_r(master_, name, sizeof name) == 0) {
            path_ = QString::fromLocal8Bit(name);
        }
    }
    ~PtyPair() {
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    const QString& Path() const { return path_; }

private:
    int master_ = -1;
    QString path_;
};

// The program with CW on COM and "CAT port" ticked, both on one pseudo-terminal named by its
// path; the keyer's loop turned by hand on a fake clock.
class SharedPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(pty.Path().isEmpty());
        Settings& s = program.ProgramSettings();
        s.SetText(setting::Manufacturer, QStringLiteral("YAESU"));
        s.SetText(setting::ModelType, QStringLiteral("FT-817"));
        s.SetText(setting::BaudRate, QStringLiteral("4800"));
        s.SetInteger(setting::CWPort, 1);
        StoreCWComPort(s, pty.Path(), program.Radio().PortNames());
        StoreCATPort(s, pty.Path(), program.Radio().PortNames());
        s.SetBoolean(setting::RigConnected, true);
        s.SetInteger(setting::PTTDelay, 0);
        program.Radio().RigPort().SetModemControl(&modem);

        // As the main window starts them: the radio, then the keyer.
        program.StartRadio();
        ASSERT_TRUE(program.Radio().RigPort().Connected());
        KeyerLink::Devices devices;
        devices.clock = std::make_unique<FakeKeyerClock>();
        devices.sidetone = std::make_unique<RecordingSidetone>(tones);
        devices.sound = std::make_unique<FakeWaveDevice>(soundEvents);
        devices.mixer = std::make_unique<FakeMixer>(soundEvents, 1, QStringList{"Mic"});
        devices.modemControl = &modem;
        devices.runThread = false;
        program.Keyer().Start(std::move(devices));
        Turn();
    }

    void Turn() {
        program.Keyer().CW().RunPass();
        QCoreApplication::processEvents();
    }
    // The two halves of the port setup, in the order the dialog applies them.
    void ApplyPortSetup() {
        program.Radio().ApplyPortSetup();
        program.Keyer().ApplyPortSetup();
        Turn();
    }
    ModemLineState Lines() const { return modem.Lines(pty.Path()); }

    TestHome home;
    PtyPair pty;
    // Outlive the program, whose ports and keyer use them to the end.
    DeviceModemLines modem;
    std::vector<int> tones;
    Events soundEvents;
    Program program;
};

TEST_F(SharedPortTest, OpeningThePortForCatLeavesTheKeyUpAndPTTOff) {
    RadioLink& radio = program.Radio();
    struct Step {
        const char* what;
        std::function<void()> run;
        bool portOpen;
    };
    const Step steps[] = {
        {"link on", [&] { radio.SwitchLink(true); }, true},
        {"link off", [&] { radio.SwitchLink(false); }, false},
        {"port setup applied with the link off", [&] { ApplyPortSetup(); }, true},
        {"link on again", [&] { radio.SwitchLink(true); }, true},
        {"port setup applied with the link on", [&] { ApplyPortSetup(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        Turn();
        EXPECT_EQ(radio.RigPort().Connected(), step.portOpen);
        EXPECT_EQ(Lines(), ModemLineState{}) << "DTR " << Lines().dtr << ", RTS " << Lines().rts;
    }
    EXPECT_FALSE(modem.KeyedEver(pty.Path())) << "the key never went down, not even briefly";
    EXPECT_GT(modem.Changes(pty.Path()), 0U);
}

TEST_F(SharedPortTest, TheKeyerKeysThePortAndItsPTTSurvivesTheCatLinkReopeningIt) {
    RadioLink& radio = program.Radio();
    KeyerLink& keyer = program.Keyer();
    keyer.ManualPTT(true);
    EXPECT_EQ(Lines(), (ModemLineState{false, true}));
    radio.SwitchLink(true);
    EXPECT_EQ(Lines(), (ModemLineState{false, true})) << "PTT held, key up";
    keyer.ManualPTT(false);
    EXPECT_EQ(Lines(), ModemLineState{});

    radio.SwitchLink(false);
    radio.SwitchLink(true);
    program.Entry().SetMode(QStringLiteral("CW"));
    keyer.Messages().SetCWMessage(3, QStringLiteral("E"));
    keyer.FClick(3, false);
    Turn();
    EXPECT_TRUE(modem.KeyedEver(pty.Path())) << "the message keyed the port";
    EXPECT_EQ(Lines(), ModemLineState{}) << "and let go of it";
}

}  // namespace
}  // namespace orvanto
