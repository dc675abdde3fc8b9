#include "TestHome.h"

#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/BaseCall.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"
#include "reference/BandMask.h"
#include "reference/CallParts.h"
#include "reference/CallPattern.h"
#include "reference/PartialCallSearch.h"
#include "reference/ReferenceLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

using namespace orvanto;

namespace {

const QString k35 = QStringLiteral("3,5 MHz");

std::string S(const QString& text) {
    return text.toStdString();
}

std::string S(const QStringList& list) {
    return list.join(u' ').toStdString();
}

TEST(CallPartsTest, SuffixPrefixAndBaseCall) {
    struct Case {
        const char* call;
        const char* suffix;
        const char* prefix;
        const char* base;
    };
    const Case cases[] = {
        {"Q0XYZ", "XYZ", "Q", "Q0XYZ"},
        {"QA9XYZ", "XYZ", "QA", "QA9XYZ"},
        {"Q0XYZ/P", "XYZ/P", "Q", "Q0XYZ"},
        {"QA/Q0XYZ/P", "XYZ/P", "QA", "Q0XYZ"},
        {"Q1XYZ/3", "", "Q", "Q1XYZ"},  // Q1XYZ/3 splits into Q3 with area digit 3
        {"QA5XYZ/QB", "XYZ/QB", "QB", "QA5XYZ"},
        {"Q0XYZ9", "", "Q", "Q0XYZ9"},
        {"9XYZ", "", "9X", "9XYZ"},  // a digit in first place gives no suffix
        {"QA10B", "B", "QA1", "QA10B"},
        {"ABC", "", "AB", "ABC"},
        {"AB", "", "AB", "AB"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const QString call = QString::fromLatin1(c.call);
        EXPECT_EQ(S(Suffix(call)), c.suffix);
        EXPECT_EQ(SuffixStart(c.call), std::string_view(c.call).size() - std::strlen(c.suffix));
        EXPECT_EQ(S(Prefix(call)), c.prefix);
        EXPECT_EQ(S(Znak(call)), c.base);
    }
}

TEST(CallPartsTest, BandMaskBitsAndText) {
    EXPECT_EQ(BandMaskBit(u"50 MHz"), 16384);
    EXPECT_EQ(BandMaskBit(u"144 MHz"), 4096);
    EXPECT_EQ(BandMaskBit(u"248 GHz"), 1);
    EXPECT_EQ(BandMaskBit(u"3,5 MHz"), 0);
    EXPECT_EQ(BandMaskBit(u"432 MHz "), 0);

    const std::pair<int, const char*> texts[] = {
        {0, "000000000000000"},
        {1, "000000000000001"},
        {16384, "100000000000000"},
        {4096 | 64, "001000001000000"},
        {32767, "111111111111111"},
        {9 * 4096, "001000000000000"},  // bits above the fifteen bands are left out
        {-1, "111111111111111"},
    };
    for (const auto& [mask, text] : texts) {
        SCOPED_TRACE(mask);
        EXPECT_EQ(S(BandMaskText(mask)), text);
        EXPECT_EQ(BandMaskText(mask).size(), kBandMaskDigits);
    }
}

TEST(CallPatternTest, PiecesMatchInOrder) {
    struct Case {
        const char* typed;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"Q0XY", "Q0XYZ", true},
        {"XY", "Q0XYZ", true},  // the first piece may stand anywhere
        {"Q0?YZ", "Q0XYZ", true},
        {"Q0?YZ", "Q0YZ", true},
        {"YZ?Q0", "Q0XYZ", false},  // pieces must come in order
        {"AB?BC", "ABC", true},     // successive pieces overlap by all but the first character
        {"AB?ABC", "ABC", false},
        {"A?A", "A", false},
        {"A?A", "AA", true},
        {"A?BC", "BCA", false},  // the longer piece is there, but before the first
        {"A?BC", "XABC", true},
        {"Q0??Z", "Q0XYZ", true},
        {"?Q0", "Q0XYZ", true},
        {"Q0XYZ", "Q0XY", false},
        {"???", "Q0XYZ", false},  // no pieces: nothing matches
        {"q0", "Q0XYZ", false},   // compared as they stand
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.text);
        const CallPattern pattern(QString::fromLatin1(c.typed));
        EXPECT_EQ(pattern.Matches(c.text), c.matches);
        // Scans look for the longest piece first; a hit must give the same answer.
        if (pattern.EntryCount() > 1) {
            const std::size_t at = std::string_view(c.text).find(pattern.ScanPiece());
            EXPECT_EQ(at != std::string_view::npos && pattern.MatchesScanHit(c.text, at),
                      c.matches);
        }
    }
    const CallPattern pattern(u"QA/Q0?Z");
    EXPECT_EQ(pattern.Base(), "Q0?Z");
    EXPECT_EQ(pattern.Pieces(), (std::vector<std::string>{"QA/Q0", "Z"}));
    EXPECT_EQ(CallPattern(u"??").EntryCount(), 1u);
}

