/*
 * Runs SplitPrefix over a table of calls and checks the four parts it returns for each: the
 * prefix, the area digit, the suffix and whether the prefix ends in a digit. The rows cover calls
 * with no designator, with a designator after the call and with one in front of it, and every row
 * must also keep the prefix within four characters and the suffix within six.
 */
#include "reference/PrefixSplit.h"

#include <gtest/gtest.h>

using namespace orvanto;

namespace {

// One row: the input call and what SplitPrefix must give back. "QAB" gets its prefix padded to
// "QA0" and counts as ending in a digit, while "QA" stays "QA" and does not.
struct SplitCase {
    const char* call;
    const char* prefix;
    char areaDigit;
    const char* suffix;
    bool endsInDigit;
};

TEST(PrefixSplitTest, SplitsCallsWithAndWithoutDesignators) {
    const SplitCase cases[] = {
        // No designator.
        {"QA9XYZ", "QA9", '9', "XYZ", true},
        {"Q1XYZ", "Q1", '1', "XYZ", true},
        {"qa9xyz", "QA9", '9', "XYZ", true},
        {"", "", '0', "", false},
        {"Q", "Q", '0', "", false},
        {"QA", "QA", '0', "", false},
        {"QAB", "QA0", '0', "", true},
        {"QABCDEFGH", "QA0", '0', "CDEFGH", true},
        {"QA9ABCDEFGH", "QA9", '9', "ABCDEF", true},
        {"1A0XYZ", "1A0", '0', "XYZ", true},
        // Designator behind the call.
        {"QA1XYZ/P", "QA1", '1', "XYZ/P", true},
        {"Q1XYZ/P", "Q1", '1', "XYZ/P", true},
        {"Q1XYZ/3", "Q3", '3', "XYZ/3", true},
        {"QA5XYZ/3", "QA3", '3', "XYZ/3", true},
        {"QA5XYZ/MM", "QA5", '5', "XYZ/MM", true},
        {"QA5XYZ/QRP", "QA5", '5', "XYZ/QR", true},
        {"QA5XYZ/", "QA5", '5', "XYZ/", true},
        {"QA5XYZ/QB", "QB0", '0', "XYZ/QB", true},
        {"QA5XYZ/QB9", "QB9", '9', "XYZ/QB", true},
        {"QA5XYZ/QBCD", "QB0", '0', "XYZ/QB", true},
        {"QA5XYZ/Q7", "Q7", '7', "5XYZ/Q", true},
        // Designator in front of the call.
        {"QA/Q1XYZ", "QA0", '0', "Q1XYZ", true},
        {"QA/QA9XYZ", "QA0", '0', "QA9XYZ", true},
        {"Q/QA9XYZ", "Q0", '0', "QA9XYZ", true},
        {"QA9/QB1XYZ", "QA9", '9', "/QB1XY", true},
        {"QABCD/QA9XYZ", "QA0", '0', "CD/QA9", true},
        // A digit inside the designator: the suffix is the rest of the designator.
        {"Q1A/QB1XYZ", "Q1", '1', "A/", true},
        {"Q1AB/QB1XYZ", "Q1", '1', "AB/", true},
        // A call that begins with "/" leaves no padding in the prefix.
        {"/QA9XYZ", "0", '0', "A9XYZ", true},
    };
    for (const SplitCase& c : cases) {
        // Tags any failure below with the call that caused it.
        SCOPED_TRACE(c.call);
        const PrefixSplit split = SplitPrefix(QString::fromLatin1(c.call));
        EXPECT_EQ(split.prefix.toStdString(), c.prefix);
        EXPECT_EQ(split.areaDigit, QLatin1Char(c.areaDigit));
        EXPECT_EQ(split.suffix.toStdString(), c.suffix);
        EXPECT_EQ(split.prefixEndsInDigit, c.endsInDigit);
        // Every row must keep these bounds; "QA9ABCDEFGH" shows the suffix cut to six characters,
        // "ABCDEF".
        EXPECT_LE(split.prefix.size(), 4);
        EXPECT_LE(split.suffix.size(), 6);
    }
}

}  // namespace
