/*
 * Fits a QSO to the log table's fixed text field sizes before an import stores it.
 * FitQsoToLogFields refuses the QSO when the call is too long, and then leaves every field
 * unchanged. Otherwise it cuts each listed field to its size and records one message per cut. The
 * sizes come from LogFields through FieldSize, once, on the first call.
 */
#include "formats/ImportFieldFit.h"

#include <array>
#include <utility>

namespace orvanto {

namespace {

int FieldSize(const char* name) {
    const FieldDefs& fields = LogFields();
    return fields[static_cast<std::size_t>(FindField(fields, QString::fromLatin1(name)))].size;
}

// The text fields that may be cut, in table order. The call is not among them, and the base
// call is never longer than the call.
constexpr std::array<std::pair<const char*, QString QsoRecord::*>, 15> kCuttable{{
    {qso::Band, &QsoRecord::Band},
    {qso::Freq, &QsoRecord::Freq},
    {qso::Mode, &QsoRecord::Mode},
    {qso::Sent_RST, &QsoRecord::Sent_RST},
    {qso::Received_RST, &QsoRecord::Received_RST},
    {qso::Received_Exchange, &QsoRecord::Received_Exchange},
    {qso::Received_WWL, &QsoRecord::Received_WWL},
    {qso::New_Exchange, &QsoRecord::New_Exchange},
    {qso::New_WWL, &QsoRecord::New_WWL},
    {qso::New_DXCC, &QsoRecord::New_DXCC},
    {qso::Duplicate_QSO, &QsoRecord::Duplicate_QSO},
    {qso::Remarks, &QsoRecord::Remarks},
    {qso::Sent_QSL, &QsoRecord::Sent_QSL},
    {qso::Received_QSL, &QsoRecord::Received_QSL},
    {qso::Operator, &QsoRecord::Operator},
}};

}  // namespace

QsoFieldFit FitQsoToLogFields(QsoRecord& qso) {
    static const int callSize = FieldSize(qso::Call);
    // Filled in kCuttable order, so sizes[i] is the size of kCuttable[i]'s field.
    static const std::array<int, kCuttable.size()> sizes = [] {
        std::array<int, kCuttable.size()> result{};
        for (std::size_t i = 0; i < kCuttable.size(); ++i) {
            result[i] = FieldSize(kCuttable[i].first);
        }
        return result;
    }();
    QsoFieldFit fit;
    if (qso.Call.size() > callSize) {
        fit.refusal = QStringLiteral("the call has %1 characters, the log's call field holds %2")
                          .arg(qso.Call.size())
                          .arg(callSize);
        return fit;
    }
    for (std::size_t i = 0; i < kCuttable.size(); ++i) {
        const auto& [name, member] = kCuttable[i];
        QString& value = qso.*member;
        const int size = sizes[i];
        if (value.size() > size) {
            // Example: an 11-character Received_Exchange in a field of 10 keeps its first 10
            // characters and adds one entry to cuts.
            const QString cut = value.left(size);
            // The message is built before the assignment below, so it still shows the full value.
            fit.cuts << QStringLiteral("%1 '%2' cut to '%3' (the field holds %4)")
                            .arg(QLatin1String(name), value, cut)
                            .arg(size);
            value = cut;
        }
    }
    return fit;
}

}  // namespace orvanto