struct Qso {
    const char* call;
    const char* band = "3,5 MHz";
    const char* mode = "CW";
    int sent = 1;
    int points = 2;
    const char* wwl = "";
    const char* exchange = "";
    int received = 0;
};

struct LibraryRecord {
    const char* call;
    const char* wwl = "";
    int qrv = 0;
    const char* info = "";
};

class PartialCallSearchTest : public ::testing::Test {
protected:
    PartialCallSearchTest() {
        CreateLogTable(engine_, home_.File(QStringLiteral("log.dat")));
        OpenLogTable(writer_, home_.Path(), QStringLiteral("log"));
        OpenLibraryTable(library_, home_.Path());
        search_.Now = [] { return QDateTime(QDate(2024, 3, 9), QTime(12, 34, 56)); };
    }

    // Appends QSOs through the log window's table, one minute apart.
    void AddQsos(std::initializer_list<Qso> qsos) {
        for (const Qso& q : qsos) {
            QsoRecord record;
            record.Date = QDate(2024, 3, 9);
            record.Time = QTime(10, 0).addSecs(60 * minute_++);
            record.Band = QString::fromLatin1(q.band);
            record.Mode = QString::fromLatin1(q.mode);
            record.Sent_QSO_number = q.sent;
            record.Call = QString::fromLatin1(q.call);
            record.BaseCall = MakeBaseCall(record.Call);
            record.QSO_points = q.points;
            record.Received_WWL = QString::fromLatin1(q.wwl);
            record.Received_Exchange = QString::fromLatin1(q.exchange);
            if (q.received != 0) {
                record.Received_QSO_number = q.received;
            }
            writer_.AppendRecord(record.ToValues());
        }
    }

    void AddLibrary(std::initializer_list<LibraryRecord> records) {
        for (const LibraryRecord& r : records) {
            library_.AppendRecord({QString::fromLatin1(r.call), QString::fromLatin1(r.wwl), r.qrv,
                                   2002, QString::fromLatin1(r.info)});
        }
    }

    // Hands the library and the engine's own log view to the engine.
    void Attach(bool shown) {
        OpenLogTable(view_, home_.Path(), QStringLiteral("log"));
        search_.SetLibDataSet(&library_);
        search_.SetLogDataSet(&view_);
        search_.SetShown(shown);
    }

    QStringList Search(const char* typed, const QString& band = k35, int number = 0,
                       const QString& mode = QString()) {
        search_.SearchCall(QString::fromLatin1(typed), band, number, mode);
        return List();
    }

    QStringList List() const {
        QStringList list;
        for (int i = 0; i < search_.ResultCount(); ++i) {
            list << search_.ResultEntry(i);
        }
        return list;
    }

    TestHome home_;
    TableEngine engine_{home_.Path() + QStringLiteral("Temp")};
    Table writer_{engine_};
    Table view_{engine_};
    Table library_{engine_};
    PartialCallSearch search_;
    int minute_ = 0;
};

