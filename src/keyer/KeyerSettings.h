#pragma once

#include <optional>

namespace orvanto {

class Settings;
class TCWKeyer;

// The six timing settings of the options ("dash/dot ratio*10", the gaps and the short pause)
// handed to the keyer. An empty short-pause character is stored as "~", which is no character
// of a message.
void ApplyStoredRatios(TCWKeyer& keyer, const Settings& settings);

// The parallel port's address of the port setup: $378 for "LPT1", $278 for "LPT2", the typed
// address for the third item.
int StoredLptBase(const Settings& settings);

// The sidetone divisor of a tone: the PC timer's 1193180 Hz over the tone, rounded; none for 0 Hz
// or less.
std::optional<int> SpeakerDivisor(int hertz);

}  // namespace orvanto
