/*
 * Tests the statistics window fed with StatisticsInput built in memory. There are no log files,
 * only an in-memory prefix table that the window fills. Covers showing and hiding, tabs hidden by
 * options, keyboard navigation across tabs, each tab's picture, the worked-squares tabs re-reading
 * the log through a source callback after LogChanged, and saving a tab as an image file.
 */
#include "reference/ui/Statistika.h"

#include "TestApp.h"
#include "TestHome.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/Locator.h"
#include "log/MemoryTables.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "reference/ui/PolarPlot.h"
#include "reference/ui/WorkedSquaresView.h"

#include <QDir>
#include <QImageReader>
#include <QTabWidget>
#include <QTest>
#include <QtMath>
#include <gtest/gtest.h>

using namespace orvanto;

namespace {

const QString kOwn = QStringLiteral("JN76TO");

// The distance is computed from kOwn to the received locator, as a logged QSO would carry it.
QsoRecord Qso(const char* time, int points, const char* wwl, const char* call) {
    QsoRecord q;
    q.Time = QTime::fromString(QString::fromLatin1(time), QStringLiteral("hh:mm"));
    q.QSO_points = points;
    q.Received_WWL = QString::fromLatin1(wwl);
    q.QSO_distance = Qrb(kOwn, q.Received_WWL);
    q.Call = QString::fromLatin1(call);
    return q;
}

// Four QSOs in JN86, two in JN66, one in the own square.
StatisticsInput Band() {
    StatisticsInput input;
    input.ownLocator = kOwn;
    // Equals the sum of the seven one-point QSOs below.
    input.bandPointSum = 7;
    // Two-character prefixes yield S5 (three calls), 9A (two) and OE (two): three distinct
    // prefixes in all.
    input.basePrefix = [](const QString& call) { return call.left(2); };
    input.qsos = {Qso("10:00", 1, "JN86AA", "S51A"), Qso("10:10", 1, "JN86BB", "S52B"),
                  Qso("10:20", 1, "JN86CC", "9A1C"), Qso("11:05", 1, "JN86DD", "9A2D"),
                  Qso("11:15", 1, "JN66AA", "OE3E"), Qso("12:30", 1, "JN66BB", "OE6F"),
                  Qso("13:00", 1, "JN76SO", "S57G")};
    return input;
}

class StatistikaTest : public ::testing::Test {
protected:
    StatistikaTest() {
        EnsureApp();
        // The prefix table and its ByPrefix index must be ready before the window receives them.
        OpenMemoryTable(prefixes_, kPrefixTableName, PrefixCountFields(), PrefixCountIndexes());
        prefixes_.SetIndexName(QStringLiteral("ByPrefix"));
        // Held by unique_ptr so the window is built in the body, after EnsureApp.
        window_ = std::make_unique<T_Statistika>(prefixes_, home_.Path());
        window_->resize(800, 600);
    }

    // Dark pixels in a rectangle of a picture: text weighs more in bold.
    static int DarkPixels(const QImage& image, const QRect& rect) {
        int dark = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                // A pixel counts as dark below gray level 100. The rectangle's right and bottom
                // edges are inclusive.
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
            }
        }
        return dark;
    }

    TestHome home_;
    TableEngine engine_{home_.Path() + QStringLiteral("Temp")};
    Table prefixes_{engine_};
    std::unique_ptr<T_Statistika> window_;
};

TEST_F(StatistikaTest, ShownOnlyForABandWithQsos) {
    // An input with no QSOs is refused and the window stays hidden.
    EXPECT_FALSE(window_->ShowStatistics(StatisticsInput{}, home_.File("c.vhf")));
    EXPECT_FALSE(window_->isVisible());
    ASSERT_TRUE(window_->ShowStatistics(Band(), home_.File("c.vhf")));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Statistics"));
    EXPECT_EQ(window_->Tabs().currentIndex(), 0);
    QStringList titles;
    for (int i = 0; i < window_->Tabs().count(); ++i) {
        titles << window_->Tabs().tabText(i);
    }
    EXPECT_EQ(titles, T_Statistika::TabNames());
    // The prefix table was filled: 9A, OE, S5.
    EXPECT_EQ(prefixes_.RecordCount(), 3);
}

