/*
 * Drives the voice keyer and its sound control against a fake wave device and a fake mixer,
 * checking the order in which PTT, microphone mute, lamp, repeat timer and status hooks fire
 * around playing, repeating, stopping and recording. The fixture sends every fake and every hook
 * into one shared events list, which each test drains with Take and compares with an expected
 * sequence. A finished playback reaches the keyer only as a posted event, so tests call
 * DeliverNotices after Device().Complete() before looking at its effects. A last suite checks
 * which mixer line MuteMicrophone picks and its once-per-run warnings.
 */
#include "TestCoreApp.h"
#include "keyer/FakeSound.h"
#include "keyer/SSBKeyer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace orvanto;

namespace {

// The voice keyer on a fake device and mixer, with every hook writing to one list of events.
class SSBKeyerTest : public ::testing::Test {
protected:
    // The raw device pointer is taken before ownership moves into TKavloSound, so tests can still
    // set its error codes and complete it; the fake mixer has one device with the lines Capture
    // and Mic, which makes Mic the line that is muted.
    SSBKeyerTest() {
        auto device = std::make_unique<FakeWaveDevice>(events);
        device_ = device.get();
        auto sound = std::make_unique<TKavloSound>(
            std::move(device),
            std::make_unique<FakeMixer>(events, 1, QStringList{"Capture", "Mic"}));
        sound->OnError = [this](const SoundError& error) { errors.push_back(error); };
        TSSBKeyer::Hooks hooks;
        hooks.ptt = [this](bool on) { events.push_back(on ? "ptt on" : "ptt off"); };
        // The hooks read the fixture's fields at each call, so a test may change autoMute and
        // repeat between messages, as the table-driven tests do.
        hooks.autoMute = [this] { return autoMute; };
        hooks.autoRepeat = [this] { return repeat; };
        hooks.lampGreen = [this] { events.push_back("lamp"); };
        hooks.repeatTimer = [this](bool on) {
            events.push_back(on ? "repeat timer on" : "repeat timer off");
        };
        hooks.clearStatus = [this] { events.push_back("clear status"); };
        keyer_ = std::make_unique<TSSBKeyer>(std::move(sound), std::move(hooks));
    }

    // Writes only the four bytes RIFF when the file is absent, enough for the keyer to find an
    // existing file; a file already there is reused untouched, so several cases may share one
    // name.
    QString File(const char* name) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.exists()) {
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("RIFF");
        }
        return path;
    }

    // The device's completion notices arrive as posted events.
    static void DeliverNotices() { QCoreApplication::sendPostedEvents(); }

    // The events since the last call.
    Events Take() { return std::exchange(events, {}); }

    TSSBKeyer& Keyer() { return *keyer_; }
    TKavloSound& Sound() { return keyer_->Sound(); }
    FakeWaveDevice& Device() { return *device_; }

    // Shared by reference with the device, the mixer and every hook, so the list keeps their calls
    // in the order they happened.
    Events events;
    std::vector<SoundError> errors;
    bool autoMute = true;
    TSSBKeyer::AutoRepeat repeat;

private:
    QTemporaryDir dir_;
    // Not owning: the device belongs to the sound control inside keyer_, which the fixture
    // destroys before dir_.
    FakeWaveDevice* device_ = nullptr;
    std::unique_ptr<TSSBKeyer> keyer_;
};

