#pragma once

#include <QtGlobal>

#include <initializer_list>

namespace orvanto {

// Indexes of the rates in BaudRateList() (radio/CATFunctions.h), for the models' tables.
inline constexpr int kBaud300 = 2;
inline constexpr int kBaud1200 = 4;
inline constexpr int kBaud4800 = 6;
inline constexpr int kBaud9600 = 7;
inline constexpr int kBaud19200 = 9;
inline constexpr int kBaud38400 = 10;
inline constexpr int kBaud57600 = 12;

// A model's accepted rates: one bit per index.
constexpr quint16 RateBits(std::initializer_list<int> indexes) {
    quint16 bits = 0;
    for (const int index : indexes) {
        bits = static_cast<quint16>(bits | (1u << index));
    }
    return bits;
}

}  // namespace orvanto
