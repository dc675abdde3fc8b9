/*
 * Tests the options dialog's page list, the CAT tab's linked manufacturer, model and baud-rate
 * lists, the address checks, the CW and SSB fields, DX cluster list editing, and the band map
 * colours. ShownOptions holds the dialog with a program and its settings. Values are stored
 * through Stored() and shown by LoadOptions, and then the dialog is shown and closed. Closing
 * either validates, saves and applies, or keeps the dialog open while a field is refused.
 */
#include "app/ui/Options.h"

#include "app/ui/KavloColor.h"

#include "app/Program.h"
#include "platform/Settings.h"
#include "radio/CATFunctions.h"
#include "radio/RadioLink.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "ShownOptions.h"

namespace orvanto {
namespace {

TEST(Options, TheCatTabStartsWithEveryManufacturerAndAllModels) {
    ShownOptions o;
    EXPECT_EQ(o.options.windowTitle(), QStringLiteral("Options"));
    EXPECT_TRUE(o.options.isModal());
    QTabWidget* tabs = o.options.Tabs();
    QStringList pages;
    for (int i = 0; i < tabs->count(); ++i) {
        // Each page is recorded as its object name plus its caption, so both the names and the
        // order of tabs are checked.
        pages.append(tabs->widget(i)->objectName() + u' ' + tabs->tabText(i));
    }
    EXPECT_EQ(pages, (QStringList{"TabGeneral General", "TabLog Log",
                                  "TabNetworkSettings Network Settings", "TabCW CW", "TabSSB SSB",
                                  "TabDXCluster DXCluster", "TabMisc Misc",
                                  "TabStatistics Statistics", "TabCAT CAT", "TabBandMap BandMap",
                                  "TabBackup Backup", "TabAnnounce Announcing"}));
    EXPECT_EQ(Entries(o.Manufacturers()), Manufacturers());
    EXPECT_EQ(Entries(o.Models()), AllModels());
    // Before any model is chosen, the rate list is empty and the address field holds "4".
    EXPECT_EQ(o.Rates()->count(), 0);
    QSpinBox* interval = o.Control<QSpinBox>("EditCATQueryInterval");
    EXPECT_EQ(interval->minimum(), 100);
    EXPECT_EQ(interval->maximum(), 10000);
    EXPECT_EQ(interval->singleStep(), 100);
    EXPECT_EQ(interval->value(), 500);
    EXPECT_EQ(o.Address()->text(), QStringLiteral("4"));
}

TEST(Options, ClicksInTheListsChooseTheRadioAndTheLabelsFollow) {
    ShownOptions o;
    o.Show();
    Click(o.Manufacturers(), QStringLiteral("YAESU"));
    // Choosing a manufacturer fills the model list with its models and selects FT-817. The rate
    // list follows that model, and 4800, its first entry, is selected.
    EXPECT_EQ(Entries(o.Models()), ModelsOf(QStringLiteral("YAESU")));
    EXPECT_EQ(Selected(o.Models()), QStringLiteral("FT-817"));
    EXPECT_EQ(Entries(o.Rates()), QStringList({"4800", "9600", "38400"}));
    EXPECT_EQ(Selected(o.Rates()), QStringLiteral("4800"));
    // The station line reads "Selected station: <manufacturer> <model> @ <rate> bps".
    EXPECT_EQ(o.Station(), QStringLiteral("Selected station: YAESU FT-817 @ 4800 bps"));

    Click(o.Models(), QStringLiteral("FT-847"));
    EXPECT_EQ(Entries(o.Rates()), QStringList({"4800", "9600", "57600"}));
    Click(o.Rates(), QStringLiteral("57600"));
    EXPECT_EQ(o.Station(), QStringLiteral("Selected station: YAESU FT-847 @ 57600 bps"));
    // The baud-rate label has no space after its colon, unlike the other three labels.
    const RadioChoice::PortSetupLabels expected{
        QStringLiteral("Manufacturer: YAESU"), QStringLiteral("Model: FT-847"),
        QStringLiteral("BaudRate:57600 bps"), QStringLiteral("Query interval: 500 ms")};
    EXPECT_EQ(o.rigLabels, expected);

    // The arrow keys move through a list as clicks do.
    o.Manufacturers()->setFocus();
    QTest::keyClick(o.Manufacturers(), Qt::Key_Down);
    EXPECT_EQ(Selected(o.Manufacturers()), QStringLiteral("KENWOOD"));
    EXPECT_EQ(Entries(o.Models()), QStringList{QStringLiteral("TS-850")});
    // Down moves from YAESU to the next manufacturer, KENWOOD. The query interval changes to 3000,
    // so the interval follows the chosen radio.
    EXPECT_EQ(o.Control<QSpinBox>("EditCATQueryInterval")->value(), 3000);

    Click(o.Manufacturers(), QStringLiteral("NONE"));
    EXPECT_EQ(Entries(o.Models()), QStringList{QStringLiteral("NONE")});
    EXPECT_EQ(o.Rates()->count(), 0);
    // With NONE the station line has no "@ ... bps" part, and the baud-rate label ends after its
    // colon.
    EXPECT_EQ(o.Station(), QStringLiteral("Selected station: NONE NONE"));
    EXPECT_EQ(o.rigLabels.baudRate, QStringLiteral("BaudRate:"));
}

TEST(Options, LoadingShowsTheStoredRadioAndClosingSavesAndAppliesIt) {
    ShownOptions o;
    o.Stored().SetText(setting::Manufacturer, QStringLiteral("ICOM"));
    o.Stored().SetText(setting::ModelType, QStringLiteral("IC-746Pro"));
    o.Stored().SetText(setting::BaudRate, QStringLiteral("4800"));
    o.options.LoadOptions();
    EXPECT_EQ(Selected(o.Manufacturers()), QStringLiteral("ICOM"));
    EXPECT_EQ(Entries(o.Models()), ModelsOf(QStringLiteral("ICOM")));
    EXPECT_EQ(Selected(o.Models()), QStringLiteral("IC-746Pro"));
    EXPECT_EQ(Selected(o.Rates()), QStringLiteral("4800"));
    // Loading the stored ICOM radio sets the query interval to 5000, even though no interval was
    // stored.
    EXPECT_EQ(o.Control<QSpinBox>("EditCATQueryInterval")->value(), 5000);
    EXPECT_EQ(o.Station(), QStringLiteral("Selected station: ICOM IC-746Pro @ 4800 bps"));

    o.Show();
    Click(o.Manufacturers(), QStringLiteral("KENWOOD"));
    QSpinBox* interval = o.Control<QSpinBox>("EditCATQueryInterval");
    // Selecting all first makes the typed "2500" replace the value rather than add to it.
    interval->selectAll();
    QTest::keyClicks(interval, QStringLiteral("2500"));
    o.Close();
    EXPECT_FALSE(o.options.isVisible());
    EXPECT_EQ(o.Stored().Text(setting::Manufacturer), QStringLiteral("KENWOOD"));
    EXPECT_EQ(o.Stored().Text(setting::ModelType), QStringLiteral("TS-850"));
    // The rate stays 4800 after the switch to KENWOOD TS-850.
    EXPECT_EQ(o.Stored().Text(setting::BaudRate), QStringLiteral("4800"));
    // The typed interval reaches the radio and its label only when the dialog is closed.
    EXPECT_EQ(o.program.Radio().CATQueryInterval(), 2500);
    EXPECT_EQ(o.rigLabels.queryInterval, QStringLiteral("Query interval: 2500 ms"));
}

TEST(Options, AStoredRadioTheCatalogueDoesNotListFallsBackToNoneInTheFileToo) {
    ShownOptions o;
    o.Stored().SetText(setting::Manufacturer, QStringLiteral("ICOM"));
    o.Stored().SetText(setting::ModelType, QStringLiteral("IC-9700"));
    o.options.LoadOptions();
    // A model missing from the catalogue makes LoadOptions select NONE for both lists and write
    // NONE back into the settings.
    EXPECT_EQ(Selected(o.Manufacturers()), QStringLiteral("NONE"));
    EXPECT_EQ(Selected(o.Models()), QStringLiteral("NONE"));
    EXPECT_EQ(o.Stored().Text(setting::ModelType), QStringLiteral("NONE"))
        << "the radio link makes its station from the file";
    EXPECT_EQ(o.Stored().Text(setting::Manufacturer), QStringLiteral("NONE"));
}

TEST(Options, ACiVAddressThatIsNotHexKeepsTheDialogOpenUntilItIsMended) {
    ShownOptions o;
    o.Show();
    Click(o.Manufacturers(), QStringLiteral("ICOM"));
    // ICOM-Custom takes a hex address; "1G" is not hex, so the problem label appears as the text
    // is typed.
    Click(o.Models(), QStringLiteral("ICOM-Custom"));
    EXPECT_TRUE(o.AddressProblem()->isHidden());
    o.Address()->selectAll();
    QTest::keyClicks(o.Address(), QStringLiteral("1G"));
    EXPECT_FALSE(o.AddressProblem()->isHidden());
    EXPECT_FALSE(o.AddressProblem()->text().isEmpty());

    o.Close();
    EXPECT_TRUE(o.options.isVisible());
    // Escape does not close the dialog either while the address is refused, and the radio keeps
    // its address "4".
    QTest::keyClick(&o.options, Qt::Key_Escape);
    EXPECT_TRUE(o.options.isVisible());
    EXPECT_EQ(o.program.Radio().CATAddress(), QStringLiteral("4"));

    o.Address()->selectAll();
    QTest::keyClicks(o.Address(), QStringLiteral("5E"));
    EXPECT_TRUE(o.AddressProblem()->isHidden());
    o.Close();
    EXPECT_FALSE(o.options.isVisible());
    EXPECT_EQ(o.program.Radio().CATAddress(), QStringLiteral("5E"));
    EXPECT_EQ(o.Stored().Text(setting::ModelType), QStringLiteral("ICOM-Custom"));
}

TEST(Options, TheRigDaemonTakesHostAndPortInTheAddressField) {
    ShownOptions o;
    o.Show();
    Click(o.Manufacturers(), QStringLiteral("HAMLIB"));
    EXPECT_EQ(Selected(o.Models()), QStringLiteral("NET rigctl"));
    EXPECT_EQ(o.Address()->text(), QStringLiteral("localhost:4532"));
    o.Address()->selectAll();
    QTest::keyClicks(o.Address(), QStringLiteral("shack:99999"));
    o.Close();
    EXPECT_TRUE(o.options.isVisible());
    o.Address()->selectAll();
    QTest::keyClicks(o.Address(), QStringLiteral("127.0.0.1:4533"));
    o.Close();
    EXPECT_FALSE(o.options.isVisible());
    EXPECT_EQ(o.program.Radio().CATAddress(), QStringLiteral("127.0.0.1:4533"));
}

TEST(Options, TheCwAndSsbTabsShowTheStoredValuesAndRefuseAnEmptyNumber) {
    ShownOptions o;
    o.Stored().SetInteger(setting::DashDotRatio, 33);
    o.Stored().SetBoolean(setting::AutoMute, false);
    o.Stored().SetInteger(setting::PlusKeyLikeF, 7);
    o.options.LoadOptions();
    o.Show();
    // Only three values were stored; the other fields show their own values: 45, "^" and F3.
    EXPECT_EQ(o.Control<QLineEdit>("DashDotRatio")->text(), QStringLiteral("33"));
    EXPECT_EQ(o.Control<QLineEdit>("ShortPause")->text(), QStringLiteral("45"));
    EXPECT_EQ(o.Control<QLineEdit>("SpecialPauseChar")->text(), QStringLiteral("^"));
    EXPECT_FALSE(o.Control<QCheckBox>("AutoMute")->isChecked());
    EXPECT_TRUE(o.Control<QCheckBox>("CWAbbreviation")->isChecked());
    EXPECT_EQ(o.Control<QComboBox>("CWComboPluskeyLikeF")->currentText(), QStringLiteral("F7"));
    EXPECT_EQ(o.Control<QComboBox>("CWComboInsertKeyLikeF")->currentText(), QStringLiteral("F3"));

    o.options.Tabs()->setCurrentWidget(o.options.CwPage());
    QLineEdit* words = o.Control<QLineEdit>("PauseBetweenWords");
    words->selectAll();
    QTest::keyClick(words, Qt::Key_Backspace);
    QTest::keyClicks(words, QStringLiteral("x7y"));
    // The non-digits in "x7y" are dropped, leaving "7".
    EXPECT_EQ(words->text(), QStringLiteral("7")) << "digits only";
    words->clear();
    QLineEdit* pause = o.Control<QLineEdit>("SpecialPauseChar");
    pause->setFocus();
    pause->clear();
    words->setFocus();
    // An emptied pause character becomes "~" once focus leaves the field.
    EXPECT_EQ(pause->text(), QStringLiteral("~")) << "an empty short-pause character";

    o.Close();
    EXPECT_TRUE(o.options.isVisible()) << "an empty number keeps the dialog open";
    // The refused close saves nothing, so the stored value is still 50.
    EXPECT_EQ(o.Stored().Integer(setting::PauseBetweenWords), 50) << "nothing saved yet";
    QTest::keyClicks(words, QStringLiteral("60"));
    // CWStopAutoCQ was checked, so this click stores it as false.
    o.Control<QCheckBox>("CWStopAutoCQ")->click();
    o.Close();
    EXPECT_FALSE(o.options.isVisible());
    EXPECT_EQ(o.Stored().Integer(setting::PauseBetweenWords), 60);
    EXPECT_EQ(o.Stored().Text(setting::SpecialPauseCharacter), QStringLiteral("~"));
    EXPECT_FALSE(o.Stored().Boolean(setting::CWStopAutoCQ));
    EXPECT_EQ(o.Stored().Integer(setting::PlusKeyLikeF), 7);
}

}  // namespace
}  // namespace orvanto

