/*
 * Tests the TS-850 station driver: its registration and link settings, the frequency and mode
 * commands it builds, and how it reads the radio's 38-character "IF" status. Every test makes a
 * KenwoodProbe, a StationProbe built for the "TS-850" model. The test drives it by firing the
 * probe's clock or feeding it bytes, then checks the probe's sent commands, its events list and
 * the station's state. The kModes table is shared, so mode digits are checked in both directions
 * against the same pairs.
 */
#include "radio/Kenwood.h"

#include "radio/CATFunctions.h"
#include "radio/RigMode.h"
#include "radio/StationProbe.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvanto {
namespace {

class KenwoodProbe : public StationProbe {
public:
    KenwoodProbe() : StationProbe(QStringLiteral("TS-850")) {}
    // The dynamic_cast to a reference throws std::bad_cast if the station built for "TS-850" is
    // not a TTS_850, so a wrong model fails the test loudly.
    TTS_850& Kenwood() { return dynamic_cast<TTS_850&>(Station()); }
};

// The 38-character status: "IF", eleven digits of Hz, step, RIT offset, RIT, XIT, memory
// channel, RX/TX, the mode digit at position 30, the rest, ";".
QByteArray Status(const char* hz, char mode) {
    // With an 11-character hz the parts add up to 2+11+5+5+3+2+1+1+7+1 = 38 characters, and the
    // mode lands at zero-based index 29, the 30th character.
    QByteArray status =
        QByteArray("IF") + hz + "00000" + "+0000" + "000" + "00" + "0" + mode + "0000000" + ";";
    return status;
}

TEST(KenwoodModelTest, TheTs850SetsUpItsLink) {
    EXPECT_EQ(KenwoodModelNames(), QStringList{"TS-850"});
    // A Kenwood model name that is not in the list yields no station.
    EXPECT_TRUE(CreateKenwoodStation(QStringLiteral("TS-950"), nullptr) == nullptr);

    KenwoodProbe probe;
    TTS_850& ts850 = probe.Kenwood();
    EXPECT_EQ(ts850.ModelName(), QStringLiteral("TS-850"));
    EXPECT_TRUE(ts850.UseVFOA());
    EXPECT_EQ(ts850.StopBits(), 2);
    EXPECT_EQ(ts850.Parity(), 0);
    EXPECT_EQ(ts850.QueryInterval(), 3000);
    EXPECT_EQ(ts850.LockInterval(), 3000);
    // The probe's clock runs at the station's query interval of 3000 ms.
    EXPECT_EQ(probe.Clock().Interval(), 3000);
    EXPECT_EQ(ModelBaudRates(QStringLiteral("TS-850")), QStringList{"4800"});
    EXPECT_EQ(ModelDefaultBaudRate(QStringLiteral("TS-850")), QStringLiteral("4800"));
    EXPECT_EQ(ModelQueryInterval(QStringLiteral("TS-850")), 3000);
}

// Each tick sends "AI1;" again rather than a status query, so the radio's automatic reports are
// switched back on every time.
TEST(KenwoodCommandTest, EveryTickSwitchesOnAutomaticInformation) {
    KenwoodProbe probe;
    probe.Clock().Fire();
    probe.Clock().Fire();
    EXPECT_EQ(probe.sent, (QList<QByteArray>{"AI1;", "AI1;"}));
}

TEST(KenwoodCommandTest, SetFrequencyInElevenDigitsOfHz) {
    struct Row {
        double kHz;
        const char* digits;  // empty: nothing can be sent
    };
    // kHz is converted to Hz and rounded to the nearest unit: 14025.5 gives 14025500; 14025.0004
    // gives 14025000.4 and becomes 14025000; 14025.0006 becomes 14025001. 99999999.999 kHz fills
    // all eleven digits, while 100000000.0 kHz would need twelve and yields nothing, as does a
    // negative value.
    const Row rows[] = {
        {14025.5, "00014025500"},    {144300.0, "00144300000"},
        {0.0, "00000000000"},        {14025.0004, "00014025000"},
        {14025.0006, "00014025001"}, {99999999.999, "99999999999"},
        {100000000.0, ""},           {-1.0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kHz);
        KenwoodProbe probe;
        const QByteArray digits(row.digits);
        EXPECT_EQ(probe.Kenwood().FrequencyCommand(row.kHz),
                  digits.isEmpty() ? QByteArray() : "FA" + digits + ";");
        // With VFO A off, the same digits go out under "FB".
        probe.Kenwood().SetUseVFOA(false);
        EXPECT_EQ(probe.Kenwood().FrequencyCommand(row.kHz),
                  digits.isEmpty() ? QByteArray() : "FB" + digits + ";");
    }

    // A frequency that cannot be sent is not taken as the radio's either.
    KenwoodProbe probe;
    probe.Station().SetFrequency(100000000.0);
    EXPECT_TRUE(probe.sent.isEmpty());
    EXPECT_FALSE(probe.Station().FrequencyKnown());
}

struct ModeRow {
    char digit;
    quint8 code;
};

const ModeRow kModes[] = {
    {'1', rigmode::LSB}, {'2', rigmode::USB},      {'3', rigmode::CW},
    {'4', rigmode::FM},  {'5', rigmode::AM},       {'6', rigmode::KenwoodFSK},
    {'7', rigmode::CWR}, {'8', rigmode::Kenwood8}, {'9', rigmode::KenwoodFSKR},
};

TEST(KenwoodCommandTest, ModeDigitsOut) {
    KenwoodProbe probe;
    for (const ModeRow& row : kModes) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(probe.Kenwood().ModeCommand(row.code), QByteArray("MD") + row.digit + ";");
    }
    // Codes that have no Kenwood digit still produce an "MD" command, but with no digit in it.
    for (const quint8 code :
         {rigmode::None, rigmode::RTTY, rigmode::WFM, rigmode::RTTYR, rigmode::Icom11,
          rigmode::FT920Phone, rigmode::Packet, rigmode::Digital, quint8{255}}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(probe.Kenwood().ModeCommand(code), QByteArray("MD;"));
    }
}

