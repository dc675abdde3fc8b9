/*
 * Tests RadioChoice, the radio selection form. It covers the manufacturer, model and baud rate
 * lists, which change through index clicks; the query interval field and its limits; the address
 * field, checked for each model; the label texts; and loading and saving through Settings. Lists
 * are compared with Manufacturers(), AllModels() and ModelsOf() from CATFunctions. Every test
 * starts from a fresh RadioChoice. Tests that store data use SettingsFile, whose temporary
 * directory holds an ini file of its own, so no case sees another case's settings.
 */
#include "radio/RadioChoice.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "radio/CATFunctions.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace orvanto {
namespace {

// A settings file of its own.
struct SettingsFile {
    // Members are built in declaration order: the directory must exist before file takes a path in
    // it, and file before settings refers to it. QTemporaryDir removes the directory when it is
    // destroyed.
    QTemporaryDir dir;
    IniFile file{dir.filePath(QStringLiteral("Orvanto.ini"))};
    Settings settings{file};

    void Store(const QString& manufacturer, const QString& model, const QString& rate) {
        settings.SetText(setting::Manufacturer, manufacturer);
        settings.SetText(setting::ModelType, model);
        settings.SetText(setting::BaudRate, rate);
    }
    QStringList Stored() const {
        return {settings.Text(setting::Manufacturer), settings.Text(setting::ModelType),
                settings.Text(setting::BaudRate)};
    }
};

// The ASSERT returns only from this helper, so a model missing from the current list is reported
// and nothing is clicked with index -1.
void ClickModel(RadioChoice& choice, const QString& model) {
    const auto index = static_cast<int>(choice.Models().indexOf(model));
    ASSERT_GE(index, 0) << model.toStdString();
    choice.ClickModel(index);
}

// The manufacturer click comes first because it narrows Models(); the model's index is then looked
// up in that narrower list.
void ChooseModel(RadioChoice& choice, const QString& manufacturer, const QString& model) {
    choice.ClickManufacturer(static_cast<int>(choice.Manufacturers().indexOf(manufacturer)));
    ClickModel(choice, model);
}

// Before any click, the interval field shows 500 and the address field shows "4", and the station
// label has nothing after its colon.
TEST(RadioChoice, StartsWithEveryManufacturerAndTheModelsOfAllOfThemNothingSelected) {
    const RadioChoice choice;
    EXPECT_EQ(choice.Manufacturers(), Manufacturers());
    EXPECT_EQ(choice.Models(), AllModels());
    EXPECT_TRUE(choice.Models().contains(QStringLiteral("IC-7800")));
    EXPECT_TRUE(choice.Models().contains(QStringLiteral("TS-850")));
    EXPECT_TRUE(choice.BaudRates().isEmpty());
    EXPECT_EQ(choice.ManufacturerIndex(), -1);
    EXPECT_EQ(choice.ModelIndex(), -1);
    EXPECT_EQ(choice.BaudRateIndex(), -1);
    EXPECT_EQ(choice.QueryInterval(), 500);
    EXPECT_EQ(choice.Address(), QStringLiteral("4"));
    EXPECT_EQ(choice.SelectedStationLabel(), QStringLiteral("Selected station: "));
}

struct ManufacturerCase {
    const char* manufacturer;
    const char* firstModel;
    QStringList rates;
    const char* defaultRate;  // "" for none selected
    int interval;
};

TEST(RadioChoice, AManufacturerClickGivesItsModelsWithTheFirstChosen) {
    const ManufacturerCase cases[] = {
        {"ICOM", "IC-275", {"300", "1200", "4800", "9600"}, "1200", 5000},
        {"YAESU", "FT-817", {"4800", "9600", "38400"}, "4800", 500},
        {"KENWOOD", "TS-850", {"4800"}, "4800", 3000},
        // No rates, and its interval of 0 is held at the field's lowest value.
        {"NONE", "NONE", {}, "", 100},
    };
    for (const ManufacturerCase& c : cases) {
        SCOPED_TRACE(c.manufacturer);
        RadioChoice choice;
        // 2000 is set first to show that the manufacturer click replaces it with the first model's
        // own interval.
        choice.SetQueryInterval(2000);
        choice.ClickManufacturer(
            static_cast<int>(choice.Manufacturers().indexOf(QLatin1String(c.manufacturer))));
        EXPECT_EQ(choice.Manufacturer(), QLatin1String(c.manufacturer));
        EXPECT_EQ(choice.Models(), ModelsOf(QLatin1String(c.manufacturer)));
        EXPECT_EQ(choice.ModelIndex(), 0);
        EXPECT_EQ(choice.Model(), QLatin1String(c.firstModel));
        EXPECT_EQ(choice.BaudRates(), c.rates);
        EXPECT_EQ(choice.BaudRate(), QLatin1String(c.defaultRate));
        EXPECT_EQ(choice.QueryInterval(), c.interval);
    }
}

// NONE has no baud rates, so no rate index is selected. The labels then leave out the " @ … bps"
// part and the rate after "BaudRate:".
TEST(RadioChoice, NoneGivesTheSingleModelNone) {
    RadioChoice choice;
    choice.ClickManufacturer(static_cast<int>(choice.Manufacturers().indexOf(u"NONE")));
    EXPECT_EQ(choice.Models(), QStringList{QStringLiteral("NONE")});
    EXPECT_EQ(choice.BaudRateIndex(), -1);
    EXPECT_EQ(choice.SelectedStationLabel(), QStringLiteral("Selected station: NONE NONE"));
    EXPECT_EQ(choice.PortSetupLabelTexts().baudRate, QStringLiteral("BaudRate:"));
}

TEST(RadioChoice, AModelClickTakesItsRatesDefaultRateAndIntervalAndTheLabelsFollow) {
    RadioChoice choice;
    ChooseModel(choice, QStringLiteral("ICOM"), QStringLiteral("IC-706"));
    choice.SetQueryInterval(700);
    ClickModel(choice, QStringLiteral("IC-775"));
    EXPECT_EQ(choice.BaudRates(), QStringList({"300", "1200", "4800", "9600", "19200"}));
    EXPECT_EQ(choice.BaudRate(), QStringLiteral("19200"));
    EXPECT_EQ(choice.QueryInterval(), 5000) << "a chosen model brings its own interval";
    EXPECT_EQ(choice.SelectedStationLabel(),
              QStringLiteral("Selected station: ICOM IC-775 @ 19200 bps"));

    // Index 1 of IC-775's list is "1200", and the station label follows the click.
    choice.ClickBaudRate(1);
    EXPECT_EQ(choice.SelectedStationLabel(),
              QStringLiteral("Selected station: ICOM IC-775 @ 1200 bps"));
    // Set after the model click, 600 stays in place, and the port setup labels show it.
    choice.SetQueryInterval(600);
    const RadioChoice::PortSetupLabels expected{
        QStringLiteral("Manufacturer: ICOM"), QStringLiteral("Model: IC-775"),
        QStringLiteral("BaudRate:1200 bps"), QStringLiteral("Query interval: 600 ms")};
    EXPECT_EQ(choice.PortSetupLabelTexts(), expected);
}

// Out-of-range clicks change nothing: the model and rate stay as chosen. The interval is held
// between 100 and 10000, so 20000 becomes 10000 and -5 becomes 100.
TEST(RadioChoice, ClicksOutsideTheListsAndIntervalsOutsideTheFieldAreHeld) {
    RadioChoice choice;
    ChooseModel(choice, QStringLiteral("YAESU"), QStringLiteral("FT-847"));
    choice.ClickBaudRate(7);
    choice.ClickModel(-1);
    choice.ClickManufacturer(99);
    EXPECT_EQ(choice.Model(), QStringLiteral("FT-847"));
    EXPECT_EQ(choice.BaudRate(), QStringLiteral("4800"));
    choice.SetQueryInterval(20000);
    EXPECT_EQ(choice.QueryInterval(), 10000);
    choice.SetQueryInterval(-5);
    EXPECT_EQ(choice.QueryInterval(), 100);
}

struct LoadCase {
    const char* what;
    QStringList stored;  // manufacturer, model, rate; empty: no [CAT] section
    QStringList shown;   // manufacturer, model, rate ("" none)
    int interval;
    bool takenAsStored;
};

// Load returns true only when the stored entries are used as they stand. A first start shows NONE
// but still counts as taken. An unknown maker or model, or a model under another maker, falls back
// to NONE and returns false. A rate the model refuses is replaced by the model's default but still
// returns true. Entries that match only when case is ignored are shown in the list's spelling, yet
// Load returns false.
TEST(RadioChoice, LoadingSelectsTheStoredEntriesOrFallsBackToNone) {
    const LoadCase cases[] = {
        {"an Icom", {"ICOM", "IC-706MkIIG", "9600"}, {"ICOM", "IC-706MkIIG", "9600"}, 5000, true},
        {"a Yaesu", {"YAESU", "FT-990", "4800"}, {"YAESU", "FT-990", "4800"}, 600, true},
        {"a first start", {}, {"NONE", "NONE", ""}, 100, true},
        {"an unknown manufacturer", {"ACME", "IC-706", "1200"}, {"NONE", "NONE", ""}, 100, false},
        {"an unknown model", {"ICOM", "IC-9999", "1200"}, {"NONE", "NONE", ""}, 100, false},
        {"another maker's model", {"ICOM", "FT-817", "4800"}, {"NONE", "NONE", ""}, 100, false},
        {"a rate the model refuses",
         {"ICOM", "IC-706", "19200"},
         {"ICOM", "IC-706", "1200"},
         5000,
         true},
        {"a hand-edited case",
         {"icom", "ic-7800", "19200"},
         {"ICOM", "IC-7800", "19200"},
         5000,
         false},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFile file;
        if (!c.stored.isEmpty()) {
            file.Store(c.stored[0], c.stored[1], c.stored[2]);
        }
        RadioChoice choice;
        EXPECT_EQ(choice.Load(file.settings), c.takenAsStored);
        EXPECT_EQ(QStringList({choice.Manufacturer(), choice.Model(), choice.BaudRate()}), c.shown);
        EXPECT_EQ(choice.Models(), ModelsOf(c.shown[0]));
        EXPECT_EQ(choice.QueryInterval(), c.interval);
    }
}

TEST(RadioChoice, SavingWritesNoneAndBrCustomForWhatIsNotSelected) {
    SettingsFile file;
    // A choice with nothing selected saves NONE, NONE and brCustom.
    RadioChoice().Save(file.settings);
    EXPECT_EQ(file.Stored(), QStringList({"NONE", "NONE", "brCustom"}));

    RadioChoice none;
    none.ClickManufacturer(static_cast<int>(none.Manufacturers().indexOf(u"NONE")));
    // Values stored beforehand are overwritten by the save: choosing NONE writes all three keys,
    // not only the ones it selects.
    file.Store(QStringLiteral("ICOM"), QStringLiteral("IC-706"), QStringLiteral("1200"));
    none.Save(file.settings);
    EXPECT_EQ(file.Stored(), QStringList({"NONE", "NONE", "brCustom"}));

    RadioChoice kenwood;
    ChooseModel(kenwood, QStringLiteral("KENWOOD"), QStringLiteral("TS-850"));
    kenwood.Save(file.settings);
    // A save followed by a Load into a new RadioChoice restores the Kenwood selection, rate
    // included.
    RadioChoice again;
    EXPECT_TRUE(again.Load(file.settings));
    EXPECT_EQ(again.SelectedStationLabel(),
              QStringLiteral("Selected station: KENWOOD TS-850 @ 4800 bps"));
}

struct AddressCase {
    const char* model;
    const char* address;
    bool accepted;
};

TEST(RadioChoice, TheAddressIsCheckedForTheModelThatReadsIt) {
    // ICOM-Custom accepts one or two hex digits in either case and rejects "100", "1G", an empty
    // field and "-1". NET rigctl accepts a host with an optional port from 1 to 65535 and rejects
    // port 0, 65536, a missing host and a port that is not a number. IC-706 does not read the
    // field, so it accepts anything.
    const AddressCase cases[] = {
        {"ICOM-Custom", "4", true},
        {"ICOM-Custom", "5E", true},
        {"ICOM-Custom", "ff", true},
        {"ICOM-Custom", "00", true},
        {"ICOM-Custom", "100", false},
        {"ICOM-Custom", "1G", false},
        {"ICOM-Custom", "", false},
        {"ICOM-Custom", "-1", false},
        {"NET rigctl", "localhost:4532", true},
        {"NET rigctl", "127.0.0.1", true},
        {"NET rigctl", "rig:0", false},
        {"NET rigctl", "rig:65536", false},
        {"NET rigctl", ":4532", false},
        {"NET rigctl", "rig:port", false},
        {"IC-706", "anything", true},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.address);
        RadioChoice choice;
        ClickModel(choice, QLatin1String(c.model));
        choice.SetAddress(QLatin1String(c.address));
        // An empty AddressProblem means the address is accepted.
        EXPECT_EQ(choice.AddressProblem().isEmpty(), c.accepted);
    }
}

