/*
 * Turns any text into ASCII one code point at a time. ASCII passes through, and a small table
 * gives Latin spellings for letters and punctuation that have no decomposition. Anything else is
 * decomposed with NFKD: its ASCII parts and table spellings are kept, combining marks are dropped,
 * and any other part turns the whole character into one "?".
 */
#include "formats/AsciiText.h"

#include <QChar>
#include <QList>
#include <array>

namespace orvanto {

namespace {

struct Spelling {
    char32_t character;
    const char* ascii;
};

// Characters that compatibility decomposition leaves as they are.
constexpr std::array<Spelling, 34> kSpellings{{
    {U'\u0110', "D"},  {U'\u0111', "d"},  {U'\u00D0', "D"},  {U'\u00F0', "d"},   {U'\u0141', "L"},
    {U'\u0142', "l"},  {U'\u00DF', "ss"}, {U'\u00C6', "AE"}, {U'\u00E6', "ae"},  {U'\u00D8', "O"},
    {U'\u00F8', "o"},  {U'\u0152', "OE"}, {U'\u0153', "oe"}, {U'\u00DE', "TH"},  {U'\u00FE', "th"},
    {U'\u0131', "i"},  {U'\u0126', "H"},  {U'\u0127', "h"},  {U'\u0166', "T"},   {U'\u0167', "t"},
    {U'\u2018', "'"},  {U'\u2019', "'"},  {U'\u201A', "'"},  {U'\u201C', "\""},  {U'\u201D', "\""},
    {U'\u201E', "\""}, {U'\u00AB', "\""}, {U'\u00BB', "\""}, {U'\u2010', "-"},   {U'\u2013', "-"},
    {U'\u2014', "-"},  {U'\u2212', "-"},  {U'\u2044', "/"},  {U'\u20AC', "EUR"},
}};

// Linear search of the small table; nullptr when the character has no entry.
const char* SpellingOf(char32_t c) {
    for (const Spelling& spelling : kSpellings) {
        if (spelling.character == c) {
            return spelling.ascii;
        }
    }
    return nullptr;
}

bool IsMark(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Example: "Č" decomposes to "C" plus a combining caron, and the mark is dropped, giving "C". A
// character whose decomposition keeps nothing gives "?".
QString AsciiTransliteration(QStringView text) {
    QString ascii;
    ascii.reserve(text.size());
    // Each character on its own, so one that has no ASCII form gives one "?".
    for (const char32_t c : text.toString().toUcs4()) {
        if (c < 0x80) {
            ascii += QChar(static_cast<char16_t>(c));
            continue;
        }
        if (const char* spelling = SpellingOf(c)) {
            ascii += QLatin1String(spelling);
            continue;
        }
        // Table spellings are also applied to the decomposed parts, since a compatibility
        // decomposition can produce a character listed there.
        QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
        QString kept;
        bool whole = true;
        for (const char32_t part : decomposed.toUcs4()) {
            if (part < 0x80) {
                kept += QChar(static_cast<char16_t>(part));
            } else if (const char* partSpelling = SpellingOf(part)) {
                kept += QLatin1String(partSpelling);
            } else if (!IsMark(part)) {
                whole = false;
            }
        }
        ascii += whole && !kept.isEmpty() ? kept : QStringLiteral("?");
    }
    return ascii;
}

}  // namespace orvanto
