/*
 * Checks what T_MultiplierWindow paints for a log table: its paint box is grabbed through a PNG
 * file and pixels are counted in the middle of each number's cell, so worked numbers must show red
 * and the rest grey. The own exchange comes from a lambda over own_ and is read only when the box
 * paints, so tests change own_, then Refresh and Grab. Further tests cover the pop-up menu's
 * arrangements of the CW and SSB grids and a table that cannot be read.
 */
#include "reference/ui/MultiplierWindow.h"

#include "TestApp.h"
#include "reference/MultiplierLog.h"
#include "reference/ui/PaintBox.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <set>

using namespace orvanto;

namespace {

// Loose thresholds, so anti-aliased red still counts.
bool IsRed(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 70 && qBlue(p) < 70;
}

// Mid grey: each channel within 16 of 128.
bool IsGrey(QRgb p) {
    return std::abs(qRed(p) - 128) < 16 && std::abs(qGreen(p) - 128) < 16 &&
           std::abs(qBlue(p) - 128) < 16;
}

// Counts matching pixels of area clipped to the image; the loops run to bottom() and right()
// inclusive because those are the last pixels inside a QRect.
int Count(const QImage& image, const QRect& area, bool (*match)(QRgb)) {
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            n += match(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return n;
}

class MultiplierWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        // The lambda reads own_ at each call, so a later assignment to own_ shows on the next
        // paint.
        window_.SetOwnExchangeSource([this] { return own_; });
        window_.resize(700, 600);
    }

