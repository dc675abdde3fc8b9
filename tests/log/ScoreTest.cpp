/*
 * Checks the band scoring of the contest with code 2 and the score texts built from it. Totals
 * live in a TBandInfo inside TContest. ScoreNewQso adds a QSO's multiplier keys and returns its
 * points and New_Exchange mark, and AddPostedQso then brings the counts and the score up.
 * RecalculateBand rebuilds the totals by scanning the band's rows in a real log table, rewriting
 * marks that disagree. The fixture posts rows the way the entry line does and reads marks back
 * through separate table objects. The rule that lets RecalculateBand keep its totals is tested
 * case by case, as are the summary-message parser and the text formatters.
 */
#include "db/DbError.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/Bands.h"
#include "log/Contest.h"
#include "log/ContestRules.h"
#include "log/QsoRecord.h"
#include "log/Score.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <optional>
#include <stdexcept>

// Failure messages show texts as text.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace orvanto {
namespace {

// Own exchange in every test; its key is added per mode with the first QSO of that mode on the
// band.
const QString kOwnYear = QStringLiteral("85");
constexpr int kBand = 16;  // 3,5 MHz, the band the contest is worked on

const ContestRules& Rules() {
    return RulesForCode(kKvpContestCode);
}

// One row of the log: what the scoring reads from it.
struct Qso {
    // Sent number; MakeRecord also derives the time, call and locator from it.
    int number;
    const char* mode;
    const char* exchange;
    // Points and mark as stored: Append writes them as given, while Post replaces them with the
    // scored values.
    int points = 0;
    const char* mark = "";  // New_Exchange as stored
    // Distance in km, counted only for rows with points.
    int distance = 0;
    const char* band = "3,5 MHz";
};

QsoRecord MakeRecord(const Qso& qso) {
    QsoRecord record;
    record.Date = QDate(2007, 11, 4);
    // QSO n is logged at 06:00 plus n minutes, as S5<n>AB, with locator JN followed by n in four
    // digits; QSO 3 thus has S53AB and JN0003, as the ODX test expects.
    record.Time = QTime(6, 0).addSecs(60 * qso.number);
    record.Band = QString::fromLatin1(qso.band);
    record.Freq = QStringLiteral("3550");
    record.Sent_QSO_number = qso.number;
    record.Call = QStringLiteral("S5%1AB").arg(qso.number);
    record.BaseCall = record.Call;
    record.Mode = QString::fromLatin1(qso.mode);
    record.Sent_RST = QStringLiteral("59");
    record.Received_RST = QStringLiteral("59");
    record.Received_Exchange = QString::fromLatin1(qso.exchange);
    record.Received_WWL = QStringLiteral("JN%1").arg(qso.number, 4, 10, QLatin1Char('0'));
    record.QSO_points = qso.points;
    record.QSO_distance = qso.distance;
    record.New_Exchange = QString::fromLatin1(qso.mark);
    record.Operator = QStringLiteral("S57XX");
    return record;
}

// Shows only the contest band's rows, in Sent_QSO_number order, as the log does.
void ShowContestBand(Table& table) {
    const QString label = BandLabel(kBand);
    table.SetIndexName(QStringLiteral("ByBand"));
    // The end key swaps the last character for '{', which follows 'z' in ASCII, so the range from
    // "3,5 MHz" to "3,5 MH{" takes in every key that starts with the label.
    table.SetRange(label, label.chopped(1) + u'{');
}

// A contest with a real log table on disk, shown on the contest band.
class LogBandTest : public ::testing::Test {
protected:
    // Creates the log file with its full field and index layout before opening it; the contest
    // code is set to the one Rules() uses.
    LogBandTest() : engine_(dir_.path()), table_(engine_) {
        table_.SetDatabaseName(dir_.path());
        table_.SetTableName(QStringLiteral("log"));
        table_.CreateTable(LogFields(), LogIndexes());
        table_.Open();
        ShowContestBand(table_);
        contest_.ContestTypeCode = kKvpContestCode;
    }

    TBandInfo& Band() { return contest_.Band(kBand); }

    // Writes the row as given, bypassing scoring and totals, so tests can put wrong marks or
    // out-of-order rows on disk.
    void Append(const Qso& qso) { table_.AppendRecord(MakeRecord(qso).ToValues()); }

    // Posts a QSO the way the entry line does: score it, append it, bring the totals up.
    NewQsoScore Post(const Qso& qso, bool duplicate = false) {
        const QString mode = QString::fromLatin1(qso.mode);
        // ScoreNewQso adds the keys to the band before the row is written.
        const NewQsoScore score = ScoreNewQso(Band(), Rules(), kOwnYear, mode,
                                              QString::fromLatin1(qso.exchange), duplicate);
        QsoRecord record = MakeRecord(qso);
        record.QSO_points = score.points;
        record.New_Exchange = score.newExchange;
        record.Duplicate_QSO = duplicate ? QStringLiteral("D") : QString();
        AppendedRow appended;
        // The change counts just before and just after the own append go to AddPostedQso;
        // SkipRuleTest shows that a post here still lets the totals be kept, while an append
        // elsewhere in between does not.
        appended.changeBefore = table_.ChangeCount();
        table_.AppendRecord(record.ToValues());
        appended.changeAfter = table_.ChangeCount();
        // RecordCount, read after Refresh and now including this row, is passed on as the band's
        // QsoCount.
        table_.Refresh();
        AddPostedQso(Band(), table_.RecordCount(), score.points, mode, Rules(), appended);
        return score;
    }

    bool Recalculate(std::optional<int> currentSentNumber = std::nullopt) {
        return RecalculateBand(contest_, kBand, &table_, Rules(), kOwnYear, currentSentNumber);
    }

    // Resetting first means the skip rule cannot keep old totals: SkipRuleTest shows that a reset
    // band is scanned.
    bool RecalculateInFull() {
        ResetBand(contest_, kBand);
        return Recalculate();
    }

