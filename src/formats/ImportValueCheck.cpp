#include "formats/ImportValueCheck.h"

#include <array>

namespace orvanto {

namespace {

bool IsCallCharacter(QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'/';
}

bool IsLineBreak(QChar ch) {
    return ch == u'\r' || ch == u'\n' || ch.category() == QChar::Separator_Line ||
           ch.category() == QChar::Separator_Paragraph;
}

// Shown as it is, or as "<U+XXXX>" when it would not show or would break the message's line.
bool Shows(QChar ch) {
    return ch.isPrint() && !IsLineBreak(ch) && ch.category() != QChar::Other_Format;
}

QString CodePoint(QChar ch) {
    return QStringLiteral("U+%1").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QString ShownValue(QStringView text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar ch : text) {
        if (Shows(ch)) {
            shown += ch;
        } else {
            shown += u'<' + CodePoint(ch) + u'>';
        }
    }
    return shown;
}

namespace {

// Why a text value cannot go out in the exported files; empty when it can. A column value
// stands between the spaces of a Cabrillo QSO line, so it must hold no white space either.
QString TextFault(QStringView value, bool column) {
    for (const QChar ch : value) {
        if (ch == u';') {
            return QStringLiteral("holds ';', which separates the fields of an EDI line");
        }
        if (IsLineBreak(ch)) {
            return QStringLiteral("holds a line break, which would split the exported line");
        }
        if (ch.category() == QChar::Other_Control) {
            return QStringLiteral(
                       "holds the control character %1, which no exported file "
                       "carries")
                .arg(CodePoint(ch));
        }
        if (column && ch.isSpace()) {
            return QStringLiteral(
                "holds white space, which would split a column of the "
                "Cabrillo line");
        }
    }
    return {};
}

// The text fields an import fills besides the call, in table order, and whether the field is
// a column of the Cabrillo QSO line.
struct TextField {
    const char* name;
    QString QsoRecord::*member;
    bool column;
};
constexpr std::array<TextField, 15> kTextFields{{
    {qso::Band, &QsoRecord::Band, false},
    {qso::Freq, &QsoRecord::Freq, true},
    {qso::Mode, &QsoRecord::Mode, true},
    {qso::Sent_RST, &QsoRecord::Sent_RST, true},
    {qso::Received_RST, &QsoRecord::Received_RST, true},
    {qso::Received_Exchange, &QsoRecord::Received_Exchange, true},
    {qso::Received_WWL, &QsoRecord::Received_WWL, false},
    {qso::New_Exchange, &QsoRecord::New_Exchange, false},
    {qso::New_WWL, &QsoRecord::New_WWL, false},
    {qso::New_DXCC, &QsoRecord::New_DXCC, false},
    {qso::Duplicate_QSO, &QsoRecord::Duplicate_QSO, false},
    {qso::Remarks, &QsoRecord::Remarks, false},
    {qso::Sent_QSL, &QsoRecord::Sent_QSL, false},
    {qso::Received_QSL, &QsoRecord::Received_QSL, false},
    {qso::Operator, &QsoRecord::Operator, false},
}};

}  // namespace

QString ImportValueRefusal(const QsoRecord& qso) {
    if (qso.Call.isEmpty()) {
        return QStringLiteral("it has no call");
    }
    for (const QChar ch : qso.Call) {
        if (!IsCallCharacter(ch)) {
            const QString what = Shows(ch)
                                     ? QStringLiteral("'%1' (%2)").arg(QString(ch), CodePoint(ch))
                                     : CodePoint(ch);
            return QStringLiteral("the call '%1' holds %2: a call is letters, digits and \"/\"")
                .arg(ShownValue(qso.Call), what);
        }
    }
    for (const TextField& field : kTextFields) {
        const QString& value = qso.*field.member;
        if (const QString fault = TextFault(value, field.column); !fault.isEmpty()) {
            return QStringLiteral("%1 '%2' %3")
                .arg(QLatin1String(field.name), ShownValue(value), fault);
        }
    }
    return {};
}

}  // namespace orvanto
