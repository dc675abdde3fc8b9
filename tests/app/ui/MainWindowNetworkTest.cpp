// The network's windows as the operator meets them in the main window: spots taken from the
// band map and the packet spots, announcing a QSO of the log, the entry line's band-map command
// and the default cluster of the options.
#include "app/ui/Orvanto.h"

#include "app/Program.h"
#include "app/ui/KavloDockGroup.h"
#include "app/ui/Options.h"
#include "log/DatabaseTables.h"
#include "log/QsoRecord.h"
#include "log/ui/EntryLinePopup.h"
#include "log/ui/KavloDBGrid.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "net/SpotRecord.h"
#include "net/ui/AddSpot.h"
#include "net/ui/BandMap.h"
#include "net/ui/PacketSpots.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "StartedContest.h"
#include "TestApp.h"
#include "TestHome.h"

using namespace orvanto;

namespace {

class MainWindowNetworkTest : public StartedContest {
protected:

    void LogQso(const QString& call, const QString& exchange) {
        Log().CallField()->setFocus();
        QTest::keyClicks(Log().CallField(), call);
        QTest::keyClick(Log().CallField(), Qt::Key_Return);
        QTest::keyClicks(Log().ExchangeField(), exchange);
        QTest::keyClick(Log().ExchangeField(), Qt::Key_Return);
    }

    // A tool window floating on its own, active, with the keyboard in the widget.
    void FloatAndFocus(const char* section, QWidget* widget) {
        auto* group = Window().findChild<TKavloDockGroup*>(QString::fromLatin1(section));
        ASSERT_NE(group, nullptr) << section;
        group->show();
        group->setFloating(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(group));
        group->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(group));
        widget->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }

    bool CallFieldHasTheKeyboard() {
        return QTest::qWaitFor(
            [&] {
                return QApplication::activeWindow() == &Window() &&
                       QApplication::focusWidget() == Log().CallField();
            },
            5000);
    }

    // Answers the next modal dialog with OK.
    static void AcceptNextDialog() {
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->accept();
            }
        });
    }

};

// A double click on a spot, in the band map or the packet spots floating beside the main
// window, puts the call into the call field and the keyboard there: the next keys are the
// operator's exchange, not lost in the spot window.
TEST_F(MainWindowNetworkTest, ADoubleClickedSpotLeavesTheKeyboardInTheCallField) {
    ASSERT_TRUE(TheProgram().Network().Spots().AddSpot(
        QStringLiteral("S51ZZ"), QStringLiteral("12:00"), QStringLiteral("3551"), QString(),
        QStringLiteral("Q0SPT"), SpotRecord::kCluster));
    auto* bandMap = Window().findChild<T_BandMap*>();
    auto* packetSpots = Window().findChild<T_PacketSpots*>();
    ASSERT_NE(bandMap, nullptr);
    ASSERT_NE(packetSpots, nullptr);

    {
        SCOPED_TRACE("band map");
        FloatAndFocus("BandMap", bandMap->PaintBox());
        bandMap->SetMarker(3550);
        ASSERT_EQ(bandMap->Items().size(), 1U);
        const TCall& item = bandMap->Items().front();
        QTest::mouseDClick(bandMap->PaintBox(), Qt::LeftButton, {},
                           QPoint((item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2));
        EXPECT_TRUE(CallFieldHasTheKeyboard());
        EXPECT_EQ(Log().CallField()->text(), QStringLiteral("S51ZZ"));
    }
    Log().CallField()->clear();
    {
        SCOPED_TRACE("packet spots");
        QTableView* grid = packetSpots->Grid();
        FloatAndFocus("PacketSpots", grid);
        ASSERT_EQ(grid->model()->rowCount(), 1);
        const QRect row = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_TRUE(CallFieldHasTheKeyboard());
        EXPECT_EQ(Log().CallField()->text(), QStringLiteral("S51ZZ"));
    }
}

// "Announce spot" of the grid's pop-up announces the row the operator chose, whatever the call
// field holds and however many QSOs follow it.
TEST_F(MainWindowNetworkTest, AnnounceSpotFromTheGridAnnouncesTheSelectedQso) {
    LogQso(QStringLiteral("S51A"), QStringLiteral("72"));
    LogQso(QStringLiteral("S51B"), QStringLiteral("80"));
    LogQso(QStringLiteral("S51C"), QStringLiteral("81"));
    DXClusterLink& cluster = TheProgram().Network().Cluster();
    cluster.SetMode(DXClusterLink::MenuItem::LanBroadcast);
    QSignalSpy commands(&cluster, &DXClusterLink::ClusterCommandForNetwork);

    auto* grid = Log().findChild<TKavloDBGrid*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    const int callColumn = TKavloDBGrid::ColumnOf(QString::fromLatin1(qso::Call));
    QTest::keyClicks(Log().CallField(), QStringLiteral("S51ZZ"));
    for (const int row : {1, 0}) {
        SCOPED_TRACE(row);
        grid->setCurrentIndex(grid->model()->index(row, callColumn));
        const QString call = grid->model()->index(row, callColumn).data().toString();
        QAction* announce = nullptr;
        for (QAction* action : grid->PopupMenu().actions()) {
            if (action->text() == QStringLiteral("Announce spot")) {
                announce = action;
            }
        }
        ASSERT_NE(announce, nullptr);
        const qsizetype before = commands.size();
        AcceptNextDialog();
        announce->trigger();
        ASSERT_EQ(commands.size(), before + 1);
        const QStringList words = commands.last().at(0).toString().split(u' ');
        ASSERT_EQ(words.size(), 4);
        EXPECT_EQ(words[0], QStringLiteral("DX"));
        EXPECT_EQ(words[2], call);
        EXPECT_EQ(words[3], QStringLiteral("\r\n"));
    }
}

// "Send sked info" of the grid's pop-up offers the selected QSO, its locator and bearing,
// whatever the call field holds.
TEST_F(MainWindowNetworkTest, SendSkedInfoFromTheGridOffersTheSelectedQso) {
    LogQso(QStringLiteral("S51A"), QStringLiteral("72"));
    LogQso(QStringLiteral("S51B"), QStringLiteral("80"));
    auto* grid = Log().findChild<TKavloDBGrid*>();
    ASSERT_NE(grid, nullptr);
    const int callColumn = TKavloDBGrid::ColumnOf(QString::fromLatin1(qso::Call));
    QTest::keyClicks(Log().CallField(), QStringLiteral("S51ZZ"));
    QAction* sked = nullptr;
    for (QAction* action : grid->PopupMenu().actions()) {
        if (action->text() == QStringLiteral("Send sked info")) {
            sked = action;
        }
    }
    ASSERT_NE(sked, nullptr);
    grid->setCurrentIndex(grid->model()->index(0, callColumn));
    QString offered;
    QString remarks;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<T_AddSpot*>(QApplication::activeModalWidget())) {
            offered = dialog->Callsign()->text();
            remarks = dialog->Remarks()->text();
            dialog->reject();
        }
    });
    sked->trigger();
    EXPECT_EQ(offered, QStringLiteral("S51A"));
    EXPECT_TRUE(remarks.endsWith(QStringLiteral("° "))) << remarks.toStdString();
}