// Log entries come first, sorted as their "CALL=k" texts with a call present in both classes
// listed once as class 1; then library pattern matches in library order (a repeated record
// and calls already listed from the log left out); then log suffix matches; then library
// suffix matches.
TEST_F(PartialCallSearchTest, ListsClassesInOrderWithoutRepeats) {
    AddQsos({
        {"Q0ABC", "3,5 MHz", "CW", 1, 2, "JN76AA", "85"},
        {"Q0ABC", "144 MHz", "CW", 1, 2, "JN76AB", "85"},
        {"Q0AB/P", "3,5 MHz", "CW", 2, 2, "", "90"},
        {"Q0AB", "50 MHz", "CW", 1, 2, "JN66XX", "77"},
        {"Q1XAB", "3,5 MHz", "SSB", 3, 1},
        {"Q7ZZZ", "3,5 MHz", "CW", 4, 2},
    });
    AddLibrary({{"Q0ABC", "JN76AA"},
                {"Q0ABD", "JN50AA", 4096},
                {"Q0ABD", "JN50AB", 2048},
                {"Q9ABX"},
                {"Q0ABE"},
                {"Q2ZZZ"}});
    Attach(true);

    EXPECT_EQ(S(Search("Q0AB", k35, 10)),
              "Q0AB/P=1 Q0AB=2 Q0ABC=1 Q0ABD=3 Q0ABE=3 Q1XAB=1 Q9ABX=3");
    EXPECT_TRUE(search_.IsDupe());
    EXPECT_EQ(search_.DupeSentNumber(), 2);
    EXPECT_EQ(S(search_.FoundCall()), "Q0AB/P");
    EXPECT_EQ(S(search_.FoundInfo()), "90");
    EXPECT_EQ(S(search_.Locators()), "JN66XX=LOGB");
    EXPECT_EQ(S(BandMaskText(search_.WorkedMask())), "100000000000000");
    EXPECT_EQ(search_.QrvMask(), 0);

    // Class 1 on 144 MHz instead; with a mode given, another mode makes class 2.
    EXPECT_EQ(S(Search("Q0AB", QStringLiteral("144 MHz"), 10, QStringLiteral("SSB"))),
              "Q0AB/P=2 Q0AB=2 Q0ABC=2 Q0ABD=3 Q0ABE=3 Q1XAB=2 Q9ABX=3");
    EXPECT_EQ(S(Search("Q0AB", QStringLiteral("144 MHz"), 10, QStringLiteral("CW"))),
              "Q0AB/P=2 Q0AB=2 Q0ABC=1 Q0ABD=3 Q0ABE=3 Q1XAB=2 Q9ABX=3");
}

TEST_F(PartialCallSearchTest, WorkedAndLibraryMasks) {
    AddQsos({
        {"Q0XYZ", "50 MHz", "CW", 1, 2, "", "11"},
        {"Q0XYZ", "50 MHz", "CW", 2, 2, "", "22"},
        {"Q0XYZ", "432 MHz", "CW", 1, 2, "JN76TO", "33"},
    });
    AddLibrary({{"Q0XYZ", "JN76TO", 4096 | 2048, "88"}, {"Q0XYZ", "JN76TP", 1024, "88"}});
    Attach(true);

    EXPECT_EQ(S(Search("Q0XYZ")), "Q0XYZ=2");
    EXPECT_FALSE(search_.IsDupe());
    // 50 MHz counted once for its two QSOs.
    EXPECT_EQ(S(BandMaskText(search_.WorkedMask())), "100100000000000");
    EXPECT_EQ(S(BandMaskText(search_.QrvMask())), "001110000000000");
    EXPECT_EQ(S(search_.Locators()), "JN76TO=LOGB JN76TP=LIB");
    // The last QSO visited by the duplicate scan gives the details.
    EXPECT_EQ(S(search_.FoundCall()), "Q0XYZ");
    EXPECT_EQ(S(search_.FoundInfo()), "33");
}

TEST_F(PartialCallSearchTest, DuplicateScanSkipsOwnQsoAndZeroPointQsos) {
    AddQsos({
        {"Q0ABC", "3,5 MHz", "CW", 5, 2, "", "85", 7},
        {"Q0DUP", "3,5 MHz", "CW", 6, 0, "JN00AA", "70"},
        {"Q0DUP", "144 MHz", "CW", 6, 0, "JN00AB", "70"},
    });
    Attach(false);

    struct Case {
        const char* typed;
        const char* band;
        int number;
        const char* mode;
        bool dupe;
        const char* found;
        const char* info;
        const char* locators;
    };
    const Case cases[] = {
        // The QSO whose number is being entered is not its own duplicate; the log filter then
        // names it as the first matching call.
        {"Q0ABC", "3,5 MHz", 5, "CW", false, "Q0ABC", "", ""},
        {"Q0ABC", "3,5 MHz", 6, "CW", true, "Q0ABC", "85", ""},
        {"Q0ABC", "3,5 MHz", 6, "", true, "Q0ABC", "85", ""},
        {"Q0ABC", "3,5 MHz", 6, "SSB", false, "Q0ABC", "85", ""},
        {"Q0ABC", "144 MHz", 6, "CW", false, "Q0ABC", "85", ""},
        // QSOs with 0 points count neither as duplicates nor as worked elsewhere (no LOGB
        // locator, no exchange); the log filter's first match still gives a locator.
        {"Q0DUP", "3,5 MHz", 9, "CW", false, "Q0DUP", "", "JN00AA=LIB"},
        {"Q0DUP", "432 MHz", 9, "CW", false, "Q0DUP", "", "JN00AA=LIB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.band + " " + std::to_string(c.number) + " " +
                     c.mode);
        search_.SearchCall(QString::fromLatin1(c.typed), QString::fromUtf8(c.band), c.number,
                           QString::fromLatin1(c.mode));
        EXPECT_EQ(search_.IsDupe(), c.dupe);
        EXPECT_EQ(S(search_.FoundCall()), c.found);
        EXPECT_EQ(S(search_.FoundInfo()), c.info);
        EXPECT_EQ(S(search_.Locators()), c.locators);
        if (c.dupe) {
            EXPECT_EQ(search_.DupeSentNumber(), 5);
            EXPECT_EQ(search_.DupeReceivedNumber(), 7);
            EXPECT_EQ(search_.DupeDate(), QDate(2024, 3, 9));
            EXPECT_EQ(search_.DupeTime(), QTime(10, 0));
        } else {
            EXPECT_EQ(search_.DupeSentNumber(), 0);
            EXPECT_EQ(search_.DupeTime(), QTime(12, 34, 56));
        }
    }
}

