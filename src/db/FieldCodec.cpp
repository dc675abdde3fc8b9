/*
 * Converts between values handed in by the program and the forms stored in columns, and from
 * stored forms to operator text. ToStored dispatches on the field type, accepts several input
 * spellings of dates and times through the Parse*Text helpers, and turns every value that does not
 * fit into a DbError(Usage) by way of Reject. DisplayText goes the other way; its Row overload
 * takes the row's text directly for types whose stored text already is the display text. The
 * Stored* and ParseStored* functions read back only the one canonical stored format of each type.
 */
#include "db/FieldCodec.h"

#include "db/DbError.h"
#include "db/Row.h"

#include <cmath>
#include <limits>

namespace orvanto {

namespace {

const QString kStoredDate = QStringLiteral("yyyy-MM-dd");
const QString kStoredTime = QStringLiteral("HH:mm:ss");
const QString kStoredDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The message shows the value as QVariant::toString gives it, so a non-text value appears in Qt's
// own text form.
[[noreturn]] void Reject(const FieldDef& field, const QVariant& value) {
    throw DbError(
        DbError::Kind::Usage,
        QStringLiteral("'%1' is not a valid value for field %2").arg(value.toString(), field.name));
}

// Formats are tried in order and the first valid parse wins: two-digit day.month.year, then
// one-or-two-digit parts, then the stored ISO form; an invalid QDate comes back when none fits,
// which ToStored rejects.
QDate ParseDateText(const QString& text) {
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid()) {
            return date;
        }
    }
    return {};
}

QTime ParseTimeText(const QString& text) {
    // Single-digit hours and a missing seconds part are accepted; a text with milliseconds parses
    // only with the last format, and the stored form drops them since kStoredTime has no
    // milliseconds.
    for (const char* format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "HH:mm:ss.zzz"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid()) {
            return time;
        }
    }
    return {};
}

QDateTime ParseDateTimeText(const QString& text) {
    // Splits at the first space only: without a space the whole text must be a date and the time
    // is midnight; the remainder after the space is trimmed, so several spaces between date and
    // time still parse.
    const qsizetype space = text.indexOf(u' ');
    const QDate date = ParseDateText(space < 0 ? text : text.left(space));
    const QTime time = space < 0 ? QTime(0, 0) : ParseTimeText(text.mid(space + 1).trimmed());
    if (!date.isValid() || !time.isValid()) {
        return {};
    }
    return QDateTime(date, time);
}

// Text is trimmed and a blank text becomes null; the number is then checked against the field's
// width, so "40000" is rejected for a SmallInt field (above 32767) but accepted for an Integer
// field.
QVariant StoreInteger(const FieldDef& field, const QVariant& value) {
    bool ok = true;
    qint64 number = 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            return {};
        }
        number = text.toLongLong(&ok);
    } else if (value.typeId() == QMetaType::Double) {
        // Only a value inside the field's range may be converted; beyond 64 bits the
        // conversion itself is undefined.
        const double real = value.toDouble();
        // The 4.0e9 bound lies just past the 32-bit range, so anything that passes fits in qint64;
        // the cast truncates toward zero (2.9 becomes 2, -2.9 becomes -2) and the range check
        // below still applies.
        ok = std::isfinite(real) && std::fabs(real) < 4.0e9;
        number = ok ? static_cast<qint64>(real) : 0;
    } else {
        number = value.toLongLong(&ok);
    }
    const qint64 low = field.type == FieldType::SmallInt ? std::numeric_limits<qint16>::min()
                                                         : std::numeric_limits<qint32>::min();
    const qint64 high = field.type == FieldType::SmallInt ? std::numeric_limits<qint16>::max()
                                                          : std::numeric_limits<qint32>::max();
    if (!ok || number < low || number > high) {
        Reject(field, value);
    }
    // Both integer widths are stored as a 64-bit QVariant; only the range check differs.
    return QVariant(number);
}

}  // namespace

QDate ParseStoredDate(QStringView text) {
    return QDate::fromString(text.toString(), kStoredDate);
}

QTime ParseStoredTime(QStringView text) {
    return QTime::fromString(text.toString(), kStoredTime);
}

QDateTime ParseStoredDateTime(QStringView text) {
    return QDateTime::fromString(text.toString(), kStoredDateTime);
}

