/*
 * Tests TKavloDBGrid over a real log table. SetUp creates log.dat in a temporary home and opens it
 * into log_, AddQso appends QSOs on one band, and Attach selects that band, binds the grid and
 * shows it so layout and painting happen. Cells are then read through the grid's LogGridModel for
 * text, colour, font and alignment. Column visibility, layout storage through IniFile, widening
 * while browsing, entry-control placement, cursor following, menu and delete commands, and paging
 * are driven through Qt's test helpers. Column numbers come from ColumnOf, whose creation order
 * the stored layout depends on.
 */
#include "log/ui/KavloDBGrid.h"

#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"
#include "log/ui/LogGridModel.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <set>

#include "TestApp.h"
#include "TestHome.h"

namespace orvanto {
namespace {

// Band text for every QSO and for SelectBand in Attach; it must match the stored value exactly.
const QString k35 = QStringLiteral("3,5 MHz");

// Maps a field name to its model column through the grid's static ColumnOf, so tests never
// hard-code column numbers except where the created order itself is under test.
int Col(const char* field) {
    return TKavloDBGrid::ColumnOf(QString::fromLatin1(field));
}

class KavloDBGridTest : public ::testing::Test {
protected:
    // Every test gets an empty, opened log; a failed open stops the test before any grid is built.
    void SetUp() override {
        EnsureApp();
        CreateLogTable(engine_, home_.File("log.dat"));
        ASSERT_TRUE(OpenLogTable(log_, home_.Path(), "log").opened);
    }

    // Fills every column the grid shows with fixed values, so only the arguments vary between
    // rows. The minute is number % 60, so numbers 60 and above wrap; the 56 seconds let the Time
    // check show that the cell drops seconds ("07:01" for QSO 1).
    void AddQso(int number, const QString& call, int points = 2, int distance = 0,
                const QString& dupe = {}, const QString& remarks = {}) {
        QsoRecord qso;
        qso.Date = QDate(2024, 3, 9);
        qso.Time = QTime(7, number % 60, 56);
        qso.Band = k35;
        qso.Sent_QSO_number = number;
        qso.Call = call;
        qso.Mode = QStringLiteral("CW");
        qso.Sent_RST = QStringLiteral("599");
        qso.Received_RST = QStringLiteral("599");
        qso.QSO_points = points;
        qso.QSO_distance = distance;
        qso.Duplicate_QSO = dupe;
        qso.Remarks = remarks;
        qso.Operator = QStringLiteral("Q0OP");
        log_.AppendRecord(qso.ToValues());
    }

