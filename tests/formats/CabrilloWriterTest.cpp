#include "formats/CabrilloWriter.h"
#include "formats/ExportText.h"
#include "formats/ExportValueCheck.h"
#include "log/Bands.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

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
// date, frequency (the band's edge without one, halves of a kHz to the even neighbour) and
// mode, reports of three, two, one and no characters in the same columns ("-" for none), an
// empty exchange as "-", and a call longer than its column written whole.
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
        qso.Mode = "CW";
        EXPECT_EQ(CabrilloFrequency(qso), QString::fromLatin1(c.column)) << c.band;
        const QString line = CabrilloQsoLine(Header(), qso);
        EXPECT_EQ(line.mid(4, 6), QString::fromLatin1(c.column).rightJustified(6)) << c.band;
        covered << qso.Band;
    }
    for (const BandDefinition& band : kBands) {
        EXPECT_TRUE(covered.contains(band.label)) << band.label.data();
    }
}

// Cabrillo's modes: a cross-mode QSO goes by the mode it sends; a mode Cabrillo has none for
// gets none.
TEST(CabrilloWriter, ModeIsCabrillosModeOfWhatWasSent) {
    const struct {
        const char* mode;
        const char* cabrillo;
    } cases[] = {
        {"CW", "CW"},   {"SSB", "PH"}, {"USB", "PH"}, {"LSB", "PH"}, {"AM", "PH"},  {"FM", "FM"},
        {"RTTY", "RY"}, {"S/C", "PH"}, {"C/S", "CW"}, {"PSK", "DG"}, {"FT8", "DG"}, {"SSTV", "DG"},
        {"cw", "CW"},   {"NONE", ""},  {"", ""},      {"XYZ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CabrilloMode(QString::fromLatin1(c.mode)), QString::fromLatin1(c.cabrillo))
            << c.mode;
        QsoRecord qso =
            Qso(QDate(2024, 3, 9), QTime(7, 0), "3520", c.mode, "599", "Q0A", "599", "72");
        if (*c.cabrillo != 0) {
            EXPECT_EQ(CabrilloQsoLine(Header(), qso).mid(11, 2), QLatin1String(c.cabrillo))
                << c.mode;
        } else {
            EXPECT_THROW(CabrilloQsoLine(Header(), qso), ExportValueError) << c.mode;
        }
    }
}

// The QSO lines are columns split by white space, which a contest robot reads by position: an
// empty report or exchange takes "-", so every line has the same columns in the same places.
TEST(CabrilloWriter, EmptyColumnsKeepTheirPlace) {
    const QsoRecord full =
        Qso(QDate(2024, 3, 9), QTime(7, 0), "3520", "SSB", "59", "Q0ABC", "57", "72");
    const QString fullLine = CabrilloQsoLine(Header(), full);
    const QStringList fullColumns = fullLine.split(u' ', Qt::SkipEmptyParts);
    ASSERT_EQ(fullColumns.size(), 11) << fullLine.toStdString();
    const std::function<void(QsoRecord&, ContestHeader&)> empties[] = {
        [](QsoRecord& q, ContestHeader&) { q.Sent_RST.clear(); },
        [](QsoRecord& q, ContestHeader&) { q.Received_RST.clear(); },
        [](QsoRecord& q, ContestHeader&) { q.Received_Exchange.clear(); },
        [](QsoRecord& q, ContestHeader&) { q.Call.clear(); },
        [](QsoRecord&, ContestHeader& h) { h.LetnicaLicence.clear(); },
        [](QsoRecord&, ContestHeader& h) { h.Call.clear(); },
    };
    for (std::size_t i = 0; i < std::size(empties); ++i) {
        QsoRecord qso = full;
        ContestHeader header = Header();
        empties[i](qso, header);
        const QString line = CabrilloQsoLine(header, qso);
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        ASSERT_EQ(columns.size(), fullColumns.size()) << i << ": " << line.toStdString();
        EXPECT_EQ(columns.count(QStringLiteral("-")), 1) << line.toStdString();
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (columns[c] != u"-") {
                EXPECT_EQ(line.indexOf(u' ' + columns[c]), fullLine.indexOf(u' ' + columns[c]))
                    << line.toStdString();
            }
        }
    }
}

