/*
 * Holds the log grid's fixed column table, built on first use, and answers two questions about it:
 * at which position a log field is shown, and whether a column is visible in normal entry or while
 * browsing. Positions are indices into this table, so LogGridModel and anything else that indexes
 * columns depends on its order.
 */
#include "log/ui/LogGridColumns.h"

#include "log/QsoRecord.h"

namespace orvanto {

const std::vector<LogGridColumn>& LogGridColumns() {
    using S = LogGridColumn::Shown;
    constexpr Qt::Alignment kLeft = Qt::AlignLeft;
    constexpr Qt::Alignment kRight = Qt::AlignRight;
    // A function-local static, built on the first call and returned by reference afterwards, so
    // every caller sees the same column order.
    static const std::vector<LogGridColumn> columns = {
        {qso::Date, "Date", kLeft, S::WhileBrowsing},
        {qso::Time, "Time", Qt::AlignHCenter, S::Always},
        {qso::Call, "Call", kLeft, S::Always},
        {qso::Band, "Band", kLeft, S::Never},
        {qso::Freq, "Freq", kLeft, S::Never},
        {qso::Sent_RST, "RSTs", kLeft, S::Always},
        {qso::Sent_QSO_number, "NRs", kRight, S::Always},
        {qso::BaseCall, "BaseCall", kLeft, S::Never},
        {qso::Mode, "Mode", kLeft, S::Always},
        {qso::Received_RST, "RSTr", kLeft, S::Always},
        {qso::Received_QSO_number, "NRr", kRight, S::Never},
        {qso::Received_Exchange, "#FM", kLeft, S::Always},
        {qso::Received_WWL, "Locator", kLeft, S::Never},
        {qso::QSO_points, "QSO_points", kRight, S::Always},
        {qso::QSO_distance, "QRB", kRight, S::Never},
        {qso::QSO_azimuth, "QTF", kRight, S::Never},
        {qso::New_Exchange, "New_Exchange", kLeft, S::Always},
        {qso::New_WWL, "New_WWL", kLeft, S::Never},
        {qso::New_DXCC, "New_DXCC", kLeft, S::Never},
        {qso::Duplicate_QSO, "Duplicate_QSO", kLeft, S::Never},
        {qso::Remarks, "Remarks", kLeft, S::WhileBrowsing},
        {qso::Sent_QSL, "Sent_QSL", kLeft, S::Never},
        {qso::Received_QSL, "Received_QSL", kLeft, S::Never},
        {qso::Operator, "Operator", kLeft, S::WhileBrowsing},
        {qso::Last_updated, "Last_updated", kLeft, S::Never},
    };
    return columns;
}

int LogGridColumnOf(const QString& field) {
    const auto& columns = LogGridColumns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        // The match ignores case, and the first matching column wins.
        if (field.compare(QLatin1String(columns[i].field), Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

bool LogGridColumnShown(const LogGridColumn& column, bool browsing) {
    switch (column.shown) {
        case LogGridColumn::Shown::Always:
            return true;
        case LogGridColumn::Shown::WhileBrowsing:
            return browsing;
        case LogGridColumn::Shown::Never:
            return false;
    }
    // Reached only with a value outside the three listed, which counts as hidden.
    return false;
}

}  // namespace orvanto
