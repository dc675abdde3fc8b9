#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace orvanto {

// One ADIF field: "<" + name + ":" + length + ">" + value, where the length counts the
// characters of the value as they are written (single-byte text: one byte each). An empty
// value gives ":0>" and nothing after it. No data-type indicator is written.
QString AdifField(QStringView name, const QString& value);

// A tag found in ADIF text. Tags without a length ("<eor>") have an empty value.
struct AdifTag {
    QString name;  // as written
    QString value;
    bool hasLength = false;
};

// What reading one tag at a "<" gave.
struct AdifTagParse {
    enum class Outcome {
        NotATag,  // a "<" that opens no tag (text between tags)
        Tag,
        Error,  // a tag that cannot be read: the file is damaged
    };
    Outcome outcome = Outcome::NotATag;
    AdifTag tag;
    qsizetype end = 0;  // position after the tag and its value
    QString error;      // for the operator, without the position
};

// Reads the tag whose "<" is at byte position start of a file's bytes. The length is the
// decimal number after the first ":" that ends at the next ":" or ">", whichever comes first
// (so a data-type indicator such as ":D" may follow it). A length that is not a number, is
// negative, or reaches past the end of the bytes is an error.
//
// ADIF counts the bytes of a value, but some loggers count the characters of UTF-8 text. Both
// counts are tried when they differ: the byte count stands unless it ends inside a UTF-8
// character, or leaves text other than separators before the next tag, while the character
// count ends on a whole character without taking in the next tag's "<". The value is decoded
// as UTF-8 when it is valid UTF-8, else as Windows-1250.
AdifTagParse ParseAdifTag(QByteArrayView bytes, qsizetype start);

// The tag value reader: the value of the first tag "<" + name + ":" in the line (names
// compared exactly), or nothing when the line has no such tag. found tells which; error is
// set for a tag that cannot be read.
struct AdifTagValue {
    bool found = false;
    QString value;
    QString error;
};
AdifTagValue FindAdifTagValue(QStringView name, QByteArrayView line);
// The same for a line of text, read as its UTF-8 bytes.
AdifTagValue FindAdifTagValue(QStringView name, QStringView line);

// A value's bytes as text: UTF-8 when they are valid UTF-8, else Windows-1250.
QString DecodeAdifValue(QByteArrayView bytes);

}  // namespace orvanto