    // Opens a second table object on the log file.
    void OpenLog(Table& table) {
        table.SetDatabaseName(dir_.path());
        table.SetTableName(QStringLiteral("log"));
        table.Open();
    }

    // New_Exchange of the band's rows in Sent_QSO_number order, read through a table object
    // of its own, so only what reached the file counts.
    QStringList MarksOnDisk(const QString& band = BandLabel(kBand)) {
        Table reader(engine_);
        OpenLog(reader);
        reader.SetIndexName(QStringLiteral("ByBand"));
        reader.SetRange(band, band);
        QStringList marks;
        for (reader.First(); !reader.Eof(); reader.Next()) {
            marks << reader.AsString(qso::New_ExchangePos);
        }
        return marks;
    }

    // Writes a mark straight into the file, as an old or foreign program version might have.
    void StoreMark(int number, const QString& mark) {
        // A separate table object writes the mark, so the fixture's table_ and the kept totals
        // learn nothing of the change.
        Table writer(engine_);
        OpenLog(writer);
        ASSERT_TRUE(writer.Locate(QString::fromLatin1(qso::Sent_QSO_number), {number}));
        writer.Edit();
        writer.SetValue(qso::New_ExchangePos, mark);
        writer.Post();
    }

    QTemporaryDir dir_;
    TableEngine engine_;
    Table table_;
    TContest contest_;
};

// Reset clears every total and the multiplier set but keeps the last, CQ and transverter
// frequencies.
TEST(BandInfoTest, ResetClearsTotalsAndKeepsFrequencies) {
    TBandInfo band;
    band.LastFrequency = 3550.5;
    band.CQFrequency = 3560;
    band.TransverterOffset = -116000;
    band.Score = 119;
    band.MultiplierCount = 7;
    band.SsbMultipliers = 4;
    band.CwMultipliers = 3;
    band.DistanceSum = 800;
    band.PointSum = 17;
    band.QsoCount = 13;
    band.SsbQsos = 7;
    band.CwQsos = 5;
    band.ValidQsos = 12;
    band.AverageDistance = 67;
    band.OdxDistance = 300;
    band.OdxQsoNumber = 9;
    band.OdxLocator = QStringLiteral("JN65AA");
    band.OdxCall = QStringLiteral("S59ABC");
    band.Multipliers.Add(QStringLiteral("72-CW"));

    band.Reset();

    TBandInfo expected;
    expected.LastFrequency = 3550.5;
    expected.CQFrequency = 3560;
    expected.TransverterOffset = -116000;
    EXPECT_EQ(band, expected);
}

TEST(ContestTest, BandsAreIndexedOneToSixteen) {
    TContest contest;
    EXPECT_EQ(contest.ContestTypeCode, 0);
    contest.Band(1).Score = 1;
    contest.Band(16).Score = 16;
    EXPECT_EQ(contest.FindBand(1)->Score, 1);
    EXPECT_EQ(contest.FindBand(16)->Score, 16);
    // Indices outside 1..16 throw from Band and give null from FindBand.
    for (int index : {0, -1, 17, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(contest.Band(index), std::out_of_range);
        EXPECT_EQ(contest.FindBand(index), nullptr);
    }
}

TEST(ContestRulesTest, KvpPointsKeysAndModeTotals) {
    const ContestRules& rules = Rules();
    EXPECT_EQ(rules.code, 2);
    EXPECT_EQ(FindRules(2), &rules);
    // CW scores 2, every other mode, even an empty one, scores 1, and a duplicate scores 0. Only
    // CW and SSB have a mode total; FM, S/C and an empty mode count in neither.
    EXPECT_EQ(rules.Points(u"CW", false), 2);
    EXPECT_EQ(rules.Points(u"SSB", false), 1);
    EXPECT_EQ(rules.Points(u"FM", false), 1);
    EXPECT_EQ(rules.Points(u"", false), 1);
    EXPECT_EQ(rules.Points(u"CW", true), 0);
    EXPECT_EQ(rules.Points(u"SSB", true), 0);
    EXPECT_EQ(rules.MultiplierKey(u"72", u"CW"), QStringLiteral("72-CW"));
    EXPECT_EQ(rules.OwnKey(u"85", u"SSB"), QStringLiteral("85-SSB"));
    EXPECT_EQ(rules.TotalOf(u"CW"), ModeTotal::Cw);
    EXPECT_EQ(rules.TotalOf(u"SSB"), ModeTotal::Ssb);
    EXPECT_EQ(rules.TotalOf(u"FM"), ModeTotal::None);
    EXPECT_EQ(rules.TotalOf(u"S/C"), ModeTotal::None);
    EXPECT_EQ(rules.TotalOf(u""), ModeTotal::None);
    EXPECT_EQ(rules.ModeOf(ModeTotal::Cw), QStringLiteral("CW"));
    EXPECT_EQ(rules.ModeOf(ModeTotal::Ssb), QStringLiteral("SSB"));
    EXPECT_EQ(rules.ModeOf(ModeTotal::None), QString());
}

// The exchange is a two-digit year: a one-character exchange gets its leading 0, in the
// stored exchange and in the multiplier keys, the own one included.
TEST(ContestRulesTest, KvpExchangeIsPaddedToTwoCharacters) {
    // Only a one-character exchange is padded, a letter included; empty and longer exchanges pass
    // unchanged, and both kinds of key are built from the padded form.
    const struct {
        const char16_t* exchange;
        const char* normalized;
    } cases[] = {
        {u"5", "05"}, {u"05", "05"},   {u"0", "00"}, {u"72", "72"},
        {u"", ""},    {u"123", "123"}, {u"A", "0A"},
    };
    const ContestRules& rules = Rules();
    for (const auto& c : cases) {
        const QString exchange = QString::fromUtf16(c.exchange);
        SCOPED_TRACE(exchange.toStdString());
        EXPECT_EQ(rules.NormalizedExchange(exchange), QString::fromLatin1(c.normalized));
        EXPECT_EQ(rules.MultiplierKey(exchange, u"CW"),
                  QString::fromLatin1(c.normalized) + QStringLiteral("-CW"));
        EXPECT_EQ(rules.OwnKey(exchange, u"SSB"),
                  QString::fromLatin1(c.normalized) + QStringLiteral("-SSB"));
    }
}

// A code without rules is the caller's fault and says which code it was; 0 is the code of a
// contest record whose header was never applied.
TEST(ContestRulesTest, UnknownCodeIsAnError) {
    for (const int code : {0, 1, 3, 255, -1}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(FindRules(code), nullptr);
        try {
            RulesForCode(code);
            ADD_FAILURE() << "no error for code " << code;
        } catch (const UnknownContestError& error) {
            // The error gives the failing code back, both as a value and in its message.
            EXPECT_EQ(error.Code(), code);
            EXPECT_EQ(error.Message(), QStringLiteral("Unknown contest type code %1").arg(code));
        }
    }
    EXPECT_THROW(RulesForCode(TContest().ContestTypeCode), UnknownContestError);
}

TEST(ScoreNewQsoTest, FirstCwQsoBringsTheOwnKeyAndItsOwn) {
    TBandInfo band;
    // The first CW QSO brings two keys, the own 85-CW and 72-CW, both CW multipliers; the mark is
    // N because the received key is new.
    const NewQsoScore score =
        ScoreNewQso(band, Rules(), kOwnYear, QStringLiteral("CW"), QStringLiteral("72"), false);
    EXPECT_EQ(score.points, 2);
    EXPECT_EQ(score.newExchange, QStringLiteral("N"));
    EXPECT_EQ(band.Multipliers.Sorted(), QStringList({"72-CW", "85-CW"}));
    EXPECT_EQ(band.CwMultipliers, 2);
    EXPECT_EQ(band.SsbMultipliers, 0);
    EXPECT_EQ(band.MultiplierCount, 2);

    // One valid CW QSO of 2 points with 2 multipliers gives a score of 2 × 2 = 4.
    AddPostedQso(band, 1, score.points, QStringLiteral("CW"), Rules(), {});
    EXPECT_EQ(band.QsoCount, 1);
    EXPECT_EQ(band.PointSum, 2);
    EXPECT_EQ(band.ValidQsos, 1);
    EXPECT_EQ(band.CwQsos, 1);
    EXPECT_EQ(band.SsbQsos, 0);
    EXPECT_EQ(band.Score, 4);
}

TEST(ScoreNewQsoTest, EachKeyCountsOncePerBand) {
    struct Step {
        const char* mode;
        const char* exchange;
        int points;
        const char* mark;
        int ssbMultipliers;
        int cwMultipliers;
        int multiplierCount;
    };
    const Step steps[] = {
        {"CW", "72", 2, "N", 0, 2, 2},   // own 85-CW and 72-CW
        {"CW", "72", 2, "", 0, 2, 2},    // 72-CW again
        {"SSB", "72", 1, "N", 2, 2, 4},  // own 85-SSB and 72-SSB
        {"SSB", "85", 1, "", 2, 2, 4},   // the own key is there already
        {"FM", "60", 1, "N", 2, 2, 6},   // own 85-FM and 60-FM, in neither mode total
        {"CW", "60", 2, "N", 2, 3, 7},
    };
    // One band serves all the steps, so each step sees the keys of the steps before it;
    // MultiplierCount matches the size of the key set at every step, FM keys included.
    TBandInfo band;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.mode) + " " + step.exchange);
        const NewQsoScore score =
            ScoreNewQso(band, Rules(), kOwnYear, QString::fromLatin1(step.mode),
                        QString::fromLatin1(step.exchange), false);
        EXPECT_EQ(score.points, step.points);
        EXPECT_EQ(score.newExchange, QString::fromLatin1(step.mark));
        EXPECT_EQ(band.SsbMultipliers, step.ssbMultipliers);
        EXPECT_EQ(band.CwMultipliers, step.cwMultipliers);
        EXPECT_EQ(band.MultiplierCount, step.multiplierCount);
        EXPECT_EQ(band.Multipliers.Size(), step.multiplierCount);
    }
}

