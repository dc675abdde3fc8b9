/*
 * Drives EntryLine the way the program does: typed QSOs are posted through a LogStore, existing
 * ones are edited, header changes arrive, and a radio's frequency and mode come in. Every QSO is
 * scored against the KVP rules. The fixture creates one log file and opens it in three tables: the
 * entry line's own, the database window's, and one that ScanningLookup rescans for duplicates. It
 * then sets own year 85 with 3,5 MHz worked and injects the lookup and a fixed clock before
 * attaching the log. Most checks compare the totals kept in contest_ with Fresh(), a recalculation
 * on a separately opened table. EntryLineRadioTest adds 144 MHz behind a transverter offset of
 * 116000 kHz and records tune requests.
 */
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/BaseCall.h"
#include "log/CallLookup.h"
#include "log/Contest.h"
#include "log/ContestHeader.h"
#include "log/ContestRules.h"
#include "log/EntryLine.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"
#include "log/Score.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>

#include "TestHome.h"

using namespace orvanto;

namespace {

// Band names as the rules and BandIndex spell them, including the decimal comma.
const QString k35 = QStringLiteral("3,5 MHz");
const QString k144 = QStringLiteral("144 MHz");

// The duplicate check as the partial-call search makes it: the same base call on the band in
// the mode, the QSO with the given number excluded.
class ScanningLookup : public CallLookup {
public:
    explicit ScanningLookup(Table& log) : log_(log) {}