QVariant ToStored(const FieldDef& field, const QVariant& value) {
    // Null and the empty text both become null. A text of spaces is not empty here: a String field
    // keeps it, while numeric and date fields trim it and then treat it as blank or invalid.
    if (value.isNull()) {
        return {};
    }
    const bool isText = value.typeId() == QMetaType::QString;
    if (isText && value.toString().isEmpty()) {
        return {};
    }
    switch (field.type) {
        case FieldType::String: {
            QString text = value.toString();
            // Longer text is cut silently to the field's length rather than rejected.
            if (text.size() > field.size) {
                text.truncate(field.size);
            }
            return text;
        }
        case FieldType::SmallInt:
        case FieldType::Integer:
            return StoreInteger(field, value);
        case FieldType::Float: {
            bool ok = true;
            const double number =
                isText ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
            if (!ok) {
                Reject(field, value);
            }
            return QVariant(number);
        }
        case FieldType::Boolean: {
            if (isText) {
                const QString text = value.toString().trimmed().toLower();
                // Lowercased before comparing, so "TRUE" and "True" match; any other word, such as
                // "yes", is rejected. Booleans are stored as the integers 1 and 0.
                if (text == QLatin1String("true") || text == QLatin1String("1")) {
                    return QVariant(qint64{1});
                }
                if (text == QLatin1String("false") || text == QLatin1String("0")) {
                    return QVariant(qint64{0});
                }
                Reject(field, value);
            }
            // A non-text value goes through QVariant::toBool, so a number is true when it is not
            // zero.
            return QVariant(qint64{value.toBool() ? 1 : 0});
        }
        case FieldType::Date: {
            // A QDateTime value keeps only its date; the time of day is dropped.
            const QDate date = value.typeId() == QMetaType::QDate ? value.toDate()
                               : value.typeId() == QMetaType::QDateTime
                                   ? value.toDateTime().date()
                                   : ParseDateText(value.toString().trimmed());
            if (!date.isValid()) {
                Reject(field, value);
            }
            // The fixed-width year-month-day text makes text order the same as date order.
            return date.toString(kStoredDate);
        }
        case FieldType::Time: {
            const QTime time = value.typeId() == QMetaType::QTime ? value.toTime()
                               : value.typeId() == QMetaType::QDateTime
                                   ? value.toDateTime().time()
                                   : ParseTimeText(value.toString().trimmed());
            if (!time.isValid()) {
                Reject(field, value);
            }
            return time.toString(kStoredTime);
        }
        case FieldType::DateTime: {
            const QDateTime dateTime = value.typeId() == QMetaType::QDateTime
                                           ? value.toDateTime()
                                           : ParseDateTimeText(value.toString().trimmed());
            if (!dateTime.isValid()) {
                Reject(field, value);
            }
            return dateTime.toString(kStoredDateTime);
        }
    }
    // Reached only if field.type holds a value outside the enum.
    return {};
}

QString DisplayText(const FieldDef& field, const QVariant& stored) {
    if (stored.isNull()) {
        return {};
    }
    switch (field.type) {
        case FieldType::Date:
            // The stored year-month-day text is parsed back and shown day first; a stored text
            // that does not parse gives an empty string.
            return StoredDate(stored).toString(QStringLiteral("dd.MM.yyyy"));
        case FieldType::Time:
            return stored.toString();
        case FieldType::DateTime:
            return StoredDateTime(stored).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        case FieldType::Boolean:
            return stored.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        case FieldType::Float:
            // Fifteen significant digits show 0.1 as "0.1" rather than with the tail of its binary
            // form.
            return QString::number(stored.toDouble(), 'g', 15);
        default:
            return stored.toString();
    }
}

// String, integer and time fields read the row's text directly because their stored text is
// already the display text; the other types go through the stored value.
QString DisplayText(const FieldDef& field, const Row& row, int i) {
    switch (field.type) {
        case FieldType::String:
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Time:
            return row.TextAt(i);
        default:
            return DisplayText(field, row.StoredAt(i));
    }
}

// Null gives an invalid date, and so does a stored text that is not in the canonical form.
QDate StoredDate(const QVariant& stored) {
    return stored.isNull() ? QDate() : ParseStoredDate(stored.toString());
}

QTime StoredTime(const QVariant& stored) {
    return stored.isNull() ? QTime() : ParseStoredTime(stored.toString());
}

QDateTime StoredDateTime(const QVariant& stored) {
    return stored.isNull() ? QDateTime() : ParseStoredDateTime(stored.toString());
}

}  // namespace orvanto