TEST(ScoreNewQsoTest, DuplicateCountsNowhere) {
    TBandInfo band;
    ScoreNewQso(band, Rules(), kOwnYear, QStringLiteral("CW"), QStringLiteral("72"), false);
    AddPostedQso(band, 1, 2, QStringLiteral("CW"), Rules(), {});
    // Snapshot after one valid CW QSO; the duplicate, though in a new mode and with a new
    // exchange, must add no keys.
    TBandInfo before = band;

    const NewQsoScore score =
        ScoreNewQso(band, Rules(), kOwnYear, QStringLiteral("SSB"), QStringLiteral("60"), true);
    EXPECT_EQ(score.points, 0);
    EXPECT_EQ(score.newExchange, QString());
    EXPECT_EQ(band, before);

    // Posting the duplicate raises only QsoCount.
    AddPostedQso(band, 2, score.points, QStringLiteral("SSB"), Rules(), {});
    before.QsoCount = 2;
    EXPECT_EQ(band, before);
}

TEST(ScoreTotalsTest, RemoveQsoFromTotals) {
    TBandInfo band;
    band.PointSum = 17;
    band.ValidQsos = 12;
    // Taking out a 2-point QSO: 17 − 2 = 15 points and 12 − 1 = 11 valid QSOs.
    RemoveQsoFromTotals(band, 2);
    EXPECT_EQ(band.PointSum, 15);
    EXPECT_EQ(band.ValidQsos, 11);
    // A duplicate is not among the valid QSOs, so taking it out leaves them alone.
    RemoveQsoFromTotals(band, 0);
    EXPECT_EQ(band.PointSum, 15);
    EXPECT_EQ(band.ValidQsos, 11);
}