// A station logged with a designator is the same station: typing its plain call, or the call
// with another designator, finds the duplicate although the calls sort apart.
TEST_F(PartialCallSearchTest, DuplicateScanFindsEveryQsoOfTheBaseCall) {
    AddQsos({
        {"Q0XYZ", "144 MHz", "CW", 1, 2, "", "60"},
        {"QA/Q0XYZ", "3,5 MHz", "CW", 2, 2, "", "61"},
        {"Q0XYZA", "3,5 MHz", "CW", 3, 2, "", "62"},
    });
    Attach(false);
    for (const char* typed : {"Q0XYZ", "Q0XYZ/P", "QB/Q0XYZ"}) {
        SCOPED_TRACE(typed);
        search_.SearchCall(QString::fromLatin1(typed), k35, 9, QStringLiteral("CW"));
        EXPECT_TRUE(search_.IsDupe());
        EXPECT_EQ(search_.DupeSentNumber(), 2);
        EXPECT_EQ(S(search_.FoundInfo()), "61");
    }
    search_.SearchCall(QStringLiteral("Q0XY"), k35, 9, QStringLiteral("CW"));
    EXPECT_FALSE(search_.IsDupe());
}

// With the window hidden nothing is listed, but the duplicate, the library's bands and the
// locators are still found; the worked bands come from the listed entries only.
TEST_F(PartialCallSearchTest, HiddenWindowFillsResultsWithoutList) {
    AddQsos({
        {"Q0XYZ", "3,5 MHz", "CW", 1, 2, "JN76TO", "85"},
        {"Q0XYZ", "50 MHz", "CW", 1, 2, "JN76TA", "85"},
    });
    AddLibrary({{"Q0XYZ/P", "JN76TP", 4096}, {"Q0XYZ", "JN76TQ", 2048}, {"Q0XYZA", "JN76TR", 1}});
    Attach(false);

    EXPECT_TRUE(Search("Q0XYZ", k35, 2).isEmpty());
    EXPECT_TRUE(search_.IsDupe());
    // Every library record of the base call that matches; the later one's mask stays.
    EXPECT_EQ(S(search_.Locators()), "JN76TO=LOG JN76TA=LOGB JN76TP=LIB JN76TQ=LIB");
    EXPECT_EQ(search_.QrvMask(), 2048);
    EXPECT_EQ(search_.WorkedMask(), 0);

    // Shown, the same search lists and looks up every entry.
    search_.SetShown(true);
    EXPECT_EQ(S(Search("Q0XYZ", k35, 2)), "Q0XYZ=1 Q0XYZ/P=3 Q0XYZA=3");
    EXPECT_EQ(search_.WorkedMask(), 16384);
    EXPECT_EQ(search_.QrvMask(), 4096 | 2048);
}

