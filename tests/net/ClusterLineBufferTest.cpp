#include "net/ClusterLineBuffer.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

namespace orvanto {
namespace {

struct Split {
    QStringList lines;
    QString pending;
};

// Feeds the text in pieces of the given size; takes the lines after every piece, or only once
// at the end (so that several line ends wait in the buffer together).
Split Feed(const QString& text, qsizetype pieceSize, bool takeAfterEachPiece) {
    ClusterLineBuffer buffer;
    Split split;
    const auto take = [&] {
        while (const std::optional<QString> line = buffer.TakeLine()) {
            split.lines << *line;
        }
    };
    for (qsizetype at = 0; at < text.size(); at += pieceSize) {
        buffer.Append(QStringView(text).sliced(at, std::min(pieceSize, text.size() - at)));
        if (takeAfterEachPiece) {
            take();
        }
    }
    take();
    split.pending = buffer.Pending().toString();
    return split;
}

TEST(ClusterLineBuffer, GivesTheSameLinesHoweverTheTextIsCut) {
    // A CR or an LF alone ends no line; an empty line is a line.
    const QString stream = "first\r\nsecond\r\n\r\nthird\nstill\rthird\r\r\nrest\r";
    const QStringList lines = {"first", "second", "", "third\nstill\rthird\r"};
    for (qsizetype size = 1; size <= stream.size(); ++size) {
        for (const bool takeAfterEachPiece : {true, false}) {
            SCOPED_TRACE(testing::Message() << "pieces of " << size
                                            << (takeAfterEachPiece ? ", taken as they come" : ""));
            const Split split = Feed(stream, size, takeAfterEachPiece);
            EXPECT_EQ(split.lines, lines);
            EXPECT_EQ(split.pending, "rest\r");
        }
    }
}

TEST(ClusterLineBuffer, LineEndSplitBetweenTwoReads) {
    ClusterLineBuffer buffer;
    buffer.Append(u"first\r");
    EXPECT_EQ(buffer.TakeLine(), std::nullopt);
    buffer.Append(u"\nsec");
    EXPECT_EQ(buffer.TakeLine(), "first");
    EXPECT_EQ(buffer.TakeLine(), std::nullopt);
    buffer.Append(u"ond\r");
    buffer.Append(u"x\r");
    buffer.Append(u"\n");
    EXPECT_EQ(buffer.TakeLine(), "second\rx");
    EXPECT_EQ(buffer.Pending().toString(), "");
}

TEST(ClusterLineBuffer, ClearForgetsACrWaitingForItsLf) {
    ClusterLineBuffer buffer;
    buffer.Append(u"abc\r\ndef\r");
    buffer.Clear();
    EXPECT_EQ(buffer.TakeLine(), std::nullopt);
    buffer.Append(u"\nghi\r\n");
    EXPECT_EQ(buffer.TakeLine(), "\nghi");
    EXPECT_EQ(buffer.Pending().toString(), "");
}

// Text without a line end: digits counting up, so that what is kept shows where it came from.
QString Counting(qsizetype size) {
    QString text(size, u'0');
    for (qsizetype i = 0; i < size; ++i) {
        text[i] = QChar(u'0' + static_cast<char16_t>(i % 10));
    }
    return text;
}

TEST(ClusterLineBuffer, KeepsTheNewestTextUpToTheCapWhileNoLineEndComes) {
    const qsizetype cap = ClusterLineBuffer::kMaxPending;
    const QString text = Counting(cap + 34567);
    for (const qsizetype size : {qsizetype{1}, qsizetype{7}, qsizetype{4096}, text.size()}) {
        SCOPED_TRACE(testing::Message() << "pieces of " << size);
        ClusterLineBuffer buffer;
        for (qsizetype at = 0; at < text.size(); at += size) {
            buffer.Append(QStringView(text).sliced(at, std::min(size, text.size() - at)));
            ASSERT_LE(buffer.Pending().size(), cap);
            ASSERT_EQ(buffer.TakeLine(), std::nullopt);
        }
        EXPECT_EQ(buffer.Pending().toString(), text.right(cap));
        // A CR kept at the end still pairs with the LF that follows.
        buffer.Append(u"\r");
        buffer.Append(u"\nnext");
        EXPECT_EQ(buffer.TakeLine(), text.right(cap - 1));
        EXPECT_EQ(buffer.Pending().toString(), "next");
    }
}

TEST(ClusterLineBuffer, TextBeforeALineEndIsNeverDropped) {
    const qsizetype cap = ClusterLineBuffer::kMaxPending;
    ClusterLineBuffer buffer;
    buffer.Append(u"first\r\n");
    const QString text = Counting(cap + 10);
    buffer.Append(text);
    EXPECT_EQ(buffer.TakeLine(), "first");
    buffer.Append(u"z");
    EXPECT_EQ(buffer.Pending().toString(), (text + u'z').right(cap));
}

}  // namespace
}  // namespace orvanto