TEST_F(LogBandTest, EmptyBand) {
    // An empty band still counts as recalculated; its multiplier count has a floor of 1 while the
    // key set stays empty, and the score is 0.
    EXPECT_TRUE(Recalculate());
    EXPECT_EQ(Band().Score, 0);
    EXPECT_EQ(Band().MultiplierCount, 1);
    EXPECT_EQ(Band().QsoCount, 0);
    EXPECT_TRUE(Band().Multipliers.IsEmpty());
    EXPECT_EQ(ScoreLineText(contest_, kBand),
              QStringLiteral("0 QSO's,    0 SSB QSO's,  0 CW QSO's,  0 SSB Mult,  0 CW Mult,   "
                             "Points=0"));
    contest_.ContestTypeCode = 0;
    // Code 0 selects the other form of the line, with ODX and km per QSO.
    EXPECT_EQ(ScoreLineText(contest_, kBand),
              QStringLiteral("QSO's: 0  ODX:       0 km   Points: 0   0 km/QSO"));
}

TEST_F(LogBandTest, FirstQsoAfterTheEmptyBandWasShown) {
    Recalculate();  // the multiplier count stands at its floor of 1
    // The count comes from the keys and not from the floor: two keys give 2, not 3, and the score
    // is 2 × 2 = 4.
    const NewQsoScore score = Post({1, "CW", "72"});
    EXPECT_EQ(score.points, 2);
    EXPECT_EQ(Band().CwMultipliers, 2);
    EXPECT_EQ(Band().MultiplierCount, 2);
    EXPECT_EQ(Band().Score, 4);
    // Right after its own post nothing needs scanning, so RecalculateBand keeps the totals and
    // returns false.
    EXPECT_FALSE(Recalculate());
    EXPECT_EQ(Band().Score, 4);
}

// The example of the score line: 12 QSOs, 7 in SSB and 5 in CW, 4 SSB and 3 CW multipliers.
TEST_F(LogBandTest, PostingAndFullRecalculationAgree) {
    // Seven SSB QSOs at 1 point and five CW QSOs at 2 make 17 points. SSB keys 72, 60, 91 and 85
    // and CW keys 72, 60 and 85 make 7 multipliers, so the score is 17 × 7 = 119.
    const Qso qsos[] = {
        {1, "SSB", "72"}, {2, "CW", "72"},   {3, "SSB", "72"}, {4, "SSB", "60"},
        {5, "CW", "60"},  {6, "SSB", "60"},  {7, "CW", "72"},  {8, "SSB", "91"},
        {9, "CW", "60"},  {10, "SSB", "91"}, {11, "CW", "72"}, {12, "SSB", "72"},
    };
    for (const Qso& qso : qsos) {
        Post(qso);
    }
    // The duplicate raises QsoCount to 13, but the line shows the 12 valid QSOs.
    Post({13, "CW", "33"}, true);
    Append({1, "CW", "44", 2, "N", 0, "144 MHz"});  // another band's row is not counted

    const QString line = ScoreLineText(contest_, kBand);
    EXPECT_EQ(line, QStringLiteral("12 QSO's,    7 SSB QSO's,  5 CW QSO's,  4 SSB Mult,  3 CW "
                                   "Mult,   Points=119"));
    const QStringList marksAtPosting = MarksOnDisk();
    // N marks the first QSO of each received key in its mode: QSOs 1 and 2 for 72, 4 and 5 for 60,
    // and 8 for 91; the duplicate, QSO 13, has none.
    EXPECT_EQ(marksAtPosting,
              QStringList({"N", "N", "", "N", "N", "", "", "N", "", "", "", "", ""}));
    EXPECT_EQ(Band().QsoCount, 13);

    EXPECT_TRUE(RecalculateInFull());
    EXPECT_EQ(ScoreLineText(contest_, kBand), line);
    EXPECT_EQ(Band().PointSum, 17);
    EXPECT_EQ(Band().MultiplierCount, 7);
    EXPECT_EQ(Band().QsoCount, 13);
    EXPECT_EQ(Band().Multipliers.Sorted(),
              QStringList({"60-CW", "60-SSB", "72-CW", "72-SSB", "85-CW", "85-SSB", "91-SSB"}));
    // The recount leaves the marks written at posting as they are, and the other band's row keeps
    // its own N.
    EXPECT_EQ(MarksOnDisk(), marksAtPosting);
    EXPECT_EQ(MarksOnDisk(QStringLiteral("144 MHz")), QStringList({"N"}));
}

TEST_F(LogBandTest, DistancesOdxAndAverage) {
    Append({1, "SSB", "72", 1, "N", 10});
    Append({2, "CW", "60", 2, "N", 0});
    Append({3, "CW", "61", 2, "N", 17});
    Append({4, "CW", "62", 0, "", 900});   // a duplicate is never the ODX
    Append({5, "SSB", "63", 1, "N", 17});  // no further than the ODX, so not it
    Append({6, "SSB", "64", 1, "N", 6});

    EXPECT_TRUE(Recalculate());
    // Valid rows are those with points: 10 + 0 + 17 + 17 + 6 = 50 km over 5 QSOs, an average of
    // 10.
    EXPECT_EQ(Band().DistanceSum, 50);
    EXPECT_EQ(Band().ValidQsos, 5);
    EXPECT_EQ(Band().AverageDistance, 10);
    // QSOs 3 and 5 are both 17 km away; QSO 3, the first found, stays the ODX.
    EXPECT_EQ(Band().OdxDistance, 17);
    EXPECT_EQ(Band().OdxQsoNumber, 3);
    EXPECT_EQ(Band().OdxCall, QStringLiteral("S53AB"));
    EXPECT_EQ(Band().OdxLocator, QStringLiteral("JN0003"));

    // 55 km over 5 QSOs is 11; 52 km over 4 is 13; 50 over 4 is 12.5, rounded to the even 12.
    table_.Locate(QString::fromLatin1(qso::Sent_QSO_number), {6});
    table_.Edit();
    // Zero points take row 6 out of the valid rows together with its 6 km, leaving 44 km over 4
    // QSOs.
    table_.SetValue(qso::QSO_pointsPos, 0);
    table_.Post();
    EXPECT_TRUE(RecalculateInFull());
    EXPECT_EQ(Band().ValidQsos, 4);
    EXPECT_EQ(Band().AverageDistance, 11);  // 44 / 4

    table_.Locate(QString::fromLatin1(qso::Sent_QSO_number), {1});
    table_.Edit();
    // Row 1 goes from 10 to 8 km, giving 42 km over 4 QSOs.
    table_.SetValue(qso::QSO_distancePos, 8);
    table_.Post();
    EXPECT_TRUE(RecalculateInFull());
    EXPECT_EQ(Band().DistanceSum, 42);
    EXPECT_EQ(Band().AverageDistance, 10);  // 10.5 rounds to the even 10

    table_.Locate(QString::fromLatin1(qso::Sent_QSO_number), {1});
    table_.Edit();
    // Row 1 at 12 km gives 46 km over 4 QSOs.
    table_.SetValue(qso::QSO_distancePos, 12);
    table_.Post();
    EXPECT_TRUE(RecalculateInFull());
    EXPECT_EQ(Band().AverageDistance, 12);  // 11.5 rounds to the even 12
}

