/*
 * Test doubles for the keyer's sound path. FakeWaveDevice and FakeMixer append each call they get
 * to one shared Events list, so a test can check the order of device and mixer operations as plain
 * strings. The wave device returns the error codes a test presets in its public fields. It also
 * holds the callback handed to Play until Stop, Close or Complete runs it, so the test decides
 * when a sound ends. The mixer reports a fixed device count and capture line names, and logs mute
 * changes by line name.
 */
#pragma once

#include "keyer/KavloSound.h"
#include "keyer/MicrophoneMute.h"

#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvanto {

using Events = std::vector<std::string>;

// A wave device that writes down what it is asked to do and plays a sound out only when the
// test says so.
class FakeWaveDevice : public WaveDevice {
public:
    explicit FakeWaveDevice(Events& events) : events_(events) {}

    int openError = 0;
    int playError = 0;
    int stopError = 0;
    int recordError = 0;
    int stopRecordingError = 0;
    int saveError = 0;
    // The length of every take.
    qint64 frames = 44100;
    // Overwritten by each OpenRecording, so a test can check the format the keyer asked for.
    WaveFormat recordFormat{0, 0, 0};

    int Open(const QString& file) override {
        events_.push_back("open " + QFileInfo(file).fileName().toStdString());
        return openError;
    }
    int Play(std::function<void()> finished) override {
        events_.push_back("play");
        if (playError != 0) {
            return playError;
        }
        // The callback is kept only when Play succeeds; after a play error, Stop, Close or
        // Complete has nothing to run.
        finished_ = std::move(finished);
        return 0;
    }
    int Stop() override {
        events_.push_back("stop");
        if (stopError != 0) {
            return stopError;
        }
        // With stopError set, the pending callback stays, so the sound is still playing as far as
        // the keyer can tell.
        Complete();
        return 0;
    }
    void Close() override {
        events_.push_back("close");
        Complete();
    }
    int OpenRecording(const WaveFormat& format) override {
        events_.push_back("open recording");
        recordFormat = format;
        return 0;
    }
    int Record() override {
        events_.push_back("record");
        return recordError;
    }
    int StopRecording() override {
        events_.push_back("stop recording");
        return stopRecordingError;
    }
    int SaveRecording(const QString& file) override {
        events_.push_back("save " + file.toStdString());
        return saveError;
    }
    void CloseRecording() override { events_.push_back("close recording"); }
    qint64 RecordedFrames() const override { return frames; }

    // The sound plays out (or the device ends it).
    void Complete() {
        if (finished_) {
            // Clearing finished_ before the call means a Stop or Close made from inside the
            // callback finds nothing left to run.
            std::exchange(finished_, nullptr)();
        }
    }

private:
    Events& events_;
    std::function<void()> finished_;
};

class FakeMixer : public AudioMixer {
public:
    FakeMixer(Events& events, int devices, QStringList lines)
        : events_(events), devices_(devices), lines_(std::move(lines)) {}

    int DeviceCount() override { return devices_; }
    // Any index below the device count is accepted, so a test can make selection fail by passing a
    // count that is too small.
    bool Select(int device) override { return device < devices_; }
    QStringList CaptureLines() override { return lines_; }
    bool SetCaptureMute(int index, bool on) override {
        // The index chooses the line name that goes into the event, e.g. "mute Mic".
        events_.push_back((on ? "mute " : "unmute ") + lines_.at(index).toStdString());
        return true;
    }

private:
    Events& events_;
    int devices_;
    QStringList lines_;
};

}  // namespace orvanto
