// The "NET rigctl" station: its reading of the daemon's replies, and the whole link through TCP
// to the real rig daemon (hamlib's rigctld with its dummy radio) on 127.0.0.1.

#include "platform/TcpLink.h"
#include "radio/CATFunctions.h"
#include "radio/ManualPollTimer.h"
#include "radio/RigDaemon.h"
#include "radio/RigMode.h"
#include "radio/Rigctld.h"
#include "radio/StationProbe.h"
#include "TestCoreApp.h"

#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <optional>

namespace orvanto {
namespace {

constexpr int kWaitMs = 5000;

// Returns as soon as the condition holds, or false after kWaitMs, so a passing check does not pay
// the whole wait.
bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, kWaitMs);
}

// The daemon's replies as rigctld 4.5 writes them in its extended form.
const QByteArray kFrequencyReply = "get_freq:\nFrequency: 14250000\nRPRT 0\n";
// Each reply echoes the command, gives its fields and ends with an RPRT line carrying the result
// code.
const QByteArray kModeReply = "get_mode:\nMode: PKTUSB\nPassband: 15000\nRPRT 0\n";

// One reply and the station state it must leave. acknowledge is the expected Acknowledge(): 2 in
// the cases ending RPRT 0 and 3 in those with a negative code.
struct ReplyCase {
    const char* name;
    QByteArray bytes;
    std::optional<double> kHz;  // nullopt: frequency not known
    std::optional<quint8> mode;
    quint8 acknowledge;
    bool noReply;
};