    // Each call rescans the whole table. Refresh comes first so that rows appended through other
    // Table objects on the same file are seen. Matching on the base call lets "Q0J/P" count as a
    // duplicate of "Q0J". Skipping the given number stops a QSO under edit from matching itself.
    void SearchCall(const QString& call, const QString& band, int number,
                    const QString& mode) override {
        // Reset on every search, so an earlier hit does not carry over to the next call.
        dupe_ = false;
        log_.Refresh();
        const QString base = MakeBaseCall(call);
        for (log_.First(); !log_.Eof(); log_.Next()) {
            const QsoRecord qso = QsoRecord::FromDataset(log_);
            if (qso.BaseCall == base && qso.Band == band && qso.Mode == mode &&
                qso.Sent_QSO_number != number) {
                dupe_ = true;
            }
        }
    }
    // The tests only read the duplicate flag, so the other lookups return empty values.
    void SearchLocator(const QString&, const QString&) override {}
    bool IsDupe() const override { return dupe_; }
    int DupeSentNumber() const override { return 0; }
    int DupeReceivedNumber() const override { return 0; }
    QString FoundInfo() const override { return {}; }
    QString LibraryBandFlags() const override { return {}; }
    QString LogBandFlags() const override { return {}; }
    QStringList Locators() const override { return {}; }

private:
    Table& log_;
    bool dupe_ = false;
};

// QCoreApplication keeps references to argc and argv, so they live at namespace scope for the
// whole run.
int Argc = 1;
char ArgvName[] = "test";
char* Argv[] = {ArgvName, nullptr};

// A contest log on 3,5 MHz with own year 85, open in an entry line as the program opens it:
// the entry line's own table, the database window's table and a table for the dupe check.
class EntryLineTest : public ::testing::Test {
public:
    // One application object for the whole process; the static local keeps it alive across suites
    // for the signals and QSignalSpy the tests use.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static QCoreApplication app(Argc, Argv);
        }
    }

    // The order matters. The file must exist before the three tables open it, and the header,
    // lookup and clock must be set before Attach, which passes ApplyHeader(header_) to the entry
    // line.
    void SetUp() override {
        CreateLogTable(engine_, dir_.filePath("kvp.dat"));
        for (Table* table : {&log_, &database_, &scan_}) {
            ASSERT_TRUE(OpenLogTable(*table, dir_.path(), "kvp").opened);
        }
        header_.LetnicaLicence = QStringLiteral("85");
        header_.WWL_sent = QStringLiteral("JN76TO");
        header_.Band(BandIndex(k35)).Band = true;
        entry_.SetCallLookup(&lookup_);
        // The clock reads 07:00:41 while the typed times have zero seconds. This lets the edit
        // test see which seconds are kept and gives the band-map spot its time.
        entry_.SetClock([this] { return now_; });
        Attach();
    }

    void Attach() { entry_.AttachLog({&store_, &database_, &contest_, 0, 1}, header_, Applied()); }
    AppliedHeader Applied() const { return ApplyHeader(header_); }

    // The sent number comes from the entry line itself, so successive posts are numbered 1, 2, 3
    // on the band.
    QsoEntry Typed(const QString& call, const QString& exchange, int minute = 0) {
        QsoEntry typed;
        typed.time = QTime(7, minute);
        typed.sentNumber = entry_.NextNumber();
        typed.call = call;
        typed.exchange = exchange;
        typed.sentRst = QStringLiteral("599");
        typed.receivedRst = QStringLiteral("599");
        return typed;
    }

    EntryLine::EnterResult Post(const QString& call, const QString& exchange,
                                const QString& mode = QStringLiteral("CW")) {
        entry_.SetMode(mode);
        // minute_ advances on every post, so each QSO gets its own time.
        return entry_.Enter(Typed(call, exchange, minute_++)).result;
    }

    // What the entry line holds for an edit: the QSO's own values, as the window loads them.
    QsoEntry Loaded(const QsoRecord& qso) {
        QsoEntry typed;
        typed.time = qso.Time;
        typed.sentNumber = qso.Sent_QSO_number;
        typed.call = qso.Call;
        typed.exchange = qso.Received_Exchange;
        typed.sentRst = qso.Sent_RST;
        typed.receivedRst = qso.Received_RST;
        typed.receivedNumber = qso.Received_QSO_number;
        typed.locator = qso.Received_WWL;
        return typed;
    }

    // Opens a new table on each call, so the rows come from the file and no other table's cursor
    // or band filter affects them.
    std::vector<QsoRecord> WholeLog(const QString& band = k35) {
        Table all(engine_);
        EXPECT_TRUE(OpenLogTable(all, dir_.path(), "kvp").opened);
        SelectBand(all, band);
        std::vector<QsoRecord> rows;
        for (all.First(); !all.Eof(); all.Next()) {
            rows.push_back(QsoRecord::FromDataset(all));
        }
        return rows;
    }

    // The totals a fresh recalculation of the band gives.
    TBandInfo Fresh(const QString& band = k35) {
        TContest fresh;
        fresh.ContestTypeCode = kKvpContestCode;
        Table table(engine_);
        EXPECT_TRUE(OpenLogTable(table, dir_.path(), "kvp").opened);
        SelectBand(table, band);
        RecalculateBand(fresh, BandIndex(band), &table, RulesForCode(kKvpContestCode),
                        header_.LetnicaLicence, std::nullopt);
        return fresh.Band(BandIndex(band));
    }
    // The totals the entry line itself keeps in contest_ for the band.
    TBandInfo& Band(const QString& band = k35) { return contest_.Band(BandIndex(band)); }

    // The New_Exchange marks of the band's QSOs in number order, as the log holds them.
    QStringList Marks(const QString& band) {
        QStringList marks;
        for (const QsoRecord& qso : WholeLog(band)) {
            marks << qso.New_Exchange;
        }
        return marks;
    }

    // The kept totals and the log's marks are those a count from scratch gives (which puts
    // the marks right in the log if they were not).
    void ExpectAsCountedAfresh(const QString& band = k35) {
        // The marks are read before Fresh, which can rewrite them, and read again after it. A
        // difference means the log held marks that a recount corrects.
        const QStringList marks = Marks(band);
        const TBandInfo fresh = Fresh(band);
        EXPECT_EQ(Marks(band), marks) << "the log held wrong multiplier marks";
        const TBandInfo& kept = Band(band);
        EXPECT_EQ(kept.Multipliers.Sorted(), fresh.Multipliers.Sorted());
        EXPECT_EQ(kept.PointSum, fresh.PointSum);
        EXPECT_EQ(kept.ValidQsos, fresh.ValidQsos);
        EXPECT_EQ(kept.CwQsos, fresh.CwQsos);
        EXPECT_EQ(kept.SsbQsos, fresh.SsbQsos);
        EXPECT_EQ(kept.CwMultipliers, fresh.CwMultipliers);
        EXPECT_EQ(kept.SsbMultipliers, fresh.SsbMultipliers);
        EXPECT_EQ(kept.Score, fresh.Score);
    }

    // Members are built in declaration order: dir_ before engine_, the three tables before store_,
    // scan_ before lookup_, and settings_ before entry_.
    TestHome home_;
    QTemporaryDir dir_;
    IniFile settingsFile_{home_.File(QStringLiteral("Orvanto.ini"))};
    Settings settings_{settingsFile_};
    TableEngine engine_{dir_.filePath("Temp")};
    Table log_{engine_};
    Table database_{engine_};
    Table scan_{engine_};
    LogStore store_{log_, engine_};
    TContest contest_;
    ContestHeader header_;
    ScanningLookup lookup_{scan_};
    QDateTime now_{QDate(2026, 3, 7), QTime(7, 0, 41), Qt::UTC};
    EntryLine entry_{settings_};
    int minute_ = 0;
};

// Each CW QSO scores 2 points, and the multipliers are 72, 73, 74 and the own 85, which makes 4.
// So 3 × 2 × 4 = 24. Saving QSO 2 unchanged must neither add a row nor alter the score.
TEST_F(EntryLineTest, ThreeCwQsosScore24AndAnEditSavedUnchangedKeepsIt) {
    for (const char* exchange : {"72", "73", "74"}) {
        ASSERT_EQ(Post(QStringLiteral("Q0A") + exchange, exchange), EntryLine::EnterResult::Posted);
    }
    EXPECT_EQ(Band().Score, 24);  // 3 × 2 points × (72, 73, 74 and the own 85)
    EXPECT_TRUE(entry_.ScoreLine().endsWith(u"Points=24"));

    ASSERT_TRUE(entry_.EditQsoByNumber(2));
    const QsoRecord original = WholeLog()[1];
    EXPECT_EQ(entry_.Enter(Loaded(original)).result, EntryLine::EnterResult::Saved);
    EXPECT_EQ(Band().Score, 24);
    EXPECT_TRUE(entry_.ScoreLine().startsWith(u"3 QSO's")) << entry_.ScoreLine().toStdString();
    EXPECT_TRUE(entry_.ScoreLine().endsWith(u"Points=24"));
}

