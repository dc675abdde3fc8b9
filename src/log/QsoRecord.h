#pragma once

#include "db/FieldDef.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <optional>

namespace orvanto {

class Dataset;

// One QSO: a row of the log table, fields in table order.
struct QsoRecord {
    QDate Date;    // UTC
    QTime Time;    // UTC; a new QSO has seconds 0
    QString Band;  // band label
    QString Freq;  // displayed frequency in kHz, as plain decimal text
    int Sent_QSO_number = 0;
    QString Call;
    QString BaseCall;
    QString Mode;
    QString Sent_RST;
    QString Received_RST;
    std::optional<int> Received_QSO_number;  // empty under rules without received numbers
    QString Received_Exchange;
    QString Received_WWL;
    int QSO_points = 0;
    int QSO_distance = 0;
    int QSO_azimuth = 0;
    QString New_Exchange;  // "N" when the QSO brought a new multiplier
    QString New_WWL;
    QString New_DXCC;
    QString Duplicate_QSO;  // "D" for a duplicate
    QString Remarks;
    QString Sent_QSL;
    QString Received_QSL;
    QString Operator;
    QDateTime Last_updated;  // local time of the last append or edit

    // The 25 values in field order, as AppendRecord takes them.
    QVariantList ToValues() const;
    // Reads the current row of a dataset over the log table.
    static QsoRecord FromDataset(const Dataset& dataset);

    friend bool operator==(const QsoRecord&, const QsoRecord&) = default;
};

// Field names of the log table, in field order.
namespace qso {
inline constexpr const char* Date = "Date";
inline constexpr const char* Time = "Time";
inline constexpr const char* Band = "Band";
inline constexpr const char* Freq = "Freq";
inline constexpr const char* Sent_QSO_number = "Sent_QSO_number";
inline constexpr const char* Call = "Call";
inline constexpr const char* BaseCall = "BaseCall";
inline constexpr const char* Mode = "Mode";
inline constexpr const char* Sent_RST = "Sent_RST";
inline constexpr const char* Received_RST = "Received_RST";
inline constexpr const char* Received_QSO_number = "Received_QSO_number";
inline constexpr const char* Received_Exchange = "Received_Exchange";
inline constexpr const char* Received_WWL = "Received_WWL";
inline constexpr const char* QSO_points = "QSO_points";
inline constexpr const char* QSO_distance = "QSO_distance";
inline constexpr const char* QSO_azimuth = "QSO_azimuth";
inline constexpr const char* New_Exchange = "New_Exchange";
inline constexpr const char* New_WWL = "New_WWL";
inline constexpr const char* New_DXCC = "New_DXCC";
inline constexpr const char* Duplicate_QSO = "Duplicate_QSO";
inline constexpr const char* Remarks = "Remarks";
inline constexpr const char* Sent_QSL = "Sent_QSL";
inline constexpr const char* Received_QSL = "Received_QSL";
inline constexpr const char* Operator = "Operator";
inline constexpr const char* Last_updated = "Last_updated";

// Positions of the fields in the log table.
enum Position {
    DatePos,
    TimePos,
    BandPos,
    FreqPos,
    Sent_QSO_numberPos,
    CallPos,
    BaseCallPos,
    ModePos,
    Sent_RSTPos,
    Received_RSTPos,
    Received_QSO_numberPos,
    Received_ExchangePos,
    Received_WWLPos,
    QSO_pointsPos,
    QSO_distancePos,
    QSO_azimuthPos,
    New_ExchangePos,
    New_WWLPos,
    New_DXCCPos,
    Duplicate_QSOPos,
    RemarksPos,
    Sent_QSLPos,
    Received_QSLPos,
    OperatorPos,
    Last_updatedPos,
    FieldCount
};
}  // namespace qso

// The log table's 25 fields and its five indexes.
const FieldDefs& LogFields();
const IndexDefs& LogIndexes();

}  // namespace orvanto
