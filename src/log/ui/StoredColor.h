#pragma once

#include <QColor>

namespace orvanto {

// Colours are stored in the settings file as integers 0x00BBGGRR.
inline QColor StoredColor(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline int ColorToStored(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

}  // namespace orvanto