    // The grid on the band's QSOs, sized and shown so it lays out and paints.
    void Attach(TKavloDBGrid& grid, QSize size = {900, 300}) {
        SelectBand(log_, k35);
        grid.SetTable(&log_);
        grid.resize(size);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Reads a cell through the model by row and field name, in the given role.
    QString Cell(const TKavloDBGrid& grid, int row, const char* field, int role = Qt::DisplayRole) {
        return grid.Model().data(grid.Model().index(row, Col(field)), role).toString();
    }

    TestHome home_;
    TableEngine engine_{home_.Path() + QStringLiteral("Temp")};
    Table log_{engine_};
};

TEST_F(KavloDBGridTest, ShowsTheDistanceCellAsDupeZeroOrTheDistance) {
    AddQso(1, "Q0AAA", 2, 345);
    AddQso(2, "Q0BBB", 0, 120, "D");
    AddQso(3, "Q0CCC", 0, 80);
    TKavloDBGrid grid;
    Attach(grid);
    const LogGridModel& model = grid.Model();
    struct Expected {
        const char* text;
        bool red;
    };
    // Row 1 has points, so its distance 345 shows in default colour. Row 2 has no points and dupe
    // "D", so it shows DUPE in red. Row 3 has no points and distance 80, yet shows "0" in red
    // rather than the distance.
    const Expected expected[] = {{"345", false}, {"DUPE", true}, {"0", true}};
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = model.index(row, Col(qso::QSO_distance));
        EXPECT_EQ(model.data(index).toString(), expected[row].text) << "row " << row;
        const QVariant colour = model.data(index, Qt::ForegroundRole);
        EXPECT_EQ(colour.isValid() && colour.value<QColor>() == QColor(Qt::red), expected[row].red)
            << "row " << row;
        // Only the distance cell turns red for a QSO without points.
        EXPECT_FALSE(model.data(model.index(row, Col(qso::Call)), Qt::ForegroundRole).isValid());
    }
    EXPECT_EQ(Cell(grid, 0, qso::Time), "07:01");
    EXPECT_EQ(Cell(grid, 0, qso::Sent_QSO_number), "1");
}

TEST_F(KavloDBGridTest, ColumnsHaveTheirTitlesAndAlignment) {
    AddQso(1, "Q0A");
    TKavloDBGrid grid;
    Attach(grid);
    const LogGridModel& model = grid.Model();
    struct Column {
        const char* field;
        const char* title;
        Qt::Alignment alignment;
    };
    for (const Column& c :
         {Column{qso::Time, "Time", Qt::AlignHCenter}, Column{qso::Call, "Call", Qt::AlignLeft},
          Column{qso::Sent_RST, "RSTs", Qt::AlignLeft},
          Column{qso::Sent_QSO_number, "NRs", Qt::AlignRight},
          Column{qso::Received_RST, "RSTr", Qt::AlignLeft},
          Column{qso::Received_QSO_number, "NRr", Qt::AlignRight},
          Column{qso::Received_Exchange, "#FM", Qt::AlignLeft},
          Column{qso::Received_WWL, "Locator", Qt::AlignLeft},
          Column{qso::QSO_points, "QSO_points", Qt::AlignRight},
          Column{qso::QSO_distance, "QRB", Qt::AlignRight},
          Column{qso::QSO_azimuth, "QTF", Qt::AlignRight},
          Column{qso::Last_updated, "Last_updated", Qt::AlignLeft}}) {
        const int column = Col(c.field);
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), c.title) << c.field;
        const auto alignment =
            Qt::Alignment(model.data(model.index(0, column), Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, c.alignment) << c.field;
    }
    // Created in this order; the stored layout numbers the columns by it.
    EXPECT_EQ(Col(qso::Date), 0);
    EXPECT_EQ(Col(qso::Call), 2);
    EXPECT_EQ(Col(qso::Sent_RST), 5);
    EXPECT_EQ(Col(qso::Last_updated), 24);
    EXPECT_EQ(model.columnCount(), 25);
}

// SetFontSize(11) makes ordinary cells 11 point; the dupe row is expected at 12, bold and red. Of
// SetColors, the second colour shows up as the cell background in the pixel check.
TEST_F(KavloDBGridTest, DrawsTheDupeRowRedBoldAndOnePointLarger) {
    AddQso(1, "Q0AAA", 2, 345);
    AddQso(2, "Q0BBB", 2, 120);
    TKavloDBGrid grid;
    grid.SetFontSize(11);
    grid.SetColors(Qt::darkBlue, Qt::yellow);
    Attach(grid);
    grid.SetDupeSentNumber(2);
    const LogGridModel& model = grid.Model();
    const QModelIndex dupe = model.index(1, Col(qso::Call));
    const QModelIndex other = model.index(0, Col(qso::Call));
    EXPECT_EQ(model.data(dupe, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    const QFont dupeFont = model.data(dupe, Qt::FontRole).value<QFont>();
    EXPECT_TRUE(dupeFont.bold());
    EXPECT_EQ(dupeFont.pointSize(), 12);
    EXPECT_FALSE(model.data(other, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.data(other, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(model.data(other, Qt::FontRole).value<QFont>().pointSize(), 11);

    // What reaches the screen: red text only in the dupe row, on the chosen background.
    grid.GoToSentNumber(1);
    grid.clearSelection();
    const QImage image = grid.viewport()->grab().toImage();
    // Counts the pixels of one cell that match a colour test, with the cell rectangle clipped to
    // the grabbed image so a partly visible cell cannot index outside it.
    const auto count = [&](const QModelIndex& index, auto match) {
        int n = 0;
        const QRect rect = grid.visualRect(index).intersected(image.rect());
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                n += match(image.pixelColor(x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    // A loose test for red, since anti-aliased text rarely hits pure red.
    const auto red = [](const QColor& c) {
        return c.red() > 180 && c.green() < 90 && c.blue() < 90;
    };
    const auto yellow = [](const QColor& c) { return c == QColor(Qt::yellow); };
    EXPECT_GT(count(dupe, red), 0);
    EXPECT_EQ(count(other, red), 0);
    // The Mode cell of the ordinary row is checked for the background colour given to SetColors.
    EXPECT_GT(count(model.index(0, Col(qso::Mode)), yellow), 0);

    // Sent number 0 turns the dupe marking off again.
    grid.SetDupeSentNumber(0);
    EXPECT_FALSE(model.data(dupe, Qt::ForegroundRole).isValid());
}

TEST_F(KavloDBGridTest, ShowsMoreColumnsWhileBrowsing) {
    TKavloDBGrid grid;
    // Nine columns in normal entry; browsing adds Date, Remarks and Operator. Every other field
    // must stay hidden in both modes.
    const std::set<std::string> normal = {
        "Time",        "Call",         "Sent_RST",          "Sent_QSO_number",
        "Mode",        "Received_RST", "Received_Exchange", "QSO_points",
        "New_Exchange"};
    std::set<std::string> browsing = normal;
    browsing.insert({"Date", "Remarks", "Operator"});
    const QStringList fields = [] {
        QStringList names;
        for (int i = 0; i < qso::FieldCount; ++i) {
            names << LogFields()[static_cast<std::size_t>(i)].name;
        }
        return names;
    }();
    // Switches on and off twice to show that leaving browsing hides exactly what it showed, each
    // time.
    for (const bool on : {true, false, true, false}) {
        grid.SetBrowsing(on);
        const auto& shown = on ? browsing : normal;
        for (const QString& field : fields) {
            const bool expected = shown.count(field.toStdString()) > 0;
            EXPECT_EQ(!grid.isColumnHidden(Col(field.toLatin1().constData())), expected)
                << field.toStdString() << (on ? " browsing" : " normal");
        }
    }
}

TEST_F(KavloDBGridTest, StoresAndRestoresTheColumnLayout) {
    IniFile ini(home_.File("Orvanto.ini"));
    TKavloDBGrid stored;
    QHeaderView& header = *stored.horizontalHeader();
    // Call moves to the first place and Mode to the fifth; Band is hidden by default yet still
    // gets width 77, to check that hidden columns keep their own width on disk.
    header.moveSection(header.visualIndex(Col(qso::Call)), 0);
    header.moveSection(header.visualIndex(Col(qso::Mode)), 4);
    header.resizeSection(Col(qso::Call), 123);
    header.resizeSection(Col(qso::Band), 77);  // hidden
    ASSERT_TRUE(stored.isColumnHidden(Col(qso::Band)));
    ASSERT_TRUE(stored.StoreLayout(ini, "LogGrid"));
    EXPECT_TRUE(stored.isColumnHidden(Col(qso::Band)));
    EXPECT_FALSE(stored.isColumnHidden(Col(qso::Call)));

    // On disk, every column numbered in created order; hidden columns with their real width.
    const IniFile onDisk(home_.File("Orvanto.ini"));
    // Column[2] is Call and Column[3] is Band by created order.
    EXPECT_EQ(onDisk.ReadInteger("LogGrid", "Column[2].Index", -1), 0);
    EXPECT_EQ(onDisk.ReadInteger("LogGrid", "Column[2].Width", -1), 123);
    EXPECT_EQ(onDisk.ReadInteger("LogGrid", "Column[3].Width", -1), 77);
    // 25 columns with an Index and a Width key each give 50 keys.
    EXPECT_EQ(onDisk.Keys("LogGrid").size(), 50);

    IniFile reread(home_.File("Orvanto.ini"));
    TKavloDBGrid restored;
    ASSERT_TRUE(restored.RestoreLayout(reread, "LogGrid"));
    // The restored grid matches the stored one in visual order and hidden state for all 25
    // columns.
    for (int column = 0; column < 25; ++column) {
        EXPECT_EQ(restored.horizontalHeader()->visualIndex(column), header.visualIndex(column))
            << "column " << column;
        EXPECT_EQ(restored.isColumnHidden(column), stored.isColumnHidden(column));
    }
    EXPECT_EQ(restored.columnWidth(Col(qso::Call)), 123);
    restored.setColumnHidden(Col(qso::Band), false);
    EXPECT_EQ(restored.columnWidth(Col(qso::Band)), 77);
}

TEST_F(KavloDBGridTest, RestoringKeepsThePresentValuesOfMissingKeys) {
    IniFile ini(home_.File("Orvanto.ini"));
    // Only the width of column 5 (Sent_RST by created order) is on disk; every other width and
    // position must keep its present value.
    ini.WriteInteger("LogGrid", "Column[5].Width", 50);
    TKavloDBGrid grid;
    grid.setColumnWidth(Col(qso::Mode), 99);
    std::vector<int> before;
    for (int column = 0; column < 25; ++column) {
        before.push_back(grid.horizontalHeader()->visualIndex(column));
    }
    ASSERT_TRUE(grid.RestoreLayout(ini, "LogGrid"));
    EXPECT_EQ(grid.columnWidth(5), 50);
    EXPECT_EQ(grid.columnWidth(Col(qso::Mode)), 99);
    for (int column = 0; column < 25; ++column) {
        EXPECT_EQ(grid.horizontalHeader()->visualIndex(column), before[column]);
    }
}

TEST_F(KavloDBGridTest, BadStoredPositionsStillGiveEveryColumnOnePlace) {
    IniFile ini(home_.File("Orvanto.ini"));
    // An unreadable index for column 0, two columns both asking for place 0, one far past the end
    // and one negative.
    ini.WriteString("LogGrid", "Column[0].Index", "x");
    ini.WriteInteger("LogGrid", "Column[1].Index", 0);
    ini.WriteInteger("LogGrid", "Column[2].Index", 0);
    ini.WriteInteger("LogGrid", "Column[3].Index", 999);
    ini.WriteInteger("LogGrid", "Column[4].Index", -5);
    ini.WriteInteger("LogGrid", "Column[6].Width", -20);
    TKavloDBGrid grid;
    const int width6 = grid.columnWidth(6);
    ASSERT_TRUE(grid.RestoreLayout(ini, "LogGrid"));
    std::vector<int> order;
    for (int visual = 0; visual < 25; ++visual) {
        order.push_back(grid.horizontalHeader()->logicalIndex(visual));
    }
    // Column 4 (-5) comes first and column 3 (999) last; columns 0, 1 and 2 keep their created
    // order, and the rest follow unchanged. Every column still has exactly one place.
    std::vector<int> expected = {4, 0, 1, 2};
    for (int column = 5; column < 25; ++column) {
        expected.push_back(column);
    }
    expected.push_back(3);
    EXPECT_EQ(order, expected);
    // A negative width is ignored and column 6 keeps the width it had.
    EXPECT_EQ(grid.columnWidth(6), width6);
}

TEST_F(KavloDBGridTest, RestoringWritesTheFileToDisk) {
    IniFile ini(home_.File("Orvanto.ini"));
    ini.WriteInteger("LogGrid", "Column[2].Width", 60);
    // The values written above stay in the in-memory IniFile while the file itself is removed, so
    // the file only comes back if RestoreLayout writes it.
    ASSERT_TRUE(QFile::remove(home_.File("Orvanto.ini")));
    TKavloDBGrid grid;
    ASSERT_TRUE(grid.RestoreLayout(ini, "LogGrid"));
    EXPECT_EQ(IniFile(home_.File("Orvanto.ini")).ReadInteger("LogGrid", "Column[2].Width", 0), 60);
}

TEST_F(KavloDBGridTest, WidensColumnsWhileBrowsingAndGoesBackToTheStoredWidths) {
    const QString longCall = QStringLiteral("Q0VERYLONGCALL");
    const QString remarks = QStringLiteral("a note as wide as the forty characters!!");
    AddQso(1, "Q0A");
    AddQso(2, longCall, 2, 0, {}, remarks);
    IniFile ini(home_.File("Orvanto.ini"));
    TKavloDBGrid grid;
    // With a layout file set, StoreLayout and RestoreLayout work without arguments against it.
    grid.SetLayoutFile(&ini);
    grid.setColumnWidth(Col(qso::Call), 20);
    grid.setColumnWidth(Col(qso::Remarks), 30);
    grid.setColumnWidth(Col(qso::Mode), 200);
    Attach(grid, {1400, 300});
    // Stores the narrow widths (Call 20, Remarks 30, Mode 200) before browsing changes them, so
    // leaving browsing can return to them.
    ASSERT_TRUE(grid.StoreLayout());
    grid.SetBrowsing(true);
    // Widening happens as rows are drawn, so grabbing the viewport paints every row and lets each
    // call cell widen its column.
    grid.viewport()->grab();  // draws every row's call cell

    const QFontMetrics metrics(grid.font());
    // Call and Remarks become at least as wide as their longest text plus 3 pixels.
    EXPECT_GE(grid.columnWidth(Col(qso::Call)), metrics.horizontalAdvance(longCall) + 3);
    EXPECT_GE(grid.columnWidth(Col(qso::Remarks)), metrics.horizontalAdvance(remarks) + 3);
    // The title counts too, and a column already wide enough keeps its width.
    const QFontMetrics titles(grid.horizontalHeader()->font());
    EXPECT_GE(grid.columnWidth(Col(qso::QSO_points)),
              titles.horizontalAdvance(QStringLiteral("QSO_points")) + 3);
    EXPECT_EQ(grid.columnWidth(Col(qso::Mode)), 200);

    // Never narrower: a column the operator made wider stays so.
    grid.setColumnWidth(Col(qso::Call), 400);
    // Refitting both rows leaves the widened 400-pixel Call column as it is, since fitting only
    // ever widens.
    grid.FitRowWhileBrowsing(0);
    grid.FitRowWhileBrowsing(1);
    EXPECT_EQ(grid.columnWidth(Col(qso::Call)), 400);

    grid.SetBrowsing(false);
    // Restoring after browsing brings back the stored 20 for Call and hides Remarks again with its
    // stored width of 30.
    ASSERT_TRUE(grid.RestoreLayout());
    EXPECT_EQ(grid.columnWidth(Col(qso::Call)), 20);
    EXPECT_TRUE(grid.isColumnHidden(Col(qso::Remarks)));
    grid.setColumnHidden(Col(qso::Remarks), false);
    EXPECT_EQ(grid.columnWidth(Col(qso::Remarks)), 30);
}

TEST_F(KavloDBGridTest, DoesNotWidenInNormalEntry) {
    AddQso(1, "Q0VERYLONGCALL");
    TKavloDBGrid grid;
    grid.setColumnWidth(Col(qso::Call), 20);
    Attach(grid);
    // Painting every row in normal entry leaves the 20-pixel Call column as it is.
    grid.viewport()->grab();
    EXPECT_EQ(grid.columnWidth(Col(qso::Call)), 20);
}

TEST_F(KavloDBGridTest, PlacesEntryControlsUnderTheVisibleColumnsInDisplayOrder) {
    TKavloDBGrid grid;
    const struct {
        const char* field;
        int width;
    } widths[] = {{qso::Time, 40},
                  {qso::Call, 80},
                  {qso::Sent_RST, 30},
                  {qso::Sent_QSO_number, 35},
                  {qso::Mode, 45},
                  {qso::Received_RST, 30},
                  {qso::Received_Exchange, 40}};
    for (const auto& w : widths) {
        grid.setColumnWidth(Col(w.field), w.width);
    }
    QHeaderView& header = *grid.horizontalHeader();
    // Moves Mode to Call's place, so the expected placements follow display order: Time, Mode,
    // Call and so on.
    header.moveSection(header.visualIndex(Col(qso::Mode)), header.visualIndex(Col(qso::Call)));
    // Each control sits on its column's left edge, found where the grid draws the column (after
    // the frame and the row indicator); the first reaches from 1 to its column's right edge.
    const auto left = [&grid](const char* field) {
        // The viewport's x is where the frame and row indicator end, so adding the column's
        // viewport position gives its left edge in grid coordinates.
        return grid.viewport()->x() + grid.columnViewportPosition(Col(field));
    };
    const std::vector<EntryPlacement> expected = {
        {"Time", 1, left(qso::Time) + 40 - 1},
        {"Mode", left(qso::Mode), 45},
        {"Call", left(qso::Call), 80},
        {"Sent_RST", left(qso::Sent_RST), 30},
        {"Sent_QSO_number", left(qso::Sent_QSO_number), 35},
        {"Received_RST", left(qso::Received_RST), 30},
        {"Received_Exchange", left(qso::Received_Exchange), 50}};
    EXPECT_GT(grid.viewport()->x(), 1) << "the first column starts after the row indicator";
    EXPECT_EQ(grid.EntryPlacements(), expected);
}

TEST_F(KavloDBGridTest, FollowsTheTableCursorBothWays) {
    for (int number = 1; number <= 5; ++number) {
        AddQso(number, QStringLiteral("Q0N%1").arg(number));
    }
    TKavloDBGrid grid;
    Attach(grid);
    EXPECT_EQ(grid.currentIndex().row(), 4);  // SelectBand leaves the table on its last row
    EXPECT_EQ(grid.Model().headerData(4, Qt::Vertical).toString(), LogGridModel::kIndicator);

    // GoToSentNumber moves the table and the grid together; for an unknown number such as 99 the
    // cursor stays on QSO 2.
    grid.GoToSentNumber(2);
    EXPECT_EQ(log_.AsInteger(u"Sent_QSO_number"), 2);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    grid.GoToSentNumber(99);
    EXPECT_EQ(log_.AsInteger(u"Sent_QSO_number"), 2);

    const QRect cell = grid.visualRect(grid.Model().index(3, Col(qso::Sent_RST)));
    // A click on row 3 moves the table to QSO 4, records the clicked column's title (RSTs for
    // Sent_RST) and moves the row indicator from row 4 to row 3.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(log_.AsInteger(u"Sent_QSO_number"), 4);
    EXPECT_EQ(grid.LastClickedTitle(), "RSTs");
    EXPECT_EQ(grid.Model().headerData(3, Qt::Vertical).toString(), LogGridModel::kIndicator);
    EXPECT_EQ(grid.Model().headerData(4, Qt::Vertical).toString(), "");

    // GoToLastRow puts the table on RecNo 5, whose numbering starts at 1, and the grid on row 4,
    // whose numbering starts at 0.
    grid.GoToLastRow();
    EXPECT_EQ(log_.RecNo(), 5);
    EXPECT_EQ(grid.currentIndex().row(), 4);
}

TEST_F(KavloDBGridTest, MenuItemsAndDoubleClickAskForTheirCommands) {
    AddQso(1, "Q0A");
    TKavloDBGrid grid;
    Attach(grid);
    QSignalSpy announce(&grid, &TKavloDBGrid::AnnounceSpotRequested);
    QSignalSpy sked(&grid, &TKavloDBGrid::SendSkedInfoRequested);
    QSignalSpy edit(&grid, &TKavloDBGrid::EditRequested);
    QStringList texts;
    // Triggers each popup action once, in menu order, and expects one signal for each.
    for (QAction* action : grid.PopupMenu().actions()) {
        texts << action->text();
        action->trigger();
    }
    EXPECT_EQ(texts, QStringList({"Announce spot", "Send sked info", "Edit QSO"}));
    EXPECT_EQ(announce.count(), 1);
    EXPECT_EQ(sked.count(), 1);
    EXPECT_EQ(edit.count(), 1);

    const QRect cell = grid.visualRect(grid.Model().index(0, Col(qso::Received_RST)));
    // A double-click also asks for editing and records RSTr as the clicked title; with
    // NoEditTriggers it opens no cell editor.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(edit.count(), 2);
    EXPECT_EQ(grid.LastClickedTitle(), "RSTr");
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(KavloDBGridTest, DeletesARowOnlyWhenConfirmed) {
    for (int number = 1; number <= 3; ++number) {
        AddQso(number, QStringLiteral("Q0N%1").arg(number));
    }
    TKavloDBGrid grid;
    Attach(grid);
    QSignalSpy deleted(&grid, &TKavloDBGrid::RowDeleted);
    int asked = 0;
    bool answer = false;
    grid.ConfirmDelete = [&] {
        ++asked;
        return answer;
    };
    grid.GoToSentNumber(2);
    // Ctrl+Delete asks ConfirmDelete first; a false answer leaves all 3 QSOs in place.
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(log_.RecordCount(), 3);
    answer = true;
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(asked, 2);
    // With a true answer the current QSO 2 is deleted, RowDeleted fires once and the model drops
    // to 2 rows.
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(grid.Model().rowCount(), 2);
    EXPECT_FALSE(log_.Locate("Sent_QSO_number", {2}));
}

TEST_F(KavloDBGridTest, CountsTheRowsThatFitForPaging) {
    for (int number = 1; number <= 40; ++number) {
        AddQso(number, QStringLiteral("Q0N%1").arg(number));
    }
    TKavloDBGrid grid;
    Attach(grid, {600, 200});
    // Starting from the top puts row 0 at the viewport's upper edge, so the count measures whole
    // rows from there.
    grid.scrollToTop();
    const int rows = grid.VisibleRowCount();
    const int height = grid.viewport()->height();
    ASSERT_GT(rows, 1);
    // The last counted row ends inside the viewport, and the next one would cross its bottom edge.
    EXPECT_LE(grid.rowViewportPosition(rows - 1) + grid.rowHeight(rows - 1), height);
    EXPECT_GT(grid.rowViewportPosition(rows) + grid.rowHeight(rows), height);
}

}  // namespace
}  // namespace orvanto