TEST_F(SSBKeyerTest, PlayKeysTheTransmitterBeforeTheSoundAndReleasesItWhenTheSoundEnds) {
    Keyer().Play(File("message1.wav"));
    // Mic is muted both before and after the file is opened, and PTT goes on only once the open
    // has worked, right before the device starts playing.
    EXPECT_EQ(Take(), (Events{"mute Mic", "lamp", "open message1.wav", "lamp", "mute Mic", "ptt on",
                              "play"}));
    EXPECT_EQ(Sound().Status(), TKavloSound::kPlaying);
    EXPECT_EQ(Sound().Mode(), TKavloSound::kModePlay);
    EXPECT_NE(Sound().DeviceID(), 0);

    Device().Complete();
    // The notice is a message to the control: nothing happens before it is delivered.
    EXPECT_TRUE(events.empty());
    DeliverNotices();
    // With the default repeat the timer is switched off; PTT drops first, then the microphone and
    // the status panel are given back.
    EXPECT_EQ(Take(), (Events{"ptt off", "repeat timer off", "unmute Mic", "clear status"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SSBKeyerTest, TheEndOfAMessageStartsAutoRepeatAsTheStatusWindowSays) {
    const struct {
        const char* name;
        bool autoMute;
        TSSBKeyer::AutoRepeat repeat;
        bool stoppedByUser;
        Events end;
    } cases[] = {
        {"no repeat",
         true,
         {false, 3000},
         false,
         {"ptt off", "repeat timer off", "unmute Mic", "clear status"}},
        {"repeat after a pause",
         true,
         {true, 3000},
         false,
         {"ptt off", "repeat timer on", "unmute Mic", "clear status"}},
        {"repeat at once keeps the microphone muted",
         true,
         {true, 0},
         false,
         {"ptt off", "repeat timer on"}},
        {"stopped by the operator: unmuted once, by the stop",
         true,
         {true, 0},
         true,
         {"ptt off", "clear status"}},
        {"no auto mute",
         false,
         {true, 3000},
         false,
         {"ptt off", "repeat timer on", "clear status"}},
    };
    // Each case plays a fresh message on the same fixture, so the keyer must accept a Play after
    // the previous case ended by completion or by Esc.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        autoMute = c.autoMute;
        repeat = c.repeat;
        Keyer().Play(File("message1.wav"));
        Take();
        if (c.stoppedByUser) {
            Keyer().StopByUser();
            EXPECT_TRUE(Keyer().StoppedByUser());
        } else {
            Device().Complete();
        }
        // Keeps what happens at once: nothing for a completion, whose notice is still queued, and
        // stop, close and unmute for Esc.
        Events stop = Take();
        DeliverNotices();
        // With repeat at once and auto mute the end leaves the microphone muted and the panel as
        // it is, for the next repetition; after Esc the notice unmutes nothing more.
        EXPECT_EQ(Take(), c.end);
        if (c.stoppedByUser) {
            // Esc stops and closes the device, and the keyer unmutes at once.
            EXPECT_EQ(stop, (Events{"stop", "close", "unmute Mic"}));
            EXPECT_EQ(Sound().Mode(), TKavloSound::kIdle);
            EXPECT_EQ(Sound().DeviceID(), 0);
        }
    }
}

// Without a pause the microphone stays muted for the next repetition; when that repetition does
// not come (the operator typed, another key was pressed, Esc), the keyer gives the microphone
// and the status panel back, once.
TEST_F(SSBKeyerTest, ARepetitionThatDoesNotComeGivesTheMicrophoneAndTheStatusPanelBack) {
    const struct {
        const char* name;
        bool autoMute;
        bool escape;
        Events given;
    } cases[] = {
        {"typed or another key", true, false, {"unmute Mic", "clear status"}},
        {"Esc", true, true, {"stop", "close", "unmute Mic", "clear status"}},
        {"no auto mute", false, false, {"clear status"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        autoMute = c.autoMute;
        repeat = {true, 0};
        Keyer().Play(File("message1.wav"));
        Device().Complete();
        DeliverNotices();
        Take();
        if (c.escape) {
            Keyer().StopByUser();
        } else {
            Keyer().EndRepeat();
        }
        EXPECT_EQ(Take(), c.given);
        // A second EndRepeat adds nothing: what was held back is given back only once.
        Keyer().EndRepeat();
        EXPECT_TRUE(Take().empty());
        EXPECT_FALSE(Sound().Playing());
    }

    // The repetition came: the microphone stays muted while it plays.
    autoMute = true;
    Keyer().Play(File("message1.wav"));
    Device().Complete();
    DeliverNotices();
    // The repetition arrives as a new Play while Mic is still muted, so EndRepeat afterwards has
    // nothing left to give back.
    Keyer().Play(File("message1.wav"));
    Take();
    Keyer().EndRepeat();
    EXPECT_TRUE(Take().empty());
    // Nor does a message that ended without a repetition to wait for leave anything.
    repeat = {false, 0};
    Device().Complete();
    DeliverNotices();
    EXPECT_EQ(Take(), (Events{"ptt off", "repeat timer off", "unmute Mic", "clear status"}));
    Keyer().EndRepeat();
    EXPECT_TRUE(Take().empty());
}

TEST_F(SSBKeyerTest, RepetitionsDropPttInBetweenUntilEscStopsThem) {
    repeat = {true, 3000};
    int pttOn = 0;
    for (int i = 0; i < 3; ++i) {
        // The repeat timer presses F1 again.
        Keyer().Play(File("message1.wav"));
        Device().Complete();
        DeliverNotices();
        const Events cycle = Take();
        pttOn += static_cast<int>(std::count(cycle.begin(), cycle.end(), "ptt on"));
        EXPECT_EQ(std::count(cycle.begin(), cycle.end(), "ptt off"), 1);
        EXPECT_EQ(cycle.back(), "clear status");
        EXPECT_NE(std::find(cycle.begin(), cycle.end(), "repeat timer on"), cycle.end());
    }
    // One PTT on per round: the transmitter is keyed for each repetition and released between
    // them.
    EXPECT_EQ(pttOn, 3);

    Keyer().Play(File("message1.wav"));
    Take();
    // Esc during the fourth message: its notice still drops PTT once but must not start the repeat
    // timer again.
    Keyer().StopByUser();
    DeliverNotices();
    const Events stopped = Take();
    EXPECT_EQ(std::count(stopped.begin(), stopped.end(), "ptt off"), 1);
    EXPECT_EQ(std::count(stopped.begin(), stopped.end(), "repeat timer on"), 0);
}

// Esc stops the voice keyer whatever the mode: with nothing played, the mixer is not touched (a
// station without one would otherwise be warned about it at its first Esc).
TEST_F(SSBKeyerTest, StoppingWithoutAMessageLeavesTheMicrophoneAlone) {
    // Both stops with nothing played must leave the mixer and the error box untouched.
    Keyer().StopByUser();
    Keyer().Stop();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(errors.empty());

    Keyer().Play(File("message1.wav"));
    Keyer().StopByUser();
    DeliverNotices();
    const Events played = Take();
    // Mic is unmuted once, by the stop; the later notice adds no second unmute.
    EXPECT_EQ(std::count(played.begin(), played.end(), "unmute Mic"), 1)
        << ::testing::PrintToString(played);
    Keyer().Stop();
    EXPECT_TRUE(Take().empty());
}

TEST_F(SSBKeyerTest, AMissingFileIsNeverPlayed) {
    // The path with an added x does not exist, so Play stops before touching the mixer, the lamp
    // or PTT.
    Keyer().Play(File("message1.wav") + "x");
    EXPECT_TRUE(Take().empty());

    // The sound control itself says so in an error box.
    for (const QString& name : {File("message1.wav") + "x", QString()}) {
        errors.clear();
        EXPECT_EQ(Sound().PlayFile(name), TKavloSound::kFileMissing);
        EXPECT_EQ(Sound().Status(), TKavloSound::kError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], (SoundError{"ERROR - This File does not Exist " + name,
                                         "ERROR, UNABLE TO OPEN DEVICE", true}));
    }
    DeliverNotices();
    const Events seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ptt on"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "play"), 0);
}

TEST_F(SSBKeyerTest, AFileTheDeviceCannotOpenIsNotPlayedAndDoesNotKey) {
    // Makes the fake device's open fail; PlayFile hands that code back unchanged.
    Device().openError = 4;
    EXPECT_EQ(Sound().PlayFile(File("broken.wav")), 4);
    DeliverNotices();
    // PlayFile called directly opens without muting or keying, and this failure raises no error
    // box, only the kError status.
    EXPECT_EQ(Take(), (Events{"open broken.wav"}));
    EXPECT_EQ(Sound().Status(), TKavloSound::kError);
    EXPECT_EQ(Sound().DeviceID(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SSBKeyerTest, APlaybackThatFailsToStartReleasesPttAndIsNotRepeated) {
    Device().playError = 5;
    repeat = {true, 0};
    Keyer().Play(File("message1.wav"));
    DeliverNotices();
    // The failed play closes the device and releases PTT, Mic and the panel at once; although
    // repeat is at once, no repeat timer is started.
    EXPECT_EQ(Take(), (Events{"mute Mic", "lamp", "open message1.wav", "lamp", "mute Mic", "ptt on",
                              "play", "close", "ptt off", "unmute Mic", "clear status"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (SoundError{"ERROR - Could NOT Play the Device",
                                     "ERROR, UNABLE TO OPEN DEVICE", false}));
    EXPECT_EQ(Sound().Status(), TKavloSound::kError);
    EXPECT_EQ(Sound().DeviceID(), 0);
}

TEST_F(SSBKeyerTest, AFailedStopShowsItsErrorNumber) {
    Keyer().Play(File("message1.wav"));
    // Set after Play, so only the stop fails; its code appears at the end of the error text.
    Device().stopError = 263;
    Keyer().Stop();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (SoundError{"Error for Stopping the Waw player 263", "Error Number"}));
    EXPECT_EQ(Sound().Status(), TKavloSound::kError);
}

// The notice of a stopped message comes after the next message has started; it must not end
// the next message's PTT.
TEST_F(SSBKeyerTest, TheLateNoticeOfAStoppedSoundLeavesTheNextOneKeyed) {
    Keyer().Play(File("message1.wav"));
    // The second Play stops the first message; its late notice must not drop the PTT the second
    // one keyed, and switching on to recording below keeps it keyed too.
    Keyer().Play(File("message2.wav"));
    DeliverNotices();
    Events seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ptt on"), 2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ptt off"), 0);
    EXPECT_EQ(seen.back(), "play");

    Keyer().Record(File("message3.wav"));
    DeliverNotices();
    seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ptt off"), 0);
    EXPECT_EQ(seen.back(), "record");

    // Recording's own end drops PTT.
    Keyer().Stop();
    DeliverNotices();
    seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ptt off"), 1);
}

TEST_F(SSBKeyerTest, RecordingKeysTheTransmitterAndSavesSixteenBitStereo) {
    const QString file = File("message4.wav");
    Keyer().Record(file);
    // Unlike Play, Record unmutes Mic before keying, since the operator speaks into it.
    EXPECT_EQ(Take(), (Events{"unmute Mic", "lamp", "lamp", "unmute Mic", "ptt on",
                              "open recording", "record"}));
    EXPECT_EQ(Device().recordFormat, (WaveFormat{16, 2, 44100}));
    EXPECT_EQ(Sound().Mode(), TKavloSound::kModeRecord);

    Keyer().Stop();
    // The microphone is on for a recording: the stop has nothing to give back.
    EXPECT_EQ(Take(), (Events{"stop recording", "save " + file.toStdString(), "close recording",
                              "ptt off"}));
    EXPECT_EQ(Sound().Mode(), TKavloSound::kIdle);
}

// A take is saved over the key's message only when there is one: a recording that could not
// start, failed or caught nothing leaves the file alone, and every failure says why.
TEST_F(SSBKeyerTest, ARecordingThatFailsLeavesTheFileAndSaysWhy) {
    const struct {
        const char* name;
        int recordError;
        int stopRecordingError;
        qint64 frames;
        int saveError;
        bool saveTried;
        const char* why;
    } cases[] = {
        {"no input", 7, 0, 0, 0, false, "The recording could not start (error 7)"},
        {"input lost", 0, 9, 0, 0, false, "The recording failed (error 9)"},
        {"nothing heard", 0, 0, 0, 0, false, "Nothing was recorded"},
        {"disk full", 0, 0, 44100, 28, true, "The recording could not be saved (error 28)"},
    };
    const QString file = File("message4.wav");
    // The fake device keeps its error codes and frame count between cases, so each case sets all
    // four.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        Device().recordError = c.recordError;
        Device().stopRecordingError = c.stopRecordingError;
        // With zero frames the take counts as empty and is not saved; only the case with 44100
        // frames gets as far as trying the save.
        Device().frames = c.frames;
        Device().saveError = c.saveError;
        Keyer().Record(file);
        // A recording that cannot start ends inside Record, before the Stop below.
        if (c.recordError != 0) {
            // It ends at once, the transmitter unkeyed, before the operator speaks.
            EXPECT_EQ(Sound().Mode(), TKavloSound::kIdle);
        }
        Keyer().Stop();
        const Events seen = Take();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "save " + file.toStdString()),
                  c.saveTried ? 1 : 0)
            << ::testing::PrintToString(seen);
        // In every case PTT is keyed once and dropped once, last, even when the recording never
        // started.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "ptt on"), 1);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "ptt off"), 1);
        EXPECT_EQ(seen.back(), "ptt off");
        EXPECT_EQ(Sound().Mode(), TKavloSound::kIdle);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0],
                  (SoundError{QString::fromLatin1(c.why) + ": " + file + " is left as it was.",
                              "ERROR, UNABLE TO RECORD"}));
    }
}

