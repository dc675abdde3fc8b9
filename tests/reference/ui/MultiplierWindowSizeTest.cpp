#include "reference/ui/MultiplierWindow.h"

#include "TestApp.h"
#include "db/TableEngine.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QRect>
#include <QTemporaryDir>

namespace orvanto {
namespace {

// The window asks for room for all hundred numbers of every grid shown, however the grids are
// arranged: a first size that cut off the SSB numbers 70 to 99 hid worked multipliers.
TEST(MultiplierWindowSize, HoldsEveryNumberOfTheGridsShown) {
    EnsureApp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TableEngine engine(folder.filePath(QStringLiteral("Temp")));
    T_MultiplierWindow window(engine);
    const struct {
        bool cw, ssb, horizontal;
    } arrangements[] = {{true, true, false}, {true, true, true}, {true, false, false},
                        {false, true, false}};
    for (const auto& a : arrangements) {
        window.ShowCWMultipliers1->setChecked(a.cw);
        window.ShowSSBMultipliers1->setChecked(a.ssb);
        window.Horizontal1->setChecked(a.horizontal);
        const QRect room(QPoint(0, 0), window.sizeHint());
        const QSize cell = window.Cell();
        for (const auto& place : {window.CWPlace(), window.SSBPlace()}) {
            if (place.shown) {
                // Number 99: the last row's last column.
                const QRect last(place.firstNumber + QPoint(9 * cell.width(), 9 * cell.height()),
                                 cell);
                EXPECT_TRUE(room.contains(last))
                    << "cw " << a.cw << " ssb " << a.ssb << " horizontal " << a.horizontal;
            }
        }
    }
}

}  // namespace
}  // namespace orvanto