TEST_F(PartialCallSearchTest, ShortTextOnlyClearsResults) {
    AddQsos({{"Q0ABC", "3,5 MHz", "CW", 1, 2, "JN76AA", "85"}});
    AddLibrary({{"Q0ABC", "JN76AB", 4096, "85"}});
    Attach(true);

    EXPECT_EQ(S(Search("Q0ABC", k35, 2)), "Q0ABC=1");
    ASSERT_TRUE(search_.IsDupe());
    ASSERT_NE(search_.QrvMask(), 0);

    // The entry line cleared after a post: the list of the last call goes with it.
    EXPECT_EQ(S(Search("")), "");
    EXPECT_EQ(S(Search("Q")), "");
    EXPECT_FALSE(search_.IsDupe());
    EXPECT_EQ(search_.DupeSentNumber(), 0);
    EXPECT_EQ(search_.DupeDate(), QDate(2024, 3, 9));
    EXPECT_EQ(search_.DupeTime(), QTime(12, 34, 56));
    EXPECT_EQ(S(search_.FoundCall()), "");
    EXPECT_EQ(S(search_.FoundInfo()), "");
    EXPECT_EQ(search_.QrvMask(), 0);
    EXPECT_EQ(search_.WorkedMask(), 0);
    EXPECT_TRUE(search_.Locators().isEmpty());

    // A text of "?" only has no pieces: no list.
    EXPECT_EQ(S(Search("???")), "");
    EXPECT_EQ(S(search_.FoundCall()), "");
    EXPECT_EQ(S(Search("Q?C")), "Q0ABC=1");
}

// A base call ending in a digit and one letter: every library call holding that letter follows
// the pattern matches. An exact library call takes the details over from an earlier match.
TEST_F(PartialCallSearchTest, OneLetterSuffixListsLibraryCallsWithTheLetter) {
    AddLibrary(
        {{"Q0AB", "JN00AA", 1, "11"}, {"Q9XA"}, {"Q1BC"}, {"Q2AZ"}, {"Q0A", "JN11BB", 4096, "22"}});
    Attach(true);

    EXPECT_EQ(S(Search("Q0A")), "Q0AB=3 Q0A=3 Q9XA=3 Q2AZ=3");
    EXPECT_EQ(S(search_.FoundCall()), "Q0A");
    EXPECT_EQ(S(search_.FoundInfo()), "22");
    EXPECT_EQ(S(search_.Locators()), "JN11BB=LIB");
    EXPECT_EQ(search_.QrvMask(), 4096);
}

// One more character typed filters the shown list instead of searching again.
TEST_F(PartialCallSearchTest, RefinementFiltersThePreviousList) {
    AddLibrary({{"Q0ABC", "JN45AA"}, {"Q0ABD"}, {"Q7ABC"}, {"Q8XAB"}, {"Q9ZZZ"}});
    Attach(true);
    EXPECT_EQ(S(Search("Q0AB")), "Q0ABC=3 Q0ABD=3 Q7ABC=3 Q8XAB=3");

    AddQsos({{"Q0ABCX"}});
    // Kept: the pattern matches and the calls whose suffix holds the typed suffix "ABC".
    EXPECT_EQ(S(Search("Q0ABC")), "Q0ABC=3 Q7ABC=3");
    EXPECT_EQ(S(search_.Locators()), "JN45AA=LIB");
    // Two characters more than the last full search: searched again.
    EXPECT_EQ(S(Search("Q0ABCX")), "Q0ABCX=1");
    // A typed suffix of exactly two characters always searches again.
    EXPECT_EQ(S(Search("Q0AB")), "Q0ABCX=1 Q0ABC=3 Q0ABD=3 Q7ABC=3 Q8XAB=3");
    EXPECT_EQ(S(Search("Q0AB")), "Q0ABCX=1 Q0ABC=3 Q0ABD=3 Q7ABC=3 Q8XAB=3");
}

// After filtering, the first listed call with the typed call's prefix gives a locator when
// nothing else gave one.
TEST_F(PartialCallSearchTest, RefinementTakesLocatorOfCallWithSamePrefix) {
    AddLibrary({{"QA2QA1BCD", "JN10AA"}, {"QA1BCDE", "JN02BB"}});
    Attach(true);
    EXPECT_EQ(S(Search("QA1BC")), "QA2QA1BCD=3 QA1BCDE=3");
    EXPECT_EQ(S(search_.FoundCall()), "QA2QA1BCD");

    EXPECT_EQ(S(Search("QA1BCD")), "QA2QA1BCD=3 QA1BCDE=3");
    EXPECT_EQ(S(search_.Locators()), "JN10AA=LIB JN02BB=LIB");
    EXPECT_EQ(S(search_.FoundCall()), "QA1BCDE");
}

