/*
 * Turns stored keyer options into hardware values. ApplyStoredRatios passes the timing settings to
 * the keyer, StoredLptBase maps the port choice to an address, and SpeakerDivisor converts a tone
 * frequency into a timer divisor.
 */
#include "keyer/KeyerSettings.h"

#include "keyer/CWKeyer.h"
#include "platform/Settings.h"

#include <cmath>

namespace orvanto {

namespace {

constexpr double kSpeakerClockHz = 1193180.0;
constexpr int kLpt1Base = 0x378;
constexpr int kLpt2Base = 0x278;

}  // namespace

void ApplyStoredRatios(TCWKeyer& keyer, const Settings& settings) {
    const QString pause = settings.Text(setting::SpecialPauseCharacter);
    keyer.SetRatios(
        settings.Integer(setting::DashDotRatio), settings.Integer(setting::PauseBetweenDashDot),
        pause.isEmpty() ? QChar(u'~') : pause.front(), settings.Integer(setting::ShortPause),
        settings.Integer(setting::PauseBetweenWords),
        settings.Integer(setting::PauseBetweenCharacters));
}

int StoredLptBase(const Settings& settings) {
    // Items 0 and 1 give fixed addresses; any other stored index, negative ones included, uses the
    // typed PortAddress.
    switch (settings.Integer(setting::CWLPTPort)) {
        case 0:
            return kLpt1Base;
        case 1:
            return kLpt2Base;
        default:
            return settings.Integer(setting::PortAddress);
    }
}

std::optional<int> SpeakerDivisor(int hertz) {
    if (hertz <= 0) {
        return std::nullopt;
    }
    // For 600 Hz: 1193180 / 600 = 1988.6, rounded to 1989.
    return static_cast<int>(std::lround(kSpeakerClockHz / hertz));
}

}  // namespace orvanto
