/*
 * Checks the helpers around computer control of transceivers. These are packed BCD encoding and
 * decoding of frequencies, big-endian byte reading, and the manufacturer and model catalogue. They
 * also cover the baud-rate list, its indexes and bit masks, each model's serial settings and
 * polling intervals, and the plain station used for unknown models.
 */
#include "radio/BaudRates.h"
#include "radio/CATFunctions.h"

#include <gtest/gtest.h>

using namespace orvanto;

namespace {

TEST(CATFunctionsTest, EncodeBCDPacksDigitPairsMostSignificantFirst) {
    struct Case {
        int bytes;
        int decimals;
        double value;
        const char* hex;
    };
    // The value is scaled by 10^decimals, truncated, and packed two decimal digits a byte, most
    // significant first, left-padded to the byte count. For example, 144300 with 3 decimals is
    // 144300000. Its nine digits pad to ten, giving 0144300000 in five bytes. And 7050.129 × 100 =
    // 705012.9 truncates to 705012, giving 00705012.
    const Case cases[] = {
        {5, 3, 144300.0, "0144300000"},  // Hz in five bytes
        {4, 2, 144300.0, "14430000"},    // tens of Hz in four bytes
        {4, 2, 7050.129, "00705012"},    // truncated toward zero, never rounded
        {4, 3, 2147483.647, "2147483647"},
        {1, 0, 12345, "012345"},  // longer than asked: never cut
        {2, 0, 0, "0000"},
        {2, 0, -5, "0000"},  // a negative value encodes as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EncodeBCD(c.bytes, c.decimals, c.value).toHex(), QByteArray(c.hex));
    }
}

TEST(CATFunctionsTest, DecodeBCDAndBytesToIntReadEveryByteBigEndian) {
    // Decoding reads the digits and divides by 10^decimals: 0144300000 is 144300000, which over
    // 1000 gives 144300. An empty field is 0.
    EXPECT_EQ(DecodeBCD(QByteArray::fromHex("0144300000"), 3), 144300.0);
    EXPECT_EQ(DecodeBCD(QByteArray::fromHex("14430000"), 2), 144300.0);
    EXPECT_EQ(DecodeBCD(QByteArray(), 2), 0.0);
    // BytesToInt reads plain binary, not BCD, so 0089EB14 is 0x89EB14.
    EXPECT_EQ(BytesToInt(QByteArray::fromHex("0089EB14")), 0x89EB14u);
    EXPECT_EQ(BytesToInt(QByteArray::fromHex("FF")), 255u);
    for (const double kHz : {50.0, 3500.5, 144300.25, 1296000.0}) {
        // Each value has at most three decimals, so scaling by 1000 loses nothing and the round
        // trip is exact.
        EXPECT_EQ(DecodeBCD(EncodeBCD(5, 3, kHz), 3), kHz);
    }
}

TEST(CATFunctionsTest, TheCatalogueListsManufacturersAndTheirModelsInOrder) {
    EXPECT_EQ(Manufacturers(), (QStringList{"NONE", "ICOM", "YAESU", "KENWOOD", "HAMLIB"}));
    EXPECT_EQ(
        ModelsOf(QStringLiteral("ICOM")),
        (QStringList{"IC-275", "IC-706", "IC-706MkII", "IC-706MkIIG", "IC-735", "IC-736", "IC-746",
                     "IC-746Pro", "IC-756", "IC-756Pro", "IC-756ProII", "IC-756ProIII", "IC-775",
                     "IC-781", "IC-821", "IC-7800", "ICOM-Custom"}));
    EXPECT_EQ(ModelsOf(QStringLiteral("YAESU")),
              (QStringList{"FT-817", "FT-847", "FT-920", "FT-990", "FT-1000MP"}));
    EXPECT_EQ(ModelsOf(QStringLiteral("KENWOOD")), QStringList{"TS-850"});
    EXPECT_EQ(ModelsOf(QStringLiteral("HAMLIB")), QStringList{"NET rigctl"});
    EXPECT_EQ(ModelsOf(QStringLiteral("NONE")), QStringList{"NONE"});
    // An unknown manufacturer gets the NONE model list rather than an empty one.
    EXPECT_EQ(ModelsOf(QStringLiteral("ALINCO")), QStringList{"NONE"});
    // 25 models: NONE plus 17 Icom, 5 Yaesu, one Kenwood and one Hamlib.
    EXPECT_EQ(AllModels().size(), 1 + 17 + 5 + 1 + 1);
    EXPECT_EQ(ManufacturerOf(QStringLiteral("FT-990")), u"YAESU");
    // A model outside the catalogue has no manufacturer, shown as an empty string.
    EXPECT_TRUE(ManufacturerOf(QStringLiteral("FT-991")).isEmpty());
}

// The models' tables name rates by index: each name is the rate the list holds there.
TEST(CATFunctionsTest, TheRateIndexesNameTheirRatesInTheList) {
    const struct {
        int index;
        int rate;
    } rates[] = {{kBaud300, 300},     {kBaud1200, 1200},   {kBaud4800, 4800},
                 {kBaud9600, 9600},   {kBaud19200, 19200}, {kBaud38400, 38400},
                 {kBaud57600, 57600}};
    for (const auto& r : rates) {
        EXPECT_EQ(BaudRateOfIndex(r.index), r.rate);
    }
    // RateBits sets one bit per rate index. kBaud300 is index 2 and kBaud1200 index 4, so the mask
    // is 0b10100, which is 20.
    EXPECT_EQ(RateBits({kBaud300, kBaud1200}), (1u << 2) | (1u << 4));
}

TEST(CATFunctionsTest, EveryModelAcceptsItsRatesAndPollsAtItsOwnInterval) {
    struct Case {
        const char* model;
        QStringList rates;
        const char* defaultRate;
        int stopBits;
        int queryInterval;
        int lockInterval;
    };
    const QStringList icom = {"300", "1200", "4800", "9600"};
    const QStringList fast = {"300", "1200", "4800", "9600", "19200"};
    const QStringList only1200 = {"1200"};
    const QStringList only4800 = {"4800"};
    // Icom models use stop-bit value 0 and query every 5000. Yaesu and Kenwood use 2, with shorter
    // query intervals except the TS-850, whose lock interval is also 3000. NONE has no rates, a
    // "Custom" default and no polling.
    const Case cases[] = {
        {"IC-275", icom, "1200", 0, 5000, 400},
        {"IC-706MkIIG", icom, "1200", 0, 5000, 400},
        {"IC-756ProIII", icom, "1200", 0, 5000, 400},
        {"IC-821", icom, "1200", 0, 5000, 400},
        {"IC-775", fast, "19200", 0, 5000, 400},
        {"IC-7800", fast, "1200", 0, 5000, 400},
        {"IC-735", only1200, "1200", 0, 5000, 400},
        {"ICOM-Custom", only1200, "1200", 0, 5000, 400},
        {"FT-817", {"4800", "9600", "38400"}, "4800", 2, 500, 400},
        {"FT-847", {"4800", "9600", "57600"}, "4800", 2, 500, 400},
        {"FT-920", only4800, "4800", 2, 500, 400},
        {"FT-1000MP", only4800, "4800", 2, 500, 400},
        {"FT-990", only4800, "4800", 2, 600, 400},
        {"TS-850", only4800, "4800", 2, 3000, 3000},
        {"NONE", {}, "Custom", 0, 0, 400},
    };
    for (const Case& c : cases) {
        const QString model = QString::fromLatin1(c.model);
        SCOPED_TRACE(c.model);
        EXPECT_EQ(ModelBaudRates(model), c.rates);
        EXPECT_EQ(ModelDefaultBaudRate(model), QString::fromLatin1(c.defaultRate));
        EXPECT_EQ(ModelQueryInterval(model), c.queryInterval);
        // CreateStation hands over a new station object, so each model's link settings are read
        // from a real instance.
        const std::unique_ptr<TStation> station = CreateStation(model);
        EXPECT_EQ(station->ModelName(), model);
        EXPECT_EQ(station->StopBits(), c.stopBits);
        EXPECT_EQ(station->Parity(), 0);
        EXPECT_EQ(station->LockInterval(), c.lockInterval);
    }
}

TEST(CATFunctionsTest, AnUnknownModelGivesThePlainStationThatSpeaksNoProtocol) {
    // An unknown model gives a station named NONE whose commands are empty, so nothing would be
    // sent.
    const std::unique_ptr<TStation> station = CreateStation(QStringLiteral("IC-9700"));
    EXPECT_EQ(station->ModelName(), u"NONE");
    EXPECT_TRUE(station->QueryCommand().isEmpty());
    EXPECT_TRUE(station->FrequencyCommand(144300).isEmpty());
    EXPECT_FALSE(IsKnownModel(QStringLiteral("IC-9700")));
    EXPECT_TRUE(IsKnownModel(QStringLiteral("NONE")));
}

TEST(CATFunctionsTest, BaudRateIndexesFollowTheRateList) {
    EXPECT_EQ(BaudRateList().size(), kBaudRateCount);
    EXPECT_EQ(BaudRateIndex(QStringLiteral("4800")), 6);
    // Neither "Custom" nor its prefixed form is a rate in the list, so both give -1.
    EXPECT_EQ(BaudRateIndex(QStringLiteral("Custom")), -1);
    EXPECT_EQ(BaudRateIndex(QStringLiteral("brCustom")), -1);
    // Index 15 is the last and fastest rate. Index 16, past the end, gives 0, as index 0 does.
    EXPECT_EQ(BaudRateOfIndex(15), 256000);
    EXPECT_EQ(BaudRateOfIndex(0), 0);
    EXPECT_EQ(BaudRateOfIndex(16), 0);
}

}  // namespace
