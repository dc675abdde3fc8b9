/*
 * Tests the stats command on a 3,5 MHz band filled through import-adif. SetUp imports a two-row
 * country table and then four QSOs spanning midnight, one of them a dupe. The tests read the
 * printed text section by section, or load the PNG charts. Section locates a heading and returns
 * the lines under it, so each check depends only on the order inside one section.
 */
#include "CliContestTest.h"

#include "log/Locator.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

class StatsCommandTest : public CliContestTest {
protected:
    void SetUp() override {
        CliContestTest::SetUp();
        // If the base SetUp failed with an ASSERT, importing into its contest would only add
        // unrelated failures.
        if (HasFatalFailure()) {
            return;
        }
        // The country table from test data is what lets the prefix section put QA9 under QC.
        const CliRun countries =
            Run({"import-cty", QStringLiteral(ORVANTO_TEST_DATA "/cty-two-rows.dat")});
        ASSERT_EQ(countries.exitCode, 0) << countries.err.toStdString();
        // Over midnight: 23:50, then three QSOs in hour 1, the third a dupe (0 points).
        const QString adif = home_.File("band.adi");
        QFile file(adif);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The n in each <FIELD:n> must equal the value's byte count, as in CALL:6 for QA9ABC.
        file.write(
            "<EOH>\n"
            "<CALL:6>QA9ABC<QSO_DATE:8>20240309<TIME_ON:4>2350<BAND:3>80m<MODE:2>CW<STX:1>1"
            "<SRX:1>5<GRIDSQUARE:6>JN75AA<EOR>\n"
            "<CALL:6>QC1XYZ<QSO_DATE:8>20240310<TIME_ON:4>0110<BAND:3>80m<MODE:3>SSB<STX:1>2"
            "<SRX:1>9<GRIDSQUARE:6>JN86AA<EOR>\n"
            "<CALL:6>QA9ABC<QSO_DATE:8>20240310<TIME_ON:4>0120<BAND:3>80m<MODE:2>CW<STX:1>3"
            "<SRX:1>7<GRIDSQUARE:6>JN75AA<EOR>\n"
            "<CALL:6>QB5DEF<QSO_DATE:8>20240310<TIME_ON:4>0130<BAND:3>80m<MODE:2>CW<STX:1>4"
            "<SRX:1>7<GRIDSQUARE:6>JN86BB<EOR>\n");
        file.close();
        const CliRun imported = Run({"import-adif", contest_, adif});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        // All four records are imported, the dupe included; scoring is what later gives it 0
        // points.
        ASSERT_EQ(imported.out, "4\n");
    }

    // The lines after a heading line, up to the count given.
    static QStringList Section(const QStringList& lines, const QString& heading, int count) {
        // indexOf takes the first exact match. mid stops at the end of the list, so a short
        // section gives fewer lines, which the size assertions catch.
        const qsizetype at = lines.indexOf(heading);
        EXPECT_GE(at, 0) << "no section " << heading.toStdString();
        return at < 0 ? QStringList() : lines.mid(at + 1, count);
    }
};