// OPERATORS names everyone who operated: the responsible operator, the checked operator slots
// and the operators the QSOs were logged by, each once whatever the case.
TEST(CabrilloWriter, OperatorsListsEveryOperatorOnce) {
    ContestHeader header = Header();
    header.Operators[0] = {"Q0AA", true};
    header.Operators[1] = {"Q0NOT", false};
    header.Operators[5] = {"q0rsp", true};
    header.Operators[13] = {" Q0BB ", true};
    header.Operators[14] = {"", true};
    std::vector<QsoRecord> qsos(
        3, Qso(QDate(2024, 3, 9), QTime(7, 0), "3520", "CW", "599", "Q0ABC", "599", "72"));
    qsos[0].Operator = "Q0CC";
    qsos[1].Operator = "Q0AA";
    const QStringList lines = CabrilloLines(header, k3_5MHz, TBandInfo{}, qsos, "id");
    EXPECT_EQ(lines[10], "OPERATORS: Q0RSP Q0AA Q0BB Q0CC");

    header.Operators = {};
    header.RCallSign.clear();
    EXPECT_EQ(CabrilloLines(header, k3_5MHz, TBandInfo{}, {}, "id")[10], "OPERATORS: ");
}

// A value that would break a line or shift the columns is refused with its QSO or header field
// named, and no file is written; a comment line holding a line break gives two SOAPBOX lines.
TEST(CabrilloWriter, RefusesValuesThatWouldBreakTheFile) {
    const struct {
        const char* what;
        std::function<void(QsoRecord&, ContestHeader&)> change;
        const char* message;
    } cases[] = {
        {"line break in the call", [](QsoRecord& q, ContestHeader&) { q.Call = "Q0A\r\nQSO:"; },
         "QSO Q0A\\r\\nQSO: on 3,5 MHz, number 7: Call 'Q0A\\r\\nQSO:' holds a line break, "
         "which would end the Cabrillo line early"},
        {"space in the exchange", [](QsoRecord& q, ContestHeader&) { q.Received_Exchange = "7 2"; },
         "QSO Q0ABC on 3,5 MHz, number 7: Received_Exchange '7 2' holds a space, which separates "
         "the columns of a Cabrillo QSO line"},
        {"tab in a report", [](QsoRecord& q, ContestHeader&) { q.Sent_RST = "5\t9"; },
         "QSO Q0ABC on 3,5 MHz, number 7: Sent_RST '5\\t9' holds a control character, which "
         "Cabrillo files cannot carry"},
        {"space in an operator", [](QsoRecord& q, ContestHeader&) { q.Operator = "Q0 CC"; },
         "QSO Q0ABC on 3,5 MHz, number 7: Operator 'Q0 CC' holds a space, which separates the "
         "calls of the OPERATORS line"},
        {"no Cabrillo mode", [](QsoRecord& q, ContestHeader&) { q.Mode = "NONE"; },
         "QSO Q0ABC on 3,5 MHz, number 7: Mode 'NONE' has no Cabrillo mode (CW, PH, FM, RY or "
         "DG)"},
        {"line break in the header", [](QsoRecord&, ContestHeader& h) { h.RName = "Ime\nQSO:"; },
         "Contest header RName 'Ime\\nQSO:' holds a line break, which would end the Cabrillo "
         "line early"},
        {"space in the own exchange",
         [](QsoRecord&, ContestHeader& h) { h.LetnicaLicence = "8 5"; },
         "Contest header LetnicaLicence '8 5' holds a space, which separates the columns of a "
         "Cabrillo QSO line"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("out.cbr");
    for (const auto& c : cases) {
        QsoRecord qso =
            Qso(QDate(2024, 3, 9), QTime(7, 0), "3520", "CW", "599", "Q0ABC", "599", "72");
        qso.Band = "3,5 MHz";
        qso.Sent_QSO_number = 7;
        ContestHeader header = Header();
        c.change(qso, header);
        EXPECT_EQ(ExportCabrillo(path, header, k3_5MHz, TBandInfo{}, {qso}, "id"),
                  QString::fromLatin1(c.message))
            << c.what;
        EXPECT_FALSE(QFile::exists(path)) << c.what;
    }

    // ";" means nothing to Cabrillo, and a comment line with a line break is two lines.
    QsoRecord qso = Qso(QDate(2024, 3, 9), QTime(7, 0), "3520", "CW", "599", "Q0ABC", "599", "7;2");
    ContestHeader header = Header();
    header.SameCommentForAllBands = false;
    header.Comments[k3_5MHz] = QStringList{"first", "soap\r\nbox"};
    ASSERT_EQ(ExportCabrillo(path, header, k3_5MHz, TBandInfo{}, {qso}, "id"), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("\r\nSOAPBOX: soap\r\nSOAPBOX: box\r\nQSO: "));
    EXPECT_TRUE(written.contains(" 599  7;2\r\nEND-OF-LOG:\r\n"));
}

TEST(CabrilloWriter, FileNameStaysInTheFolder) {
    EXPECT_EQ(CabrilloFileName("Q0XYZ"), "Q0XYZ.cbr");
    EXPECT_EQ(CabrilloFileName("Q0XYZ/P"), "Q0XYZ_P.cbr");
    EXPECT_EQ(CabrilloFileName("..\\x"), ".._x.cbr");
}