TEST_F(SSBKeyerTest, ARecordFileIsQuotedUnlessItHoldsAQuote) {
    const struct {
        const char* name;
        const char* recordFile;
        const char* saved;
    } cases[] = {
        {"/tmp/a b.wav", "\"/tmp/a b.wav\"", "/tmp/a b.wav"},
        {"\"/tmp/c.wav\"", "\"/tmp/c.wav\"", "/tmp/c.wav"},
        {"/tmp/my\"take.wav", "/tmp/my\"take.wav", "/tmp/my\"take.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sound().Record(QString::fromUtf8(c.name));
        // A name with a space is quoted, one already in quotes is kept as is, and one with a quote
        // inside it stays unquoted.
        EXPECT_EQ(Sound().RecordFile(), QString::fromUtf8(c.recordFile));
        // Drops the start events, so StopAll's events begin with the stop and the save comes
        // second.
        Take();
        Sound().StopAll();
        const Events seen = Take();
        ASSERT_GE(seen.size(), 2u);
        // The save gets the bare path: surrounding quotes are removed and an inner quote is kept.
        EXPECT_EQ(seen[1], std::string("save ") + c.saved);
    }
}

TEST_F(SSBKeyerTest, PlayingStopsARecordingFirst) {
    Keyer().Record(File("message4.wav"));
    Take();
    Keyer().Play(File("message1.wav"));
    const Events seen = Take();
    // A missing event gives the list's size, so it compares as after every event found.
    const auto at = [&](const char* event) {
        return std::find(seen.begin(), seen.end(), event) - seen.begin();
    };
    // The recording is stopped and its PTT dropped before the message keys PTT again and plays.
    EXPECT_LT(at("stop recording"), at("ptt off"));
    EXPECT_LT(at("ptt off"), at("ptt on"));
    EXPECT_LT(at("ptt on"), at("play"));
    EXPECT_EQ(Sound().Mode(), TKavloSound::kModePlay);
}

// The mixer: which line is muted, and the warnings shown once per run.
TEST(MicrophoneMuteTest, TheFirstCaptureLineNamedLikeAMicrophoneIsMuted) {
    const struct {
        int devices;
        QStringList lines;
        const char* muted;
        const char* warning;
    } cases[] = {
        {1, {"Capture", "Mic"}, "mute Mic", nullptr},
        {1, {"MICROPHONE", "Line"}, "mute MICROPHONE", nullptr},
        {1, {"Line", "Front Mic", "Rear Mic"}, "mute Front Mic", nullptr},
        {1, {"microphone"}, "mute microphone", nullptr},
        {1, {"Mic Boost", "Capture", "Digital"}, nullptr, "Can not find microfone mixer!"},
        {1, {}, nullptr, "Can not find microfone mixer!"},
        {0, {"Mic"}, nullptr, "No mixer present in the system!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(u',').toStdString());
        Events events;
        std::vector<SoundError> errors;
        TKavloSound sound(std::make_unique<FakeWaveDevice>(events),
                          std::make_unique<FakeMixer>(events, c.devices, c.lines));
        sound.OnError = [&](const SoundError& error) { errors.push_back(error); };
        // Mute then unmute: a line found gets both calls; Front Mic is taken but Mic Boost is not,
        // so a line that only begins with Mic does not count, and letter case does not matter.
        sound.MuteMicrophone(true);
        sound.MuteMicrophone(false);
        if (c.muted != nullptr) {
            EXPECT_EQ(events, (Events{c.muted, "un" + std::string(c.muted)}));
            EXPECT_TRUE(errors.empty());
            EXPECT_FALSE(sound.MixerWarned());
        } else {
            EXPECT_TRUE(events.empty());
            // Once per run, however often it fails.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].text, QString::fromLatin1(c.warning));
            EXPECT_TRUE(sound.MixerWarned());
        }
        EXPECT_FALSE(sound.Busy());
    }
}

}  // namespace
