#pragma once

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

// Reads the tag whose "<" is at position start of the text. The length is the decimal number
// after the first ":" that ends at the next ":" or ">", whichever comes first (so a data-type
// indicator such as ":D" may follow it); the value is that many characters after the ">".
// A length that is not a number, is negative, or reaches past the end of the text is an error.
AdifTagParse ParseAdifTag(QStringView text, qsizetype start);

// The tag value reader: the value of the first tag "<" + name + ":" in the line (names
// compared exactly), or nothing when the line has no such tag. found tells which; error is
// set for a tag that cannot be read.
struct AdifTagValue {
    bool found = false;
    QString value;
    QString error;
};
AdifTagValue FindAdifTagValue(QStringView name, QStringView line);

}  // namespace orvanto
