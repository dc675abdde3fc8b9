#pragma once

#include "db/FieldDef.h"

#include <QDateTime>
#include <QVariant>

namespace orvanto {

class Row;

// Conversions between the values the program hands in or reads out and the values stored in
// a column. Stored forms: text (strings cut to the field's length; dates "yyyy-MM-dd", times
// "HH:mm:ss", date-times "yyyy-MM-dd HH:mm:ss"), 64-bit integers, doubles; an empty text or a
// null value is stored as null, so an empty text and an empty field are the same thing.

// Throws DbError(Usage) when the value does not fit the field.
QVariant ToStored(const FieldDef& field, const QVariant& value);

// The field's text: dates "dd.MM.yyyy", times "HH:mm:ss", booleans "True"/"False".
QString DisplayText(const FieldDef& field, const QVariant& stored);
QString DisplayText(const FieldDef& field, const Row& row, int i);

QDate StoredDate(const QVariant& stored);
QTime StoredTime(const QVariant& stored);
QDateTime StoredDateTime(const QVariant& stored);

QDate ParseStoredDate(QStringView text);
QTime ParseStoredTime(QStringView text);
QDateTime ParseStoredDateTime(QStringView text);

}  // namespace orvanto
