/*
 * Checks the plain-text contest report that ContestReportLines builds, and its distance-class and
 * country tables on their own. The two full-report tests turn the returned lines into bytes with
 * ExportBytes and compare them with fixture files, so any change of spacing, order or line ending
 * shows as a mismatch. Header, Qsos and Report build every input, and the country of a call is its
 * first two letters. The square test checks that a bad locator square stops the text with an
 * error.
 */
#include "formats/ContestReport.h"
#include "formats/ExportText.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace orvanto;

namespace {

// Used both for header.Band and as bandIndex in Report, so the equipment Header fills in belongs
// to the band the report is built for.
constexpr int k3_5MHz = 16;

// A failed open records a failure naming the file but still returns what readAll gives, so the
// comparison that follows fails too.
QByteArray Fixture(const QString& name) {
    QFile file(QStringLiteral(ORVANTO_TEST_DATA "/report/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The header both full-report tests start from; the fixtures must hold these values, and the
// fewer-countries test clears Adress2 from it.
ContestHeader Header() {
    ContestHeader header;
    header.Call = "Q0XYZ";
    header.WWL_sent = "JN76TO";
    header.ContestName = "KVP 2024";
    header.DateStart = QDate(2024, 3, 9);
    header.DateEnd = QDate(2024, 3, 10);
    header.Adress1 = "Cesta 1";
    header.Adress2 = "Ljubljana";
    BandEquipment& band = header.Band(k3_5MHz);
    band.Category = "SO";
    band.Antennas = "Dipole";
    band.RX = "RX1";
    band.TX = "TX1";
    band.TXPower = "100";
    // Slots 0 to 11 are the first half; unchecked slots are left out.
    header.Operators[0] = {"Q0AAA", true};
    header.Operators[1] = {"Q0BBB", true};
    header.Operators[2] = {"Q0CCC", false};
    header.Operators[12] = {"Q0DDD", true};
    header.Operators[23] = {"Q0EEE", true};
    return header;
}

struct Row {
    const char* call;
    int distance;
    int points;
    const char* locator;
};

// Each record gets the band text "3,5 MHz" and only call, distance, points and locator from its
// row; other fields keep their defaults.
std::vector<QsoRecord> Qsos(std::initializer_list<Row> rows) {
    std::vector<QsoRecord> qsos;
    for (const Row& row : rows) {
        QsoRecord qso;
        qso.Band = "3,5 MHz";
        qso.Call = QString::fromLatin1(row.call);
        qso.QSO_distance = row.distance;
        qso.QSO_points = row.points;
        qso.Received_WWL = QString::fromLatin1(row.locator);
        qsos.push_back(qso);
    }
    return qsos;
}

// The first two letters of a call stand for its country here.
QString TwoLetterCountry(const QString& call) {
    return call.left(2);
}

ContestReportText Report(const ContestHeader& header, const TBandInfo& totals,
                         const std::vector<QsoRecord>& qsos) {
    // Band index, identification line and country function are fixed here, so only header, totals
    // and QSOs vary between tests.
    return ContestReportLines(ContestReportInput{
        .header = header,
        .bandIndex = k3_5MHz,
        .totals = totals,
        .qsos = qsos,
        .identification = "Orvanto ver 1.0 build 44 test",
        .basePrefix = TwoLetterCountry,
    });
}

}  // namespace

// Eleven countries: nine beside the distance classes, two below them; the square map with
// rows left empty up to a square, the own square between "<" and ">", and a QSO without points
// in no table.
TEST(ContestReport, MoreCountriesThanClassLines) {
    // The totals are given, not computed, yet match the rows: 12 of 13 QSOs are valid since QZ9ZZZ
    // has no points, PointSum 5099 is the points column summed, and AverageDistance is 5099 km
    // over 12 QSOs, 424.9 rounded to 425.
    TBandInfo totals;
    totals.QsoCount = 13;
    totals.ValidQsos = 12;
    totals.PointSum = 5099;
    totals.Score = 15297;
    totals.AverageDistance = 425;
    totals.OdxCall = "QJ1JJJ";
    totals.OdxLocator = "KN05BB";
    totals.OdxDistance = 900;
    // The countries are QA to QK, eleven in all, QA with two QSOs; QZ has no points and so counts
    // in no country.
    const std::vector<QsoRecord> qsos = Qsos({
        {"QA1AAA", 50, 50, "JN76TO"},
        {"QB2BBB", 150, 150, "JN77AA"},
        {"QC3CCC", 250, 250, "JN75AA"},
        {"QD4DDD", 350, 350, "JN66AA"},
        {"QZ9ZZZ", 300, 0, "JN45AA"},
        {"QE5EEE", 450, 450, "JN86AA"},
        {"QF6FFF", 550, 550, "JN88AA"},
        {"QG7GGG", 650, 650, "JN59AA"},
        {"QH8HHH", 750, 750, "JO60AA"},
        {"QI9III", 800, 800, "KN05AA"},
        {"QJ1JJJ", 900, 900, "KN05BB"},
        {"QK2KKK", 99, 99, "JN76AB"},
        {"QA3AAA", 100, 100, "JN75BB"},
    });
    const ContestReportText report = Report(Header(), totals, qsos);
    EXPECT_EQ(report.error, QString());
    EXPECT_EQ(ExportBytes(report.lines), Fixture("report-many.rep"));
}

// Two countries: the later class lines end after their count; every QSO in the own square
// makes the map the own square alone; no second address.
TEST(ContestReport, FewerCountriesThanClassLines) {
    ContestHeader header = Header();
    header.Adress2.clear();
    TBandInfo totals;
    // Again matching the rows: QB3CCC has no points, so 3 of 4 are valid, PointSum is 2 + 1 + 2 =
    // 5 and AverageDistance (10 + 20 + 30) / 3 = 20.
    totals.QsoCount = 4;
    totals.ValidQsos = 3;
    totals.PointSum = 5;
    totals.Score = 10;
    totals.AverageDistance = 20;
    totals.OdxCall = "QA4DDD";
    totals.OdxLocator = "JN76XX";
    totals.OdxDistance = 30;
    // Every locator lies in JN76, the square of WWL_sent.
    const std::vector<QsoRecord> qsos = Qsos({{"QA1AAA", 10, 2, "JN76TO"},
                                              {"QB2BBB", 20, 1, "JN76AA"},
                                              {"QB3CCC", 0, 0, "JN76AB"},
                                              {"QA4DDD", 30, 2, "JN76XX"}});
    const ContestReportText report = Report(header, totals, qsos);
    EXPECT_EQ(report.error, QString());
    EXPECT_EQ(ExportBytes(report.lines), Fixture("report-few.rep"));
}

TEST(ContestReport, SquareThatIsNotOneStopsBeforeTheMap) {
    TBandInfo totals;
    totals.PointSum = 3;
    const struct {
        const char* locator;
        const char* square;
    } cases[] = {{"JN7?AA", "JN7?"}, {"??76AA", "??76"}, {"JN7", "JN7"}, {"jn76aa", "jn76"}};
    // The second locator's square has a wrong character, only three characters, or lower-case
    // letters; the error must quote it, and the lines must end with the worked-fields line and an
    // empty line, with no map after it.
    for (const auto& c : cases) {
        const ContestReportText report = Report(
            Header(), totals, Qsos({{"QA1AAA", 10, 2, "JN75AA"}, {"QB1BBB", 5, 1, c.locator}}));
        EXPECT_TRUE(report.error.contains(QStringLiteral("'%1'").arg(QLatin1String(c.square))))
            << report.error.toStdString();
        ASSERT_GE(report.lines.size(), 2);
        EXPECT_EQ(report.lines.last(), QString());
        EXPECT_EQ(report.lines[report.lines.size() - 2], "Worked UL fields - 2");
    }
}

TEST(ContestReportTables, DistanceClassesCountQsosWithPointsByTheirBounds) {
    const std::vector<QsoRecord> qsos = Qsos({{"A", 0, 5, ""},
                                              {"B", 1, 5, ""},
                                              {"C", 99, 5, ""},
                                              {"D", 100, 5, ""},
                                              {"E", 799, 5, ""},
                                              {"F", 800, 5, ""},
                                              {"G", 20000, 5, ""},
                                              {"H", 150, 0, ""}});
    // Traced against these counts: B and C (1 and 99 km) fill the first class, D (100) the second,
    // E (799) the eighth, F and G (800 and 20000) the last; A at 0 km and H without points count
    // nowhere.
    const std::array<int, kDistanceClasses> expected = {2, 1, 0, 0, 0, 0, 0, 1, 2};
    EXPECT_EQ(DistanceClassCounts(qsos), expected);
}

TEST(ContestReportTables, CountryPercentagesRoundHalvesToEven) {
    // 1 of 8 points is 12.5 %, 3 of 8 is 37.5 %, 4 of 8 is 50 %.
    const std::vector<QsoRecord> qsos =
        Qsos({{"QA1", 10, 1, ""}, {"QB1", 10, 3, ""}, {"QC1", 10, 4, ""}});
    // Each row holds the country, its one QSO, its points and their rounded share of the total of
    // 8.
    const std::vector<ReportCountry> rows = CountryRows(qsos, 8, TwoLetterCountry);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (ReportCountry{"QA", 1, 1, 12}));
    EXPECT_EQ(rows[1], (ReportCountry{"QB", 1, 3, 38}));
    EXPECT_EQ(rows[2], (ReportCountry{"QC", 1, 4, 50}));
    // With a total of 0 points the percentage comes out 0.
    EXPECT_EQ(CountryRows(qsos, 0, TwoLetterCountry)[0].percentPoints, 0);
}