// The entry line's pop-up offers "Add to BandMap" beside the field's own commands: the call is
// heard here, a manual entry of the band map, and the entry line stays as it is.
TEST_F(MainWindowNetworkTest, TheEntryLinePopupAddsTheCallToTheBandMap) {
    const std::unique_ptr<QMenu> menu(Log().EntryPopup().MenuFor(Log().CallField()));
    EXPECT_TRUE(menu->actions().contains(Log().EntryPopup().AddToBandMapAction()));
    EXPECT_TRUE(menu->actions().contains(Log().EntryPopup().SendSkedInfoAction()));
    EXPECT_GT(menu->actions().size(), 3) << "the field's own editing commands stay";
    EXPECT_EQ(Log().CallField()->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(Log().ExchangeField()->contextMenuPolicy(), Qt::CustomContextMenu);

    Log().CallField()->setFocus();
    QTest::keyClicks(Log().CallField(), QStringLiteral("S51ZZ"));
    Log().EntryPopup().AddToBandMapAction()->trigger();
    Table& bandMap = TheProgram().Tables().BandMapTable();
    ASSERT_TRUE(bandMap.Locate(QStringLiteral("Call"), {QStringLiteral("S51ZZ")}));
    EXPECT_EQ(bandMap.AsString(u"SpotType"), QStringLiteral("M"));
    EXPECT_EQ(bandMap.AsString(u"DeCall"), QStringLiteral("S59ABC"));
    EXPECT_EQ(Log().CallField()->text(), QStringLiteral("S51ZZ"));
}

// "Set as Default" enables the main window's cluster buttons while the options are still open.
TEST_F(MainWindowNetworkTest, SetAsDefaultEnablesTheClusterButtonsAtOnce) {
    auto* dxc = Window().findChild<QToolButton*>(QStringLiteral("SpeedBtn_DXCluster"));
    auto* shDx = Window().findChild<QToolButton*>(QStringLiteral("SpeedBtn_DXClSHDX"));
    auto* spot = Window().findChild<QToolButton*>(QStringLiteral("SpeedBtn_SPOT"));
    ASSERT_TRUE(dxc != nullptr && shDx != nullptr && spot != nullptr);
    EXPECT_FALSE(dxc->isEnabled());

    T_Options& options = Window().Options();
    options.show();
    auto* host = options.findChild<QLineEdit*>(QStringLiteral("EditDXCHostName"));
    auto* list = options.findChild<QListWidget*>(QStringLiteral("ListDXClusters"));
    auto* add = options.findChild<QPushButton*>(QStringLiteral("BtnDXCAddSave"));
    auto* setDefault = options.findChild<QPushButton*>(QStringLiteral("BtnDXCSetAsDefault"));
    ASSERT_TRUE(host != nullptr && list != nullptr && add != nullptr && setDefault != nullptr);
    host->setText(QStringLiteral("127.0.0.1"));
    add->click();
    list->setCurrentRow(0);
    setDefault->click();
    EXPECT_TRUE(options.isVisible());
    EXPECT_TRUE(dxc->isEnabled());
    EXPECT_TRUE(shDx->isEnabled());
    EXPECT_TRUE(spot->isEnabled());
    options.hide();
}

}  // namespace
