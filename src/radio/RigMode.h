#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace orvanto {

// The rig mode code: one byte that every transceiver model maps its own mode values onto.
namespace rigmode {
inline constexpr quint8 None = 0;
inline constexpr quint8 LSB = 1;
inline constexpr quint8 USB = 2;
inline constexpr quint8 AM = 3;
inline constexpr quint8 CW = 5;
inline constexpr quint8 RTTY = 8;
inline constexpr quint8 FM = 9;
inline constexpr quint8 WFM = 10;
inline constexpr quint8 CWR = 11;
inline constexpr quint8 RTTYR = 12;
inline constexpr quint8 Icom11 = 13;      // Icom's mode 11 hex
inline constexpr quint8 FT920Phone = 14;  // the phone mode the FT-920 reports
inline constexpr quint8 Packet = 17;
inline constexpr quint8 Digital = 18;
inline constexpr quint8 KenwoodFSK = 19;
inline constexpr quint8 KenwoodFSKR = 20;
inline constexpr quint8 Kenwood8 = 21;
}  // namespace rigmode

// The name of a code ("LSB", "CW", "PKT", ...) and back, case-insensitive; nullopt for a name
// that no code has.
QString RigModeName(quint8 code);
std::optional<quint8> RigModeOfName(const QString& name);

}  // namespace orvanto
