#include "app/FrequencyList.h"

#include <gtest/gtest.h>

namespace orvanto {
namespace {

// A list whose clock the test moves by hand.
class FrequencyListTest : public ::testing::Test {
protected:
    FrequencyListTest() { list_.SetMaxAgeMinutes(10); }

    void Minutes(int minutes) { now_ = now_.addSecs(qint64{minutes} * 60); }

    QStringList Ids() const {
        QStringList ids;
        for (const TFrequency& e : list_.Entries()) {
            ids << e.id;
        }
        return ids;
    }

    QDateTime now_{QDate(2007, 11, 15), QTime(12, 0), Qt::UTC};
    FrequencyList list_{[this] { return now_; }};
};

TEST_F(FrequencyListTest, OrdersByBandThenIdIgnoringCase) {
    list_.Report(16, "zeta", 3550.0);
    list_.Report(3, "S59B", 144300.0);
    list_.Report(3, "s59a", 144310.0);
    list_.Report(1, "Q0X", 50100.0);
    list_.Report(3, "S59C", 144320.0);
    EXPECT_EQ(Ids(), (QStringList{"Q0X", "s59a", "S59B", "S59C", "zeta"}));

    // A station that changes band moves with it and keeps one entry.
    list_.Report(16, "S59B", 3560.0);
    EXPECT_EQ(Ids(), (QStringList{"Q0X", "s59a", "S59C", "S59B", "zeta"}));
    const TFrequency& moved = list_.Entries()[3];
    EXPECT_EQ(moved.band, 16);
    EXPECT_DOUBLE_EQ(moved.frequency, 3560.0);
    EXPECT_EQ(moved.lastReport, now_);
}

TEST_F(FrequencyListTest, AnEntryAgesOutOnlyWhenALaterReportComes) {
    list_.Report(3, "A", 144300.0);
    Minutes(5);
    list_.Report(3, "B", 144310.0);
    Minutes(6);  // A is 11 minutes old, B 6
    EXPECT_EQ(Ids(), (QStringList{"A", "B"})) << "no report, no ageing";

    list_.Report(5, "C", 432200.0);
    EXPECT_EQ(Ids(), (QStringList{"B", "C"}));

    Minutes(4);  // B exactly 10 minutes old: not yet older than the limit
    list_.Report(5, "C", 432210.0);
    EXPECT_EQ(Ids(), (QStringList{"B", "C"}));

    Minutes(1);
    list_.Report(5, "C", 432220.0);
    EXPECT_EQ(Ids(), (QStringList{"C"}));
}

TEST_F(FrequencyListTest, RefreshingAStationKeepsItAlive) {
    list_.Report(3, "A", 144300.0);
    list_.Report(3, "B", 144310.0);
    Minutes(8);
    list_.Report(3, "A", 144305.0);
    Minutes(8);  // A 8 minutes old, B 16
    list_.Report(3, "A", 144306.0);
    EXPECT_EQ(Ids(), (QStringList{"A"}));
    EXPECT_DOUBLE_EQ(list_.Entries()[0].frequency, 144306.0);
}

TEST_F(FrequencyListTest, ExpiredEntriesGoWhereverTheySortAgainstTheReporter) {
    list_.Report(1, "A", 50100.0);
    list_.Report(3, "B", 144300.0);
    list_.Report(5, "C", 432100.0);
    Minutes(20);
    // A reports first in the list: the expired entries behind it go as well.
    list_.Report(1, "A", 50110.0);
    EXPECT_EQ(Ids(), (QStringList{"A"}));

    list_.Report(3, "B", 144300.0);
    list_.Report(5, "C", 432100.0);
    Minutes(20);
    // C moves from the end to the front: A and B, passed on the way, go.
    list_.Report(1, "C", 50050.0);
    EXPECT_EQ(Ids(), (QStringList{"C"}));
}

}  // namespace
}  // namespace orvanto