TEST_F(LogBandTest, ExchangeEqualToTheOwnYear) {
    // With exchange 85 the received key is the own key 85-CW, which is added first, so posting
    // leaves no mark and one multiplier: 2 × 1 = 2.
    const NewQsoScore score = Post({1, "CW", "85"});
    EXPECT_EQ(score.points, 2);
    EXPECT_EQ(score.newExchange, QString());  // the own key came first
    EXPECT_EQ(Band().MultiplierCount, 1);
    EXPECT_EQ(Band().Score, 2);

    EXPECT_TRUE(RecalculateInFull());
    // The recount marks this row N although posting did not; the keys and the score still agree
    // with posting.
    EXPECT_EQ(MarksOnDisk(), QStringList({"N"}));
    EXPECT_EQ(Band().Multipliers.Sorted(), QStringList({"85-CW"}));
    EXPECT_EQ(Band().CwMultipliers, 1);
    EXPECT_EQ(Band().MultiplierCount, 1);
    EXPECT_EQ(Band().Score, 2);
}

TEST_F(LogBandTest, ModeEditFromCwToSsb) {
    Post({1, "CW", "72"});
    Post({2, "SSB", "60"});
    // CW 72 gives 2 points and the keys 85-CW and 72-CW; SSB 60 gives 1 point and the keys 85-SSB
    // and 60-SSB: 3 points × 4 keys.
    EXPECT_EQ(Band().Score, 3 * 4);

    // The edit of QSO 1 as the log grid makes it.
    ASSERT_TRUE(table_.Locate(QString::fromLatin1(qso::Sent_QSO_number), {1}));
    // The old points come out of the totals before the row is changed, since the recount reads
    // only the new values.
    RemoveQsoFromTotals(Band(), static_cast<int>(table_.AsInteger(qso::QSO_pointsPos)));
    table_.Edit();
    table_.SetValue(qso::ModePos, QStringLiteral("SSB"));
    table_.SetValue(qso::QSO_pointsPos, Rules().Points(u"SSB", false));
    table_.Post();
    EXPECT_TRUE(RecalculateInFull());

    // Now two SSB QSOs of 1 point each, with keys 60, 72 and 85 in SSB: 2 × 3 = 6, and both rows
    // stay first of their key.
    EXPECT_EQ(Band().PointSum, 2);
    EXPECT_EQ(Band().Multipliers.Sorted(), QStringList({"60-SSB", "72-SSB", "85-SSB"}));
    EXPECT_EQ(Band().SsbMultipliers, 3);
    EXPECT_EQ(Band().CwMultipliers, 0);
    EXPECT_EQ(Band().SsbQsos, 2);
    EXPECT_EQ(Band().CwQsos, 0);
    EXPECT_EQ(Band().Score, 2 * 3);
    EXPECT_EQ(MarksOnDisk(), QStringList({"N", "N"}));
}

TEST_F(LogBandTest, OnlyTheFirstQsoOfAKeyKeepsItsMark) {
    // Appended out of order and with the marks wrong on disk.
    Append({4, "CW", "72", 2, "N"});
    Append({2, "CW", "72", 2, ""});
    Append({3, "SSB", "72", 1, ""});
    Append({1, "CW", "33", 0, "N"});  // a duplicate never keeps a mark
    Append({5, "SSB", "72", 1, "N"});
    Append({6, "CW", "72", 2, "N"});
    Append({2, "CW", "72", 2, "N", 0, "144 MHz"});
    // Counts the DataChanged signals raised while the scan runs.
    int notifications = 0;
    table_.DataChanged = [&notifications] { ++notifications; };

    EXPECT_TRUE(Recalculate());

    // In number order: QSO 1 is a duplicate, QSOs 2 and 3 are first for 72-CW and 72-SSB, and QSOs
    // 4 to 6 repeat them; the 144 MHz row is left alone.
    EXPECT_EQ(MarksOnDisk(), QStringList({"", "N", "N", "", "", ""}));
    EXPECT_EQ(MarksOnDisk(QStringLiteral("144 MHz")), QStringList({"N"}));
    // After the scan no transaction is left open, and the table's controls are enabled again.
    EXPECT_FALSE(table_.InTransaction());
    EXPECT_FALSE(table_.ControlsDisabled());
    EXPECT_LE(notifications, 2);  // the refresh and the end of the scan, not one per edit
    // Valid QSOs 2 to 6 score 2 + 1 + 2 + 1 + 2 = 8; keys 72 and 85 in both CW and SSB make 4, so
    // the score is 8 × 4 = 32.
    EXPECT_EQ(Band().PointSum, 8);
    EXPECT_EQ(Band().ValidQsos, 5);
    EXPECT_EQ(Band().CwQsos, 3);
    EXPECT_EQ(Band().SsbQsos, 2);
    EXPECT_EQ(Band().CwMultipliers, 2);
    EXPECT_EQ(Band().SsbMultipliers, 2);
    EXPECT_EQ(Band().MultiplierCount, 4);
    EXPECT_EQ(Band().Score, 32);
}

