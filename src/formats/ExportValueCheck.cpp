/*
 * Checks values before an export writes them, and builds the error raised when one would break the
 * file. Each Check function walks the value and calls Refuse on the first bad character. Refuse
 * throws ExportValueError carrying the place, the value quoted through Escaped, and the problem,
 * so nothing after it runs. CheckFieldValue and CheckColumnValue run CheckLineValue first, so a
 * line break is reported before a separator or a space.
 */
#include "formats/ExportValueCheck.h"

#include "log/QsoRecord.h"

namespace orvanto {

namespace {

bool IsLineBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

// Covers 0x00 to 0x1F, which includes CR, LF and tab, plus DEL; characters above 0x7F are not
// counted.
bool IsControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// The text with its control characters written as \r, \n, \t or \xNN.
QString Escaped(QStringView value) {
    QString escaped;
    for (const QChar c : value) {
        if (c == u'\r') {
            escaped += QStringLiteral("\\r");
        } else if (c == u'\n') {
            escaped += QStringLiteral("\\n");
        } else if (c == u'\t') {
            escaped += QStringLiteral("\\t");
        } else if (IsControl(c)) {
            // A control character without a short escape gets two lowercase hex digits, so 0x1B
            // becomes \x1b.
            escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        } else {
            escaped += c;
        }
    }
    return escaped;
}

[[noreturn]] void Refuse(QStringView value, const QString& place, const QString& problem) {
    throw ExportValueError(place + u' ' + QuotedValue(value) + u' ' + problem);
}

}  // namespace

ExportValueError::ExportValueError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

QString QsoValuePlace(const QsoRecord& qso, const char* field) {
    // An empty call or band is replaced by words, so the message never shows an empty gap.
    const QString call = qso.Call.isEmpty() ? QStringLiteral("without call") : Escaped(qso.Call);
    const QString band = qso.Band.isEmpty() ? QStringLiteral("no band") : Escaped(qso.Band);
    // One arg() call, so a "%" in the call is not taken for a place marker.
    return QStringLiteral("QSO %1 on %2, number %3: %4")
        .arg(call, band, QString::number(qso.Sent_QSO_number), QString::fromLatin1(field));
}

QString HeaderValuePlace(QStringView field) {
    return QStringLiteral("Contest header ") + field.toString();
}

QString QuotedValue(QStringView value) {
    return u'\'' + Escaped(value) + u'\'';
}

void CheckLineValue(QStringView value, const QString& place, QStringView format) {
    for (const QChar c : value) {
        // The line-break test comes before the control test because CR and LF are control
        // characters too, and this way they get the more precise message.
        if (IsLineBreak(c)) {
            Refuse(value, place,
                   QStringLiteral("holds a line break, which would end the %1 line early")
                       .arg(format));
        }
        if (IsControl(c)) {
            Refuse(value, place,
                   QStringLiteral("holds a control character, which %1 files cannot carry")
                       .arg(format));
        }
    }
}

void CheckFieldValue(QStringView value, const QString& place, QStringView format, QChar separator,
                     QStringView role) {
    CheckLineValue(value, place, format);
    if (value.contains(separator)) {
        Refuse(value, place, QStringLiteral("holds \"%1\", which %2").arg(separator).arg(role));
    }
}

void CheckColumnValue(QStringView value, const QString& place, QStringView format,
                      QStringView role) {
    CheckLineValue(value, place, format);
    for (const QChar c : value) {
        if (c.isSpace()) {
            Refuse(value, place, QStringLiteral("holds a space, which %1").arg(role));
        }
    }
}

}  // namespace orvanto
