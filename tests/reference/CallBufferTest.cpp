/*
 * Checks that CallBuffer::Insert, given a list of (before record, text) insertions, builds exactly
 * the buffer that appending the texts in their final order builds. Each case compares the two
 * buffers' Count, raw Bytes and every record through At. It then compares the record and offset of
 * each FindInEachRecord hit for the needles "Q0", "D" and "/P".
 */
#include "reference/CallBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvanto;

namespace {

// Texts inserted among the records give the buffer that appending them in their final order
// gives, and scans find them where they landed.
TEST(CallBufferTest, InsertedTextsStandWhereAppendingWouldPutThem) {
    // before indexes the records held before the insertion. Several insertions with the same index
    // land in their list order, as the third case expects. An index equal to the count appends at
    // the end.
    struct Case {
        const char* what;
        std::vector<std::string> held;
        std::vector<std::pair<int, std::string>> inserted;  // before record, text
        std::vector<std::string> result;
    };
    const Case cases[] = {
        {"into an empty buffer", {}, {{0, "Q0AB"}, {0, "Q1CD"}}, {"Q0AB", "Q1CD"}},
        {"first, between and last",
         {"Q0AA", "Q0CC", "Q0EE"},
         {{0, "Q0A"}, {2, "Q0DD"}, {3, "Q0FF/P"}},
         {"Q0A", "Q0AA", "Q0CC", "Q0DD", "Q0EE", "Q0FF/P"}},
        {"several before one record",
         {"Q0AA", "Q0EE"},
         {{1, "Q0BB"}, {1, "Q0CC"}, {1, "Q0DD"}},
         {"Q0AA", "Q0BB", "Q0CC", "Q0DD", "Q0EE"}},
        {"an empty text and a control character",
         {"Q0AA"},
         {{0, ""}, {1, "Q0\tB"}},
         {"", "Q0AA", "Q0\tB"}},
        {"nothing", {"Q0AA"}, {}, {"Q0AA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CallBuffer buffer;
        for (const std::string& text : c.held) {
            buffer.Append(text);
        }
        std::vector<CallBuffer::Insertion> insertions;
        for (const auto& [before, text] : c.inserted) {
            insertions.push_back({before, text});
        }
        // All insertions go in through one call, so their indexes all refer to the original
        // records.
        buffer.Insert(insertions);

        CallBuffer appended;
        for (const std::string& text : c.result) {
            appended.Append(text);
        }
        ASSERT_EQ(buffer.Count(), appended.Count());
        EXPECT_EQ(buffer.Bytes(), appended.Bytes());
        for (int i = 0; i < buffer.Count(); ++i) {
            EXPECT_EQ(buffer.At(i), appended.At(i)) << i;
        }
        std::vector<CallBuffer::Hit> hits;
        std::vector<CallBuffer::Hit> expected;
        // The needles hit at the start of records ("Q0"), inside one record ("D") and at the end
        // ("/P"), so shifted offsets would show.
        for (const char* needle : {"Q0", "D", "/P"}) {
            buffer.FindInEachRecord(needle, hits);
            appended.FindInEachRecord(needle, expected);
            ASSERT_EQ(hits.size(), expected.size()) << needle;
            for (std::size_t i = 0; i < hits.size(); ++i) {
                EXPECT_EQ(hits[i].record, expected[i].record) << needle;
                EXPECT_EQ(hits[i].offset, expected[i].offset) << needle;
            }
        }
    }
}

}  // namespace
