/*
 * Checks the packet spots window against its model: which spots are listed for the chosen band,
 * how each row is coloured and what a double-click emits. The fixture opens the spot tables and
 * stubs the log lookup so that one call counts as already logged. It then builds the window over
 * those spots and gives it two bands. Spots are added through the spot store, and the helpers read
 * the model back by call: Calls lists calls in row order, Row finds a call's row, and Data reads
 * one cell for a role.
 */
#include "net/ui/PacketSpots.h"

#include "TestApp.h"
#include "TestHome.h"
#include "db/TableEngine.h"
#include "log/DatabaseTables.h"
#include "net/SpotTables.h"
#include "net/SpotTablesHome.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace orvanto;

namespace {

class PacketSpotsTest : public ::testing::Test, protected SpotTablesHome {
protected:
    void SetUp() override {
        EnsureApp();
        // Opening the tables must report no errors, since every test adds spots to them.
        ASSERT_TRUE(tables_.OpenTables().isEmpty());
        // Only Q0DUP is found in the log, with the flag set, so it is the one spot treated as a
        // duplicate below. Every other call returns no logged station.
        spots_.FindInLog = [](const QString& call, const QString&,
                              const QString&) -> std::optional<LoggedStation> {
            if (call == QStringLiteral("Q0DUP")) {
                return LoggedStation{true, {}};
            }
            return std::nullopt;
        };
        window_ = std::make_unique<T_PacketSpots>(spots_);
        window_->SetBands({QStringLiteral("144 MHz"), QStringLiteral("432 MHz")});
    }

    // Every spot has the same time and the spotter Q0SPT, so only the call and the frequency,
    // given in kHz as text, vary between spots.
    void Spot(const char* call, const char* kHz) {
        ASSERT_TRUE(spots_.AddSpot(QString::fromLatin1(call), QStringLiteral("12:00"),
                                   QString::fromLatin1(kHz), {}, QStringLiteral("Q0SPT"), u'B'));
    }

    QStringList Calls() const {
        QStringList calls;
        for (const SpotRecord& spot : window_->Model().Rows()) {
            calls << spot.call;
        }
        return calls;
    }

    // Row gives -1 for a call not in the model, and Data then reads an invalid index.
    int Row(const QString& call) const { return static_cast<int>(Calls().indexOf(call)); }

    QVariant Data(const QString& call, int column, int role) const {
        const auto& model = window_->Model();
        return model.data(model.index(Row(call), column), role);
    }

    std::unique_ptr<T_PacketSpots> window_;
};

TEST_F(PacketSpotsTest, GridShowsCallFrequencyAndSpotter) {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Packet spots"));
    Spot("Q0ABC", "144300.26");
    const auto& model = window_->Model();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Call"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Freq"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("DeCall"));
    EXPECT_EQ(Data(QStringLiteral("Q0ABC"), 0, Qt::DisplayRole).toString(),
              QStringLiteral("Q0ABC"));
    // The frequency 144300.26 is shown with one decimal, rounded to 144300.3.
    EXPECT_EQ(Data(QStringLiteral("Q0ABC"), 1, Qt::DisplayRole).toString(),
              QStringLiteral("144300.3"));
    EXPECT_EQ(Data(QStringLiteral("Q0ABC"), 2, Qt::DisplayRole).toString(),
              QStringLiteral("Q0SPT"));
}

// All bands lists every spot, the duplicate included. Choosing 144 MHz keeps only Q0ONE, dropping
// Q0DUP as already logged and Q0TWO as a 432 MHz spot.
TEST_F(PacketSpotsTest, OneBandHidesDuplicatesAllBandsShowsThem) {
    Spot("Q0DUP", "144300");
    Spot("Q0ONE", "144310");
    Spot("Q0TWO", "432100");
    EXPECT_EQ(Calls(), (QStringList{QStringLiteral("Q0DUP"), QStringLiteral("Q0ONE"),
                                    QStringLiteral("Q0TWO")}));
    window_->BandBox()->setCurrentText(QStringLiteral("144 MHz"));
    EXPECT_EQ(window_->ChosenBand(), QStringLiteral("144 MHz"));
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("Q0ONE")});
    // A spot arriving for the band shows at once.
    Spot("Q0THR", "144320");
    EXPECT_EQ(Calls(), (QStringList{QStringLiteral("Q0ONE"), QStringLiteral("Q0THR")}));
}