TEST_F(StatsCommandTest, PrintsEachStatisticUnderItsHeading) {
    const CliRun run = Run({"stats", contest_});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n');
    EXPECT_EQ(lines.front(), "Band 3,5 MHz");

    // Distances use the same Qrb function from JN76TO. The dupe is left out, so the average is the
    // rounded mean of three.
    const int km75 = orvanto::Qrb(u"JN76TO", u"JN75AA");
    const int km86a = orvanto::Qrb(u"JN76TO", u"JN86AA");
    const int km86b = orvanto::Qrb(u"JN76TO", u"JN86BB");
    const long long average = std::llround((km75 + km86a + km86b) / 3.0);
    const QStringList distances = Section(lines, "QSOs/QRB", 10);
    ASSERT_EQ(distances.size(), 10);
    EXPECT_EQ(distances[0], QStringLiteral("QRB/QSO = %1 km/QSO - 3 QSO's").arg(average));
    // No QSO lies beyond 800 km. The last field of each of the nine class lines is a count, and
    // together they must add up to 3.
    EXPECT_EQ(distances[1], ">800 km 0");
    int classed = 0;
    for (const QString& line : distances.mid(1)) {
        classed += line.section(u' ', -1).toInt();
    }
    EXPECT_EQ(classed, 3);

    // One row per hour from 23 to 1. Hour 0 has no QSOs but is still listed, and hour 1 counts 2
    // because the dupe is left out, so the cumulative QSO count runs 1, 1, 3.
    EXPECT_EQ(Section(lines, "QSO/h, Points/h, Cumulative QSO/h, Cumulative PTS/h", 4),
              QStringList({"hour\tQSO/h\tPoints/h\tCumulative QSO/h\tCumulative PTS/h",
                           "23\t1\t0\t1\t0", "0\t0\t0\t1\t0", "1\t2\t0\t3\t0"}));

    // Fixed positions: the 30° antenna angle, then the first maximum with its ± 15° window,
    // average QRB and QSO count, then the second maximum.
    const QStringList azimuth = Section(lines, "Statistics by Azimuth", 20);
    ASSERT_EQ(azimuth.size(), 20);
    EXPECT_EQ(azimuth[5], "Antena angle = 30°");
    EXPECT_TRUE(azimuth[6].startsWith("QTF max 1 = ")) << azimuth[6].toStdString();
    EXPECT_TRUE(azimuth[7].startsWith("Pts in ")) << azimuth[7].toStdString();
    EXPECT_TRUE(azimuth[7].contains(" ± 15° = ")) << azimuth[7].toStdString();
    EXPECT_TRUE(azimuth[7].endsWith(" %")) << azimuth[7].toStdString();
    EXPECT_TRUE(azimuth[8].startsWith("Average QRB = ")) << azimuth[8].toStdString();
    EXPECT_TRUE(azimuth[9].startsWith("QSOs = ")) << azimuth[9].toStdString();
    EXPECT_EQ(azimuth[10].left(10), "QTF max 2 ");

    // QA9 belongs to QC; QB5 and QC1 match no row of the country table. The imported QSOs
    // score by the contest's rules: 2 points a CW QSO, 1 the SSB one, the dupe none.
    EXPECT_EQ(Section(lines, "QSO's by prefix", 5),
              QStringList({"Prefix\t0\t1\t2\t3\t4\t5\t6\t7\t8\t9\tsum\tpts\t% pts",
                           "QB5\t0\t0\t0\t0\t0\t1\t0\t0\t0\t0\t1\t2\t40",
                           "QC\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t1\t2\t40",
                           "QC1\t0\t1\t0\t0\t0\t0\t0\t0\t0\t0\t1\t1\t20",
                           "Number of DXCC worked = 3"}));

    // Counted by four-character square: JN75 once, because the dupe is not counted again, and JN86
    // twice.
    EXPECT_EQ(Section(lines, "Worked UL Fields", 3),
              QStringList({"JN75 1", "JN86 2", "Number of locators: 2"}));
}

TEST_F(StatsCommandTest, BadArgumentsGiveAMessageAndNoStatistics) {
    // Every case must exit 2 with empty stdout. The empty message for the bare command matches any
    // stderr, so there only the exit code and stdout are checked.
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"stats"}, ""},
        {{"stats", home_.File("missing.vhf")}, "no contest file"},
        {{"stats", contest_, "--band", "2 m"}, "is not a band of this contest"},
        {{"stats", contest_, "--bogus", "1"}, "stats: "},
    };
    for (const auto& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

TEST_F(StatsCommandTest, PngWritesEveryChartWithoutADisplay) {
    const QString folder = home_.File("pictures");
    // --png writes every chart to the folder without a display and announces each one on stdout as
    // "Picture <path>".
    const CliRun run = Run({"stats", contest_, "--png", folder});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* name :
         {"QRBPerQSO.png", "QSOsPerH.png", "PointsPerH.png", "CumulativeQSOsPerH.png",
          "CumulativePointsPerH.png", "StatByAzimuth.png", "QSOByPrefix.png",
          "WorkedULFields.png", "WorkedUL.png"}) {
        const QString path = QDir(folder).filePath(QLatin1String(name));
        EXPECT_TRUE(run.out.contains("Picture " + path + "\n")) << name;
        const QImage picture(path);
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_GT(picture.width(), 100) << name;
        EXPECT_GT(picture.height(), 100) << name;
    }
    // The QSO/h bars are fuchsia somewhere in the chart.
    const QImage qsoh(QDir(folder).filePath("QSOsPerH.png"));
    // Scans until the first pixel exactly equal to 255,0,255 and stops there.
    bool fuchsia = false;
    for (int y = 0; y < qsoh.height() && !fuchsia; ++y) {
        for (int x = 0; x < qsoh.width() && !fuchsia; ++x) {
            fuchsia = QColor(qsoh.pixel(x, y)) == QColor(255, 0, 255);
        }
    }
    EXPECT_TRUE(fuchsia);
}

}  // namespace
