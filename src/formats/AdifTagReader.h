#pragma once

#include "formats/AdifTag.h"

#include <QByteArrayView>
#include <QString>

namespace orvanto {

// Reads the bytes of an ADIF file as a stream of tags, whatever the line breaks: a record may
// span lines and one line may hold several records. Text between tags is skipped.
class AdifTagReader {
public:
    // The bytes must outlive the reader.
    explicit AdifTagReader(QByteArrayView bytes, qsizetype start = 0)
        : bytes_(bytes), next_(start) {}

    // The next tag; false at the end of the bytes or on a damaged tag (then Error() tells).
    bool Next(AdifTag& tag);

    // Empty unless a tag could not be read: "line N: ..." for the operator.
    const QString& Error() const { return error_; }
    // The line (from 1) of the last tag read or of the damaged tag.
    int Line() const;

private:
    QByteArrayView bytes_;
    qsizetype next_ = 0;
    qsizetype tagStart_ = 0;
    QString error_;
    // Lines are counted up to the tag last asked about; tags only move forward.
    mutable qsizetype countedTo_ = 0;
    mutable int line_ = 1;
};

}  // namespace orvanto