TEST(RigctldStationTest, RepliesAreReadInAnyPieces) {
    const ReplyCase cases[] = {
        {"frequency", kFrequencyReply, 14'250.0, {}, 2, false},
        {"mode", kModeReply, {}, rigmode::Packet, 2, false},
        {"mode hamlib has and the log has not",
         "get_mode:\nMode: AMS\nPassband: 0\nRPRT 0\n",
         {},
         rigmode::None,
         2,
         false},
        {"two replies in one read", kFrequencyReply + kModeReply, 14'250.0, rigmode::Packet, 2,
         false},
        {"refused command", "set_freq: abc\nRPRT -1\n", {}, {}, 3, true},
        {"radio behind the daemon silent", "get_freq:\nRPRT -5\n", {}, {}, 3, true},
        {"line ends with CR",
         "get_freq:\r\nFrequency: 7050000\r\nRPRT 0\r\n",
         7050.0,
         {},
         2,
         false},
    };
    for (const ReplyCase& c : cases) {
        // Each case is fed with piece values 0, 1 and 5, so the same bytes arrive cut at different
        // places and must give the same state.
        for (const qsizetype piece : {0, 1, 5}) {
            SCOPED_TRACE(testing::Message() << c.name << ", pieces of " << piece);
            // A new probe per run, so no buffered half line or earlier value carries over.
            StationProbe probe(QString(TRigctld::kModelName));
            // A tick first, as in a real link where a reply follows a poll.
            probe.Clock().Fire();
            probe.Feed(c.bytes, piece);
            const TStation& station = probe.Station();
            EXPECT_EQ(station.FrequencyKnown(), c.kHz.has_value());
            if (c.kHz) {
                EXPECT_DOUBLE_EQ(station.Frequency(), *c.kHz);
            }
            EXPECT_EQ(station.ModeKnown(), c.mode.has_value());
            if (c.mode) {
                EXPECT_EQ(station.Mode(), *c.mode);
            }
            EXPECT_EQ(station.Acknowledge(), c.acknowledge);
            EXPECT_EQ(station.NoReply(), c.noReply);
        }
    }
}

TEST(RigctldStationTest, LineCutByAPollTickIsStillRead) {
    StationProbe probe(QString(TRigctld::kModelName));
    probe.Clock().Fire();
    probe.Feed("get_freq:\nFrequency: 142");
    // The tick falls inside a line. The buffered start must be kept and joined with the rest,
    // giving 14250000 Hz, which is 14250.0 kHz.
    probe.Clock().Fire();
    probe.Feed("50000\nRPRT 0\n");
    EXPECT_DOUBLE_EQ(probe.Station().Frequency(), 14'250.0);
    EXPECT_FALSE(probe.Station().NoReply());
}

TEST(RigctldStationTest, OverlongLineIsDroppedToItsEnd) {
    StationProbe probe(QString(TRigctld::kModelName));
    // There is no newline, so the buffer passes kMaxLineLength and the station drops input until
    // the next line end.
    probe.Feed(QByteArray(TRigctld::kMaxLineLength + 10, 'x'));
    // Still the overlong line: its end must not pass for a reply.
    probe.Feed("Frequency: 1\n");
    EXPECT_FALSE(probe.Station().FrequencyKnown());
    probe.Feed(kFrequencyReply);
    EXPECT_DOUBLE_EQ(probe.Station().Frequency(), 14'250.0);
}

TEST(RigctldStationTest, ModeNamesBothWays) {
    const std::pair<const char*, quint8> names[] = {
        {"LSB", rigmode::LSB},       {"USB", rigmode::USB},       {"AM", rigmode::AM},
        {"CW", rigmode::CW},         {"RTTY", rigmode::RTTY},     {"FM", rigmode::FM},
        {"WFM", rigmode::WFM},       {"CWR", rigmode::CWR},       {"RTTYR", rigmode::RTTYR},
        {"PKTLSB", rigmode::Packet}, {"PKTUSB", rigmode::Packet}, {"PKTFM", rigmode::Packet},
        {"AMS", rigmode::None},      {"usb", rigmode::None},      {"", rigmode::None},
    };
    // Names are matched exactly: "usb" in lower case and the empty name give None, and all three
    // packet names give Packet.
    for (const auto& [name, code] : names) {
        EXPECT_EQ(TRigctld::ModeOfName(name), code) << name;
    }
    // Sent as the sideband digital-mode programs use.
    EXPECT_EQ(TRigctld::NameOfMode(rigmode::Packet), "PKTUSB");
    // Codes the daemon has no name for give an empty name, which the station takes as nothing to
    // send.
    for (const quint8 code : {rigmode::None, rigmode::Icom11, rigmode::FT920Phone, rigmode::Digital,
                              rigmode::KenwoodFSK, rigmode::Kenwood8}) {
        EXPECT_TRUE(TRigctld::NameOfMode(code).isEmpty()) << int(code);
    }
}

TEST(RigctldStationTest, ModeWithoutADaemonNameIsNotSent) {
    StationProbe probe(QString(TRigctld::kModelName));
    probe.Feed("get_mode:\nMode: CW\nPassband: 500\nRPRT 0\n");
    // Digital has no daemon name, so no telegram goes out, the known CW mode stays and no
    // follow-up poll is scheduled.
    probe.Station().SetMode(rigmode::Digital);
    EXPECT_TRUE(probe.sent.isEmpty());
    EXPECT_EQ(probe.Station().Mode(), rigmode::CW);
    EXPECT_TRUE(probe.Clock().Delayed().empty());
}

TEST(RigctldStationTest, CatalogueListsItUnderHamlibWithoutBaudRates) {
    const QString model(TRigctld::kModelName);
    EXPECT_EQ(ManufacturerOf(model), u"HAMLIB");
    EXPECT_EQ(ModelsOf(QStringLiteral("HAMLIB")), QStringList{model});
    EXPECT_TRUE(ModelBaudRates(model).isEmpty());
    // With no baud rates, the default rate is the text "Custom" and not a number.
    EXPECT_EQ(ModelDefaultBaudRate(model), u"Custom");
    EXPECT_EQ(ModelQueryInterval(model), 500);
    const std::unique_ptr<TStation> station =
        CreateStation(model, std::make_unique<ManualPollTimer>());
    EXPECT_EQ(station->ModelName(), model);
    EXPECT_EQ(station->LockInterval(), 400);
    EXPECT_EQ(station->BaudRates(), 0);
}

struct AddressCase {
    const char* text;
    const char* host;
    quint16 port;  // 0: refused
};

TEST(TcpLinkTest, AddressIsHostAndPortOrHostAlone) {
    const AddressCase cases[] = {
        {"localhost:4532", "localhost", 4532},
        {"127.0.0.1:5000", "127.0.0.1", 5000},
        {"rigpc", "rigpc", 4532},
        {" rigpc:4533 ", "rigpc", 4533},
        {"[::1]:4534", "::1", 4534},
        {"::1", "::1", 4532},
        {":4535", "localhost", 4535},
        {"", "localhost", 4532},
        {"rigpc:abc", "rigpc", 0},
        {"rigpc:0", "rigpc", 0},
        {"rigpc:70000", "rigpc", 0},
    };
    // A missing port takes the default 4532 passed to SetAddress, an empty host becomes localhost,
    // and surrounding spaces are dropped. Brackets let an IPv6 host carry a port, while a bare
    // "::1" is a host alone.
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        TcpLink link;
        link.SetAddress(QString::fromLatin1(c.text), 4532);
        EXPECT_EQ(link.Host(), QLatin1String(c.host));
        EXPECT_EQ(link.Port(), c.port);
        // Port 0 marks a refused address: a port given as text, as zero or as a number above
        // 65535. Open then fails at once and leaves an error text.
        if (c.port == 0) {
            EXPECT_FALSE(link.Open());
            EXPECT_FALSE(link.Connected());
            EXPECT_FALSE(link.ErrorText().isEmpty());
        }
    }
}

TEST(TcpLinkTest, RefusedConnectionEndsWithTheReason) {
    // A port that was free a moment ago: nothing listens there.
    quint16 port = 0;
    {
        // The server closes when it leaves the scope, which frees the port with nothing listening
        // on it.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    TcpLink link;
    link.SetAddress(QStringLiteral("127.0.0.1:%1").arg(port), 4532);
    // Open succeeds because connecting is asynchronous; the refusal shows later, as a closed link
    // with an error naming the port.
    ASSERT_TRUE(link.Open());
    link.Write("+f\n");
    EXPECT_TRUE(WaitFor([&] { return !link.Connected(); }));
    EXPECT_TRUE(link.ErrorText().contains(QString::number(port))) << link.ErrorText().toStdString();
}

// The station on the daemon's dummy radio, polled by hand; a second connection plays the
// digital-mode program that shares the daemon.
class RigctldLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::RigDaemon::Program().isEmpty()) {
            GTEST_SKIP() << "rigctld is not installed (scripts/install-deps.sh installs it)";
        }
        ASSERT_TRUE(daemon_.Start()) << "rigctld did not start on 127.0.0.1";
        auto clock = std::make_unique<ManualPollTimer>();
        // The raw pointer is taken before the timer moves into the station, which owns it.
        clock_ = clock.get();
        station_ = CreateStation(QString(TRigctld::kModelName), std::move(clock));
        // sent_ counts every telegram the station produces, including those dropped while the link
        // is closed, so it shows what the station tried to send.
        station_->OnSendTelegram = [this](const QByteArray& bytes) {
            ++sent_;
            if (link_.Connected()) {
                link_.Write(bytes);
            }
        };
        // Records each OnRig flag in call order.
        station_->OnRig = [this](bool replied) { rigs_.append(replied); };
        // Received bytes go straight to the station. link_ is the context object, so the
        // connection ends with the link.
        QObject::connect(&link_, &ByteLink::RxChar, &link_,
                         [this](const QByteArray& bytes) { station_->Receive(bytes); });
        // The daemon's address always has a port, so 4532 is not used here.
        link_.SetAddress(daemon_.Address(), 4532);
        ASSERT_TRUE(link_.Open()) << link_.ErrorText().toStdString();
    }

    test::RigDaemon daemon_;
    TcpLink link_;
    ManualPollTimer* clock_ = nullptr;
    std::unique_ptr<TStation> station_;
    int sent_ = 0;
    QList<bool> rigs_;
};