    // The paint box as the operator sees it, through a PNG file.
    QImage Grab(const QString& name) {
        const QString path = dir_.filePath(name + QStringLiteral(".png"));
        // Grabbing paints the box; the tests rely on that paint to read the table and the own
        // exchange.
        EXPECT_TRUE(window_.PB()->grab().save(path));
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    // The cell of a number in a grid.
    QRect CellOf(const T_MultiplierWindow::GridPlace& place, int number) const {
        const QSize cell = window_.Cell();
        // Row is number / 10 and column number % 10: 72 sits in column 2 of row 7.
        return {place.firstNumber +
                    QPoint(number % 10 * cell.width(), number / 10 * cell.height()),
                cell};
    }

    // The middle of a number's two digits: the left two thirds of its cell (the third digit of
    // "888" is the gap), without its top and bottom quarters. Whatever font the machine gives,
    // only the number's own ink is there: the title's descenders and the anti-aliased edges of
    // neighbouring glyphs reach a cell's edges, and their grey is not the number's colour.
    QRect MiddleOf(const T_MultiplierWindow::GridPlace& place, int number) const {
        const QRect cell = CellOf(place, number);
        // With a 30 by 20 cell, digits is 20 and the area is at (left + 2, top + 5), sized 15 by
        // 10.
        const int digits = cell.width() * 2 / 3;
        return {cell.left() + digits / 8, cell.top() + cell.height() / 4, digits * 3 / 4,
                cell.height() / 2};
    }

    void ExpectRed(const QImage& image, const T_MultiplierWindow::GridPlace& place, int number) {
        // Red ink present and no grey at all, so the number is drawn in one colour only.
        EXPECT_GT(Count(image, MiddleOf(place, number), IsRed), 0) << number;
        EXPECT_EQ(Count(image, MiddleOf(place, number), IsGrey), 0) << number;
    }
    void ExpectGrey(const QImage& image, const T_MultiplierWindow::GridPlace& place, int number) {
        EXPECT_GT(Count(image, MiddleOf(place, number), IsGrey), 0) << number;
        EXPECT_EQ(Count(image, MiddleOf(place, number), IsRed), 0) << number;
    }

    // What the last paint read from the log, number by number.
    void ExpectWorked(const std::set<int>& worked, std::initializer_list<int> numbers,
                      bool expected) {
        for (const int n : numbers) {
            EXPECT_EQ(worked.contains(n), expected) << n;
        }
    }

    QTemporaryDir dir_;
    TableEngine engine_{dir_.filePath("Temp")};
    QString own_ = QStringLiteral("85");
    // Declared after engine_, which it is built on.
    T_MultiplierWindow window_{engine_};
};

TEST_F(MultiplierWindowTest, PaintsNothingBeforeATableAndThenTheWorkedNumbersInRed) {
    // "-1" is what the window reports before it has read an own exchange.
    EXPECT_EQ(window_.OwnExchange(), QStringLiteral("-1"));
    const QImage blank = Grab(QStringLiteral("blank"));
    // No table yet: neither colour anywhere on the box.
    EXPECT_EQ(Count(blank, blank.rect(), IsGrey) + Count(blank, blank.rect(), IsRed), 0);
    EXPECT_EQ(window_.OwnExchange(), QStringLiteral("-1")) << "read only when painted";

    window_.SetTable(WriteMultiplierLog(engine_, dir_.filePath("kvp.dat"),
                                        {{"CW", "72", 2},
                                         {"CW", "05", 2},
                                         {"CW", "88", 0},
                                         {"SSB", "33", 1},
                                         {"SSB", "xy", 1}}));
    const QImage image = Grab(QStringLiteral("vertical"));
    EXPECT_EQ(window_.OwnExchange(), QStringLiteral("85"));
    const auto cw = window_.CWPlace();
    const auto ssb = window_.SSBPlace();
    ASSERT_TRUE(cw.shown && ssb.shown);
    EXPECT_GT(ssb.titleTop, CellOf(cw, 99).bottom()) << "SSB below CW";
    ExpectWorked(window_.Worked().cw, {5, 72, 85}, true);
    ExpectWorked(window_.Worked().cw, {0, 33, 73, 88}, false);  // 88 has no points
    ExpectWorked(window_.Worked().ssb, {33, 85}, true);
    ExpectWorked(window_.Worked().ssb, {5, 72, 88}, false);
    for (const int n : {5, 72, 85}) {
        ExpectRed(image, cw, n);
    }
    for (const int n : {0, 33, 73, 88}) {
        ExpectGrey(image, cw, n);
    }
    for (const int n : {33, 85}) {
        ExpectRed(image, ssb, n);
    }
    for (const int n : {5, 72, 88}) {
        ExpectGrey(image, ssb, n);
    }

    // A QSO posted since: the next paint shows it, and a changed own exchange too.
    {
        // The log is opened, appended to and closed within this scope, before the window paints
        // again.
        Table log(engine_);
        OpenLogTable(log, dir_.path(), QStringLiteral("kvp.dat"));
        QsoRecord qso;
        qso.Date = QDate(2024, 3, 9);
        qso.Time = QTime(8, 0);
        qso.Band = QStringLiteral("3,5 MHz");
        qso.Sent_QSO_number = 99;
        qso.Call = QStringLiteral("S57X");
        qso.Mode = QStringLiteral("CW");
        qso.Received_Exchange = QStringLiteral("61");
        qso.QSO_points = 2;
        LogStore(log, engine_).AppendQso(qso);
    }
    own_ = QStringLiteral("90");
    // Refresh followed by a grab must show both the new QSO and the new own exchange.
    window_.Refresh();
    const QImage after = Grab(QStringLiteral("after"));
    ExpectRed(after, cw, 61);
    ExpectRed(after, cw, 90);
    // 85 is no longer the own exchange and has no QSO, so it turns grey.
    ExpectGrey(after, cw, 85);
}

TEST_F(MultiplierWindowTest, OwnExchangeWithoutAQsoInCwStaysGreyInTheCwGrid) {
    window_.SetTable(
        WriteMultiplierLog(engine_, dir_.filePath("ssb.dat"), {{"SSB", "40", 1}}));
    const QImage image = Grab(QStringLiteral("ssb-only"));
    // The log holds no CW QSO, so the own exchange is not lit in the CW grid.
    ExpectGrey(image, window_.CWPlace(), 85);
    ExpectRed(image, window_.SSBPlace(), 85);
    ExpectRed(image, window_.SSBPlace(), 40);
}

TEST_F(MultiplierWindowTest, PopupMenuPlacesAndHidesTheGrids) {
    QStringList items;
    for (const QAction* action : window_.PopupMenu().actions()) {
        // Marks checked actions so the list records both order and state.
        items << action->text() + (action->isChecked() ? QStringLiteral(" on") : QString());
    }
    EXPECT_EQ(items, (QStringList{"Show CW Multipliers on", "Show SSB Multipliers on",
                                  "Horizontal"}));
    window_.SetTable(WriteMultiplierLog(engine_, dir_.filePath("kvp.dat"),
                                        {{"CW", "10", 2}, {"SSB", "20", 1}}));
    const QSize cell = window_.Cell();

    window_.Horizontal1->trigger();
    auto ssb = window_.SSBPlace();
    // Side by side, the SSB grid is shifted right by ten cells plus 15 pixels, and its first
    // number moves by that same amount.
    EXPECT_EQ(ssb.left, 10 * cell.width() + 15);
    EXPECT_EQ(ssb.firstNumber, window_.CWPlace().firstNumber + QPoint(ssb.left, 0));
    QImage image = Grab(QStringLiteral("horizontal"));
    ExpectRed(image, ssb, 20);
    ExpectGrey(image, ssb, 10);
    ExpectRed(image, window_.CWPlace(), 10);
    // Everything from the row below CW number 99 down must be blank.
    const QRect below(0, CellOf(window_.CWPlace(), 99).bottom() + 1, image.width(),
                      image.height());
    EXPECT_EQ(Count(image, below, IsGrey) + Count(image, below, IsRed), 0)
        << "nothing below the CW grid";

    // Without the CW grid the SSB grid takes the top left.
    window_.ShowCWMultipliers1->trigger();
    EXPECT_FALSE(window_.CWPlace().shown);
    ssb = window_.SSBPlace();
    // (5, 15) is the first-number position when the SSB grid stands alone.
    EXPECT_EQ(ssb.firstNumber, QPoint(5, 15));
    image = Grab(QStringLiteral("ssb-alone"));
    ExpectRed(image, ssb, 20);
    ExpectGrey(image, ssb, 10);

    // Hiding SSB as well leaves no grid, so nothing is painted in either colour.
    window_.ShowSSBMultipliers1->trigger();
    image = Grab(QStringLiteral("none"));
    EXPECT_EQ(Count(image, image.rect(), IsGrey) + Count(image, image.rect(), IsRed), 0);
}

TEST_F(MultiplierWindowTest, AnUnreadableTableIsSaidOnceAndNothingShowsWorked) {
    QSignalSpy status(&window_, &T_MultiplierWindow::StatusText);
    // The path names no existing file.
    window_.SetTable(dir_.filePath("missing.dat"));
    const QImage image = Grab(QStringLiteral("missing"));
    ExpectGrey(image, window_.CWPlace(), 85);
    // A second paint of the same table must not raise the status again.
    Grab(QStringLiteral("missing-again"));
    // Delivers any queued signals before counting them.
    QCoreApplication::processEvents();
    ASSERT_EQ(status.size(), 1);
    // The one message names the file.
    EXPECT_TRUE(status.front().front().toString().contains(QStringLiteral("missing")));
}

}  // namespace
