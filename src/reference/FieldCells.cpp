/*
 * Places a six-character Maidenhead locator as a cell on a grid of sub-squares laid out around a
 * given field. LetterIndex and DigitIndex turn characters into zero-based indices, with -1 for
 * anything out of range, IsField checks a pair of field letters, and SubSquareCell adds up the
 * field, square and sub-square offsets.
 */
#include "reference/FieldCells.h"

namespace orvanto {

namespace {

int LetterIndex(QChar c, char last) {
    const char u = static_cast<char>(c.toUpper().toLatin1());
    // The check ignores case, so 'r' gives 17 when last is 'R'; a character with no Latin-1 form
    // becomes 0 and gives -1.
    return (u >= 'A' && u <= last) ? u - 'A' : -1;
}

int DigitIndex(QChar c) {
    return c.isDigit() ? c.digitValue() : -1;
}

}  // namespace

bool IsField(QStringView field) {
    return field.size() == 2 && LetterIndex(field[0], 'R') >= 0 && LetterIndex(field[1], 'R') >= 0;
}

std::optional<QPoint> SubSquareCell(QStringView field, QStringView locator) {
    if (!IsField(field) || locator.size() < 6 || !IsField(locator.left(2))) {
        return std::nullopt;
    }
    const int squareEast = DigitIndex(locator[2]);
    const int squareNorth = DigitIndex(locator[3]);
    const int subEast = LetterIndex(locator[4], 'X');
    const int subNorth = LetterIndex(locator[5], 'X');
    if (squareEast < 0 || squareNorth < 0 || subEast < 0 || subNorth < 0) {
        return std::nullopt;
    }
    // Columns grow eastwards, rows southwards; fields are kFieldCells apart on both axes.
    const int fieldColumns = (LetterIndex(locator[0], 'R') - LetterIndex(field[0], 'R')) * kFieldCells;
    // Field letters count northwards, so a locator one field north of the given field gives -240
    // rows.
    const int fieldRows = (LetterIndex(field[1], 'R') - LetterIndex(locator[1], 'R')) * kFieldCells;
    const int column = fieldColumns + squareEast * kSquareCells + subEast;
    // Squares and sub-squares count northwards, so they are flipped: for field "JN", locator
    // "JN09AX" gives row 0 and "JN00AA" gives row 9*24 + 23 = 239.
    const int row = fieldRows + (9 - squareNorth) * kSquareCells + (kSquareCells - 1 - subNorth);
    return QPoint(column, row);
}

}  // namespace orvanto