// With exchanges 72, 73, 72, QSO 3 repeats 72 and is not new while QSO 1 is CW. Multipliers are
// keyed by exchange and mode, as in "72-CW". Turning QSO 1 into SSB gives it 1 point and a 72-SSB
// key, which makes QSO 3's 72-CW new as well.
TEST_F(EntryLineTest, AnEditFromCwToSsbScoresAsAFreshRecalculation) {
    for (const char* exchange : {"72", "73", "72"}) {
        ASSERT_EQ(Post(QStringLiteral("Q0B") + QString::number(minute_), exchange),
                  EntryLine::EnterResult::Posted);
    }
    ASSERT_TRUE(entry_.EditQsoByNumber(1));
    // A mode set during an edit becomes the edited QSO's mode.
    entry_.SetMode(QStringLiteral("SSB"));
    ASSERT_EQ(entry_.Enter(Loaded(WholeLog()[0])).result, EntryLine::EnterResult::Saved);

    const std::vector<QsoRecord> log = WholeLog();
    EXPECT_EQ(log[0].Mode, u"SSB");
    EXPECT_EQ(log[0].QSO_points, 1);
    const TBandInfo fresh = Fresh();
    EXPECT_EQ(Band().Multipliers.Sorted(), fresh.Multipliers.Sorted());
    EXPECT_EQ(Band().Score, fresh.Score);
    EXPECT_EQ(Band().CwMultipliers, fresh.CwMultipliers);
    EXPECT_EQ(Band().SsbMultipliers, fresh.SsbMultipliers);
    // The CW "72" of QSO 3 is new now that QSO 1 is SSB.
    const std::vector<QsoRecord> after = WholeLog();
    EXPECT_EQ(after[0].New_Exchange, u"N");
    EXPECT_EQ(after[1].New_Exchange, u"N");
    EXPECT_EQ(after[2].New_Exchange, u"N");
    // The entry line runs CW again, as before the edit.
    EXPECT_EQ(entry_.Mode(), u"CW");
}

// Commands given while QSO 2 is being edited: those that wait leave the edit open and the save
// writes exactly QSO 2; those that end it leave QSO 2 as it was. No other QSO ever changes.
TEST_F(EntryLineTest, CommandsDuringAnEditNeverTouchAnotherQso) {
    // endsTheEdit says whether the command closes the edit. If it does, QSO 2 must stay as it was;
    // if not, the save that follows must write the typed values into QSO 2 alone.
    struct Case {
        const char* name;
        std::function<void(EntryLineTest&)> command;
        bool endsTheEdit;
    };
    const Case cases[] = {
        {"another Edit Qso", [](EntryLineTest& t) { EXPECT_FALSE(t.entry_.EditQsoByNumber(3)); },
         false},
        {"the cursor moved to the first QSO", [](EntryLineTest& t) { t.log_.First(); }, false},
        {"RECALC", [](EntryLineTest& t) { t.entry_.RecalculateScore(); }, false},
        {"the periodic refresh", [](EntryLineTest& t) { t.entry_.RefreshTables(); }, false},
        {"a note", [](EntryLineTest& t) { EXPECT_FALSE(t.entry_.AddNote(QStringLiteral("x"))); },
         false},
        {"Alt+B", [](EntryLineTest& t) { t.entry_.ChangeBand(); }, true},
        {"QSY", [](EntryLineTest& t) { t.entry_.CallFieldCommand(QStringLiteral("QSY")); }, true},
        {"an import", [](EntryLineTest& t) { t.entry_.EndEditFirst(); }, true},
    };
    // Working 144 MHz as well gives the entry line a second band, so Alt+B and QSY have somewhere
    // to go.
    header_.Band(BandIndex(k144)).Band = true;
    entry_.ApplyHeader(header_, Applied());
    entry_.SelectBandAt(static_cast<int>(entry_.Bands().indexOf(k35)));
    for (const char* exchange : {"72", "73", "74"}) {
        ASSERT_EQ(Post(QStringLiteral("Q0C") + exchange, exchange), EntryLine::EnterResult::Posted);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The band is selected again on each pass, because the previous case may have left the
        // entry line on 144 MHz.
        entry_.SelectBandAt(static_cast<int>(entry_.Bands().indexOf(k35)));
        const std::vector<QsoRecord> before = WholeLog();
        ASSERT_TRUE(entry_.EditQsoByNumber(2));
        QsoEntry typed = Loaded(before[1]);
        typed.call = QStringLiteral("Q0NEW");
        typed.exchange = QStringLiteral("66");
        c.command(*this);
        EXPECT_EQ(entry_.Editing(), !c.endsTheEdit);
        if (!c.endsTheEdit) {
            EXPECT_EQ(entry_.Enter(typed).result, EntryLine::EnterResult::Saved);
        }
        const std::vector<QsoRecord> after = WholeLog();
        ASSERT_EQ(after.size(), before.size());
        // QSOs 1 and 3 are checked at indexes 0 and 2.
        for (std::size_t i : {0u, 2u}) {
            EXPECT_EQ(after[i].Call, before[i].Call);
            EXPECT_EQ(after[i].Received_Exchange, before[i].Received_Exchange);
            EXPECT_EQ(after[i].Time, before[i].Time);
        }
        EXPECT_EQ(after[1].Call, c.endsTheEdit ? before[1].Call : QStringLiteral("Q0NEW"));
        EXPECT_EQ(after[1].Received_Exchange,
                  c.endsTheEdit ? before[1].Received_Exchange : QStringLiteral("66"));
        EXPECT_EQ(after[1].Sent_QSO_number, 2);
        EXPECT_EQ(Band().Score, Fresh().Score);
        // Put QSO 2 back for the next case.
        if (!c.endsTheEdit) {
            entry_.SelectBandAt(static_cast<int>(entry_.Bands().indexOf(k35)));
            ASSERT_TRUE(entry_.EditQsoByNumber(2));
            ASSERT_EQ(entry_.Enter(Loaded(before[1])).result, EntryLine::EnterResult::Saved);
        }
    }
}

