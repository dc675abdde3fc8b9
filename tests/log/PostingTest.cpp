/*
 * Exercises posting a QSO from the entry line. Each entry is built with its mode's default reports
 * and the next sent number. PostQso then scores it against the code-2 rules with own exchange 85,
 * stores it in a log table on disk, and updates the band totals and the band-map requests. Every
 * test starts from a fresh temporary log, so numbers, times and totals begin at nothing. One
 * PostingState carries the previous frequency and the band-map switch from post to post, so the
 * order of posts within a test matters.
 */
#include "db/DbError.h"
#include "db/TableEngine.h"
#include "log/Contest.h"
#include "log/ContestRules.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "log/Posting.h"
#include "log/Score.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace orvanto;

namespace {
const QString k35 = QStringLiteral("3,5 MHz");
// Fixed posting time handed to every post, so Last_updated and the CQ-frequency band-map request
// can be compared exactly; its 07:31 shows up there, while the QSOs themselves carry 07:00, 07:01
// and so on.
const QDateTime kNow(QDate(2024, 3, 9), QTime(7, 31, 12), Qt::UTC);
}  // namespace

class PostingTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateLogTable(engine_, dir_.filePath("log.dat"));
        ASSERT_TRUE(OpenLogTable(log_, dir_.path(), "log").opened);
        SelectBand(log_, k35);
        // Code 2 matches RulesForCode(2) in Post, so the contest record and the rules used for
        // scoring agree.
        contest_.ContestTypeCode = 2;
    }

    QsoEntry Entry(const QString& call, const QString& exchange, const QString& mode,
                   double kHz = 3550) {
        QsoEntry entry;
        entry.date = kNow.date();
        // Each call advances the minute, so the entries of one test get 07:00, 07:01, and so on,
        // in the order they are built.
        entry.time = QTime(7, minute_++);
        entry.band = k35;
        entry.frequencyKHz = kHz;
        entry.sentNumber = NextQsoNumber(log_);
        entry.call = call;
        entry.mode = mode;
        ReportDefaults reports;
        ReportDefaultsForMode(mode, reports);
        entry.sentRst = reports.sent;
        entry.receivedRst = reports.received;
        entry.exchange = exchange;
        entry.operatorCall = QStringLiteral("Q0OP");
        return entry;
    }

    // Every post uses the code-2 rules, own exchange 85 and the fixed time kNow; whether the QSO
    // is a duplicate is decided by the caller, not detected here.
    PostResult Post(const QsoEntry& entry, bool duplicate = false) {
        return PostQso(entry, duplicate, store_, contest_, RulesForCode(2), QStringLiteral("85"),
                       state_, kNow);
    }

    // Band 16 is the band of k35, where every entry of this fixture is posted.
    TBandInfo& Band() { return contest_.Band(16); }

    QTemporaryDir dir_;
    TableEngine engine_{dir_.filePath("Temp")};
    Table log_{engine_};
    LogStore store_{log_, engine_};
    TContest contest_;
    PostingState state_;
    int minute_ = 0;
};

TEST_F(PostingTest, ValidEntriesNeedACallOfThreeWithoutPatternAndAnExchange) {
    // Q0 is too short, S5?A carries a ?, and the last entry has no exchange, so only the first
    // entry is valid.
    EXPECT_TRUE(IsValidEntry(Entry("Q0A", "72", "CW")));
    EXPECT_FALSE(IsValidEntry(Entry("Q0", "72", "CW")));
    EXPECT_FALSE(IsValidEntry(Entry("S5?A", "72", "CW")));
    EXPECT_FALSE(IsValidEntry(Entry("Q0ABC", "", "CW")));
}