TEST_F(PartialCallSearchTest, LocatorSearchListsStationsOfTheLocator) {
    AddQsos({
        {"Q0AAA", "3,5 MHz", "CW", 1, 2, "JN76TO"},
        {"Q0BBB", "144 MHz", "CW", 1, 2, "JN76TO"},
        {"Q0CCC", "3,5 MHz", "CW", 2, 2, "JN76TP"},
    });
    AddLibrary({{"Q0DDD", "JN76TO"},
                {"Q0DDD", "JN76TO"},
                {"Q0AAA", "JN76TO"},
                {"Q0FFF", "JN76TP"},
                {"Q0EEE", "JN76TO"}});
    Attach(false);

    search_.SearchLocator(QStringLiteral("JN76TO"), k35);
    EXPECT_EQ(S(List()), "");
    // Shown, the list is made.
    int changes = 0;
    search_.ResultsChanged = [&changes] { ++changes; };
    search_.SetShown(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(search_.SearchMode(), PartialCallSearch::Mode::Locator);
    EXPECT_EQ(S(List()), "Q0AAA=1 Q0BBB=2 Q0DDD=3 Q0EEE=3");

    // A call search afterwards starts afresh.
    EXPECT_EQ(S(Search("Q0DD")), "Q0DDD=3");
    EXPECT_EQ(search_.SearchMode(), PartialCallSearch::Mode::Call);
}

TEST_F(PartialCallSearchTest, PostsElsewhereAreAddedWithoutReadingTheLogAgain) {
    AddQsos({{"Q0OLD"}});
    AddLibrary({{"Q0NEW", "JN00AA"}});
    Attach(true);
    const int reloads = search_.LogReloads();

    // "Q0NE" ends in a two-letter suffix, so each search builds the list afresh.
    EXPECT_EQ(S(Search("Q0NE", k35, 2)), "Q0NEW=3");
    Search("Q0NEW", k35, 2);
    EXPECT_FALSE(search_.IsDupe());

    AddQsos({{"Q0NEW"}});
    EXPECT_EQ(S(Search("Q0NE", k35, 2)), "Q0NEW=1");
    Search("Q0NEW", k35, 2);
    EXPECT_TRUE(search_.IsDupe());
    EXPECT_EQ(search_.LogReloads(), reloads);
    EXPECT_EQ(search_.LogAppends(), 1);

    // The library is read once: records added later are not searched.
    library_.AppendRecord({QStringLiteral("Q0NEWER")});
    EXPECT_EQ(S(Search("Q0NE", k35, 2)), "Q0NEW=1");

    // Without the log the shown list is neither searched nor changed.
    search_.SetLogDataSet(nullptr);
    EXPECT_EQ(S(Search("Q0NE", k35, 2)), "Q0NEW=1");
    Search("Q0NEW", k35, 2);
    EXPECT_FALSE(search_.IsDupe());
}

std::string ListOf(const PartialCallSearch& search) {
    QStringList list;
    for (int i = 0; i < search.ResultCount(); ++i) {
        list << search.ResultEntry(i);
    }
    return S(list);
}

// Everything a call search leaves for the entry line and the list, as one text.
std::string Outcome(const PartialCallSearch& search) {
    return "dupe=" + std::to_string(search.IsDupe()) +
           " sent=" + std::to_string(search.DupeSentNumber()) +
           " received=" + std::to_string(search.DupeReceivedNumber()) +
           " at=" + S(search.DupeDate().toString(Qt::ISODate)) + "T" +
           S(search.DupeTime().toString(Qt::ISODate)) + " found=" + S(search.FoundCall()) +
           " info=" + S(search.FoundInfo()) + " qrv=" + std::to_string(search.QrvMask()) +
           " worked=" + std::to_string(search.WorkedMask()) + " locators=" + S(search.Locators()) +
           " list=" + ListOf(search);
}

// The log window posts through its own table object while the engine keeps the log's columns:
// after every change, a table of searches must give what an engine reading the whole log now
// gives. Posts are added to the columns; edits and deletions have the log read again.
TEST_F(PartialCallSearchTest, AppendedRowsGiveTheResultsOfAFullReading) {
    AddLibrary({{"Q0ABC", "JN76AA", 4096, "85"},
                {"Q0ABE", "JN50AB", 2048, "86"},
                {"Q0XYZ", "JN76TO", 1024, "87"},
                {"Q5AXY", "JN76TO"},
                {"Q9ZZA"}});
    Attach(true);
    LogStore store(writer_, engine_);
    const auto post = [&](const char* call, const char* band, int sent, int minute,
                          const char* wwl = "", const char* exchange = "", int points = 2) {
        QsoRecord qso;
        qso.Date = QDate(2024, 3, 9);
        qso.Time = QTime(10, 0).addSecs(60 * minute);
        qso.Band = QString::fromLatin1(band);
        qso.Mode = minute % 3 == 0 ? QStringLiteral("SSB") : QStringLiteral("CW");
        qso.Sent_QSO_number = sent;
        qso.Call = QString::fromLatin1(call);
        qso.Received_WWL = QString::fromLatin1(wwl);
        qso.Received_Exchange = QString::fromLatin1(exchange);
        qso.Received_QSO_number = sent + 100;
        qso.QSO_points = points;
        store.AppendQso(qso);
    };
    const auto edit = [&](const char* call, int field, const QVariant& value) {
        ASSERT_TRUE(writer_.Locate(QStringLiteral("Call"), {QString::fromLatin1(call)}));
        writer_.Edit();
        writer_.SetValue(field, value);
        writer_.Post();
    };
    const auto remove = [&](const char* call) {
        ASSERT_TRUE(writer_.Locate(QStringLiteral("Call"), {QString::fromLatin1(call)}));
        writer_.Delete();
    };

    struct Step {
        const char* what;
        std::function<void()> change;
        bool readsAgain;
    };
    const Step steps[] = {
        {"a first batch into the empty log",
         [&] {
             writer_.StartTransaction();
             post("Q0ABC", "3,5 MHz", 1, 0, "JN76AA", "85");
             post("Q0ABC", "144 MHz", 1, 1, "JN76AB", "85");
             post("Q0AB/P", "3,5 MHz", 2, 2, "", "90");
             post("Q0XYZ", "144 MHz", 3, 3, "JN76TO", "60");
             post("QA/Q0XYZ", "3,5 MHz", 4, 4, "JN76TP", "61");
             post("Q1XAB", "3,5 MHz", 5, 5, "", "", 1);
             post("Q7ZZZ", "3,5 MHz", 6, 6, "", "", 0);
             post("Q5AXY", "3,5 MHz", 7, 7, "JN76TO");
             writer_.Commit();
         },
         false},
        {"a call placed among the others", [&] { post("Q0ABD", "3,5 MHz", 8, 8, "JN76TO"); },
         false},
        {"a new call placed first", [&] { post("Q0AA", "50 MHz", 9, 9, "JN00AA"); }, false},
        {"a new call placed last, with designators",
         [&] { post("QZ/Q9ZZA/P", "3,5 MHz", 10, 10, "JN99ZZ"); }, false},
        {"the key of a row held, on another band",
         [&] { post("Q0ABC", "50 MHz", 1, 0, "JN76ZZ", "99"); }, false},
        {"an earlier QSO of a call held, placed first among its rows",
         [&] { post("Q0ABC", "432 MHz", 0, 0, "JN76AD", "84"); }, false},
        {"two posts before a search",
         [&] {
             post("Q0XYZ/P", "3,5 MHz", 11, 11, "JN76TQ", "62");
             post("Q1XAB", "144 MHz", 12, 12);
         },
         false},
        {"an edited band", [&] { edit("Q0XYZ", qso::BandPos, QStringLiteral("3,5 MHz")); }, true},
        {"a post after the log was read again", [&] { post("Q0ABF", "3,5 MHz", 13, 13); }, false},
        {"a deleted row", [&] { remove("Q0ABD"); }, true},
        {"the last row deleted and two posts, the first taking its row id",
         [&] {
             remove("Q0ABF");
             post("Q0ABG", "3,5 MHz", 13, 14, "JN76TO");
             post("Q0ABJ", "3,5 MHz", 14, 17);
         },
         true},
        {"a deleted row and a post",
         [&] {
             remove("Q1XAB");
             post("Q0ABH", "144 MHz", 15, 15);
         },
         true},
        {"an edited call", [&] { edit("Q0AA", qso::CallPos, QStringLiteral("Q0ABX")); }, true},
        {"a post again", [&] { post("Q0ABC", "3,5 MHz", 16, 16, "JN76AC", "88"); }, false},
    };
    struct Typed {
        const char* text;
        const char* band;
        int number;
        const char* mode;
    };
    // No text is the one before it plus one character, so none only filters the list.
    const Typed searches[] = {
        {"Q0ABC", "3,5 MHz", 0, ""},   {"Q0AB", "144 MHz", 9, "CW"},
        {"Q0?BC", "3,5 MHz", 0, ""},   {"QA/Q0XYZ", "3,5 MHz", 3, "CW"},
        {"Q0XYZ/P", "144 MHz", 0, ""}, {"XYZ", "3,5 MHz", 0, "SSB"},
        {"Q1XY", "3,5 MHz", 0, ""},    {"Q9ZZ", "50 MHz", 0, ""},
        {"Q0AA", "50 MHz", 0, ""},     {"Q7", "3,5 MHz", 0, ""},
    };

    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int reloads = search_.LogReloads();
        const int appends = search_.LogAppends();
        step.change();

        Table view(engine_);
        OpenLogTable(view, home_.Path(), QStringLiteral("log"));
        PartialCallSearch fresh;
        fresh.Now = search_.Now;
        fresh.SetLibDataSet(&library_);
        fresh.SetLogDataSet(&view);
        for (const bool shown : {true, false}) {
            search_.SetShown(shown);
            fresh.SetShown(shown);
            for (const Typed& t : searches) {
                SCOPED_TRACE(std::string(t.text) + (shown ? " shown" : " hidden"));
                const QString band = QString::fromLatin1(t.band);
                const QString mode = QString::fromLatin1(t.mode);
                search_.SearchCall(QString::fromLatin1(t.text), band, t.number, mode);
                fresh.SearchCall(QString::fromLatin1(t.text), band, t.number, mode);
                EXPECT_EQ(Outcome(search_), Outcome(fresh));
            }
        }
        search_.SetShown(true);
        fresh.SetShown(true);
        for (const char* locator : {"JN76TO", "JN76AA"}) {
            search_.SearchLocator(QString::fromLatin1(locator), k35);
            fresh.SearchLocator(QString::fromLatin1(locator), k35);
            EXPECT_EQ(ListOf(search_), ListOf(fresh)) << locator;
        }
        EXPECT_EQ(search_.LogReloads() - reloads, step.readsAgain ? 1 : 0);
        EXPECT_EQ(search_.LogAppends() - appends, step.readsAgain ? 0 : 1);
    }
}