TEST_F(LogBandTest, NothingToRecalculate) {
    Post({1, "CW", "72"});
    const TContest before = contest_;
    Table closed(engine_);
    closed.SetDatabaseName(dir_.path());
    closed.SetTableName(QStringLiteral("log"));
    // Without a table, with a table not opened, or with a band index outside 1..16, nothing is
    // counted and the contest stays as it was.
    EXPECT_FALSE(RecalculateBand(contest_, kBand, nullptr, Rules(), kOwnYear, std::nullopt));
    EXPECT_FALSE(RecalculateBand(contest_, kBand, &closed, Rules(), kOwnYear, std::nullopt));
    for (int index : {0, -1, 17}) {
        EXPECT_FALSE(RecalculateBand(contest_, index, &table_, Rules(), kOwnYear, std::nullopt));
    }
    EXPECT_EQ(contest_, before);

    Table other(engine_);
    other.SetDatabaseName(dir_.path());
    other.SetTableName(QStringLiteral("other"));
    other.CreateTable({{QStringLiteral("Name"), FieldType::String, 10}}, {});
    other.Open();
    // A table without the log fields raises an error instead of returning false.
    EXPECT_THROW(RecalculateBand(contest_, kBand, &other, Rules(), kOwnYear, std::nullopt),
                 DbError);
}

TEST_F(LogBandTest, FailedScanLeavesTheBandToBeReadAgain) {
    Append({1, "CW", "72", 2, "N"});
    Append({2, "CW", "60", 2, ""});  // the first edit comes after a row was counted
    Table locker(engine_);
    OpenLog(locker);
    // With this transaction open on another table object, the recount throws DbError.
    locker.StartTransaction();

    EXPECT_THROW(Recalculate(), DbError);
    // The failed scan leaves the band at its defaults rather than half counted, so the next call
    // reads the band again.
    EXPECT_EQ(Band(), TBandInfo());
    locker.Rollback();

    EXPECT_TRUE(Recalculate());
    EXPECT_EQ(MarksOnDisk(), QStringList({"N", "N"}));
    // Row 2 is now marked N for 60-CW; the score is 4 points × 3 keys (85-CW, 72-CW and 60-CW) =
    // 12.
    EXPECT_EQ(Band().Score, 4 * 3);
}

// Two QSOs whose exchanges may be written with and without the leading 0.
struct ExchangeCase {
    const char* name;
    Qso first;
    Qso second;
    QStringList keys;   // the band's multiplier keys, the own ones (85) included
    QStringList marks;  // New_Exchange of both
};

// Names each instance by its name field in the test output.
void PrintTo(const ExchangeCase& c, std::ostream* out) {
    *out << c.name;
}

class OneDigitExchangeTest : public LogBandTest,
                             public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(OneDigitExchangeTest, CountsOnceWhetherPostedOrRecounted) {
    const ExchangeCase& c = GetParam();
    // Posting normalises both exchanges, so 5 and 05 in one mode share a key and only the first of
    // the two is marked.
    Post(c.first);
    Post(c.second);
    EXPECT_EQ(Band().Multipliers.Sorted(), c.keys);
    EXPECT_EQ(Band().MultiplierCount, static_cast<qint32>(c.keys.size()));
    EXPECT_EQ(MarksOnDisk(), c.marks);
    const qint32 scoreAtPosting = Band().Score;

    // A log written before the exchanges were normalised may mark both QSOs new.
    StoreMark(c.second.number, QStringLiteral("N"));
    EXPECT_TRUE(RecalculateInFull());
    EXPECT_EQ(Band().Multipliers.Sorted(), c.keys);
    EXPECT_EQ(Band().MultiplierCount, static_cast<qint32>(c.keys.size()));
    EXPECT_EQ(MarksOnDisk(), c.marks);
    // The recount removes the stray N from the second row and counts the key once, so the score
    // matches the one at posting.
    EXPECT_EQ(Band().Score, scoreAtPosting);
}

// In OtherYear, 5 pads to 05 and not to 50, so the two exchanges stay distinct keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneDigitExchangeTest,
    ::testing::Values(
        ExchangeCase{
            "OneDigitThenPadded", {1, "CW", "5"}, {2, "CW", "05"}, {"05-CW", "85-CW"}, {"N", ""}},
        ExchangeCase{"PaddedThenOneDigit",
                     {1, "SSB", "05"},
                     {2, "SSB", "5"},
                     {"05-SSB", "85-SSB"},
                     {"N", ""}},
        ExchangeCase{"OtherMode",
                     {1, "CW", "5"},
                     {2, "SSB", "05"},
                     {"05-CW", "05-SSB", "85-CW", "85-SSB"},
                     {"N", "N"}},
        ExchangeCase{
            "OtherYear", {1, "CW", "5"}, {2, "CW", "50"}, {"05-CW", "50-CW", "85-CW"}, {"N", "N"}}),
    [](const ::testing::TestParamInfo<ExchangeCase>& test) { return test.param.name; });

// What happened to the log after its band was counted.
enum class Since {
    Nothing,
    PostedHere,
    DeletedAndAppendedElsewhere,  // as many rows as before
    EditedElsewhere,
    AppendedElsewhereThenPostedHere,
    Reset,
    PointSumZero,
    CurrentIsOdx,
    CurrentIsAnother,
};

struct SkipCase {
    const char* name;
    Since since;
    // Whether RecalculateBand is expected to scan the log (true) or keep its totals (false).
    bool scanned;
};