TEST_F(StatistikaTest, OptionsHideTabsAndSpaceWalksTheVisibleOnesThenCloses) {
    IniFile file(home_.File("Orvanto.ini"));
    Settings settings(file);
    settings.SetBoolean(setting::VisibleQSOsQRB, false);
    settings.SetBoolean(setting::VisiblePointsh, false);
    // With an angle of 25, the azimuth half window is expected to be 12.
    settings.SetInteger(setting::AntennaAngle, 25);
    window_->ApplyOptions(settings);
    EXPECT_EQ(window_->AntennaAngle(), 25);
    ASSERT_TRUE(window_->ShowStatistics(Band(), home_.File("c.vhf")));
    EXPECT_EQ(window_->Statistics().azimuth.halfWindow, 12);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // Opens on the first tab the options leave visible.
    EXPECT_EQ(window_->Tabs().currentIndex(), T_Statistika::QsoH);  // the first visible one
    QTest::keyClick(window_.get(), Qt::Key_Space);
    EXPECT_EQ(window_->Tabs().currentIndex(), T_Statistika::CumulativeQsoH);
    QTest::keyClick(window_.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(window_->Tabs().currentIndex(), T_Statistika::CumulativePtsH);
    // One Space per tab index between CumulativePtsH and WorkedMap lands on the last tab. A
    // further Space closes the window.
    for (int tab = T_Statistika::CumulativePtsH; tab < T_Statistika::WorkedMap; ++tab) {
        QTest::keyClick(window_.get(), Qt::Key_Space);
    }
    EXPECT_EQ(window_->Tabs().currentIndex(), T_Statistika::WorkedMap);
    EXPECT_TRUE(window_->isVisible());
    QTest::keyClick(window_.get(), Qt::Key_Space);  // on the last tab: closes
    EXPECT_FALSE(window_->isVisible());

    ASSERT_TRUE(window_->ShowStatistics(Band(), home_.File("c.vhf")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // Escape closes the window as well.
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(StatistikaTest, EveryTabMakesAPictureAndTheSquaresShowWhatMatters) {
    ASSERT_TRUE(window_->ShowStatistics(Band(), home_.File("c.vhf")));
    const QDir out(home_.Path());
    // Every tab must produce a picture over 100 pixels wide. The pictures are saved into the home
    // folder.
    for (int tab = 0; tab < T_Statistika::TabCount; ++tab) {
        window_->Tabs().setCurrentIndex(tab);
        QApplication::processEvents();
        const QImage picture = window_->TabPicture(tab);
        ASSERT_FALSE(picture.isNull()) << tab;
        EXPECT_GT(picture.width(), 100) << tab;
        ASSERT_TRUE(picture.save(out.filePath(QStringLiteral("tab%1.png").arg(tab)))) << tab;
    }

    // Worked squares: JN86 (the most) red, JN66 (half as many) yellow-green, the own square's
    // label in bold weighs more than a plain label of the same width.
    window_->Tabs().setCurrentIndex(T_Statistika::WorkedFields);
    QApplication::processEvents();
    auto* squares = window_->findChild<TWorkedSquaresView*>();
    ASSERT_NE(squares, nullptr);
    const QImage picture = window_->TabPicture(T_Statistika::WorkedFields);
    const QRect most = squares->CellOf(QStringLiteral("JN86"), picture.size());
    const QRect half = squares->CellOf(QStringLiteral("JN66"), picture.size());
    const QRect own = squares->CellOf(QStringLiteral("JN76"), picture.size());
    ASSERT_FALSE(most.isEmpty());
    // JN86 holds the most QSOs (4) and is red. JN66 holds 2, half of that, and is yellow-green.
    EXPECT_EQ(QColor(picture.pixel(most.left() + 2, most.top() + 2)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(picture.pixel(half.left() + 2, half.top() + 2)), QColor(128, 255, 0));
    // One square east per column: JN86 right of the own square, JN66 left of it, same row.
    EXPECT_EQ(most.topLeft(), own.topLeft() + QPoint(own.width(), 0));
    EXPECT_EQ(half.topLeft(), own.topLeft() - QPoint(own.width(), 0));
    // Integer arithmetic: the own square needs more than 110% of the dark pixels of a plain square
    // of the same width.
    EXPECT_GT(DarkPixels(picture, own), DarkPixels(picture, half) * 11 / 10);

    // Polar plot: the ray of the bearing of the most km is red.
    auto* polar = window_->findChild<TPolarPlot*>();
    ASSERT_NE(polar, nullptr);
    const QImage plot = window_->TabPicture(T_Statistika::ByAzimuth);
    const AzimuthStatistics& s = window_->Statistics().azimuth;
    ASSERT_GE(s.maxima[0].bearing, 0);
    const int radius = TPolarPlot::Radius(plot.size());
    // The plot's centre lies in the area right of the text column. The probe point sits at 30% of
    // the radius along the bearing, using sin for x and minus cos for y, since screen y grows
    // downward.
    const QPointF centre(TPolarPlot::kTextColumn + (plot.width() - TPolarPlot::kTextColumn) / 2.0,
                         plot.height() / 2.0);
    const double a = qDegreesToRadians(static_cast<double>(s.maxima[0].bearing));
    const QPoint onRay = (centre + QPointF(radius * 0.3 * std::sin(a), -radius * 0.3 * std::cos(a)))
                             .toPoint();
    EXPECT_EQ(QColor(plot.pixel(onRay)), QColor(Qt::red));
}

// While the window stays open the log grows: the square tabs read it again when painted after
// the log changed (and only then); the other statistics stay as computed when shown.
TEST_F(StatistikaTest, TheSquareTabsFollowTheLogWhileTheWindowStaysOpen) {
    StatisticsInput log = Band();
    int reads = 0;
    bool readable = true;
    // Counts every read and returns nothing while `readable` is false. It captures `log` by
    // reference, so later QSO additions are seen.
    window_->SetSquaresSource([&]() -> std::optional<StatisticsInput> {
        ++reads;
        if (!readable) {
            return std::nullopt;
        }
        return log;
    });
    ASSERT_TRUE(window_->ShowStatistics(Band(), home_.File("c.vhf")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->Tabs().setCurrentIndex(T_Statistika::WorkedFields);
    auto* squares = window_->findChild<TWorkedSquaresView*>();
    ASSERT_NE(squares, nullptr);
    ASSERT_TRUE(squares->isVisible());
    squares->repaint();
    // Without LogChanged, a repaint keeps the computed squares and never calls the source.
    EXPECT_EQ(reads, 0) << "nothing changed since it was shown";
    ASSERT_EQ(window_->Statistics().squares.largest, 4);

    // Five QSOs in JN95 are logged: it becomes the square with the most.
    for (const char* wwl : {"JN95AA", "JN95BB", "JN95CC", "JN95DD", "JN95EE"}) {
        log.qsos.push_back(Qso("14:00", 1, wwl, "HA1X"));
    }
    window_->LogChanged();
    squares->repaint();
    EXPECT_EQ(reads, 1);
    const WorkedSquares& now = window_->Statistics().squares;
    // JN95's five QSOs now top the squares. Locators: JN86, JN66, JN76 and JN95 make four. Map
    // dots: 7 + 5 = 12.
    EXPECT_EQ(now.largest, 5);
    EXPECT_EQ(now.LocatorCountText(), QStringLiteral("Number of locators: 4"));
    EXPECT_EQ(window_->Statistics().mapDots.size(), 12U);
    // The distance statistics still count the seven QSOs from when the window was shown.
    EXPECT_EQ(window_->Statistics().distances.validQsos, 7) << "the charts stay as shown";
    const QImage picture = window_->TabPicture(T_Statistika::WorkedFields);
    const QRect jn95 = squares->CellOf(QStringLiteral("JN95"), picture.size());
    ASSERT_FALSE(jn95.isEmpty());
    EXPECT_EQ(QColor(picture.pixel(jn95.left() + 2, jn95.top() + 2)), QColor(255, 0, 0));
    EXPECT_EQ(reads, 1) << "read once for the change";

    // The picture of a tab not on the screen reads the log as well.
    log.qsos.push_back(Qso("14:10", 1, "JN95FF", "HA2Y"));
    window_->LogChanged();
    window_->Tabs().setCurrentIndex(T_Statistika::QsoH);
    // Asking for the picture of a tab that is not current also re-reads once after a change. JN95
    // now holds 6.
    static_cast<void>(window_->TabPicture(T_Statistika::WorkedMap));
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(window_->Statistics().squares.largest, 6);

    // A log that cannot be read leaves what is shown.
    readable = false;
    window_->LogChanged();
    // The read is attempted and counted, but with no input the previous squares (6) stay.
    static_cast<void>(window_->TabPicture(T_Statistika::WorkedFields));
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(window_->Statistics().squares.largest, 6);
}

TEST_F(StatistikaTest, SaveAsWritesTheTabsPicture) {
    ASSERT_TRUE(window_->ShowStatistics(Band(), home_.File("c.vhf")));
    window_->Tabs().setCurrentIndex(T_Statistika::WorkedFields);
    QApplication::processEvents();
    const QString gif = home_.File("WorkedULFields.gif");
    // An empty string means the save succeeded.
    ASSERT_EQ(window_->SaveTab(T_Statistika::WorkedFields, gif), QString());
    QImageReader reader(gif);
    // The file name picks the format: the .gif name gives a GIF here and the .png name gives a PNG
    // below.
    EXPECT_EQ(reader.format(), QByteArray("gif"));
    const QImage back = reader.read();
    auto* squares = window_->findChild<TWorkedSquaresView*>();
    EXPECT_EQ(back.size(), squares->size());
    const QRect most = squares->CellOf(QStringLiteral("JN86"), back.size());
    EXPECT_EQ(QColor(back.pixel(most.left() + 2, most.top() + 2)), QColor(255, 0, 0));

    window_->Tabs().setCurrentIndex(T_Statistika::QsoH);
    QApplication::processEvents();
    const QString png = home_.File("QSOsPerH.png");
    ASSERT_EQ(window_->SaveTab(T_Statistika::QsoH, png), QString());
    EXPECT_EQ(QImageReader(png).format(), QByteArray("png"));
    EXPECT_FALSE(QImage(png).isNull());
    EXPECT_EQ(T_Statistika::ProposedNames()[T_Statistika::QsoH], QStringLiteral("QSOsPerH.gif"));

    // A path into folders that do not exist yields a non-empty message instead of a file.
    EXPECT_NE(window_->SaveTab(T_Statistika::QsoH, home_.File("no/folder/x.gif")), QString());
}

}  // namespace
