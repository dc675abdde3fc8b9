/*
 * Checks the band map window against the spot tables of SpotTablesHome. Spots added to spots_
 * appear as TCall items laid out around the marker frequency, a double-click on a label emits
 * SpotChosen, and painting uses colours from settings. SetUp opens the tables, builds the map over
 * spots_ and settings_, and shows it at a fixed size so pixel positions can be predicted.
 */
#include "net/ui/BandMap.h"

#include "TestApp.h"
#include "TestHome.h"
#include "db/TableEngine.h"
#include "log/Bands.h"
#include "log/DatabaseTables.h"
#include "net/SpotTables.h"
#include "net/SpotTablesHome.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace orvanto;

namespace {

class BandMapTest : public ::testing::Test, protected SpotTablesHome {
protected:
    void SetUp() override {
        EnsureApp();
        // OpenTables returns a list of failures, so an empty list means every table opened.
        ASSERT_TRUE(tables_.OpenTables().isEmpty());
        map_ = std::make_unique<T_BandMap>(spots_, settings_);
        map_->resize(300, 420);
        map_->show();
        // Lets the show and resize take effect before tests read geometry.
        QCoreApplication::processEvents();
    }

    // Linear search over the current items; the pointer refers into the map's item list.
    const TCall* Item(const QString& call) const {
        for (const TCall& item : map_->Items()) {
            if (item.Call == call) {
                return &item;
            }
        }
        return nullptr;
    }

    std::unique_ptr<T_BandMap> map_;
};

TEST_F(BandMapTest, MarkerShowsItsFrequencyAndSpotsAreLaidOutAroundIt) {
    EXPECT_EQ(map_->windowTitle(), QStringLiteral("Band Map"));
    map_->SetMarker(144300.5);
    EXPECT_EQ(map_->FrequencyLabel()->text(), FrequencyText(144300.5));
    // A new spot shows without being asked for.
    ASSERT_TRUE(spots_.AddSpot(QStringLiteral("Q0ABC"), QStringLiteral("12:00"),
                               QStringLiteral("144302.5"), {}, QStringLiteral("Q0SPT"), u'B'));
    const TCall* item = Item(QStringLiteral("Q0ABC"));
    ASSERT_NE(item, nullptr);
    const int mid = map_->PaintBox()->height() / 2;
    // The spot lies 2 kHz above the marker and sits 30 pixels below the middle, which fixes the
    // scale at 15 pixels per kHz with higher frequencies lower down.
    EXPECT_NEAR(item->ScaleY, mid + 30, 1);
    EXPECT_GT(item->Right, item->Left);
}

TEST_F(BandMapTest, DoubleClickOnALabelChoosesItsSpot) {
    ASSERT_TRUE(spots_.AddSpot(QStringLiteral("Q0ABC"), QStringLiteral("12:00"),
                               QStringLiteral("3512.5"), {}, QStringLiteral("Q0SPT"), u'B'));
    ASSERT_TRUE(spots_.AddSpot(QStringLiteral("Q0XYZ"), QStringLiteral("12:00"),
                               QStringLiteral("3505"), {}, QStringLiteral("Q0SPT"), u'B'));
    map_->SetMarker(3510);
    const TCall* item = Item(QStringLiteral("Q0ABC"));
    ASSERT_NE(item, nullptr);
    QSignalSpy chosen(map_.get(), &T_BandMap::SpotChosen);

    // Beside every label: nothing.
    QTest::mouseDClick(map_->PaintBox(), Qt::LeftButton, {}, QPoint(30, item->LabelY));
    EXPECT_EQ(chosen.count(), 0);

    QTest::mouseDClick(map_->PaintBox(), Qt::LeftButton, {},
                       QPoint((item->Left + item->Right) / 2, (item->Top + item->Bottom) / 2));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("Q0ABC"));
    EXPECT_DOUBLE_EQ(chosen[0][1].toDouble(), 3512.5);
    // The third argument is the mode, "CW" for this spot at 3512.5 kHz.
    EXPECT_EQ(chosen[0][2].toString(), QStringLiteral("CW"));
}

TEST_F(BandMapTest, PaintsInTheOptionsColours) {
    // Colour integers are in blue-green-red order, which is why 0x0000FF is expected back as red.
    settings_.SetInteger(setting::NewStationColor, 0x00FF00);  // lime
    settings_.SetInteger(setting::DupeColor, 0x0000FF);        // red
    // FindInLog reports Q0DUP as logged, and IsNewMultiplier accepts JN locators, so Q0MUL with
    // the remark JN76 counts as a new multiplier and is drawn yellow.
    spots_.FindInLog = [](const QString& call, const QString&,
                          const QString&) -> std::optional<LoggedStation> {
        if (call == QStringLiteral("Q0DUP")) {
            return LoggedStation{true, {}};
        }
        return std::nullopt;
    };
    spots_.IsNewMultiplier = [](const QString& key) { return key.startsWith(u"JN"); };
    for (const auto& [call, kHz, remarks] :
         {std::tuple{"Q0DUP", "144296", ""}, std::tuple{"Q0NEW", "144304", ""},
          std::tuple{"Q0MUL", "144308", "JN76"}}) {
        ASSERT_TRUE(spots_.AddSpot(QString::fromLatin1(call), QStringLiteral("12:00"),
                                   QString::fromLatin1(kHz), QString::fromLatin1(remarks),
                                   QStringLiteral("Q0SPT"), u'B'));
    }
    map_->SetMarker(144300);
    const QImage image = map_->PaintBox()->grab().toImage();
    auto colourAt = [&image](int x, int y) { return QColor(image.pixel(x, y)); };

    // The pixel at x = 150 near the top is background, and the one at x = 70 lies on the scale.
    EXPECT_EQ(colourAt(150, 3), QColor(Qt::black));     // background
    EXPECT_EQ(colourAt(70, 3), QColor(128, 255, 255));  // scale
    // Each leader, level with its label, in the label's colour.
    for (const auto& [call, colour] :
         {std::pair{"Q0DUP", QColor(Qt::red)}, std::pair{"Q0NEW", QColor(0, 255, 0)},
          std::pair{"Q0MUL", QColor(Qt::yellow)}}) {
        SCOPED_TRACE(call);
        const TCall* item = Item(QString::fromLatin1(call));
        ASSERT_NE(item, nullptr);
        // The leader pixel at x = 78 is sampled on the label row, so each label must sit level
        // with its scale position.
        ASSERT_EQ(item->LabelY, item->ScaleY);
        EXPECT_EQ(colourAt(78, item->LabelY), colour);
    }
}

}  // namespace
