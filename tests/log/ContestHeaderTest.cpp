/*
 * Checks the contest header's round trip through an INI file and the rules that sit around it.
 * Reading an empty file resets fields to defaults, and a bad date stops the read part way.
 * Applying a header turns the worked bands into names, transverter offsets and contest settings.
 * Oscillator frequencies are parsed strictly, and unreadable ones in worked bands are zeroed.
 * Operator slots are sorted and packed. SampleHeader fills every section, so each test can compare
 * a result field by field against one known header.
 */
#include "log/ContestHeader.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <optional>
#include <utility>

using namespace orvanto;

namespace {

// The header fills the general, equipment, operator, comment and responsible-operator sections.
// The expected band names later in the tests show that index 3 is 144 MHz and index 16 is 3,5 MHz.
ContestHeader SampleHeader() {
    ContestHeader h;
    h.ContestName = QStringLiteral("KVP 2024");
    h.DateStart = QDate(2024, 3, 9);
    h.DateEnd = QDate(2024, 3, 10);
    h.Call = QStringLiteral("Q0XYZ");
    h.WWL_sent = QStringLiteral("JN76TO");
    h.Adress1 = QStringLiteral("Hill 1");
    h.RadioClub = QStringLiteral("Club");
    h.Team = QStringLiteral("Team A");
    h.LetnicaLicence = QStringLiteral("85");
    h.RName = QStringLiteral("Ana");
    h.RCity = QStringLiteral("Kranj");
    h.Band(3).Band = true;
    h.Band(3).OscilatorFrequency = QStringLiteral("116000");
    h.Band(3).Antennas = QStringLiteral("2x 9el");
    h.Band(16).Band = true;
    h.Band(16).KategorijaNovinci = true;
    h.Operators[0] = {QStringLiteral("Q0AA"), true};
    h.Operators[5] = {QStringLiteral("Q0BB"), false};
    // The empty middle line checks that a blank comment line is written as a key of its own, read
    // back as "" rather than dropped.
    h.Comments[0] = {QStringLiteral("first line"), QString(), QStringLiteral("after an empty one")};
    h.Comments[16] = {QStringLiteral("80 m")};
    // False is the opposite of what a read of an empty file gives, so the defaults test can see
    // this field reset.
    h.SameCommentForAllBands = false;
    return h;
}

}  // namespace

// The header is read back through a second IniFile on the same path, so the comparison goes
// through the file on disk rather than the writer's memory. An empty ReadError means the read
// succeeded.
TEST(ContestHeader, WrittenHeaderReadsBackTheSame) {
    QTemporaryDir dir;
    const QString path = dir.filePath("c.vhf");
    IniFile file(path);
    const ContestHeader written = SampleHeader();
    ASSERT_TRUE(WriteHeader(file, written));

    const IniFile again(path);
    ContestHeader read;
    EXPECT_TRUE(ReadHeader(again, read).isEmpty());
    EXPECT_EQ(read, written);
    // Key names and spellings as other tools read them.
    EXPECT_EQ(again.ReadString("General", "TDateStart", ""), "09.03.2024");
    EXPECT_EQ(again.ReadString("EquipementBand3", "SAnte", ""), "2x 9el");
    EXPECT_EQ(again.ReadString("EquipementBand16", "KategorijaNovinci", ""), "1");
    EXPECT_EQ(again.ReadString("Operators", "Op1Checked", ""), "1");
    // The "missing" default tells a written empty line apart from an absent key.
    EXPECT_EQ(again.ReadString("Comments0", "Ln1", "missing"), "");
    EXPECT_EQ(again.ReadString("ResponsibleOperator", "RCity", ""), "Kranj");
}

// Starting from a full header shows, field by field, whether a read resets a value or leaves it
// alone. Dates become today, OscilatorFrequency becomes "0" while TXPower becomes empty, and only
// RCity keeps its old value.
TEST(ContestHeader, MissingKeysTakeTheirDefaultsAndTheCityStays) {
    ContestHeader h = SampleHeader();
    const IniFile empty;
    EXPECT_TRUE(ReadHeader(empty, h).isEmpty());
    EXPECT_EQ(h.ContestName, "");
    EXPECT_EQ(h.Call, "");
    EXPECT_EQ(h.DateStart, QDate::currentDate());
    EXPECT_EQ(h.DateEnd, QDate::currentDate());
    EXPECT_EQ(h.RName, "");
    EXPECT_EQ(h.RCity, "Kranj");  // kept from the header read before
    EXPECT_FALSE(h.Band(16).Band);
    EXPECT_EQ(h.Band(3).OscilatorFrequency, "0");
    EXPECT_EQ(h.Band(3).TXPower, "");
    EXPECT_FALSE(h.Operators[0].Checked);
    EXPECT_TRUE(h.SameCommentForAllBands);
    EXPECT_TRUE(h.Comments[0].isEmpty());
}

// The first half checks that a second ReadHeader replaces the comment lists instead of appending
// to them. The second half checks that WriteHeader removes surplus Ln keys when a comment gets
// shorter.
TEST(ContestHeader, ReadingTwiceDoesNotDoubleComments) {
    QTemporaryDir dir;
    IniFile file(dir.filePath("c.vhf"));
    WriteHeader(file, SampleHeader());
    ContestHeader h;
    ReadHeader(file, h);
    ReadHeader(file, h);
    EXPECT_EQ(h.Comments[0].size(), 3);
    // A shorter comment written over a longer one leaves no stale lines.
    h.Comments[0] = {QStringLiteral("one")};
    WriteHeader(file, h);
    ContestHeader again;
    // A fresh IniFile reads what is on disk, not what the writing object still holds.
    ReadHeader(IniFile(dir.filePath("c.vhf")), again);
    EXPECT_EQ(again.Comments[0], QStringList{"one"});
}

