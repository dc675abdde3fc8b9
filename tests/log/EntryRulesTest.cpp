/*
 * Checks the pure entry helpers on typed text: command-word parsing, frequency detection, the
 * two-way mapping between mode text and the radio's numeric mode, the web-search link and
 * received-number cleanup. Each test feeds literal inputs and compares them with fixed
 * expectations, so no state is shared between the tests.
 */
#include "log/EntryRules.h"

#include <gtest/gtest.h>

namespace orvanto {
namespace {

TEST(EntryRules, CommandWordsAreWholeUpperCaseWords) {
    EXPECT_EQ(ParseCommandWord(QStringLiteral("QSY")), CommandWord::Qsy);
    EXPECT_EQ(ParseCommandWord(QStringLiteral("NOSOUND")), CommandWord::NoSound);
    EXPECT_EQ(ParseCommandWord(QStringLiteral("OPON")), CommandWord::Opon);
    // Only an exact upper-case match counts: a longer word, lower case, empty text and words that
    // merely contain a command all give no value.
    for (const char* notAWord : {"QSYX", "qsy", "", "S5QRT", "SOUNDS"}) {
        EXPECT_FALSE(ParseCommandWord(QString::fromLatin1(notAWord))) << notAWord;
    }
}

TEST(EntryRules, FrequencyNeedsFourOrMoreDigitsOnly) {
    EXPECT_EQ(TypedFrequency(QStringLiteral("3550")), 3550.0);
    EXPECT_EQ(TypedFrequency(QStringLiteral("144300")), 144300.0);
    // Fewer than four digits, any letter, a decimal point or empty text give no frequency; only
    // all-digit text of four or more digits converts.
    for (const char* text : {"14", "355", "3550A", "S535", "35.50", ""}) {
        EXPECT_FALSE(TypedFrequency(QString::fromLatin1(text))) << text;
    }
}

TEST(EntryRules, RigModeFollowsTheModeTextUnlessTheRadioIsThere) {
    struct Case {
        const char* mode;
        int current;
        std::optional<int> expected;
    };
    // A mode text gives a rig mode only when the radio is not already in it: CW with the radio at
    // 1 gives 5, but CW at 5 gives none. FM behaves the same way with 9, AM with 3 gives 3, and
    // RTTY gives none.
    const Case cases[] = {
        {"SSB", 1, 1}, {"S/C", 5, 1}, {"CW", 1, 5}, {"C/S", 0, 5},   {"CW", 5, {}},
        {"FM", 1, 9},  {"FM", 9, {}}, {"AM", 3, 3}, {"RTTY", 1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RigModeForMode(QString::fromLatin1(c.mode), c.current), c.expected)
            << c.mode << " with the radio in " << c.current;
    }
}

TEST(EntryRules, RadioModeSelectsTheModeText) {
    struct Case {
        int rigMode;
        const char* current;
        std::optional<QString> expected;
    };
    // From CW, the values 1, 2 and 14 all select SSB, but 1 leaves S/C as it is and 5 leaves C/S
    // as it is; 3 selects no text at all.
    const Case cases[] = {
        {1, "CW", QStringLiteral("SSB")},  {2, "CW", QStringLiteral("SSB")},
        {14, "CW", QStringLiteral("SSB")}, {1, "S/C", QStringLiteral("S/C")},
        {5, "SSB", QStringLiteral("CW")},  {5, "C/S", QStringLiteral("C/S")},
        {9, "SSB", QStringLiteral("FM")},  {3, "SSB", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModeForRigMode(c.rigMode, QString::fromLatin1(c.current)), c.expected)
            << c.rigMode << " from " << c.current;
    }
}

TEST(EntryRules, WebSearchEncodesTheWholeTextIntoTheQuery) {
    // The input holds a slash, ampersand, equals sign, space and hash, so the expected percent
    // escapes show that none of them can split the query or start a fragment.
    const QUrl url = WebSearchUrl(QStringLiteral("S5/DL1ABC&x=1 #"));
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(url.path(), QStringLiteral("/search"));
    EXPECT_TRUE(url.toString(QUrl::FullyEncoded)
                    .endsWith(QStringLiteral(
                        "/search?sourceid=navclient&ie=UTF-8&q=S5%2FDL1ABC%26x%3D1%20%23")))
        << url.toString(QUrl::FullyEncoded).toStdString();
    EXPECT_TRUE(url.fragment().isEmpty());
}

TEST(EntryRules, ReceivedNumberForms) {
    // Empty text becomes "0", leading zeros are dropped, and all-zero text keeps a single zero.
    EXPECT_EQ(NormalizedReceivedNumber(QString()), QStringLiteral("0"));
    EXPECT_EQ(NormalizedReceivedNumber(QStringLiteral("0007")), QStringLiteral("7"));
    EXPECT_EQ(NormalizedReceivedNumber(QStringLiteral("000")), QStringLiteral("0"));
    EXPECT_EQ(NormalizedReceivedNumber(QStringLiteral("120")), QStringLiteral("120"));
}

}  // namespace
}  // namespace orvanto
