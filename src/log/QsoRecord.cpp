/*
 * Defines the log table's schema and converts between QsoRecord and row values. LogFields and
 * LogIndexes are built once as function-local statics. ToValues emits the values in the field
 * order of LogFields and qso::Position, and FromDataset reads them back by those positions. The
 * three orders must therefore change together, or values land in the wrong fields. Empty text, an
 * empty optional and an invalid timestamp are written as nulls.
 */
#include "log/QsoRecord.h"

#include "db/Dataset.h"

namespace orvanto {

namespace {

// Empty text becomes a null value, so the table holds no empty strings.
QVariant TextValue(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

const FieldDefs& LogFields() {
    // Text widths bound what the table stores; Band 7 and Call 14 agree with the band-map sizes
    // spot::kBandSize and spot::kCallSize.
    static const FieldDefs fields = {
        TypedFieldDef(qso::Date, FieldType::Date),
        TypedFieldDef(qso::Time, FieldType::Time),
        TextFieldDef(qso::Band, 7),
        TextFieldDef(qso::Freq, 12),
        TypedFieldDef(qso::Sent_QSO_number, FieldType::SmallInt),
        TextFieldDef(qso::Call, 14),
        TextFieldDef(qso::BaseCall, 14),
        TextFieldDef(qso::Mode, 6),
        TextFieldDef(qso::Sent_RST, 3),
        TextFieldDef(qso::Received_RST, 3),
        TypedFieldDef(qso::Received_QSO_number, FieldType::SmallInt),
        TextFieldDef(qso::Received_Exchange, 10),
        TextFieldDef(qso::Received_WWL, 6),
        TypedFieldDef(qso::QSO_points, FieldType::Integer),
        TypedFieldDef(qso::QSO_distance, FieldType::Integer),
        TypedFieldDef(qso::QSO_azimuth, FieldType::SmallInt),
        TextFieldDef(qso::New_Exchange, 1),
        TextFieldDef(qso::New_WWL, 1),
        TextFieldDef(qso::New_DXCC, 1),
        TextFieldDef(qso::Duplicate_QSO, 1),
        TextFieldDef(qso::Remarks, 40),
        TextFieldDef(qso::Sent_QSL, 1),
        TextFieldDef(qso::Received_QSL, 1),
        TextFieldDef(qso::Operator, 14),
        TypedFieldDef(qso::Last_updated, FieldType::DateTime),
    };
    return fields;
}

const IndexDefs& LogIndexes() {
    // The unnamed primary index makes Date, Time, Band, Sent_QSO_number and Call unique together,
    // so a second QSO equal in all five is the key violation on append. Each secondary index ends
    // with further fields that order rows sharing its leading key.
    static const IndexDefs indexes = {
        {QString(), QStringLiteral("Date;Time;Band;Sent_QSO_number;Call"), IndexKind::Primary},
        {QStringLiteral("ByCall"), QStringLiteral("Call;Date;Time;Sent_QSO_number"),
         IndexKind::Plain},
        {QStringLiteral("ByBand"), QStringLiteral("Band;Sent_QSO_number;Date;Time"),
         IndexKind::Plain},
        {QStringLiteral("ByWWL"), QStringLiteral("Received_WWL;Call;Date;Time;Sent_QSO_number"),
         IndexKind::Plain},
        {QStringLiteral("ByBaseCall"), QStringLiteral("BaseCall;Date;Time;Sent_QSO_number"),
         IndexKind::Plain},
    };
    return indexes;
}

QVariantList QsoRecord::ToValues() const {
    // Exactly 25 values in LogFields order. The integers are always written, even when 0, while an
    // empty Received_QSO_number and an invalid Last_updated become null.
    return {
        QVariant(Date),
        QVariant(Time),
        TextValue(Band),
        TextValue(Freq),
        QVariant(Sent_QSO_number),
        TextValue(Call),
        TextValue(BaseCall),
        TextValue(Mode),
        TextValue(Sent_RST),
        TextValue(Received_RST),
        Received_QSO_number ? QVariant(*Received_QSO_number) : QVariant(),
        TextValue(Received_Exchange),
        TextValue(Received_WWL),
        QVariant(QSO_points),
        QVariant(QSO_distance),
        QVariant(QSO_azimuth),
        TextValue(New_Exchange),
        TextValue(New_WWL),
        TextValue(New_DXCC),
        TextValue(Duplicate_QSO),
        TextValue(Remarks),
        TextValue(Sent_QSL),
        TextValue(Received_QSL),
        TextValue(Operator),
        Last_updated.isValid() ? QVariant(Last_updated) : QVariant(),
    };
}

QsoRecord QsoRecord::FromDataset(const Dataset& d) {
    using namespace qso;
    // Reads strictly by position, so it assumes the dataset's fields follow qso::Position.
    QsoRecord r;
    r.Date = d.AsDate(DatePos);
    r.Time = d.AsTime(TimePos);
    r.Band = d.AsString(BandPos);
    r.Freq = d.AsString(FreqPos);
    // Integer fields are read as 64-bit values and narrowed to int.
    r.Sent_QSO_number = static_cast<int>(d.AsInteger(Sent_QSO_numberPos));
    r.Call = d.AsString(CallPos);
    r.BaseCall = d.AsString(BaseCallPos);
    r.Mode = d.AsString(ModePos);
    r.Sent_RST = d.AsString(Sent_RSTPos);
    r.Received_RST = d.AsString(Received_RSTPos);
    // The null check keeps an absent received number apart from a received 0.
    if (!d.IsNull(Received_QSO_numberPos)) {
        r.Received_QSO_number = static_cast<int>(d.AsInteger(Received_QSO_numberPos));
    }
    r.Received_Exchange = d.AsString(Received_ExchangePos);
    r.Received_WWL = d.AsString(Received_WWLPos);
    r.QSO_points = static_cast<int>(d.AsInteger(QSO_pointsPos));
    r.QSO_distance = static_cast<int>(d.AsInteger(QSO_distancePos));
    r.QSO_azimuth = static_cast<int>(d.AsInteger(QSO_azimuthPos));
    r.New_Exchange = d.AsString(New_ExchangePos);
    r.New_WWL = d.AsString(New_WWLPos);
    r.New_DXCC = d.AsString(New_DXCCPos);
    r.Duplicate_QSO = d.AsString(Duplicate_QSOPos);
    r.Remarks = d.AsString(RemarksPos);
    r.Sent_QSL = d.AsString(Sent_QSLPos);
    r.Received_QSL = d.AsString(Received_QSLPos);
    r.Operator = d.AsString(OperatorPos);
    r.Last_updated = d.AsDateTime(Last_updatedPos);
    return r;
}

}  // namespace orvanto