// Keys are read in order: TName comes before the date and is kept, while PCall comes after it and
// stays at its default. "9.3.24" does not match the two-digit day and month with a four-digit year
// that the round trip stores.
TEST(ContestHeader, BadDateStopsReadingAndKeepsWhatWasRead) {
    IniFile file;
    file.WriteString("General", "TName", "Named");
    file.WriteString("General", "TDateStart", "9.3.24");
    file.WriteString("General", "PCall", "Q0XYZ");
    ContestHeader h;
    const ReadError error = ReadHeader(file, h);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains("9.3.24"));
    EXPECT_EQ(h.ContestName, "Named");
    EXPECT_EQ(h.Call, "");  // read after the date: not reached
}

// Worked bands are listed by index, so 144 MHz (index 3) comes before 3,5 MHz (index 16). Offsets
// are kept per index, and a worked band with "0" gets 0.0.
TEST(ContestHeader, ApplyListsWorkedBandsInIndexOrderWithTheirOffsets) {
    ContestHeader h = SampleHeader();  // 144 MHz (hidden under these rules) and 3,5 MHz
    const AppliedHeader applied = ApplyHeader(h);
    EXPECT_TRUE(applied.error.isEmpty());
    EXPECT_EQ(applied.bands, QStringList({"144 MHz", "3,5 MHz"}));
    EXPECT_EQ(applied.transverterOffsets[3], 116000.0);
    EXPECT_EQ(applied.transverterOffsets[16], 0.0);
    EXPECT_EQ(applied.contestTypeCode, 2);
    EXPECT_EQ(applied.exchangeMaxLength, 2);

    // The error quotes the bad text and names the key, the band and the INI section.
    h.Band(3).OscilatorFrequency = QStringLiteral("11a");
    EXPECT_EQ(ApplyHeader(h).error.toStdString(),
              "'11a' is not a valid floating point value (OscilatorFrequency of 144 MHz, "
              "[EquipementBand3])");
    h.Band(3).Band = false;  // a band that is not worked is not looked at
    EXPECT_TRUE(ApplyHeader(h).error.isEmpty());
}

// The offset must be a finite number with a decimal point. Surrounding spaces and a minus sign are
// accepted. A decimal comma, letters (including "O" in place of zero), an empty string, inf and
// nan all give no value.
TEST(ContestHeader, OscillatorFrequencyIsANumberWithAPoint) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"116000", 116000.0}, {" 96000.5 ", 96000.5}, {"-600", -600.0}, {"0", 0.0},
        {"", std::nullopt},   {"11a", std::nullopt},  {"1160OO", std::nullopt},
        {"116000,5", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
    };
    for (const auto& [text, offset] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(OscillatorOffset(QString::fromLatin1(text)), offset);
    }
}

// A stored typo is replaced by 0 in worked bands only, with one message per band naming the
// band and its key; what the reader cannot apply is never kept.
TEST(ContestHeader, UnreadableOscillatorFrequenciesOfWorkedBandsBecomeZero) {
    // Band 16 is worked with an empty value, while band 7 holds a typo but is not worked.
    // ApplyHeader therefore fails before the repair.
    ContestHeader h = SampleHeader();  // 144 MHz and 3,5 MHz worked
    h.Band(16).OscilatorFrequency = QString();
    h.Band(7).OscilatorFrequency = QStringLiteral("typo while off");
    ASSERT_FALSE(ApplyHeader(h).error.isEmpty());

    // Only band 16 is both worked and unreadable, so there is exactly one message. It quotes the
    // empty value as ''.
    const QStringList messages = ZeroUnreadableOscillatorFrequencies(h);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("''")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("3,5 MHz")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("OscilatorFrequency")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("EquipementBand16")) << messages[0].toStdString();
    EXPECT_EQ(h.Band(16).OscilatorFrequency, "0");
    EXPECT_EQ(h.Band(3).OscilatorFrequency, "116000");
    EXPECT_EQ(h.Band(7).OscilatorFrequency, "typo while off");
    const AppliedHeader applied = ApplyHeader(h);
    EXPECT_TRUE(applied.error.isEmpty()) << applied.error.toStdString();
    EXPECT_EQ(applied.transverterOffsets[3], 116000.0);
    // After the repair nothing is left to replace, so a second call reports nothing.
    EXPECT_TRUE(ZeroUnreadableOscillatorFrequencies(h).isEmpty());
}

// "q0aa" sorts before "Q0ZZ", which a plain code-unit comparison would not give, so the order
// ignores case. Each call keeps its own checked flag, the filled slots move to the front, and the
// freed slot becomes a default OperatorSlot.
TEST(ContestHeader, SortKeepsCheckedStatesAndPacksTheSlots) {
    ContestHeader h;
    h.Operators[0] = {QStringLiteral("Q0ZZ"), false};
    h.Operators[2] = {QStringLiteral("q0aa"), true};
    SortOperators(h);
    EXPECT_EQ(h.Operators[0], (OperatorSlot{"q0aa", true}));
    EXPECT_EQ(h.Operators[1], (OperatorSlot{"Q0ZZ", false}));
    EXPECT_EQ(h.Operators[2], OperatorSlot{});
}
