/*
 * Checks MorseElements against its table: letters, digits and signs such as / = + ? map to dots
 * and dashes, while characters outside it, lowercase letters included, give an empty string.
 */
#include "keyer/Morse.h"

#include <gtest/gtest.h>

using namespace orvanto;

namespace {

TEST(MorseTest, EveryCharacterHasTheElementsOfItsPlaceInTheTable) {
    const struct {
        char c;
        const char* elements;
    } cases[] = {
        {'E', "."},      {'T', "-"},     {'A', ".-"},    {'C', "-.-."},  {'Q', "--.-"},
        {'0', "-----"},  {'5', "....."}, {'/', "-..-."}, {'=', "-...-"}, {'+', ".-.-."},
        {'?', "..--.."}, {'*', "..--"},  {'#', ""},      {' ', ""},      {'e', ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(MorseElements(QChar::fromLatin1(c.c)), QString::fromLatin1(c.elements));
    }
    // A character beyond Latin-1 gets no elements either.
    EXPECT_TRUE(MorseElements(QChar(0x0160)).isEmpty());
}

}  // namespace
