#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace orvanto {

// A visible column of the log grid: the field it shows, its left edge in the grid's
// coordinates (after the frame and the row indicator) and its width, in pixels.
struct GridColumnSpan {
    QString field;
    int left = 0;
    int width = 0;
};

// Where an entry control goes under the grid: horizontal position and width in pixels.
struct EntryPlacement {
    QString field;
    int left = 0;
    int width = 0;

    friend bool operator==(const EntryPlacement&, const EntryPlacement&) = default;
};

// The log fields that have a counterpart in the entry line: Time, Call, Sent_RST,
// Sent_QSO_number, Received_RST, Received_QSO_number, Mode, Received_Exchange, Received_WWL,
// QSO_distance (the QRB label), QSO_azimuth (the QTF label) and Duplicate_QSO (the dupe mark).
const QStringList& EntryControlFields();

// Lines the entry controls up under the grid's columns, for an entry panel that starts where
// the grid starts. The visible columns are walked in display order; each whose field is one of
// withControl gets its control placed under it, at the column's left edge and as wide as the
// column. The first placed control starts at 1 and reaches the right edge of its column (it
// also covers the row indicator); the last is made 10 pixels wider.
std::vector<EntryPlacement> PlaceUnderColumns(const std::vector<GridColumnSpan>& visibleColumns,
                                              const QStringList& withControl);

}  // namespace orvanto
