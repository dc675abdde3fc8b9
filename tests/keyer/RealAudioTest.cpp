// The voice keyer on the real audio path: Qt Multimedia talks to a PulseAudio daemon of the
// test's own, whose only sink is a null sink, so nothing is heard and the microphone of the
// machine is never recorded: the recording source is a null source.
#include "TestCoreApp.h"
#include "keyer/SSBKeyer.h"

#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/prctl.h>
#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

using namespace orvanto;

namespace {

constexpr const char* kSuite = "RealAudioTest";
constexpr const char* kSinkName = "orvanto_null";
constexpr const char* kSourceName = "orvanto_silence";

// A PulseAudio daemon in a temporary folder, started before the first test when a test of this
// suite is to run. Qt Multimedia connects to PulseAudio once, the first time it is used, so the
// daemon and the variables that lead to it must be there before any test touches audio.
class PulseDaemon : public ::testing::Environment {
public:
    void SetUp() override {
        if (!SuiteRuns()) {
            return;
        }
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty()) {
            missing_ = true;
            return;
        }
        dir_ = std::make_unique<QTemporaryDir>();
        const QString runtime = dir_->filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString socket = dir_->filePath(QStringLiteral("native"));
        const QString cookie = dir_->filePath(QStringLiteral("cookie"));

        // The daemon keeps its state, runtime files and cookie in the temporary folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir_->path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_->filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime);
        env.insert(QStringLiteral("PULSE_STATE_PATH"), dir_->filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("PULSE_COOKIE"), cookie);
        env.remove(QStringLiteral("PULSE_SERVER"));
        process_.setProcessEnvironment(env);
        process_.setProgram(program);
        process_.setArguments({
            QStringLiteral("--daemonize=no"),
            QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--disallow-exit"),
            QStringLiteral("--use-pid-file=no"),
            QStringLiteral("--log-target=stderr"),
            QStringLiteral("-n"),
            QStringLiteral("-L"),
            QStringLiteral("module-null-sink sink_name=%1").arg(QLatin1String(kSinkName)),
            // Qt Multimedia leaves monitor sources out of its inputs: a source of silence.
            QStringLiteral("-L"),
            QStringLiteral("module-null-source source_name=%1").arg(QLatin1String(kSourceName)),
            QStringLiteral("-L"),
            QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket),
        });
        // The daemon goes with the test program, even one that crashes.
        process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(5000)) {
            failure_ = "pulseaudio did not start: " + process_.errorString().toStdString();
            return;
        }

        // This process (Qt Multimedia, and ALSA's pulse plugin) goes to the daemon.
        qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
        qputenv("PULSE_COOKIE", cookie.toLocal8Bit());
        qputenv("PULSE_RUNTIME_PATH", runtime.toLocal8Bit());
        if (!QTest::qWaitFor(
                [&] { return QFile::exists(socket) || process_.state() != QProcess::Running; },
                10000) ||
            process_.state() != QProcess::Running) {
            process_.waitForFinished(1000);
            failure_ = "pulseaudio ended at start-up: " +
                       process_.readAllStandardError().right(2000).toStdString();
            return;
        }
        ready_ = true;
    }

    // The daemon outlives the tests: Qt Multimedia keeps its connection until the program's
    // statics are destroyed, and a daemon gone before that makes PulseAudio's client library
    // abort while it shuts down. GoogleTest deletes its environments after those statics.
    ~PulseDaemon() override {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    bool Ready() const { return ready_; }
    bool Missing() const { return missing_; }
    const std::string& Failure() const { return failure_; }

private:
    static bool SuiteRuns() {
        const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
        for (int i = 0; i < tests.total_test_suite_count(); ++i) {
            const ::testing::TestSuite& suite = *tests.GetTestSuite(i);
            if (std::string(suite.name()) == kSuite && suite.should_run()) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QProcess process_;
    bool ready_ = false;
    bool missing_ = false;
    std::string failure_;
};

// GoogleTest takes ownership of the environment.
PulseDaemon* const kPulseDaemon =
    static_cast<PulseDaemon*>(::testing::AddGlobalTestEnvironment(new PulseDaemon));

struct SndFileClose {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// A 16-bit stereo sine of `ms` milliseconds.
bool WriteTone(const QString& path, int ms) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::unique_ptr<SNDFILE, SndFileClose> file(
        sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info));
    if (!file) {
        return false;
    }
    const int frames = 44100 * ms / 1000;
    std::vector<short> samples(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const auto value = static_cast<short>(8000 * std::sin(2 * M_PI * 600 * i / 44100.0));
        samples[2 * static_cast<std::size_t>(i)] = value;
        samples[2 * static_cast<std::size_t>(i) + 1] = value;
    }
    return sf_writef_short(file.get(), samples.data(), frames) == frames;
}

// A mixer without a microphone line: the real mixer is tried in a test of its own.
class NoMixer : public AudioMixer {
public:
    int DeviceCount() override { return 0; }
    bool Select(int) override { return false; }
    QStringList CaptureLines() override { return {}; }
    bool SetCaptureMute(int, bool) override { return false; }
};

class RealAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (kPulseDaemon->Missing()) {
            GTEST_SKIP() << "PulseAudio (Debian package pulseaudio) is not installed";
        }
        if (!kPulseDaemon->Ready()) {
            GTEST_FAIL() << kPulseDaemon->Failure();
        }
        auto device = MakeSoundCard();
        device_ = device.get();
        auto sound = std::make_unique<TKavloSound>(std::move(device), std::make_unique<NoMixer>());
        sound->OnError = [this](const SoundError& error) {
            errors_.push_back(error.text.toStdString());
        };
        TSSBKeyer::Hooks hooks;
        hooks.ptt = [this](bool on) { ptt_.push_back(on); };
        hooks.autoMute = [] { return false; };
        keyer_ = std::make_unique<TSSBKeyer>(std::move(sound), std::move(hooks));
    }

    QTemporaryDir dir_;
    WaveDevice* device_ = nullptr;
    std::unique_ptr<TSSBKeyer> keyer_;
    std::vector<bool> ptt_;
    std::vector<std::string> errors_;
};