TEST(KenwoodReceiveTest, ModeDigitsIn) {
    for (const ModeRow& row : kModes) {
        SCOPED_TRACE(row.digit);
        KenwoodProbe probe;
        probe.Feed(Status("00014025500", row.digit));
        EXPECT_EQ(probe.Station().Mode(), row.code);
    }
    // A mode digit the table lacks does not spoil the status: the mode counts as known but None,
    // and the frequency is still taken.
    for (const char digit : {'0', ' ', 'X'}) {
        SCOPED_TRACE(digit);
        KenwoodProbe probe;
        probe.Feed(Status("00014025500", digit));
        EXPECT_TRUE(probe.Station().ModeKnown());
        EXPECT_EQ(probe.Station().Mode(), rigmode::None);
        EXPECT_TRUE(probe.Station().FrequencyKnown());
    }
}

TEST(KenwoodReceiveTest, StatusGivesWholeKilohertzWhateverTheReads) {
    // The last three digits of Hz are dropped.
    const QByteArray status = Status("00014025567", '3');
    ASSERT_EQ(status.size(), 38);
    for (const qsizetype piece : {0, 1, 2, 5, 37}) {
        SCOPED_TRACE(piece);
        KenwoodProbe probe;
        // The tick comes first so that an answer is awaited; clearing events afterwards leaves
        // only what the status itself caused.
        probe.Clock().Fire();
        probe.events.clear();
        probe.Feed(status, piece);
        EXPECT_EQ(probe.events, (QStringList{"mode 5", "frequency 14025.000"}));
        EXPECT_FALSE(probe.Station().NoReply());
        EXPECT_TRUE(probe.Station().RxBuffer().isEmpty());
    }
}

TEST(KenwoodReceiveTest, OnlyThirtyEightCharacterStatusAnswersAreTaken) {
    const QByteArray status = Status("00014025500", '2');
    // Every rejected answer is also dropped from the buffer, so it cannot be joined to later
    // bytes.
    const QByteArray ignored[] = {
        status.left(36) + ";",             // 37 characters
        status.left(37) + "0;",            // 39 characters
        "FA00014025500;",                  // another answer
        "?;",                              // a command the radio did not know
        "xx" + status.mid(2),              // 38 characters, but not "IF"
        "IF0001402X500" + status.mid(13),  // a garbled frequency
    };
    for (const QByteArray& answer : ignored) {
        SCOPED_TRACE(answer.toStdString());
        KenwoodProbe probe;
        probe.Clock().Fire();
        probe.Feed(answer);
        // After a tick, only an accepted status clears NoReply; each of these answers leaves it
        // set.
        EXPECT_TRUE(probe.Station().NoReply());
        EXPECT_FALSE(probe.Station().FrequencyKnown());
        EXPECT_FALSE(probe.Station().ModeKnown());
        EXPECT_TRUE(probe.Station().RxBuffer().isEmpty());
    }
}

TEST(KenwoodReceiveTest, AnswersInOneReadAreTakenInOrder) {
    KenwoodProbe probe;
    // "?;" and "MD3;" are skipped, the two statuses are taken in order, and the trailing "IF000"
    // has no ";" yet.
    probe.Feed("?;" + Status("00014025500", '2') + "MD3;" + Status("00007012000", '3') + "IF000");
    EXPECT_EQ(probe.events,
              (QStringList{"mode 2", "frequency 14025.000", "mode 5", "frequency 7012.000"}));
    // The start of the next answer waits for its ";" until the tick.
    EXPECT_EQ(probe.Station().RxBuffer(), QByteArray("IF000"));
    // The tick discards the unfinished answer.
    probe.Clock().Fire();
    EXPECT_TRUE(probe.Station().RxBuffer().isEmpty());
}

}  // namespace
}  // namespace orvanto