TEST_F(PostingTest, ReportDefaultsFollowTheMode) {
    struct Case {
        const char* mode;
        const char* sent;
        const char* received;
    };
    for (const Case& c :
         {Case{"SSB", "59", "59"}, Case{"FM", "59", "59"}, Case{"AM", "59", "59"},
          Case{"S/C", "599", "59"}, Case{"C/S", "59", "599"}, Case{"CW", "599", "599"}}) {
        ReportDefaults reports;
        // Only RTTY has no defaults; the mixed modes give 599 on their CW side, sent for S/C and
        // received for C/S.
        ASSERT_TRUE(ReportDefaultsForMode(QString::fromLatin1(c.mode), reports)) << c.mode;
        EXPECT_EQ(reports.sent, c.sent) << c.mode;
        EXPECT_EQ(reports.received, c.received) << c.mode;
    }
    ReportDefaults unchanged;
    EXPECT_FALSE(ReportDefaultsForMode("RTTY", unchanged));
}

TEST_F(PostingTest, FirstQsoScoresWithTheOwnKeyAndIsStoredWithAllItsValues) {
    // Prefix and portable suffix are stripped from the base call. CW earns 2 points; the own key
    // 85-CW and 72-CW make 2 multipliers, so the score is 2 × 2 = 4.
    const PostResult result = Post(Entry("QA/Q0XYZ/P", "72", "CW"));
    const QsoRecord& qso = result.record;
    EXPECT_EQ(qso.QSO_points, 2);
    EXPECT_EQ(qso.New_Exchange, "N");
    EXPECT_EQ(qso.Duplicate_QSO, "");
    EXPECT_EQ(Band().CwMultipliers, 2);  // "85-CW" and "72-CW"
    EXPECT_EQ(Band().Score, 4);
    EXPECT_EQ(Band().QsoCount, 1);

    log_.First();
    // Read back from the file, so the stored fields are checked and not only the returned record.
    const QsoRecord stored = QsoRecord::FromDataset(log_);
    EXPECT_EQ(stored.BaseCall, "Q0XYZ");
    EXPECT_EQ(stored.Freq, "3550");
    EXPECT_EQ(stored.Sent_QSO_number, 1);
    EXPECT_EQ(stored.Time, QTime(7, 0));
    EXPECT_EQ(stored.Sent_RST, "599");
    // The entry has no received number or locator, so these stay empty and the distance stays 0.
    EXPECT_FALSE(stored.Received_QSO_number.has_value());
    EXPECT_EQ(stored.Received_WWL, "");
    EXPECT_EQ(stored.QSO_distance, 0);
    EXPECT_EQ(stored.Operator, "Q0OP");
    EXPECT_EQ(stored.Last_updated, kNow.toLocalTime());
}

TEST_F(PostingTest, DuplicateScoresNothingAndIsMarked) {
    Post(Entry("Q0ABC", "72", "CW"));
    const TBandInfo before = Band();
    // Marked as a duplicate by the caller: it is stored with D and 0 points, and of the band
    // totals only QsoCount grows.
    const PostResult dupe = Post(Entry("Q0ABC", "72", "CW"), true);
    EXPECT_EQ(dupe.record.Duplicate_QSO, "D");
    EXPECT_EQ(dupe.record.QSO_points, 0);
    EXPECT_EQ(dupe.record.New_Exchange, "");
    EXPECT_EQ(Band().Score, before.Score);
    EXPECT_EQ(Band().ValidQsos, before.ValidQsos);
    EXPECT_EQ(Band().QsoCount, 2);
}

TEST_F(PostingTest, KeyViolationLeavesTotalsAndStateUnchanged) {
    QsoEntry entry = Entry("Q0ABC", "72", "CW");
    Post(entry);
    const TBandInfo before = Band();
    const double previous = state_.previousFrequency;
    // The entry still carries sent number 1, already stored by the first post, so the second post
    // must fail.
    entry.exchange = QStringLiteral("55");  // a new multiplier, were it stored
    entry.frequencyKHz = 3560;
    EXPECT_THROW(Post(entry), DbError);
    // Nothing may be counted before the row is stored: the band, the previous frequency and the
    // row count all stay as they were after the first post.
    EXPECT_EQ(Band(), before);
    EXPECT_EQ(state_.previousFrequency, previous);
    EXPECT_EQ(log_.RecordCount(), 1);
}