TEST(RadioChoice, AModelThatReadsTheAddressGetsItsDefaultWhenTheFieldCannotBeMeantForIt) {
    RadioChoice choice;
    ClickModel(choice, QStringLiteral("NET rigctl"));
    EXPECT_EQ(choice.Address(), QStringLiteral("localhost:4532")) << "not the CI-V design value";
    // Clicking the same model again keeps an address the user has edited.
    choice.SetAddress(QStringLiteral("shack:4533"));
    ClickModel(choice, QStringLiteral("NET rigctl"));
    EXPECT_EQ(choice.Address(), QStringLiteral("shack:4533"));
    // Switching from NET rigctl to ICOM-Custom replaces "shack:4533" with ICOM-Custom's "4".
    ClickModel(choice, QStringLiteral("ICOM-Custom"));
    EXPECT_EQ(choice.Address(), QStringLiteral("4"));
    choice.SetAddress(QStringLiteral("5E"));
    // Passing through IC-706, which does not read the address, leaves "5E" in place for
    // ICOM-Custom.
    ClickModel(choice, QStringLiteral("IC-706"));
    ClickModel(choice, QStringLiteral("ICOM-Custom"));
    EXPECT_EQ(choice.Address(), QStringLiteral("5E"));
}

}  // namespace
}  // namespace orvanto
