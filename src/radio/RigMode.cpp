/*
 * Translates rig mode codes to display names and back through one table, searched front to back in
 * both directions.
 */
#include "radio/RigMode.h"

#include <array>

namespace orvanto {

namespace {

struct NamedMode {
    quint8 code;
    const char* name;
};

// Only the codes listed here have names; None, Icom11, FT920Phone and Kenwood8 are absent, so they
// come out as numbers and RigModeOfName finds nothing for them.
constexpr std::array kNames = {
    NamedMode{rigmode::LSB, "LSB"},
    NamedMode{rigmode::USB, "USB"},
    NamedMode{rigmode::AM, "AM"},
    NamedMode{rigmode::CW, "CW"},
    NamedMode{rigmode::RTTY, "RTTY"},
    NamedMode{rigmode::FM, "FM"},
    NamedMode{rigmode::WFM, "WFM"},
    NamedMode{rigmode::CWR, "CWR"},
    NamedMode{rigmode::RTTYR, "RTTYR"},
    NamedMode{rigmode::Packet, "PKT"},
    NamedMode{rigmode::Digital, "DIG"},
    NamedMode{rigmode::KenwoodFSK, "FSK"},
    NamedMode{rigmode::KenwoodFSKR, "FSKR"},
};

}  // namespace

QString RigModeName(quint8 code) {
    for (const NamedMode& mode : kNames) {
        if (mode.code == code) {
            return QString::fromLatin1(mode.name);
        }
    }
    // An unnamed code comes out as its decimal number, e.g. 13 gives "13"; RigModeOfName does not
    // read such a number back.
    return QString::number(code);
}

std::optional<quint8> RigModeOfName(const QString& name) {
    for (const NamedMode& mode : kNames) {
        // Case-insensitive, so "pkt" and "Pkt" both give Packet.
        if (name.compare(QLatin1String(mode.name), Qt::CaseInsensitive) == 0) {
            return mode.code;
        }
    }
    return std::nullopt;
}

}  // namespace orvanto
