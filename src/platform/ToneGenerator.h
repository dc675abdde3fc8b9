#pragma once

#include <vector>

namespace orvanto {

// A tone of the speaker; a frequency of 0 is a pause.
struct Tone {
    int hz = 0;
    int ms = 0;
    friend bool operator==(const Tone&, const Tone&) = default;
};

// Plays short signal tones (the dupe warning) without holding up the caller.
class ToneGenerator {
public:
    virtual ~ToneGenerator() = default;
    // Starts the sequence, replacing one still playing.
    virtual void Play(const std::vector<Tone>& tones) = 0;
};

}  // namespace orvanto
