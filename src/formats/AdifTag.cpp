#include "formats/AdifTag.h"

#include "platform/TextCodec.h"

#include <limits>

namespace orvanto {

QString AdifField(QStringView name, const QString& value) {
    // The file is single-byte text: count what will be written, which for a character outside
    // the code page (written as "?") is not always one QChar.
    const qsizetype length = EncodeWindows1250(value).size();
    return u'<' + name.toString() + u':' + QString::number(length) + u'>' + value;
}

namespace {

bool IsNameChar(QChar ch) {
    return ch > u' ' && ch != u'<' && ch != u'>' && ch != u':' && ch != QChar(0x7F);
}

AdifTagParse Failed(QString message) {
    AdifTagParse parse;
    parse.outcome = AdifTagParse::Outcome::Error;
    parse.error = std::move(message);
    return parse;
}

}  // namespace

AdifTagParse ParseAdifTag(QStringView text, qsizetype start) {
    const qsizetype size = text.size();
    qsizetype i = start + 1;
    while (i < size && IsNameChar(text[i])) {
        ++i;
    }
    if (i == start + 1 || i >= size || (text[i] != u':' && text[i] != u'>')) {
        return {};  // a "<" in free text
    }
    AdifTagParse parse;
    parse.outcome = AdifTagParse::Outcome::Tag;
    parse.tag.name = text.mid(start + 1, i - start - 1).toString();
    if (text[i] == u'>') {
        parse.end = i + 1;
        return parse;
    }

    const qsizetype lengthStart = i + 1;
    qsizetype lengthEnd = lengthStart;
    while (lengthEnd < size && text[lengthEnd] != u':' && text[lengthEnd] != u'>') {
        ++lengthEnd;
    }
    qsizetype close = lengthEnd;
    while (close < size && text[close] != u'>') {
        ++close;
    }
    if (close >= size) {
        return Failed(QStringLiteral("tag <%1: is not closed by \">\" (the file is cut short)")
                          .arg(parse.tag.name));
    }
    const QStringView lengthText = text.mid(lengthStart, lengthEnd - lengthStart).trimmed();
    bool isNumber = !lengthText.isEmpty();
    qint64 length = 0;
    const qsizetype first = !lengthText.isEmpty() && lengthText[0] == u'-' ? 1 : 0;
    for (qsizetype k = first; k < lengthText.size() && isNumber; ++k) {
        const QChar ch = lengthText[k];
        if (ch < u'0' || ch > u'9' || length > std::numeric_limits<int>::max()) {
            isNumber = false;
        } else {
            length = length * 10 + (ch.unicode() - u'0');
        }
    }
    isNumber = isNumber && lengthText.size() > first && length <= std::numeric_limits<int>::max();
    if (!isNumber) {
        return Failed(QStringLiteral("'%1' is not a valid integer value (length of tag <%2>)")
                          .arg(lengthText.toString(), parse.tag.name));
    }
    if (first == 1 && length != 0) {
        return Failed(QStringLiteral("the length of tag <%1> is negative (%2)")
                          .arg(parse.tag.name, lengthText.toString()));
    }
    const qsizetype valueStart = close + 1;
    if (length > size - valueStart) {
        return Failed(QStringLiteral("the value of tag <%1> needs %2 characters, more than the "
                                     "file holds (the file is cut short)")
                          .arg(parse.tag.name)
                          .arg(length));
    }
    parse.tag.hasLength = true;
    parse.tag.value = text.mid(valueStart, length).toString();
    parse.end = valueStart + length;
    return parse;
}

AdifTagValue FindAdifTagValue(QStringView name, QStringView line) {
    AdifTagValue result;
    const QString opening = u'<' + name.toString() + u':';
    const qsizetype start = line.indexOf(opening);
    if (start < 0) {
        return result;
    }
    result.found = true;
    const AdifTagParse parse = ParseAdifTag(line, start);
    if (parse.outcome == AdifTagParse::Outcome::Error) {
        result.error = parse.error;
    } else {
        result.value = parse.tag.value;
    }
    return result;
}

}  // namespace orvanto