TEST_F(RealAudioTest, QtMultimediaSeesTheNullSinkThroughPulseAudio) {
    ASSERT_TRUE(QTest::qWaitFor([] { return !QMediaDevices::audioOutputs().isEmpty(); }, 10000))
        << "Qt Multimedia lists no audio output";
    bool found = false;
    for (const QAudioDevice& output : QMediaDevices::audioOutputs()) {
        found = found || output.id() == kSinkName;
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(QMediaDevices::defaultAudioOutput().id(), kSinkName);
    EXPECT_EQ(QMediaDevices::defaultAudioInput().id(), kSourceName);
}

TEST_F(RealAudioTest, AMessagePlaysToItsEndWithThePttAroundIt) {
    const QString file = dir_.filePath(QStringLiteral("message1.wav"));
    ASSERT_TRUE(WriteTone(file, 300));
    keyer_->Play(file);
    EXPECT_EQ(ptt_, std::vector<bool>{true});
    EXPECT_EQ(keyer_->Sound().Status(), TKavloSound::kPlaying);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ptt_.size() == 2; }, 20000))
        << "the sound did not end";
    EXPECT_EQ(ptt_, (std::vector<bool>{true, false}));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(RealAudioTest, EscEndsAMessageAndItsPtt) {
    const QString file = dir_.filePath(QStringLiteral("message1.wav"));
    ASSERT_TRUE(WriteTone(file, 5000));
    keyer_->Play(file);
    ASSERT_EQ(ptt_, std::vector<bool>{true});
    keyer_->StopByUser();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ptt_.size() == 2; }, 10000));
    EXPECT_EQ(ptt_, (std::vector<bool>{true, false}));
    EXPECT_EQ(keyer_->Sound().Mode(), TKavloSound::kIdle);
}

TEST_F(RealAudioTest, AFileThatIsNoWaveIsNotPlayed) {
    const QString file = dir_.filePath(QStringLiteral("message1.wav"));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("CQ CQ TEST\r\n");
    text.close();
    EXPECT_NE(keyer_->Sound().PlayFile(file), 0);
    EXPECT_EQ(keyer_->Sound().Status(), TKavloSound::kError);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(ptt_.empty());
}

TEST_F(RealAudioTest, ARecordingIsSixteenBitStereoAt44100) {
    const QString file = dir_.filePath(QStringLiteral("message2.wav"));
    keyer_->Record(file);
    EXPECT_EQ(ptt_, std::vector<bool>{true});
    ASSERT_TRUE(QTest::qWaitFor([&] { return device_->RecordedFrames() >= 4410; }, 20000))
        << "nothing was recorded";
    keyer_->Stop();
    EXPECT_EQ(ptt_, (std::vector<bool>{true, false}));

    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileClose> recorded(
        sf_open(QFile::encodeName(file).constData(), SFM_READ, &info));
    ASSERT_TRUE(recorded) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_GE(info.frames, 4410);
    EXPECT_TRUE(errors_.empty());
}

// ALSA's pulse control stands in for a sound card's mixer: its capture line is the daemon's
// default source, whose mute the daemon reports.
TEST_F(RealAudioTest, TheAlsaMixerMutesACaptureLine) {
    AlsaMixer mixer(QStringLiteral("pulse"));
    ASSERT_EQ(mixer.DeviceCount(), 1);
    ASSERT_TRUE(mixer.Select(0));
    const QStringList lines = mixer.CaptureLines();
    const qsizetype capture = lines.indexOf(QStringLiteral("Capture"));
    ASSERT_GE(capture, 0) << lines.join(u',').toStdString();

    const auto sourceMute = [] {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"),
                    {QStringLiteral("get-source-mute"), QStringLiteral("@DEFAULT_SOURCE@")});
        pactl.waitForFinished(10000);
        return pactl.readAllStandardOutput().trimmed();
    };
    ASSERT_TRUE(mixer.SetCaptureMute(static_cast<int>(capture), true));
    EXPECT_EQ(sourceMute(), "Mute: yes");
    ASSERT_TRUE(mixer.SetCaptureMute(static_cast<int>(capture), false));
    EXPECT_EQ(sourceMute(), "Mute: no");
}

}  // namespace