class SkipRuleTest : public LogBandTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipRuleTest, KeptTotalsAreTrustedOnlyWhileNothingElseChangedTheLog) {
    const SkipCase& c = GetParam();
    // Three valid rows; QSO 2, at 40 km, is the ODX after the first scan.
    Append({1, "CW", "72", 2, "N", 10});
    Append({2, "SSB", "60", 1, "N", 40});
    Append({3, "SSB", "61", 1, "N", 20});
    ASSERT_TRUE(Recalculate());
    ASSERT_EQ(Band().OdxQsoNumber, 2);

    Table other(engine_);
    OpenLog(other);
    const QString number = QString::fromLatin1(qso::Sent_QSO_number);
    std::optional<int> current;
    switch (c.since) {
        case Since::Nothing:
            break;
        case Since::PostedHere:
            Post({4, "CW", "73"});
            break;
        case Since::DeletedAndAppendedElsewhere:
            // The row count ends as it was, so the rule cannot rest on the count alone.
            ASSERT_TRUE(other.Locate(number, {3}));
            other.Delete();
            other.AppendRecord(MakeRecord({4, "CW", "74", 2, "N", 5}).ToValues());
            break;
        case Since::EditedElsewhere:
            ASSERT_TRUE(other.Locate(number, {1}));
            other.Edit();
            other.SetValue(qso::QSO_pointsPos, 0);
            other.Post();
            break;
        case Since::AppendedElsewhereThenPostedHere:
            other.AppendRecord(MakeRecord({4, "CW", "74", 2, "N", 5}).ToValues());
            Post({5, "CW", "75"});
            break;
        case Since::Reset:
            ResetBand(contest_, kBand);
            break;
        case Since::PointSumZero:
            Band().PointSum = 0;
            break;
        case Since::CurrentIsOdx:
            // current is the sent number of the QSO being worked on; when it is the ODX the totals
            // are rebuilt, while another QSO leaves them as they are.
            current = 2;
            break;
        case Since::CurrentIsAnother:
            current = 3;
            break;
    }
    EXPECT_EQ(Recalculate(current), c.scanned);

    // Whatever the rule decided, the totals are those of a count from scratch.
    TContest fresh;
    fresh.ContestTypeCode = kKvpContestCode;
    ASSERT_TRUE(RecalculateBand(fresh, kBand, &table_, Rules(), kOwnYear, std::nullopt));
    EXPECT_EQ(Band(), fresh.Band(kBand));
}

// Only three cases keep the totals: nothing happened, a post here, or a current QSO that is not
// the ODX.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkipRuleTest,
    ::testing::Values(SkipCase{"Nothing", Since::Nothing, false},
                      SkipCase{"PostedHere", Since::PostedHere, false},
                      SkipCase{"DeletedAndAppendedElsewhere", Since::DeletedAndAppendedElsewhere,
                               true},
                      SkipCase{"EditedElsewhere", Since::EditedElsewhere, true},
                      SkipCase{"AppendedElsewhereThenPostedHere",
                               Since::AppendedElsewhereThenPostedHere, true},
                      SkipCase{"Reset", Since::Reset, true},
                      SkipCase{"PointSumZero", Since::PointSumZero, true},
                      SkipCase{"CurrentIsOdx", Since::CurrentIsOdx, true},
                      SkipCase{"CurrentIsAnother", Since::CurrentIsAnother, false}),
    [](const ::testing::TestParamInfo<SkipCase>& test) { return test.param.name; });

TEST(AcceptBandSummaryTest, TakesTheNamedBandsTotals) {
    TContest contest;
    contest.Band(3).AverageDistance = 99;
    contest.Band(3).LastFrequency = 144300;
    contest.Band(3).Multipliers.Add(QStringLiteral("72-CW"));
    const TContest before = contest;

    // The tags name the band and its totals; everything else in that band, such as LastFrequency
    // and the keys, stays as it was.
    const QString message = QStringLiteral(
        "<band>3</band><qsosumqrb>1234</qsosumqrb><qsopoints>17</qsopoints><qsos>13</qsos>"
        "<validqsos>12</validqsos><odxcall>S59ABC</odxcall><odxwwl>JN65AA</odxwwl>"
        "<odxqrb>456</odxqrb>");
    EXPECT_EQ(AcceptBandSummary(contest, message), 3);

    TContest expected = before;
    TBandInfo& band = expected.Band(3);
    band.DistanceSum = 1234;
    band.PointSum = 17;
    band.QsoCount = 13;
    band.ValidQsos = 12;
    band.OdxCall = QStringLiteral("S59ABC");
    band.OdxLocator = QStringLiteral("JN65AA");
    band.OdxDistance = 456;
    // 1234 km over 12 valid QSOs is 102.8, rounded to 103; the score takes the distance sum.
    band.AverageDistance = 103;
    band.Score = 1234;
    EXPECT_EQ(contest, expected);
}

