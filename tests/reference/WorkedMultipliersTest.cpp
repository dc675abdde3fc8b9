#include "reference/WorkedMultipliers.h"

#include "reference/MultiplierLog.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace orvanto;

namespace {

class WorkedMultipliersTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    TableEngine engine_{dir_.filePath("Temp")};
    Query query_{engine_};
};

TEST_F(WorkedMultipliersTest, CountsExchangesWithPointsAndTheOwnOneInEachModeWorked) {
    const QString both = WriteMultiplierLog(engine_, dir_.filePath("both.dat"),
                                            {{"CW", "72", 2},
                                             {"CW", "05", 2},
                                             {"CW", "5", 2},     // the same number as "05"
                                             {"SSB", "72", 1},
                                             {"CW", "88", 0},    // no points: not worked
                                             {"SSB", "ab", 1},   // not a number
                                             {"SSB", "150", 1},  // beyond 99
                                             {"FM", "33", 1},    // neither grid
                                             {"SSB", " 9", 1}});
    const QString ssbOnly =
        WriteMultiplierLog(engine_, dir_.filePath("ssb.dat"), {{"SSB", "40", 1}});
    const QString zeroPointsOnly =
        WriteMultiplierLog(engine_, dir_.filePath("zero.dat"), {{"CW", "40", 0}});
    struct Case {
        QString table;
        QString own;
        std::set<int> cw;
        std::set<int> ssb;
    };
    const Case cases[] = {
        {both, "85", {5, 72, 85}, {9, 72, 85}},
        {both, "88", {5, 72, 88}, {9, 72, 88}},
        // Only a mode the log holds gets the own number.
        {ssbOnly, "85", {}, {40, 85}},
        // Any QSO in the mode counts for the own number, even one without points.
        {zeroPointsOnly, "85", {85}, {}},
        // An own number not set yet, empty or not a number lights nothing.
        {both, "-1", {5, 72}, {9, 72}},
        {both, "", {5, 72}, {9, 72}},
        // Whatever it holds, the own exchange is one value: a quote cannot change the query.
        {both, "85' OR '1'='1", {5, 72}, {9, 72}},
        {both, "1', '2' FROM \"both.dat\" UNION SELECT 'CW', '77", {5, 72}, {9, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own.toStdString());
        const WorkedMultipliers worked = ReadWorkedMultipliers(query_, c.table, c.own);
        EXPECT_EQ(worked.cw, c.cw);
        EXPECT_EQ(worked.ssb, c.ssb);
    }
}

TEST_F(WorkedMultipliersTest, ATableFileNamedWithAQuoteIsReadAndAMissingOneIsAnError) {
    const QString quoted =
        WriteMultiplierLog(engine_, dir_.filePath("it\"s.dat"), {{"CW", "12", 2}});
    EXPECT_EQ(ReadWorkedMultipliers(query_, quoted, "34").cw, (std::set<int>{12, 34}));
    EXPECT_THROW(ReadWorkedMultipliers(query_, dir_.filePath("missing.dat"), "34"), DbError);
}

}  // namespace
