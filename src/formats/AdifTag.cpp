#include "formats/AdifTag.h"

#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <algorithm>
#include <limits>

namespace orvanto {

QString AdifField(QStringView name, const QString& value) {
    // The file is single-byte text: count what will be written, which for a character outside
    // the code page (written as "?") is not always one QChar.
    const qsizetype length = EncodeWindows1250(value).size();
    return u'<' + name.toString() + u':' + QString::number(length) + u'>' + value;
}

QString DecodeAdifValue(QByteArrayView bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0; })) {
        return QString::fromLatin1(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return DecodeWindows1250(bytes.toByteArray());
}

namespace {

bool IsNameByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b > ' ' && b != '<' && b != '>' && b != ':' && b != 0x7F;
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The end of the UTF-8 character that starts at position i, or -1 when no well-formed
// character starts there.
qsizetype Utf8CharacterEnd(QByteArrayView bytes, qsizetype i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
        return i + 1;
    }
    qsizetype length = 0;
    unsigned char low = 0x80;  // the range of the second byte, narrower after some lead bytes
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = b == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return -1;
    }
    if (i + length > bytes.size()) {
        return -1;
    }
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    if (second < low || second > high) {
        return -1;
    }
    for (qsizetype k = 2; k < length; ++k) {
        if (!IsContinuation(bytes[i + k])) {
            return -1;
        }
    }
    return i + length;
}

// Where `count` UTF-8 characters from position start end, or -1 when the bytes there are not
// that many well-formed characters.
qsizetype Utf8CharactersEnd(QByteArrayView bytes, qsizetype start, qint64 count) {
    qsizetype i = start;
    for (qint64 n = 0; n < count; ++n) {
        if (i >= bytes.size()) {
            return -1;
        }
        i = Utf8CharacterEnd(bytes, i);
        if (i < 0) {
            return -1;
        }
    }
    return i;
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// How many bytes a value of the given length takes (see ParseAdifTag).
qsizetype ValueSpan(QByteArrayView bytes, qsizetype start, qsizetype length) {
    const qsizetype byteEnd = start + length;
    const qsizetype characterEnd = Utf8CharactersEnd(bytes, start, length);
    if (characterEnd < 0 || characterEnd == byteEnd) {
        return length;
    }
    // The value holds characters of several bytes, and the length may count either.
    const QByteArrayView beyond = bytes.sliced(byteEnd, characterEnd - byteEnd);
    if (IsContinuation(bytes[byteEnd])) {
        return characterEnd - start;  // a byte count would cut a character in two
    }
    if (beyond.contains('<')) {
        return length;  // a character count would take in the next tag
    }
    if (std::all_of(beyond.begin(), beyond.end(), IsSeparator)) {
        return length;  // separators after a value counted in bytes
    }
    return characterEnd - start;  // a byte count would leave the end of the value behind
}

AdifTagParse Failed(QString message) {
    AdifTagParse parse;
    parse.outcome = AdifTagParse::Outcome::Error;
    parse.error = std::move(message);
    return parse;
}

}  // namespace

AdifTagParse ParseAdifTag(QByteArrayView bytes, qsizetype start) {
    const qsizetype size = bytes.size();
    qsizetype i = start + 1;
    while (i < size && IsNameByte(bytes[i])) {
        ++i;
    }
    if (i == start + 1 || i >= size || (bytes[i] != ':' && bytes[i] != '>')) {
        return {};  // a "<" in free text
    }
    AdifTagParse parse;
    parse.outcome = AdifTagParse::Outcome::Tag;
    parse.tag.name = DecodeAdifValue(bytes.sliced(start + 1, i - start - 1));
    if (bytes[i] == '>') {
        parse.end = i + 1;
        return parse;
    }

    const qsizetype lengthStart = i + 1;
    qsizetype lengthEnd = lengthStart;
    while (lengthEnd < size && bytes[lengthEnd] != ':' && bytes[lengthEnd] != '>') {
        ++lengthEnd;
    }
    qsizetype close = lengthEnd;
    while (close < size && bytes[close] != '>') {
        ++close;
    }
    if (close >= size) {
        return Failed(QStringLiteral("tag <%1: is not closed by \">\" (the file is cut short)")
                          .arg(parse.tag.name));
    }
    const QByteArrayView lengthText = bytes.sliced(lengthStart, lengthEnd - lengthStart).trimmed();
    bool isNumber = !lengthText.isEmpty();
    qint64 length = 0;
    const qsizetype first = !lengthText.isEmpty() && lengthText[0] == '-' ? 1 : 0;
    for (qsizetype k = first; k < lengthText.size() && isNumber; ++k) {
        const char ch = lengthText[k];
        if (ch < '0' || ch > '9' || length > std::numeric_limits<int>::max()) {
            isNumber = false;
        } else {
            length = length * 10 + (ch - '0');
        }
    }
    isNumber = isNumber && lengthText.size() > first && length <= std::numeric_limits<int>::max();
    if (!isNumber) {
        return Failed(QStringLiteral("'%1' is not a valid integer value (length of tag <%2>)")
                          .arg(DecodeAdifValue(lengthText), parse.tag.name));
    }
    if (first == 1 && length != 0) {
        return Failed(QStringLiteral("the length of tag <%1> is negative (%2)")
                          .arg(parse.tag.name, DecodeAdifValue(lengthText)));
    }
    const qsizetype valueStart = close + 1;
    if (length > size - valueStart) {
        return Failed(QStringLiteral("the value of tag <%1> needs %2 bytes, more than the file "
                                     "holds (the file is cut short)")
                          .arg(parse.tag.name)
                          .arg(length));
    }
    const qsizetype span = ValueSpan(bytes, valueStart, length);
    parse.tag.hasLength = true;
    parse.tag.value = DecodeAdifValue(bytes.sliced(valueStart, span));
    parse.end = valueStart + span;
    return parse;
}

AdifTagValue FindAdifTagValue(QStringView name, QByteArrayView line) {
    AdifTagValue result;
    const QByteArray opening = '<' + name.toUtf8() + ':';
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

AdifTagValue FindAdifTagValue(QStringView name, QStringView line) {
    return FindAdifTagValue(name, QByteArrayView(line.toUtf8()));
}

}  // namespace orvanto