TEST(AcceptBandSummaryTest, ValuesOfMissingOrBrokenTags) {
    struct Case {
        const char* message;
        int distanceSum;
        int points;
        int qsos;
        int valid;
        const char* odxCall;
        int odxDistance;
        int average;
    };
    // A missing, empty, non-numeric, unclosed, reversed or overflowing tag gives −1, while a
    // negative number is taken as it is. In these cases the average changes only where both the
    // sum and the valid count were read: 5 / 2 = 2.5 gives 2 and 7 / 2 = 3.5 gives 4, halves going
    // to the even number; otherwise the old 7 stays.
    const Case cases[] = {
        {"<band>16</band><qsos>5</qsos>", -1, -1, 5, -1, "", -1, 7},
        {"<band>16</band><qsos></qsos><validqsos>2</validqsos><qsosumqrb>5</qsosumqrb>", 5, -1, -1,
         2, "", -1, 2},
        {"<band>16</band><validqsos>2</validqsos><qsosumqrb>7</qsosumqrb>", 7, -1, -1, 2, "", -1,
         4},
        {"<band>16</band><qsos>12<qsopoints>abc</qsopoints><odxcall>S5</odxcall>", -1, -1, -1, -1,
         "S5", -1, 7},
        {"<band>16</band><qsosumqrb>99999999999</qsosumqrb><odxqrb>-5</odxqrb>", -1, -1, -1, -1, "",
         -5, 7},
        {"</qsos>3<qsos><band>16</band>", -1, -1, -1, -1, "", -1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TContest contest;
        contest.Band(16).AverageDistance = 7;
        EXPECT_EQ(AcceptBandSummary(contest, QString::fromLatin1(c.message)), 16);
        const TBandInfo& band = contest.Band(16);
        EXPECT_EQ(band.DistanceSum, c.distanceSum);
        EXPECT_EQ(band.PointSum, c.points);
        EXPECT_EQ(band.QsoCount, c.qsos);
        EXPECT_EQ(band.ValidQsos, c.valid);
        EXPECT_EQ(band.OdxCall, QString::fromLatin1(c.odxCall));
        EXPECT_EQ(band.OdxLocator, QString());
        EXPECT_EQ(band.OdxDistance, c.odxDistance);
        EXPECT_EQ(band.AverageDistance, c.average);
        // The score follows the distance sum, −1 included.
        EXPECT_EQ(band.Score, c.distanceSum);
    }
}

TEST(AcceptBandSummaryTest, IgnoresMessagesWithoutABand) {
    // The band must be a number from 1 to 16 between lowercase <band> and </band>; otherwise the
    // result is 0 and the contest is left untouched.
    const char* messages[] = {
        "<band>0</band><qsos>5</qsos>",
        "<band>17</band><qsos>5</qsos>",
        "<band>-3</band><qsos>5</qsos>",
        "<qsos>5</qsos>",
        "<band></band><qsos>5</qsos>",
        "<band>x</band><qsos>5</qsos>",
        "<band>3<qsos>5</qsos>",
        "</band>3<band>",
        "<band>99999999999</band>",
        "<BAND>3</BAND>",
        "",
        "<<<>>></></",
    };
    for (const char* message : messages) {
        SCOPED_TRACE(message);
        TContest contest;
        EXPECT_EQ(AcceptBandSummary(contest, QString::fromLatin1(message)), 0);
        EXPECT_EQ(contest, TContest());
    }
}

class FillScoreTemplateTest : public ::testing::Test {
protected:
    // The German default locale writes a decimal comma, so these tests show that the template
    // still writes a dot; the destructor puts the C locale back for later tests.
    FillScoreTemplateTest() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~FillScoreTemplateTest() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(FillScoreTemplateTest, ReplacesEveryPlaceholderInAnyCase) {
    TBandInfo band;
    band.ValidQsos = 12;
    band.Score = 119;
    band.OdxCall = QStringLiteral("S59ABC");
    band.OdxLocator = QStringLiteral("JN65AA");
    band.OdxDistance = 456;
    band.LastFrequency = 3550.5;
    const ScoreTemplateValues values{QStringLiteral("S57XX"), QStringLiteral("JN76TO"),
                                     QStringLiteral("{callsign}")};

    // Placeholders match in any case; an unknown one and an unclosed brace stay as written, and
    // {QRGINDEX} takes the band index passed in, 16.
    const QString text = QStringLiteral(
        "call={CallSign}&wwl={SENT_WWL}&qsos={valid_qsos}&score={Total_Score}&band={QRGINDEX}"
        "&user={username}&odx={odx_CALL} {Odx_Wwl} {odx_qrb}&qrg={Frequency}"
        "|{callsign}{CALLSIGN}|{unknown}|{callsign");
    EXPECT_EQ(FillScoreTemplate(text, band, 16, values),
              QStringLiteral("call=S57XX&wwl=JN76TO&qsos=12&score=119&band=16"
                             "&user={callsign}&odx=S59ABC JN65AA 456&qrg=3550.5"
                             "|S57XXS57XX|{unknown}|{callsign"));
}

TEST_F(FillScoreTemplateTest, FrequencyIsAGeneralNumberWithADot) {
    const struct {
        double kHz;
        const char* text;
    } cases[] = {{3550.5, "3550.5"},
                 {144300, "144300"},
                 {0, "0"},
                 {10368200.25, "10368200.25"},
                 {-116000, "-116000"}};
    // Each frequency gets its shortest form without trailing zeros, and a negative frequency keeps
    // its sign.
    for (const auto& c : cases) {
        TBandInfo band;
        band.LastFrequency = c.kHz;
        EXPECT_EQ(FillScoreTemplate(QStringLiteral("{frequency}"), band, 16, {}),
                  QString::fromLatin1(c.text));
    }
}

TEST(ScoreLineTest, BothForms) {
    TContest contest;
    TBandInfo& band = contest.Band(16);
    band.ValidQsos = 12;
    band.SsbQsos = 7;
    band.CwQsos = 5;
    band.SsbMultipliers = 4;
    band.CwMultipliers = 3;
    band.Score = 119;
    band.OdxCall = QStringLiteral("S59ABC");
    band.OdxLocator = QStringLiteral("JN65AA");
    band.OdxDistance = 456;
    band.AverageDistance = 38;

    // Without a contest code the line shows valid QSOs, the ODX and the average; with code 2 it
    // shows the mode counts and multipliers instead.
    EXPECT_EQ(ScoreLineText(contest, 16),
              QStringLiteral("QSO's: 12  ODX:  S59ABC  JN65AA   456 km   Points: 119   38 km/QSO"));
    contest.ContestTypeCode = 2;
    EXPECT_EQ(ScoreLineText(contest, 16),
              QStringLiteral("12 QSO's,    7 SSB QSO's,  5 CW QSO's,  4 SSB Mult,  3 CW Mult,   "
                             "Points=119"));
    // A band index outside 1..16 gives an empty line.
    EXPECT_EQ(ScoreLineText(contest, 0), QString());
    EXPECT_EQ(ScoreLineText(contest, 17), QString());
}

}  // namespace
}  // namespace orvanto