// The QSO is posted in SSB and the entry line then switched to CW. Opening the edit takes on the
// QSO's mode, and saving restores CW. The exchange "7" is stored as "07", and the seconds stay 0
// although the clock shows 41.
TEST_F(EntryLineTest, AnEditKeepsTheSecondsAndRestoresTheModeItInterrupted) {
    ASSERT_EQ(Post(QStringLiteral("Q0D"), QStringLiteral("72"), QStringLiteral("SSB")),
              EntryLine::EnterResult::Posted);
    entry_.SetMode(QStringLiteral("CW"));
    ASSERT_TRUE(entry_.EditQsoByNumber(1));
    EXPECT_EQ(entry_.Mode(), u"SSB");
    const QsoRecord original = WholeLog()[0];
    ASSERT_EQ(original.Time.second(), 0);
    QsoEntry typed = Loaded(original);
    typed.exchange = QStringLiteral("7");
    ASSERT_EQ(entry_.Enter(typed).result, EntryLine::EnterResult::Saved);
    EXPECT_EQ(WholeLog()[0].Received_Exchange, u"07");
    EXPECT_EQ(entry_.Mode(), u"CW");
    EXPECT_FALSE(entry_.Editing());
}

// The row is written past the entry line. Clearing New_Exchange leaves the recount to decide its
// mark.
TEST_F(EntryLineTest, ARowWrittenByAnotherTableObjectIsScoredOnTheNextShowScore) {
    ASSERT_EQ(Post(QStringLiteral("Q0E"), QStringLiteral("72")), EntryLine::EnterResult::Posted);
    EXPECT_EQ(Band().Score, 4);
    Table other(engine_);
    ASSERT_TRUE(OpenLogTable(other, dir_.path(), "kvp").opened);
    QsoRecord qso = WholeLog()[0];
    qso.Call = QStringLiteral("Q0F");
    qso.BaseCall = qso.Call;
    qso.Sent_QSO_number = 2;
    qso.Received_Exchange = QStringLiteral("60");
    qso.New_Exchange.clear();
    other.AppendRecord(qso.ToValues());
    entry_.ShowScore();
    // The multipliers are now 72, 60 and the own 85, which is 3. Two CW QSOs at 2 points each give
    // 2 × 2 × 3 = 12.
    EXPECT_EQ(Band().Score, 12);  // 2 × 2 points × (72, 60, 85)
}

// Applying the header emits BandsChanged once and keeps the current band. The own key then follows
// the new year, 90, instead of 85.
TEST_F(EntryLineTest, AChangedHeaderReachesTheEntryLineAtOnce) {
    QSignalSpy bands(&entry_, &EntryLine::BandsChanged);
    header_.LetnicaLicence = QStringLiteral("90");
    header_.Band(BandIndex(k144)).Band = true;
    entry_.ApplyHeader(header_, Applied());
    EXPECT_EQ(bands.count(), 1);
    EXPECT_TRUE(entry_.Bands().contains(k144));
    EXPECT_EQ(entry_.Band(), k35);
    ASSERT_EQ(Post(QStringLiteral("Q0G"), QStringLiteral("72")), EntryLine::EnterResult::Posted);
    EXPECT_TRUE(Band().Multipliers.Contains(QStringLiteral("90-CW")));
    EXPECT_FALSE(Band().Multipliers.Contains(QStringLiteral("85-CW")));
}