// Item 0 is "All bands", so three bands give four items. The chosen band survives a new band list
// that still holds it. When it is gone, the box falls back to All bands, which ChosenBand reports
// as an empty string.
TEST_F(PacketSpotsTest, BandBoxKeepsItsChoiceWhileTheBandIsThere) {
    EXPECT_EQ(window_->BandBox()->itemText(0), QStringLiteral("All bands"));
    window_->BandBox()->setCurrentText(QStringLiteral("432 MHz"));
    window_->SetBands(
        {QStringLiteral("50 MHz"), QStringLiteral("432 MHz"), QStringLiteral("1,3 GHz")});
    EXPECT_EQ(window_->BandBox()->count(), 4);
    EXPECT_EQ(window_->BandBox()->itemText(1), QStringLiteral("50 MHz"));
    EXPECT_EQ(window_->ChosenBand(), QStringLiteral("432 MHz"));
    window_->SetBands({QStringLiteral("144 MHz")});
    EXPECT_EQ(window_->BandBox()->currentText(), QStringLiteral("All bands"));
    EXPECT_TRUE(window_->ChosenBand().isEmpty());
}

// The entry band is recorded even while Follow me is unticked, so ticking it adopts 432 MHz at
// once. After unticking, later entry bands leave the choice alone.
TEST_F(PacketSpotsTest, FollowMeMakesTheBoxFollowTheEntryLine) {
    window_->SetEntryBand(QStringLiteral("432 MHz"));
    EXPECT_TRUE(window_->ChosenBand().isEmpty());  // not ticked: the choice stays
    window_->FollowMe()->setChecked(true);
    EXPECT_EQ(window_->ChosenBand(), QStringLiteral("432 MHz"));
    window_->SetEntryBand(QStringLiteral("144 MHz"));
    EXPECT_EQ(window_->ChosenBand(), QStringLiteral("144 MHz"));
    window_->FollowMe()->setChecked(false);
    window_->SetEntryBand(QStringLiteral("432 MHz"));
    EXPECT_EQ(window_->ChosenBand(), QStringLiteral("144 MHz"));
}

// With the entry line on 144 MHz, the logged Q0DUP is red even though it is on that band.
// Same-band spots are navy (0,0,128), other-band spots maroon (128,0,0) and a spot on no band
// grey, and each colour must hold in all three columns.
TEST_F(PacketSpotsTest, RowsAreColouredByHowTheSpotStandsToTheEntryLine) {
    window_->SetEntryBand(QStringLiteral("144 MHz"));
    Spot("Q0DUP", "144300");
    Spot("Q0HERE", "144310");
    Spot("Q0THERE", "432100");
    Spot("Q0NONE", "1000");  // on no band
    struct Case {
        const char* call;
        QColor colour;
    };
    for (const Case& c :
         {Case{"Q0DUP", QColor(Qt::red)}, Case{"Q0HERE", QColor(0, 0, 128)},
          Case{"Q0THERE", QColor(128, 0, 0)}, Case{"Q0NONE", QColor(128, 128, 128)}}) {
        SCOPED_TRACE(c.call);
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(Data(QString::fromLatin1(c.call), column, Qt::ForegroundRole).value<QColor>(),
                      c.colour);
        }
    }
    // The entry line moves: the other band's spots turn maroon.
    window_->SetEntryBand(QStringLiteral("432 MHz"));
    EXPECT_EQ(Data(QStringLiteral("Q0HERE"), 0, Qt::ForegroundRole).value<QColor>(),
              QColor(128, 0, 0));
    EXPECT_EQ(Data(QStringLiteral("Q0THERE"), 0, Qt::ForegroundRole).value<QColor>(),
              QColor(0, 0, 128));

    // The selected row: bold white.
    window_->Grid()->selectRow(Row(QStringLiteral("Q0THERE")));
    EXPECT_EQ(Data(QStringLiteral("Q0THERE"), 1, Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::white));
    EXPECT_TRUE(Data(QStringLiteral("Q0THERE"), 1, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(Data(QStringLiteral("Q0HERE"), 1, Qt::FontRole).value<QFont>().bold());
}

// The window is shown and events are processed so that the grid has laid out its cells before
// visualRect is used. A single click selects the row first. The double-click then emits SpotChosen
// once, with the call, the frequency 3790.5 as a double and "SSB" as its third argument.
TEST_F(PacketSpotsTest, DoubleClickChoosesTheSpot) {
    Spot("Q0ONE", "144300");
    Spot("Q0TWO", "3790.5");
    window_->resize(400, 300);
    window_->show();
    QCoreApplication::processEvents();
    QSignalSpy chosen(window_.get(), &T_PacketSpots::SpotChosen);
    QTableView* grid = window_->Grid();
    const QRect cell = grid->visualRect(grid->model()->index(Row(QStringLiteral("Q0TWO")), 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("Q0TWO"));
    EXPECT_DOUBLE_EQ(chosen[0][1].toDouble(), 3790.5);
    EXPECT_EQ(chosen[0][2].toString(), QStringLiteral("SSB"));
}

}  // namespace