TEST_F(RigctldLinkTest, FollowsWhatAnotherProgramSets) {
    // The second connection sets the dummy radio as another program would; both commands must be
    // accepted before polling starts.
    ASSERT_TRUE(daemon_.Ask("+F 3573000\n").contains("RPRT 0"));
    ASSERT_TRUE(daemon_.Ask("+M PKTUSB 0\n").contains("RPRT 0"));

    clock_->Fire();  // the mode first
    EXPECT_TRUE(WaitFor([&] { return station_->ModeKnown(); }));
    EXPECT_EQ(station_->Mode(), rigmode::Packet);
    clock_->Fire();
    EXPECT_TRUE(WaitFor([&] { return station_->FrequencyKnown(); }));
    // 3573000 Hz set through the daemon reads back as 3573.0 kHz.
    EXPECT_DOUBLE_EQ(station_->Frequency(), 3573.0);
    clock_->Fire();
    // Nothing was heard before the first poll; each poll since was answered.
    EXPECT_EQ(rigs_, (QList<bool>{false, true, true}));

    // Known: the clock slows down to the query interval.
    EXPECT_EQ(clock_->Interval(), 500);
}

TEST_F(RigctldLinkTest, TunesTheRadioAndReadsItBack) {
    // 14250.5 kHz goes out as 14250500 Hz; an Acknowledge() of 2 follows the daemon's RPRT 0.
    station_->SetFrequency(14'250.5);
    EXPECT_TRUE(WaitFor([&] { return station_->Acknowledge() == 2; }));
    EXPECT_TRUE(daemon_.Ask("+f\n").contains("Frequency: 14250500\n"));

    station_->SetMode(rigmode::CW);
    EXPECT_TRUE(WaitFor([&] { return daemon_.Ask("+m\n").contains("Mode: CW\n"); }));
    clock_->RunDelayed();  // the poll after a mode change
    EXPECT_TRUE(WaitFor([&] { return station_->Mode() == rigmode::CW; }));

    // A mode the daemon has no name for: nothing goes out, the radio stays in CW.
    const int sentBefore = sent_;
    // This code has no daemon name, so sent_ must not move.
    station_->SetMode(rigmode::Kenwood8);
    EXPECT_EQ(sent_, sentBefore);
    EXPECT_TRUE(daemon_.Ask("+m\n").contains("Mode: CW\n"));
}

TEST_F(RigctldLinkTest, DaemonThatGoesAwayLeavesTheLinkClosed) {
    clock_->Fire();
    EXPECT_TRUE(WaitFor([&] { return station_->ModeKnown(); }));
    // Killing the daemon closes the connection from its side; the link must notice on its own and
    // keep an error text.
    daemon_.Stop();
    EXPECT_TRUE(WaitFor([&] { return !link_.Connected(); }));
    EXPECT_FALSE(link_.ErrorText().isEmpty());
    clock_->Fire();
    clock_->Fire();
    // With the link closed, telegrams are dropped and the ticks report no reply.
    EXPECT_EQ(rigs_.last(), false);
}

}  // namespace
}  // namespace orvanto