// Detaching the log leaves post-contest entry. The spy sees the switch on and the switch off, and
// the last one carries false.
TEST_F(EntryLineTest, AnotherLogEndsPostContestEntry) {
    QSignalSpy postContest(&entry_, &EntryLine::PostContestChanged);
    entry_.CallFieldCommand(QStringLiteral("POSTCONTEST"));
    EXPECT_EQ(entry_.CurrentEntryMode(), EntryLine::EntryMode::PostContest);
    entry_.DetachLog();
    Attach();
    EXPECT_EQ(entry_.CurrentEntryMode(), EntryLine::EntryMode::Normal);
    ASSERT_EQ(postContest.count(), 2);
    EXPECT_FALSE(postContest.last().front().toBool());
}

// "5" is padded to "05", so both QSOs share the 05-CW multiplier. A call containing "?" is
// rejected as Invalid and never written.
TEST_F(EntryLineTest, OneExchangeOneMultiplierAndPatternsNeverPost) {
    ASSERT_EQ(Post(QStringLiteral("Q0H"), QStringLiteral("5")), EntryLine::EnterResult::Posted);
    ASSERT_EQ(Post(QStringLiteral("Q0I"), QStringLiteral("05")), EntryLine::EnterResult::Posted);
    EXPECT_EQ(Band().Multipliers.Sorted(), (QStringList{"05-CW", "85-CW"}));
    EXPECT_EQ(WholeLog()[0].Received_Exchange, u"05");

    EXPECT_EQ(Post(QStringLiteral("S5?A"), QStringLiteral("72")), EntryLine::EnterResult::Invalid);
    EXPECT_EQ(WholeLog().size(), 2u);
}

// "Q0J/P" has the same base call as "Q0J" on the same band and mode, so it is marked "D" with 0
// points. Editing QSO 2's call to Q0J makes it a duplicate of QSO 1, since only its own number is
// excluded.
TEST_F(EntryLineTest, ADuplicateScoresNothingAndAnEditCanMakeOne) {
    ASSERT_EQ(Post(QStringLiteral("Q0J"), QStringLiteral("72")), EntryLine::EnterResult::Posted);
    ASSERT_EQ(Post(QStringLiteral("Q0K"), QStringLiteral("73")), EntryLine::EnterResult::Posted);
    ASSERT_EQ(Post(QStringLiteral("Q0J/P"), QStringLiteral("72")), EntryLine::EnterResult::Posted);
    EXPECT_EQ(WholeLog()[2].Duplicate_QSO, u"D");
    EXPECT_EQ(WholeLog()[2].QSO_points, 0);

    ASSERT_TRUE(entry_.EditQsoByNumber(2));
    QsoEntry typed = Loaded(WholeLog()[1]);
    typed.call = QStringLiteral("Q0J");
    ASSERT_EQ(entry_.Enter(typed).result, EntryLine::EnterResult::Saved);
    EXPECT_EQ(WholeLog()[1].Duplicate_QSO, u"D");
    EXPECT_EQ(WholeLog()[1].QSO_points, 0);
    EXPECT_EQ(Band().Score, Fresh().Score);
}

