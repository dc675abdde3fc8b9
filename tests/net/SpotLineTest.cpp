/*
 * Tests ParseSpotLine, which turns a cluster spot line or an answer to SH/DX into a ClusterSpot of
 * call, time, frequency text, remarks and spotter. It also tests SpotFrequency, which reads that
 * frequency text as a number. A table of whole lines checks which lines are taken and what each
 * field holds. Lines with their columns out of place show that the parser still returns whatever
 * text those columns hold.
 */
#include "net/SpotLine.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace orvanto {

// Lets gtest print a ClusterSpot in failure messages. It sits in the namespace of the type so that
// argument-dependent lookup finds it.
inline void PrintTo(const ClusterSpot& spot, std::ostream* os) {
    *os << "{" << spot.call.toStdString() << ", " << spot.time.toStdString() << ", "
        << spot.frequencyText.toStdString() << ", \"" << spot.remarks.toStdString() << "\", "
        << spot.spotter.toStdString() << "}";
}

// Compares all five fields, so EXPECT_EQ can compare two std::optional<ClusterSpot> values
// directly.
inline bool operator==(const ClusterSpot& a, const ClusterSpot& b) {
    return a.call == b.call && a.time == b.time && a.frequencyText == b.frequencyText &&
           a.remarks == b.remarks && a.spotter == b.spotter;
}

namespace {

// Spot lines as nodes send them: the frequency right-aligned to column 24, the call from
// column 27, the comment from 40, the time in columns 71 to 75.
const QString kStandard =
    "DX de OK1XYZ:   144300.0  OK2ABC       JO70 tnx QSO                   1234Z";
// The call runs right up to the remarks column, and a locator follows the time. The expected spot
// leaves that locator out of the remarks.
const QString kLongCall =
    "DX de S57AB-#: 1296205.5  9A/OK1KHL/P  CW 559                         0712Z JN75";
// The answer to SH/DX.
const QString kAnswer =
    "  144300.0  OK2ABC      14-Dec-2026 1234Z  JO70 tnx QSO                    <OK1XYZ>";

struct LineCase {
    const char* name;
    QString line;
    std::optional<ClusterSpot> spot;
};

TEST(ParseSpotLine, TakesBothFormsAndNothingElse) {
    // kStandard is 75 characters long, so cutting one character makes it too short to be a spot.
    // The last 74 characters of the answer are refused as well. The answer's remarks come out as
    // its date column.
    const LineCase cases[] = {
        {"standard", kStandard,
         ClusterSpot{"OK2ABC", "12:34", "144300.0", "JO70 tnx QSO", "OK1XYZ"}},
        {"call filling its columns, locator after the time", kLongCall,
         ClusterSpot{"9A/OK1KHL/P", "07:12", "1296205.5", "CW 559", "S57AB-#"}},
        {"after a prompt and bells", "\a\aOK1ABC de OK0DXC 14-Dec 1234Z >" + kStandard,
         ClusterSpot{"OK2ABC", "12:34", "144300.0", "JO70 tnx QSO", "OK1XYZ"}},
        {"SH/DX answer", kAnswer,
         ClusterSpot{"OK2ABC", "12:34", "144300.0", "14-Dec-2026", "OK1XYZ"}},
        {"74 characters", kStandard.chopped(1), std::nullopt},
        {"answer of 74 characters", kAnswer.mid(kAnswer.size() - 74), std::nullopt},
        {"other long text",
         "Welcome to the node. Please enter your call sign to log in and read the news...",
         std::nullopt},
        {"answer without the spotter's closing bracket", kAnswer.chopped(1) + " ", std::nullopt},
        {"answer without a time", QString(kAnswer).replace("1234Z  ", "1234   "), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const LineCase& c : cases) {
        // Names the case in any failure, since all cases share one EXPECT_EQ.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseSpotLine(c.line), c.spot);
    }
}

TEST(ParseSpotLine, MalformedLinesGiveWhatTheirColumnsHold) {
    // A colon far to the right leaves no room for the frequency; a line that ends right after
    // "DX de" holds nothing at all.
    const auto late = ParseSpotLine("DX de " + QString(30, u'A') + ":" + QString(60, u'x'));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->frequencyText, "");
    EXPECT_EQ(late->spotter, QString(30, u'A'));

    // With nothing after "DX de", the call and spotter are empty. The time still gets its colon
    // between two empty halves.
    const auto cut = ParseSpotLine(QString(80, u'-') + "DX de");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->call, "");
    EXPECT_EQ(cut->time, ":");
    EXPECT_EQ(cut->spotter, "");

    // Without a colon the spotter has no end, so it comes out empty, while the call is still read
    // from its columns.
    const auto noColon = ParseSpotLine(QString(kStandard).replace(u':', u' '));
    ASSERT_TRUE(noColon);
    EXPECT_EQ(noColon->spotter, "");
    EXPECT_EQ(noColon->call, "OK2ABC");
}

TEST(SpotFrequency, ReadsAPointWhateverTheLocale) {
    const QLocale before;
    // The German locale uses a comma as its decimal point, so this shows that the point is read
    // regardless of the default. The old default is restored so later tests are unaffected.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SpotFrequency("144300.0"), 144300.0);
    EXPECT_EQ(SpotFrequency("1296205.5"), 1296205.5);
    QLocale::setDefault(before);
    // Group separators, comma decimals, infinity, NaN and a number that overflows a double are all
    // refused.
    for (const char* bad : {"", "432ABC.0", "144,300.0", "144300,5", "inf", "nan", "1e999"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SpotFrequency(bad));
    }
}

}  // namespace
}  // namespace orvanto
