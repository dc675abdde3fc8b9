/*
 * Turns the bytes into a stream of ADIF tags by scanning for each "<" and handing it to
 * ParseAdifTag. Next advances the read position, and its first error is kept for good. Line counts
 * line breaks lazily, only up to the start of the tag last looked at.
 */
#include "formats/AdifTagReader.h"

namespace orvanto {

bool AdifTagReader::Next(AdifTag& tag) {
    if (!error_.isEmpty()) {
        return false;
    }
    // A failed read leaves next_ at the end, so later calls return false at once.
    while (next_ < bytes_.size()) {
        const qsizetype open = bytes_.indexOf('<', next_);
        if (open < 0) {
            next_ = bytes_.size();
            break;
        }
        // Set before parsing so that Line reports the damaged tag's own line when parsing fails.
        tagStart_ = open;
        AdifTagParse parse = ParseAdifTag(bytes_, open);
        switch (parse.outcome) {
            case AdifTagParse::Outcome::NotATag:
                // A "<" that starts no tag is plain text; scanning resumes one byte after it.
                next_ = open + 1;
                continue;
            case AdifTagParse::Outcome::Error:
                error_ = QStringLiteral("line %1: %2").arg(Line()).arg(parse.error);
                next_ = bytes_.size();
                return false;
            case AdifTagParse::Outcome::Tag:
                tag = std::move(parse.tag);
                next_ = parse.end;
                return true;
        }
    }
    return false;
}

int AdifTagReader::Line() const {
    line_ += static_cast<int>(bytes_.sliced(countedTo_, tagStart_ - countedTo_).count('\n'));
    countedTo_ = tagStart_;
    return line_;
}

}  // namespace orvanto