// Whatever happened to the log before a QSO is posted, the totals after the post are those of a
// count from scratch, and so is the score line once the entry line is back in normal entry.
TEST_F(EntryLineTest, ThePostAfterARecountEditOrDeletionScoresAsAFreshCount) {
    struct Case {
        const char* name;
        std::function<void(EntryLineTest&)> before;
    };
    // Refresh first, so that Last sees rows appended through other table objects.
    const auto deleteLast = [](Table& table) {
        table.Refresh();
        table.Last();
        table.Delete();
    };
    const Case cases[] = {
        {"RECALC in post-contest entry",
         [](EntryLineTest& t) {
             t.entry_.CallFieldCommand(QStringLiteral("POSTCONTEST"));
             t.entry_.RecalculateScore();
         }},
        {"RECALC while browsing",
         [](EntryLineTest& t) {
             t.entry_.SetBrowsing(true);
             t.entry_.RecalculateScore();
         }},
        {"an edit saved in post-contest entry",
         [](EntryLineTest& t) {
             t.entry_.CallFieldCommand(QStringLiteral("POSTCONTEST"));
             ASSERT_TRUE(t.entry_.EditQsoByNumber(2));
             ASSERT_EQ(t.entry_.Enter(t.Loaded(t.WholeLog()[1])).result,
                       EntryLine::EnterResult::Saved);
         }},
        {"an edit abandoned while browsing",
         [](EntryLineTest& t) {
             t.entry_.SetBrowsing(true);
             t.log_.First();
             ASSERT_TRUE(t.entry_.EditCurrentQso());
             t.entry_.AbandonEdit();
         }},
        {"a QSO deleted in the log grid",
         [&](EntryLineTest& t) {
             deleteLast(t.log_);
             t.entry_.LogRowDeleted();
         }},
        {"a QSO deleted in the database window",
         [&](EntryLineTest& t) {
             deleteLast(t.database_);
             t.entry_.LogRowDeleted();
         }},
        {"a QSO deleted by another program", [&](EntryLineTest& t) {
             Table other(t.engine_);
             ASSERT_TRUE(OpenLogTable(other, t.dir_.path(), "kvp").opened);
             SelectBand(other, k35);
             deleteLast(other);
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QsoRecord& qso : WholeLog()) {
            // Every QSO is deleted through log_, found by its sent number, so each case starts
            // from an empty band.
            ASSERT_TRUE(log_.Locate(QString::fromLatin1(qso::Sent_QSO_number),
                                    {qso.Sent_QSO_number}));
            log_.Delete();
        }
        // Cases leave post-contest entry or browsing behind, so normal entry and a recount come
        // first.
        entry_.SetEntryMode(EntryLine::EntryMode::Normal);
        entry_.RecalculateScore();
        for (const char* exchange : {"72", "73", "74"}) {
            ASSERT_EQ(Post(QStringLiteral("Q0A") + exchange, exchange),
                      EntryLine::EnterResult::Posted);
        }
        // Three CW QSOs with 72, 73, 74 and the own 85: 3 × 2 × 4 = 24.
        ASSERT_EQ(Band().Score, 24);

        c.before(*this);
        ASSERT_EQ(Post(QStringLiteral("Q0A75"), QStringLiteral("75")),
                  EntryLine::EnterResult::Posted);
        ExpectAsCountedAfresh();
        // The score line is checked only after going back to normal entry, as the comment above
        // the test requires.
        entry_.SetEntryMode(EntryLine::EntryMode::Normal);
        EXPECT_TRUE(entry_.ScoreLine().endsWith(QStringLiteral("Points=%1").arg(Fresh().Score)))
            << entry_.ScoreLine().toStdString();
    }
}

// The own year makes the own keys of every band, so a changed one recounts every band worked,
// not only the one the entry line is on.
TEST_F(EntryLineTest, AChangedOwnYearRecountsEveryWorkedBand) {
    header_.Band(BandIndex(k144)).Band = true;
    entry_.ApplyHeader(header_, Applied());
    for (const QString& band : {k35, k144}) {
        entry_.SelectBandAt(static_cast<int>(entry_.Bands().indexOf(band)));
        ASSERT_EQ(Post(QStringLiteral("Q0Y") + QString::number(minute_), QStringLiteral("72")),
                  EntryLine::EnterResult::Posted);
    }
    // The loop ends on 144 MHz, so 3,5 MHz is not the current band when the year changes.
    ASSERT_EQ(entry_.Band(), k144);

    header_.LetnicaLicence = QStringLiteral("90");
    entry_.ApplyHeader(header_, Applied());
    for (const QString& band : {k35, k144}) {
        SCOPED_TRACE(band.toStdString());
        // Each band should then hold the one worked 72 plus the new own 90, with no trace of 85.
        EXPECT_EQ(Band(band).Multipliers.Sorted(), QStringList({"72-CW", "90-CW"}));
        ExpectAsCountedAfresh(band);
    }
}

// An exchange taken from elsewhere (an earlier QSO, the library's note) fits the exchange field:
// never a long text that would become a multiplier of its own.
TEST_F(EntryLineTest, ATakenExchangeIsCutToTheFieldsLength) {
    // The cases show the text trimmed and cut to the field's length. " 72 " keeps both digits, "9
    // 0 extra" gives only "9", and an empty text stays empty.
    const struct {
        const char* taken;
        const char* fitted;
    } cases[] = {{"90extra", "90"}, {" 72 ", "72"}, {"5", "5"}, {"9 0 extra", "9"}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(entry_.FittedExchange(QString::fromLatin1(c.taken)), QString::fromLatin1(c.fitted))
            << c.taken;
    }
    // The same cut applies on posting, so only "90" reaches the log and the multipliers.
    ASSERT_EQ(Post(QStringLiteral("Q0Z"), QStringLiteral("90extra")),
              EntryLine::EnterResult::Posted);
    EXPECT_EQ(WholeLog()[0].Received_Exchange, u"90");
    EXPECT_EQ(Band().Multipliers.Sorted(), QStringList({"85-CW", "90-CW"}));
}

// The radio and the entry line follow each other: 144 MHz is worked through a transverter
// whose oscillator is 116 MHz, so the radio shows 28300 kHz for 144300 kHz. The displayed
// frequency is the radio's plus the offset of the band in use.
class EntryLineRadioTest : public EntryLineTest {
public:
    // The spy is cleared after ApplyHeader, so Tuned() holds only the requests the test's own
    // steps cause.
    void SetUp() override {
        EntryLineTest::SetUp();
        header_.Band(BandIndex(k144)).Band = true;
        header_.Band(BandIndex(k144)).OscilatorFrequency = QStringLiteral("116000");
        entry_.ApplyHeader(header_, Applied());
        tuned_.clear();
    }
    // The first argument of each TuneRequested emission, in kHz.
    QList<double> Tuned() const {
        QList<double> kHz;
        for (const QList<QVariant>& call : tuned_) {
            kHz.append(call.front().toDouble());
        }
        return kHz;
    }
    int Position(const QString& band) const {
        return static_cast<int>(entry_.Bands().indexOf(band));
    }

    QSignalSpy tuned_{&entry_, &EntryLine::TuneRequested};
};

// 3700 kHz is already in 3,5 MHz, and 20000 kHz lies in no band, so neither changes the band or
// tunes the radio. After 144300 kHz the 144 MHz offset applies. 28350 kHz from the radio then
// displays as 28350 + 116000 = 144350.
TEST_F(EntryLineRadioTest, TheBandFollowsTheDisplayedFrequencyOnlyIntoAListedBand) {
    entry_.OnChangeFrequency(3700);
    entry_.OnChangeFrequency(20000);  // in no band range
    EXPECT_EQ(entry_.Band(), k35);
    EXPECT_TRUE(Tuned().isEmpty());

    // Into 144 MHz; there the offset applies, 260300 kHz lies in no band, so the radio is
    // sent to the band's CQ frequency less the offset.
    entry_.OnChangeFrequency(144300);
    EXPECT_EQ(entry_.Band(), k144);
    EXPECT_EQ(Tuned(), QList<double>{CQFrequencyOfBand(k144) - 116000});
    entry_.OnChangeFrequency(28350);
    EXPECT_EQ(entry_.DisplayedFrequency(), 144350.0);
    EXPECT_EQ(entry_.Band(), k144);
    EXPECT_EQ(Tuned().size(), 1);
}

// A frequency is reported with the band it lies in: into another band the band follows first
// and the frequency goes out once, with the new band's offset; a band change reports the
// displayed frequency again.
TEST_F(EntryLineRadioTest, AFrequencyIsReportedWithTheBandItLiesIn) {
    std::vector<std::pair<QString, double>> reports;
    // Each report is stored with the band current at the moment the frequency is emitted, which
    // shows the order of band change and report.
    QObject::connect(&entry_, &EntryLine::FrequencyChanged,
                     [&](double kHz) { reports.emplace_back(entry_.Band(), kHz); });
    entry_.OnChangeFrequency(3700);
    entry_.OnChangeFrequency(144300);  // into 144 MHz, whose offset is 116000 kHz
    entry_.SelectBandAt(Position(k35));
    const std::vector<std::pair<QString, double>> expected{
        {k35, 3700}, {k144, 144300 + 116000}, {k35, 144300}};
    EXPECT_EQ(reports, expected);
}

// With no last frequency, 144 MHz is tuned to its CQ frequency less the 116000 offset.
TEST_F(EntryLineRadioTest, ABandChangeTunesToItsLastFrequencyElseItsCqFrequencyLessTheOffset) {
    entry_.OnChangeFrequency(3550);
    entry_.SelectBandAt(Position(k144));
    ASSERT_EQ(Tuned().size(), 1);
    EXPECT_EQ(Tuned().back(), CQFrequencyOfBand(k144) - 116000);

    // A last frequency outside the band is not used.
    entry_.OnChangeFrequency(Tuned().back());
    // 144250 does not lie in 3,5 MHz, so that band's CQ frequency is used instead.
    contest_.Band(BandIndex(k35)).LastFrequency = 144250;
    entry_.SelectBandAt(Position(k35));
    EXPECT_EQ(Tuned().back(), CQFrequencyOfBand(k35));

    entry_.OnChangeFrequency(3700);
    contest_.Band(BandIndex(k144)).LastFrequency = 144250;
    entry_.SelectBandAt(Position(k144));
    // A last frequency inside 144 MHz is used, less the offset: 144250 − 116000 = 28250.
    EXPECT_EQ(Tuned().back(), 144250.0 - 116000);
    entry_.OnChangeFrequency(Tuned().back());
    entry_.SelectBandAt(Position(k35));
    entry_.OnChangeFrequency(3520);
    const qsizetype before = Tuned().size();
    entry_.QSYToBand(k35);
    EXPECT_EQ(Tuned().size(), before) << "the radio is on the band already";
}

TEST_F(EntryLineRadioTest, CqFreqStoresTheDisplayedFrequencyOnceAndToCqFrequencyTunesThere) {
    QSignalSpy bandMap(&entry_, &EntryLine::BandMapRequested);
    // With no CQ frequency stored there is nothing to tune to.
    entry_.TuneToCqFrequency();
    EXPECT_TRUE(Tuned().isEmpty()) << "no CQ frequency yet";

    entry_.OnChangeFrequency(3523.5);
    // The second store must not add a second band-map entry.
    entry_.StoreCQFrequency();
    entry_.StoreCQFrequency();
    EXPECT_EQ(Band().CQFrequency, 3523.5);
    ASSERT_EQ(bandMap.size(), 1);
    const auto spot = bandMap.front().front().value<BandMapRequest>();
    // The spot's time "07:00" comes from the fixture's fixed clock.
    EXPECT_EQ(spot, (BandMapRequest{QStringLiteral("CQ FREQUENCY"), QStringLiteral("07:00"),
                                    QStringLiteral("Q"), QString(), QStringLiteral("3523.5")}));

    entry_.OnChangeFrequency(3510);
    entry_.TuneToCqFrequency();
    EXPECT_EQ(Tuned().back(), 3523.5);
}

// A radio left on a band the contest does not have (432 MHz here) or on no band at all: the
// status line says so once, and a QSO logged meanwhile keeps no frequency rather than one of
// another band; its band map entry and the CQ frequency stay out of it too.
TEST_F(EntryLineRadioTest, ARadioOutsideTheContestsBandsIsToldAndItsFrequencyNeverLogged) {
    const struct {
        // A radio frequency of 0 is not reported as outside. 28350 on 144 MHz is inside through
        // the transverter. 432100 and 20000 lie in no contest band.
        QString band;
        double radio;
        bool outside;
    } cases[] = {{k35, 0, false},      {k35, 3550, false},
                 {k144, 28350, false},  // 144350 through the transverter
                 {k35, 432100, true},  {k35, 20000, true}};
    for (const auto& c : cases) {
        entry_.SelectBandAt(Position(c.band));
        entry_.OnChangeFrequency(c.radio);
        EXPECT_EQ(entry_.FrequencyOutsideBands(), c.outside) << c.radio;
    }

    entry_.SelectBandAt(Position(k35));
    entry_.OnChangeFrequency(3550);
    QSignalSpy status(&entry_, &EntryLine::StatusMessage);
    QSignalSpy bandMap(&entry_, &EntryLine::BandMapRequested);
    // Moving within the outside range, from 432100 to 432200, must not repeat the status message.
    entry_.OnChangeFrequency(432100);
    entry_.OnChangeFrequency(432200);
    ASSERT_EQ(status.size(), 1) << "said when the radio goes there, not at every step";
    EXPECT_EQ(status.front().front().toString(),
              QStringLiteral("The radio is on 432,100.00 kHz, outside the contest's bands"));
    EXPECT_EQ(entry_.Band(), k35);
    ASSERT_EQ(Post(QStringLiteral("Q0A"), QStringLiteral("72")), EntryLine::EnterResult::Posted);
    ASSERT_EQ(Post(QStringLiteral("Q0B"), QStringLiteral("73")), EntryLine::EnterResult::Posted);
    for (const QList<QVariant>& request : bandMap) {
        EXPECT_NE(request.front().value<BandMapRequest>().frequency, QStringLiteral("432200"));
    }
    // Nothing stored a CQ frequency while the radio was outside the bands.
    EXPECT_EQ(Band().CQFrequency, 0.0);

    entry_.OnChangeFrequency(3551.5);
    ASSERT_EQ(Post(QStringLiteral("Q0C"), QStringLiteral("74")), EntryLine::EnterResult::Posted);
    const std::vector<QsoRecord> log = WholeLog();
    ASSERT_EQ(log.size(), 3U);
    // Freq is stored as text. QSOs logged while the radio was outside the bands get "0".
    EXPECT_EQ(log[0].Freq, QStringLiteral("0"));
    EXPECT_EQ(log[1].Freq, QStringLiteral("0"));
    EXPECT_EQ(log[2].Freq, QStringLiteral("3551.5"));
    EXPECT_EQ(status.size(), 1) << "nothing said on the way back into a band";
}

// A frequency is returned only if it lies in the named band; otherwise the result is 0, as it is
// for an empty band name.
TEST(FrequencyOnBandTest, AFrequencyIsKeptOnlyInItsOwnBand) {
    const struct {
        double kHz;
        const char* band;
        double kept;
    } cases[] = {{3550, "3,5 MHz", 3550},   {144300, "3,5 MHz", 0}, {144300, "144 MHz", 144300},
                 {20000, "3,5 MHz", 0},     {0, "3,5 MHz", 0},      {3550, "", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(FrequencyOnBand(c.kHz, QString::fromUtf8(c.band)), c.kept)
            << c.kHz << " " << c.band;
    }
}

TEST_F(EntryLineRadioTest, TheEntryModeFollowsTheRigModeAndAsksForItsOwn) {
    QSignalSpy rigMode(&entry_, &EntryLine::RigModeRequested);
    entry_.SetMode(QStringLiteral("S/C"));
    // Mode codes arrive from the rig. The outcomes checked here are that 2 keeps "S/C", 5 sets CW
    // and 8 changes nothing.
    entry_.OnChangeMode(2);  // USB keeps "S/C"
    EXPECT_EQ(entry_.Mode(), u"S/C");
    entry_.OnChangeMode(5);
    EXPECT_EQ(entry_.Mode(), u"CW");
    entry_.OnChangeMode(8);  // RTTY has no entry mode
    EXPECT_EQ(entry_.Mode(), u"CW");

    rigMode.clear();
    // The rig is set to 5 first, so asking for CW sends nothing. Only AM produces a request, and
    // that single request carries 3.
    entry_.OnChangeMode(5);
    entry_.SetRigMode(QStringLiteral("CW"));
    entry_.SetRigMode(QStringLiteral("AM"));
    entry_.SetRigMode(QStringLiteral("RTTY"));
    ASSERT_EQ(rigMode.size(), 1) << "CW is the rig's mode already; RTTY has no rig mode";
    EXPECT_EQ(rigMode.front().front().toInt(), 3);
}

}  // namespace