// The engine's table object opened again, on another log, without the engine being told.
TEST_F(PartialCallSearchTest, TableOpenedAgainOnAnotherLogIsReadInFull) {
    AddQsos({{"Q0AAA"}});
    Attach(true);
    EXPECT_EQ(S(Search("Q0A")), "Q0AAA=1");

    CreateLogTable(engine_, home_.File(QStringLiteral("other.dat")));
    Table other(engine_);
    OpenLogTable(other, home_.Path(), QStringLiteral("other"));
    QsoRecord qso;
    qso.Date = QDate(2024, 3, 9);
    qso.Time = QTime(11, 0);
    qso.Band = k35;
    qso.Call = QStringLiteral("Q0BBB");
    qso.BaseCall = MakeBaseCall(qso.Call);
    other.AppendRecord(qso.ToValues());
    OpenLogTable(view_, home_.Path(), QStringLiteral("other"));

    EXPECT_EQ(S(Search("Q0B")), "Q0BBB=1");
    EXPECT_EQ(S(Search("Q0A")), "");
}

// After a post the list may show the call as it was; searching again on the same input, which
// typed again would only filter that list, shows the new QSO.
TEST_F(PartialCallSearchTest, ResearchShowsAPostAtOnce) {
    AddQsos({{"Q0ABC", "3,5 MHz", "CW", 1, 2, "JN76TO"}});
    AddLibrary({{"Q0ABD", "JN76TO"}, {"Q0XYZ", "JN76TO"}});
    Attach(true);
    int changes = 0;
    search_.ResultsChanged = [&changes] { ++changes; };

    EXPECT_EQ(S(Search("Q0ABD", k35, 2)), "Q0ABD=3");
    AddQsos({{"Q0ABD", "3,5 MHz", "CW", 2, 2, "JN76TO", "70"}});
    EXPECT_EQ(S(Search("Q0ABD", k35, 3)), "Q0ABD=3");
    changes = 0;
    search_.Research();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(S(List()), "Q0ABD=1");
    EXPECT_TRUE(search_.IsDupe());
    EXPECT_EQ(search_.DupeSentNumber(), 2);
    EXPECT_EQ(S(search_.FoundInfo()), "70");

    search_.SearchLocator(QStringLiteral("JN76TO"), k35);
    EXPECT_EQ(S(List()), "Q0ABC=1 Q0ABD=1 Q0XYZ=3");
    AddQsos({{"Q0XYZ", "144 MHz", "CW", 3, 2, "JN76TO"}});
    search_.Research();
    EXPECT_EQ(S(List()), "Q0ABC=1 Q0ABD=1 Q0XYZ=2");
}

}  // namespace