namespace orvanto {
namespace {

// The node list is edited as the operator does it: Add, Edit then Save or Cancel, Delete and
// Set as Default; closing writes [DXClusterList] afresh.
TEST(Options, TheClusterListIsEditedAddedToAndSavedWithoutStaleEntries) {
    ShownOptions o;
    // Entries are stored under the keys "1" to "3". A default of 1 shows "node2:23", so the
    // default index counts from 0.
    o.Stored().SetInteger(setting::ClusterCount, 3);
    for (int n = 1; n <= 3; ++n) {
        o.Stored().SetText(setting::Cluster, QStringLiteral("node%1:23").arg(n),
                           QString::number(n));
    }
    o.Stored().SetInteger(setting::DefaultDXCluster, 1);
    o.options.LoadOptions();
    o.Show();
    auto* list = o.Control<QListWidget>("ListDXClusters");
    auto* host = o.Control<QLineEdit>("EditDXCHostName");
    auto* port = o.Control<QLineEdit>("EditDXCPort");
    auto* addSave = o.Control<QPushButton>("BtnDXCAddSave");
    auto* edit = o.Control<QPushButton>("BtnDXCEdit");
    auto* label = o.Control<QLabel>("LabelDXCDefaultDXCluster");
    EXPECT_EQ(label->text(), QStringLiteral("node2:23"));

    // Add: host and port joined, the fields back to empty and "23".
    QTest::keyClicks(host, QStringLiteral("127.0.0.9"));
    port->setText(QStringLiteral("7300"));
    QTest::mouseClick(addSave, Qt::LeftButton);
    // Add joins host and port with ':' and appends the result at the end of the list.
    EXPECT_EQ(Entries(list).back(), QStringLiteral("127.0.0.9:7300"));
    EXPECT_EQ(host->text(), QString());
    EXPECT_EQ(port->text(), QStringLiteral("23"));
    // An empty host adds nothing.
    QTest::mouseClick(addSave, Qt::LeftButton);
    // The list still holds the three loaded nodes plus the one added.
    EXPECT_EQ(list->count(), 4);

    // Edit locks the list; Cancel leaves the entry as it was, Save replaces it.
    Click(list, QStringLiteral("node1:23"));
    // Edit loads the entry into the fields, relabels Add as Save and disables the list. A second
    // Edit click cancels.
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(host->text(), QStringLiteral("node1"));
    EXPECT_EQ(addSave->text(), QStringLiteral("Save"));
    EXPECT_FALSE(list->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);  // Cancel
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(Entries(list).front(), QStringLiteral("node1:23"));
    QTest::mouseClick(edit, Qt::LeftButton);
    host->setText(QStringLiteral("node1b"));
    QTest::mouseClick(addSave, Qt::LeftButton);
    EXPECT_EQ(Entries(list).front(), QStringLiteral("node1b:23"));
    EXPECT_EQ(addSave->text(), QStringLiteral("Add"));

    // Deleting entries keeps the default's index: it names the next entry.
    Click(list, QStringLiteral("node2:23"));
    QTest::mouseClick(o.Control<QPushButton>("BtnDXCDelete"), Qt::LeftButton);
    Click(list, QStringLiteral("node3:23"));
    QTest::mouseClick(o.Control<QPushButton>("BtnDXCDelete"), Qt::LeftButton);
    o.Close();
    EXPECT_EQ(o.Stored().Integer(setting::ClusterCount), 2);
    EXPECT_EQ(o.Stored().Text(setting::Cluster, QStringLiteral("2")),
              QStringLiteral("127.0.0.9:7300"));
    EXPECT_FALSE(o.Stored().Exists(setting::Cluster, QStringLiteral("3")));
    EXPECT_EQ(o.Stored().Integer(setting::DefaultDXCluster), 1);

    // Set as Default names the chosen entry; a default past the end reads as none.
    o.Show();
    QSignalSpy set(&o.options, &T_Options::DefaultClusterSet);
    Click(list, QStringLiteral("node1b:23"));
    QTest::mouseClick(o.Control<QPushButton>("BtnDXCSetAsDefault"), Qt::LeftButton);
    EXPECT_EQ(label->text(), QStringLiteral("node1b:23"));
    // Set as Default emits DefaultClusterSet once.
    EXPECT_EQ(set.count(), 1);
    // Index 5 is past the end of the two entries, so the label shows that no default is set.
    o.Stored().SetInteger(setting::DefaultDXCluster, 5);
    o.options.LoadOptions();
    EXPECT_EQ(label->text(), QStringLiteral("No default cluster set!"));
}

TEST(Options, BandMapAndFrequencyColoursAreUsedAtOnceAndTheRestOnClosing) {
    ShownOptions o;
    o.options.LoadOptions();
    o.Show();
    QSignalSpy bandMap(&o.options, &T_Options::BandMapLookChanged);
    QSignalSpy frequencies(&o.options, &T_Options::FrequenciesLookChanged);
    auto* dupe = o.Control<TKavloColor>("ColorDupe");
    EXPECT_EQ(dupe->Color(), QColor(Qt::red));
    EXPECT_EQ(o.Control<TKavloColor>("ColorScale")->Color(), QColor(128, 255, 255));
    dupe->ChooseColor = [](const QColor&, QWidget*) { return std::optional<QColor>(Qt::magenta); };
    QTest::mouseDClick(dupe, Qt::LeftButton);
    // Magenta is stored as 0xFF00FF at once, and one BandMapLookChanged follows.
    EXPECT_EQ(o.Stored().Integer(setting::DupeColor), 0xFF00FF);
    EXPECT_EQ(bandMap.count(), 1);
    o.Control<QSpinBox>("EditFrequencyOverNetworkFontSize")->setValue(20);
    // The font size is stored at once, with one FrequenciesLookChanged.
    EXPECT_EQ(o.Stored().Integer(setting::FrequencyOverNetworkFontSize), 20);
    EXPECT_EQ(frequencies.count(), 1);

    o.Control<QSpinBox>("EditDeleteQSOsFromBandMap")->setValue(900);
    o.Control<QLineEdit>("Button3Caption")->setText(QStringLiteral("SH/Q"));
    o.Control<QCheckBox>("CheckFrequencyOverNetworkSendFrequency")->setChecked(true);
    // The nickname assigned on applying shows in its field.
    o.Control<QCheckBox>("CheckAutoNickName")->setChecked(true);
    o.Control<QLineEdit>("EditNickname")->setText(QStringLiteral("typed"));
    // The band-map deletion time stays 600 until the dialog closes, as do the caption and the
    // send-frequency check.
    EXPECT_EQ(o.Stored().Integer(setting::DeleteQSOsFromBandMap), 600);
    o.Close();
    EXPECT_EQ(o.Stored().Integer(setting::DeleteQSOsFromBandMap), 900);
    EXPECT_EQ(o.Stored().Text(setting::ButtonText, QStringLiteral("3")), QStringLiteral("SH/Q"));
    // Button command 10 is written as "$M" on closing, though it was never edited here.
    EXPECT_EQ(o.Stored().Text(setting::ButtonCommand, QStringLiteral("10")), QStringLiteral("$M"));
    EXPECT_TRUE(o.Stored().Boolean(setting::BroadcastFrequency));
    // With auto nickname on, applying replaces the typed "typed" with the entry line's band.
    EXPECT_EQ(o.Control<QLineEdit>("EditNickname")->text(), o.program.Entry().Band());

    // "Add QSO's to bandmap" is the entry line's, not the file's.
    o.Control<QCheckBox>("CheckAddQSOsToBandMap")->setChecked(false);
    // Unchecking this box changes the entry line at once, without closing.
    EXPECT_FALSE(o.program.Entry().AddQsosToBandMap());
}

}  // namespace
}  // namespace orvanto
