#pragma once

#include <QPoint>
#include <QStringView>
#include <optional>

namespace orvanto {

// A Maidenhead field (two letters "A".."R", such as "JN") covers 20 degrees of longitude and 10
// of latitude; its picture is divided into kFieldCells columns and rows, one per sub-square.
inline constexpr int kFieldCells = 240;
inline constexpr int kSquareCells = 24;  // sub-squares along one side of a square

// True for two letters A..R (either case).
bool IsField(QStringView field);

// The sub-square of a locator (at least six characters, no "?") as the column and row of its
// cell, counted from the north-west sub-square of the given field (its letters followed by
// "09AX"): 0..239 inside that field, beyond on either side for a locator of a neighbouring
// field. Nothing for a locator or field that cannot be placed.
std::optional<QPoint> SubSquareCell(QStringView field, QStringView locator);

}  // namespace orvanto
