#include "formats/CabrilloWriter.h"
#include "formats/ExportText.h"
#include "log/Bands.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace orvanto;

namespace {

constexpr int k3_5MHz = 16;

QByteArray Fixture(const QString& name) {
    QFile file(QStringLiteral(ORVANTO_TEST_DATA "/report/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

ContestHeader Header() {
    ContestHeader header;
    header.Call = "Q0XYZ";
    header.LetnicaLicence = "85";
    header.Team = QStringLiteral("Ekipa Čuk");
    header.RadioClub = "Radio klub";
    header.RCallSign = "Q0RSP";
    header.RName = "Ime Priimek";
    header.RAdress1 = "Cesta 1";
    BandEquipment& band = header.Band(k3_5MHz);
    band.Category = "SINGLE-OP";
    band.KategorijaNovinci = true;
    header.Comments[0] = QStringList{"not sent", "soap one", "", "soap three"};
    header.Comments[k3_5MHz] = QStringList{"band comment", "band soap"};
    return header;
}

QsoRecord Qso(QDate date, QTime time, const char* freq, const char* mode, const char* sentRst,
              const char* call, const char* receivedRst, const char* exchange) {
    QsoRecord qso;
    qso.Date = date;
    qso.Time = time;
    qso.Band = "3,5 MHz";
    qso.Freq = QString::fromLatin1(freq);
    qso.Mode = QString::fromLatin1(mode);
    qso.Sent_RST = QString::fromLatin1(sentRst);
    qso.Call = QString::fromLatin1(call);
    qso.Received_RST = QString::fromLatin1(receivedRst);
    qso.Received_Exchange = QString::fromLatin1(exchange);
    return qso;
}

}  // namespace

// Header, SOAPBOX lines from the comment but its first line, and QSO lines with each QSO's
// date and frequency (the band's edge without one, halves of a kHz to the even neighbour),
// reports of three, two and no characters, and a call cut to its column.
TEST(CabrilloWriter, WritesTheExpectedFile) {
    TBandInfo totals;
    totals.Score = 24;
    const std::vector<QsoRecord> qsos = {
        Qso(QDate(2024, 3, 9), QTime(7, 5, 40), "3512.6", "CW", "599", "Q0ABC", "579", "72"),
        Qso(QDate(2024, 3, 10), QTime(0, 1), "", "SSB", "59", "QA/Q0LONGCALLSIGNX", "5", "60"),
        Qso(QDate(2024, 3, 10), QTime(23, 59), "3500.5", "FM", "", "Q0DEF", "", ""),
    };
    const QStringList lines =
        CabrilloLines(Header(), k3_5MHz, totals, qsos, "Orvanto ver 1.0 build 44 test");
    EXPECT_EQ(ExportBytes(lines), Fixture("cabrillo.cbr"));
}

TEST(CabrilloWriter, HeaderFollowsTheBandAndTheComment) {
    ContestHeader header = Header();
    header.Band(k3_5MHz).KategorijaNovinci = false;
    header.SameCommentForAllBands = false;
    const QStringList lines = CabrilloLines(header, k3_5MHz, TBandInfo{}, {}, "id");
    EXPECT_EQ(lines[6], "CATEGORY-OVERLAY: ");
    EXPECT_EQ(lines.mid(14), QStringList({"SOAPBOX: band soap", "END-OF-LOG:"}));

    // A comment of one line gives no SOAPBOX line.
    header.Comments[k3_5MHz] = QStringList{"only line"};
    EXPECT_EQ(CabrilloLines(header, k3_5MHz, TBandInfo{}, {}, "id").mid(14),
              QStringList({"END-OF-LOG:"}));
}

TEST(CabrilloWriter, FrequencyColumn) {
    const struct {
        const char* band;
        const char* freq;
        const char* column;  // the text between "QSO:" and the mode
    } cases[] = {
        {"3,5 MHz", "3520", "  3520"},
        {"3,5 MHz", "0", "  3500"},
        {"3,5 MHz", "x", "  3500"},
        {"144 MHz", "", "   144"},
        {"144 MHz", "144300.4", "   144"},
        {"", "", "     0"},
        {"3,5 MHz", "3501.5", "  3502"},
        // a frequency too wide for the column is written as its band's designator
        {"", "144300", "   144"},
        {"3,5 MHz", "1296200", "  1.2G"},
        // on no band of a designator it is written whole
        {"", "902100", " 902100"},
    };
    ContestHeader header = Header();
    for (const auto& c : cases) {
        QsoRecord qso = Qso(QDate(2024, 3, 9), QTime(7, 0), c.freq, "CW", "599", "Q0A", "599", "");
        qso.Band = QString::fromLatin1(c.band);
        const QString line = CabrilloQsoLine(header, qso);
        EXPECT_EQ(line.mid(4, line.indexOf(" CW ") - 4), QLatin1String(c.column)) << c.freq;
    }
}

// From 50 MHz up a QSO carries Cabrillo's band designator, with or without a frequency.
TEST(CabrilloWriter, EveryBandFitsTheFrequencyColumn) {
    const struct {
        const char* band;
        const char* freq;
        const char* column;
    } cases[] = {
        {"50 MHz", "50150", "50"},    {"70 MHz", "", "70"},           {"144 MHz", "144300", "144"},
        {"432 MHz", "", "432"},       {"1,3 GHz", "1296200", "1.2G"}, {"2,3 GHz", "", "2.3G"},
        {"3,4 GHz", "", "3.4G"},      {"5,7 GHz", "", "5.7G"},        {"10 GHz", "10368200", "10G"},
        {"24 GHz", "", "24G"},        {"47 GHz", "", "47G"},          {"76 GHz", "", "75G"},
        {"120 GHz", "", "122G"},      {"144 GHz", "", "134G"},        {"248 GHz", "", "241G"},
        {"3,5 MHz", "", "3500"},      {"3,5 MHz", "3799.6", "3800"},  {"220 MHz", "", "222"},
        {"902 MHz", "902100", "902"},
    };
    QStringList covered;
    for (const auto& c : cases) {
        QsoRecord qso;
        qso.Band = QString::fromLatin1(c.band);
        qso.Freq = QString::fromLatin1(c.freq);
        EXPECT_EQ(CabrilloFrequency(qso), QString::fromLatin1(c.column)) << c.band;
        const QString line = CabrilloQsoLine(Header(), qso);
        EXPECT_EQ(line.mid(4, 6), QString::fromLatin1(c.column).rightJustified(6)) << c.band;
        covered << qso.Band;
    }
    for (const BandDefinition& band : kBands) {
        EXPECT_TRUE(covered.contains(band.label)) << band.label.data();
    }
}

TEST(CabrilloWriter, FileNameStaysInTheFolder) {
    EXPECT_EQ(CabrilloFileName("Q0XYZ"), "Q0XYZ.cbr");
    EXPECT_EQ(CabrilloFileName("Q0XYZ/P"), "Q0XYZ_P.cbr");
    EXPECT_EQ(CabrilloFileName("..\\x"), ".._x.cbr");
}