TEST_F(PostingTest, TwoQsosOnOneFrequencyMakeItTheCqFrequency) {
    const PostResult first = Post(Entry("Q0AAA", "72", "CW", 3512.5));
    // A single QSO on a frequency does not make it the CQ frequency.
    EXPECT_EQ(Band().CQFrequency, 0);
    ASSERT_EQ(first.bandMap.size(), 2u);  // worked station, and again without the exchange
    EXPECT_EQ(first.bandMap[0], (BandMapRequest{"Q0AAA", "07:00", "Q", "72", "3512.5"}));
    EXPECT_EQ(first.bandMap[1], (BandMapRequest{"Q0AAA", "07:00", "Q", "", "3512.5"}));

    const PostResult second = Post(Entry("Q0BBB", "60", "CW", 3512.5));
    // The second QSO on 3512.5 makes it the CQ frequency; its second request announces it at the
    // posting time 07:31 instead of repeating the station.
    EXPECT_EQ(Band().CQFrequency, 3512.5);
    ASSERT_EQ(second.bandMap.size(), 2u);
    EXPECT_EQ(second.bandMap[0].call, "Q0BBB");
    EXPECT_EQ(second.bandMap[1], (BandMapRequest{"CQ FREQUENCY", "07:31", "Q", "", "3512.5"}));

    // On the CQ frequency itself nothing more goes to the band map.
    EXPECT_TRUE(Post(Entry("Q0CCC", "61", "CW", 3512.5)).bandMap.empty());
    // With the switch off, a QSO away from the CQ frequency gets a single request.
    state_.addQsosToBandMap = false;
    EXPECT_EQ(Post(Entry("Q0DDD", "62", "CW", 3530)).bandMap.size(), 1u);
}

TEST_F(PostingTest, NumbersFollowTheBandAfterADeletion) {
    Post(Entry("Q0AAA", "72", "CW"));
    Post(Entry("Q0BBB", "73", "CW"));
    EXPECT_EQ(NextQsoNumber(log_), 3);
    log_.First();
    log_.Delete();
    // With one of the two rows deleted, the next number drops back to 2.
    EXPECT_EQ(NextQsoNumber(log_), 2);
}

TEST_F(PostingTest, FreqFieldTextIsThePlainDecimalNumber) {
    // No exponent and no trailing zeros, even for 248000000 kHz.
    EXPECT_EQ(FreqFieldText(3550), "3550");
    EXPECT_EQ(FreqFieldText(144300.25), "144300.25");
    EXPECT_EQ(FreqFieldText(248000000), "248000000");
    EXPECT_EQ(FreqFieldText(0), "0");
}

// Band-map entries and spot announcements: fixed notation down to the hertz on every band,
// microwaves included, where seven significant digits would round or turn to an exponent.
TEST(BandMapFrequencyTest, IsFixedWithItsDecimalsOnEveryBand) {
    struct Case {
        double kHz;
        const char* text;
    };
    // Three decimals of kHz are hertz; 144300.1 + 1e-9 must still read 144300.1, so an error below
    // the hertz is rounded away and trailing zeros are cut.
    for (const Case& c : {
             Case{3550, "3550"},
             Case{144300.5, "144300.5"},
             Case{1296205.55, "1296205.55"},
             Case{5760100.125, "5760100.125"},
             Case{10368200.5, "10368200.5"},
             Case{10368200, "10368200"},
             Case{248000000.001, "248000000.001"},
             Case{144300.1 + 1e-9, "144300.1"},
             Case{0, "0"},
         }) {
        EXPECT_EQ(BandMapFrequency(c.kHz), QString::fromLatin1(c.text)) << c.text;
    }
}
