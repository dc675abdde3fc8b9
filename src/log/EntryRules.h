#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace orvanto {

// The words typed into the call field and confirmed with Enter that are commands, not calls.
enum class CommandWord { Opon, Qsy, Qrt, Sound, NoSound };
std::optional<CommandWord> ParseCommandWord(const QString& text);

// Four or more digits and nothing else: a frequency in kHz typed into the call field.
std::optional<double> TypedFrequency(const QString& text);

// The rig mode number the radio is told for a mode text; none when the radio is left alone
// (an unknown mode, or the radio already in that mode).
std::optional<int> RigModeForMode(const QString& mode, int currentRigMode);

// The mode text a mode reported by the radio selects; none when nothing changes.
std::optional<QString> ModeForRigMode(int rigMode, const QString& currentMode);

// The keyer panel a mode shows: phone ("SSB") or CW; none for a mode that leaves it.
enum class KeyerPanel { Ssb, Cw };
std::optional<KeyerPanel> KeyerPanelForMode(const QString& mode);
// The monitor "SOUND"/"NOSOUND" switch: the SSB monitor for phone modes, else the CW monitor.
bool IsPhoneMonitorMode(const QString& mode);

// The web search for a call or a locator, the text percent-encoded into the query.
QUrl WebSearchUrl(const QString& text);

// Leaving the received-number field: empty becomes "0", leading zeros go.
QString NormalizedReceivedNumber(const QString& text);

}  // namespace orvanto
