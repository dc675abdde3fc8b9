#include "reference/ReverseQtf.h"

#include <gtest/gtest.h>

using namespace orvanto;

TEST(ReverseQtfTest, BearingBackToTheOwnLocatorOrUnknown) {
    const struct {
        const char* entered;
        const char* own;
        const char* text;
    } cases[] = {
        {"KN23AA", "JN68PA", "307°"},
        {"kn23aa", "jn68pa", "307°"},
        {"JO60AA", "JN68PA", "157°"},
        {"JN68PB", "JN68PA", "180°"},
        // Not complete yet, or not a locator at all.
        {"JN", "JN68PA", "???"},
        {"KN23", "JN68PA", "???"},
        {"KN23A?", "JN68PA", "???"},
        {"", "JN68PA", "???"},
        {"ZZ99ZZ", "JN68PA", "???"},
        {"KN23AA", "", "???"},
    };
    // Streams both inputs so a failure names its row.
    for (const auto& c : cases) {
        EXPECT_EQ(ReverseQtfText(QString::fromUtf8(c.entered), QString::fromUtf8(c.own)),
                  QString::fromUtf8(c.text))
            << c.entered << " " << c.own;
    }
}
