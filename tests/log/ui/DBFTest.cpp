/*
 * Drives the DBF window over a real table engine in a temporary home directory. Each test builds
 * T_DBF over the fixture's DatabaseTables, optionally writes an input file or fills the log table,
 * and then checks tabs, filters, navigator, band query and the last tab through the window's
 * accessors. The in-memory tables come up through tables_.OpenTables(), which returns a list of
 * problems found while loading. OpenLog fills the same table the window's log tab shows, so checks
 * on the window and on tables_ see one set of rows.
 */
#include "log/ui/DBF.h"

#include "db/TableEngine.h"
#include "log/LogTable.h"
#include "log/MemoryTables.h"
#include "log/QsoRecord.h"
#include "log/ui/DBNavigator.h"
#include "log/ui/LogGridPage.h"

#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "TestApp.h"
#include "TestHome.h"

namespace orvanto {
namespace {

// The band text written into every QSO and passed to SelectBand; it has to match the stored Band
// value exactly, comma included, or the selection finds nothing.
const QString k35 = QStringLiteral("3,5 MHz");

class DBFTest : public ::testing::Test {
protected:
    // Qt widgets can only be created once an application object exists, so this runs before any
    // test builds T_DBF.
    void SetUp() override { EnsureApp(); }

    // Writes into the test's own home directory, where the code under test looks for input such as
    // BeaconList.csv. A failed open ends only this helper through gtest's fatal assertion, not the
    // calling test.
    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(home_.File(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A log with QSOs 1..count on 3,5 MHz, open in the window's log table restricted to
    // the band.
    void OpenLog(int count) {
        CreateLogTable(engine_, home_.File("log.dat"));
        // Uses the window's own log table rather than a private Table, so the DBF log tab and
        // these checks work on the same rows and cursor.
        Table& table = tables_.TekmovanjeTable();
        ASSERT_TRUE(OpenLogTable(table, home_.Path(), "log").opened);
        for (int number = 1; number <= count; ++number) {
            QsoRecord qso;
            qso.Date = QDate(2024, 3, 9);
            // With count 3, QSO 1 is logged at 07:02, QSO 2 at 07:01 and QSO 3 at 07:00; the band
            // query test relies on this to expect Q0N3, Q0N2, Q0N1 in time order. The minute stays
            // valid while count is at most 60.
            qso.Time = QTime(7, count - number);  // later numbers at earlier times
            qso.Band = k35;
            qso.Sent_QSO_number = number;
            qso.Call = QStringLiteral("Q0N%1").arg(number);
            table.AppendRecord(qso.ToValues());
        }
        // Selecting after the appends leaves the restriction covering all count QSOs.
        SelectBand(table, k35);
    }

    // One Append/SetValue/Post cycle per spot. Duplicate_QSO is set only for a dupe and otherwise
    // left unset, which the default filter's Duplicate_QSO='' condition accepts.
    static void AddSpot(Table& bandMap, const char* call, const char* band, bool dupe = false) {
        bandMap.Append();
        bandMap.SetValue(u"Call", QString::fromLatin1(call));
        bandMap.SetValue(u"Band", QString::fromLatin1(band));
        if (dupe) {
            bandMap.SetValue(u"Duplicate_QSO", true);
        }
        bandMap.Post();
    }

    // Declaration order matters: engine_ takes its temp folder from home_.Path() and tables_ takes
    // engine_, so home_ must be built first.
    TestHome home_;
    TableEngine engine_{home_.Path() + QStringLiteral("Temp")};
    DatabaseTables tables_{engine_};
};

TEST_F(DBFTest, ShowsItsTablesOnFiveTabs) {
    T_DBF dbf(tables_);
    EXPECT_EQ(dbf.windowTitle(), "DBF");
    QStringList titles;
    for (int i = 0; i < dbf.Tabs().count(); ++i) {
        titles << dbf.Tabs().tabText(i);
    }
    EXPECT_EQ(titles, QStringList({"Log table", "Prefix table", "BandMap table", "Statistika query",
                                   "_LogForm.LogTable"}));
    EXPECT_EQ(dbf.LogTablePage().GetDataset(), &tables_.TekmovanjeTable());
    EXPECT_EQ(dbf.BandMapPage().GetDataset(), &tables_.BandMapTable());
    EXPECT_EQ(dbf.StatistikaPage().GetDataset(), &tables_.StatistikaQuery());
    // The prefix tab's navigator works on the prefix counts; its grid stays empty.
    EXPECT_EQ(dbf.PrefixTablePage().Navigator().DataSource(), &tables_.QSOsByPrefixTable());
    EXPECT_EQ(dbf.PrefixTablePage().Grid().model(), nullptr);
    // The band-map tab starts with this filter text; the filter test relies on it to keep one spot
    // of three.
    EXPECT_EQ(dbf.EditFilterBandMap().text(), "Band='144 MHz' AND Duplicate_QSO=''");
    EXPECT_EQ(dbf.CheckFilterBandMap().text(), "Filter");
    EXPECT_EQ(dbf.CheckFilterQuery().text(), "Filter");
}

TEST_F(DBFTest, OpensTheInMemoryTablesWithTheBeaconList) {
    // Header plus three data lines; the third line counting the header has an unreadable
    // frequency, so one problem is expected and two beacons load.
    WriteFile("BeaconList.csv",
              "Frequency;Band;Call;Locator\r\n"
              "144,412.5;144 MHz;Q0BCN;JN76\r\n"
              "oops;144 MHz;Q0BAD;JN76\r\n"
              "432400;432 MHz;Q0UHF;JN75\r\n");
    T_DBF dbf(tables_);
    const QStringList problems = tables_.OpenTables();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith("BeaconList.csv: Line 3")) << problems[0].toStdString();
    EXPECT_TRUE(tables_.BandMapTable().Active());
    EXPECT_TRUE(tables_.PacketSpotsTable().Active());
    EXPECT_TRUE(tables_.QSOsByPrefixTable().Active());
    EXPECT_TRUE(tables_.QSOsByPrefixTable().Filtered());
    ASSERT_EQ(tables_.BandMapTable().RecordCount(), 2);
    tables_.BandMapTable().First();
    EXPECT_EQ(tables_.BandMapTable().AsString(u"Call"), "Q0BCN");
    EXPECT_EQ(tables_.BandMapTable().AsString(u"SpotType"), "F");
    EXPECT_TRUE(tables_.PacketSpotsTable().IsEmpty());
    EXPECT_EQ(dbf.BandMapPage().Grid().model()->rowCount(), 2);

    // Opening again loads nothing twice.
    EXPECT_TRUE(tables_.OpenTables().isEmpty());
    EXPECT_EQ(tables_.BandMapTable().RecordCount(), 2);
}

TEST_F(DBFTest, WithoutABeaconListTheBandMapStartsEmpty) {
    T_DBF dbf(tables_);
    // With no beacon list there is nothing to report and no row to load, and TableLib is not
    // opened by OpenTables.
    EXPECT_TRUE(tables_.OpenTables().isEmpty());
    EXPECT_TRUE(tables_.BandMapTable().IsEmpty());
    EXPECT_FALSE(tables_.TableLib().Active());
}

TEST_F(DBFTest, BothFilterBoxesApplyTheBandMapTabsFilter) {
    T_DBF dbf(tables_);
    tables_.OpenTables();
    Table& bandMap = tables_.BandMapTable();
    AddSpot(bandMap, "Q0A", "144 MHz");
    AddSpot(bandMap, "Q0B", "144 MHz", true);
    AddSpot(bandMap, "Q0C", "432 MHz");
    QStringList errors;
    // Collects error messages instead of showing them, so the test can count them.
    dbf.ShowError = [&](const QString& message) { errors << message; };
    // The query tab's own text is never read.
    dbf.EditFilterQuery().setText("not a filter (");

    // Applies the default text: Q0A passes (144 MHz, not a dupe), Q0B fails on Duplicate_QSO and
    // Q0C fails on band, leaving 1 of 3.
    dbf.CheckFilterBandMap().setChecked(true);
    EXPECT_TRUE(bandMap.Filtered());
    EXPECT_EQ(bandMap.RecordCount(), 1);

    dbf.EditFilterBandMap().setText("Band='432 MHz'");
    // Checking the query tab's box reapplies the band-map edit's new text, so only Q0C on 432 MHz
    // remains, with no duplicate condition any more.
    dbf.CheckFilterQuery().setChecked(true);
    EXPECT_TRUE(bandMap.Filtered());
    EXPECT_EQ(bandMap.RecordCount(), 1);
    bandMap.First();
    EXPECT_EQ(bandMap.AsString(u"Call"), "Q0C");

    // Unchecking the band-map box drops the filter and all 3 spots come back.
    dbf.CheckFilterBandMap().setChecked(false);
    EXPECT_FALSE(bandMap.Filtered());
    EXPECT_EQ(bandMap.RecordCount(), 3);
    // The query tab's box reads the band-map box, which is off.
    dbf.CheckFilterQuery().setChecked(false);
    dbf.CheckFilterQuery().setChecked(true);
    EXPECT_FALSE(bandMap.Filtered());
    EXPECT_TRUE(errors.isEmpty());

    // An unknown field name is reported once through ShowError, and the message names the field.
    dbf.EditFilterBandMap().setText("Nonsense='x'");
    dbf.CheckFilterBandMap().setChecked(true);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Nonsense")) << errors[0].toStdString();
}

TEST_F(DBFTest, AQsoDeletedThroughTheLogTabIsGoneFromAnotherTableAfterItsRefresh) {
    T_DBF dbf(tables_);
    OpenLog(3);
    // A second Table on the same file, opened and band-selected the way the log window would be,
    // to show that it does not see the delete until it refreshes.
    Table logWindow(engine_);
    ASSERT_TRUE(OpenLogTable(logWindow, home_.Path(), "log").opened);
    SelectBand(logWindow, k35);
    // QSOs 1 to 3 exist, so the next number is 4.
    ASSERT_EQ(NextQsoNumber(logWindow), 4);

    TDBNavigator& navigator = dbf.LogTablePage().Navigator();
    bool confirm = false;
    navigator.ConfirmDelete = [&] { return confirm; };
    navigator.Click(TDBNavigator::Button::Prior);  // on QSO 2
    // ConfirmDelete answers false, so the first delete leaves all 3 QSOs in place.
    navigator.Click(TDBNavigator::Button::Delete);
    EXPECT_EQ(tables_.TekmovanjeTable().RecordCount(), 3);
    confirm = true;
    navigator.Click(TDBNavigator::Button::Delete);
    EXPECT_EQ(tables_.TekmovanjeTable().RecordCount(), 2);
    EXPECT_EQ(dbf.LogTablePage().Grid().model()->rowCount(), 2);

    EXPECT_EQ(logWindow.RecordCount(), 3);
    logWindow.Refresh();
    EXPECT_EQ(logWindow.RecordCount(), 2);
    // After deleting QSO 2, the QSOs numbered 1 and 3 remain, yet the next number is 3, not 4: it
    // is not the highest number plus one.
    EXPECT_EQ(NextQsoNumber(logWindow), 3);
    EXPECT_FALSE(logWindow.Locate("Sent_QSO_number", {2}));
}

TEST_F(DBFTest, NavigatorAndGridMoveTogether) {
    T_DBF dbf(tables_);
    OpenLog(4);
    TLogGridPage& page = dbf.LogTablePage();
    TDBNavigator& navigator = page.Navigator();
    navigator.Click(TDBNavigator::Button::First);
    EXPECT_EQ(page.Grid().currentIndex().row(), 0);
    EXPECT_FALSE(navigator.ButtonOf(TDBNavigator::Button::Prior)->isEnabled());
    EXPECT_TRUE(navigator.ButtonOf(TDBNavigator::Button::Last)->isEnabled());
    navigator.Click(TDBNavigator::Button::Next);
    EXPECT_EQ(page.Grid().currentIndex().row(), 1);
    // Moving the grid to its fourth row moves the table to RecNo 4, whose numbering starts at 1,
    // and disables Next on this last of 4 rows.
    page.Grid().setCurrentIndex(page.Grid().model()->index(3, 0));
    EXPECT_EQ(tables_.TekmovanjeTable().RecNo(), 4);
    EXPECT_FALSE(navigator.ButtonOf(TDBNavigator::Button::Next)->isEnabled());
}

TEST_F(DBFTest, TheBandQueryReadsTheLogTablesFileAndDoublesQuotes) {
    T_DBF dbf(tables_);
    OpenLog(3);
    dbf.SelectBandQuery(k35);
    Query& query = tables_.StatistikaQuery();
    // The query's SQL is built to read the log table's file, log.dat in the test home.
    EXPECT_TRUE(query.SQL().contains(home_.Path() + "log.dat")) << query.SQL().toStdString();
    QStringList calls;
    for (query.First(); !query.Eof(); query.Next()) {
        calls << query.AsString(u"Call");
    }
    EXPECT_EQ(calls, QStringList({"Q0N3", "Q0N2", "Q0N1"}));  // in time order
    EXPECT_EQ(dbf.StatistikaPage().Grid().model()->rowCount(), 3);

    dbf.SelectBandQuery("it's");
    // The single quote in the band text is doubled inside the SQL literal; the query still opens
    // and simply finds no rows.
    EXPECT_TRUE(query.SQL().contains("WHERE Band='it''s'")) << query.SQL().toStdString();
    EXPECT_TRUE(query.Active());
    EXPECT_EQ(query.RecordCount(), 0);
    EXPECT_EQ(dbf.StatistikaPage().Grid().model()->rowCount(), 0);
}

TEST_F(DBFTest, TheLastTabFollowsTheLogWindowsTable) {
    T_DBF dbf(tables_);
    OpenLog(2);
    Table logWindow(engine_);
    ASSERT_TRUE(OpenLogTable(logWindow, home_.Path(), "log").opened);
    int earlierCalls = 0;
    // Set before the window takes the table, to check later that the window does not replace the
    // table's own DataChanged observer.
    logWindow.DataChanged = [&] { ++earlierCalls; };
    dbf.SetLogFormTable(&logWindow);
    dbf.Tabs().setCurrentWidget(&dbf.LogFormPage());
    dbf.show();
    QAbstractItemModel* model = dbf.LogFormPage().Grid().model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->rowCount(), 2);

    QsoRecord qso;
    qso.Date = QDate(2024, 3, 9);
    qso.Time = QTime(9, 0);
    qso.Band = k35;
    qso.Sent_QSO_number = 3;
    qso.Call = QStringLiteral("Q0NEW");
    // Appending through logWindow alone is enough for the last tab's model to grow from 2 to 3
    // rows.
    logWindow.AppendRecord(qso.ToValues());
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_GT(earlierCalls, 0);  // the table's own observer still hears of it

    // A null table detaches the last tab, leaving its grid without a model.
    dbf.SetLogFormTable(nullptr);
    EXPECT_EQ(dbf.LogFormPage().Grid().model(), nullptr);
}

}  // namespace
}  // namespace orvanto
