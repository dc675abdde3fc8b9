#include "formats/AdifReader.h"
#include "formats/AdifTag.h"
#include "formats/AdifWriter.h"
#include "formats/AsciiText.h"
#include "formats/ExportText.h"
#include "log/ContestHeader.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

using namespace orvanto;

namespace {

QByteArray Fixture(const QString& name) {
    QFile file(QStringLiteral(ORVANTO_TEST_DATA "/adif/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

QsoRecord Qso(const char* call, QDate date, QTime time, const char* band, const char* freq,
              int sent, const char* mode) {
    QsoRecord qso;
    qso.Call = QString::fromLatin1(call);
    qso.Date = date;
    qso.Time = time;
    qso.Band = QString::fromLatin1(band);
    qso.Freq = QString::fromLatin1(freq);
    qso.Sent_QSO_number = sent;
    qso.Mode = QString::fromLatin1(mode);
    return qso;
}

}  // namespace

// The file layout byte for byte: the header with the ADIF version and the program, four lines
// per QSO, FREQ and BAND only where the QSO has them, an empty SRX without a received number,
// the own exchange as STX_STRING, the received one as SRX_STRING where the QSO has one, DISTANCE
// where there is one, ADIF modes (USB as SSB with its SUBMODE, a cross mode by what it sends and
// the log's mode beside it, no MODE without one), every value in ASCII.
TEST(AdifWriter, WritesTheExpectedFile) {
    std::vector<QsoRecord> qsos;
    QsoRecord first = Qso("Q0ABC", QDate(2024, 3, 9), QTime(7, 5, 31), "3,5 MHz", "3505", 1, "CW");
    first.Sent_RST = "599";
    first.Received_RST = "579";
    first.Received_QSO_number = 12;
    first.Received_WWL = "JN76TO";
    first.QSO_distance = 123;
    first.Received_Exchange = "72";
    qsos.push_back(first);
    QsoRecord second =
        Qso("QA/Q0XYZ", QDate(2024, 3, 9), QTime(23, 59), "144 MHz", "144300.5", 2, "USB");
    second.Sent_RST = "59";
    second.Received_RST = "57";
    qsos.push_back(second);
    QsoRecord third = Qso("Q0DEF", QDate(2024, 3, 10), QTime(0, 0), "", "0", 13, "S/C");
    third.Received_QSO_number = 7;
    third.Received_WWL = "JN75";
    third.Received_Exchange = QStringLiteral("Žižek’");
    qsos.push_back(third);

    // "Š" is written "S"; a character without an ASCII form is written as "?".
    const QString contest = QStringLiteral("KVP-Š") + QChar(0x4E2D);
    const QStringList lines = AdifLines(qsos, contest, "Orvanto ver 1.0 build 44 test", "85");
    EXPECT_EQ(ExportBytes(lines), Fixture("export.adi"));

    QTemporaryDir dir;
    const QString path = dir.filePath("out.adi");
    ASSERT_EQ(WriteAdifFile(path, qsos, contest, "Orvanto ver 1.0 build 44 test", "85"), QString());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), Fixture("export.adi"));
}

// The header names the ADIF version of the fields written and the program from its
// identification.
TEST(AdifWriter, HeaderNamesTheVersionAndTheProgram) {
    EXPECT_EQ(AdifHeaderFields("Orvanto ver 1.0 build 44 by Orvanto team"),
              "<ADIF_VER:5>3.1.4<PROGRAMID:7>Orvanto<PROGRAMVERSION:12>1.0 build 44");
    EXPECT_EQ(AdifHeaderFields("Orvanto ver 2.1"),
              "<ADIF_VER:5>3.1.4<PROGRAMID:7>Orvanto<PROGRAMVERSION:3>2.1");
    EXPECT_EQ(AdifHeaderFields("Orvanto"), "<ADIF_VER:5>3.1.4<PROGRAMID:7>Orvanto");
    EXPECT_EQ(AdifHeaderFields(""), "<ADIF_VER:5>3.1.4");
}

// MODE is one of ADIF's modes: a sideband is SSB with its SUBMODE, a cross mode the mode it
// sends (with the log's mode kept in the program's own field), no MODE for none.
TEST(AdifWriter, ModesAreAdifModes) {
    const struct {
        const char* mode;
        const char* fields;  // what the first line holds between TIME_ON and its end
    } cases[] = {
        {"CW", "<MODE:2>CW"},
        {"SSB", "<MODE:3>SSB"},
        {"USB", "<MODE:3>SSB<SUBMODE:3>USB"},
        {"LSB", "<MODE:3>SSB<SUBMODE:3>LSB"},
        {"S/C", "<MODE:3>SSB<APP_ORVANTO_MODE:3>S/C"},
        {"C/S", "<MODE:2>CW<APP_ORVANTO_MODE:3>C/S"},
        {"FM", "<MODE:2>FM"},
        {"AM", "<MODE:2>AM"},
        {"RTTY", "<MODE:4>RTTY"},
        {"SSTV", "<MODE:4>SSTV"},
        {"FT4", "<MODE:4>MFSK<SUBMODE:3>FT4"},
        {"NONE", ""},
        {"", ""},
        {"XYZ", "<APP_ORVANTO_MODE:3>XYZ"},
    };
    for (const auto& c : cases) {
        const QsoRecord qso = Qso("Q0ABC", QDate(2024, 3, 9), QTime(7, 5), "", "", 1, c.mode);
        const QString line = AdifQsoLines(qso, "KVP").front();
        EXPECT_EQ(line.mid(line.indexOf("<TIME_ON:4>0705") + 15), QLatin1String(c.fields))
            << c.mode;
    }
}

// An .adi file carries ASCII only: letters lose their marks, a few take their Latin spelling,
// and a character without an ASCII form is one "?".
TEST(AdifWriter, ValuesAreWrittenInAscii) {
    const struct {
        const char* text;
        const char* ascii;
    } cases[] = {
        {"Čopova ulica", "Copova ulica"},
        {"žŠćĆđĐ", "zScCdD"},
        {"Łódź", "Lodz"},
        {"Straße", "Strasse"},
        {"„Kvp“ – ‘x’", "\"Kvp\" - 'x'"},
        {"中文", "??"},
        {"a😀b", "a?b"},
        {"ﬁ½", "fi1/2"},
        {"plain <text>; 1", "plain <text>; 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AsciiTransliteration(QString::fromUtf8(c.text)), QString::fromLatin1(c.ascii))
            << c.text;
    }

    QsoRecord qso = Qso("Q0ABC", QDate(2024, 3, 9), QTime(7, 5), "3,5 MHz", "3505", 1, "CW");
    qso.Received_Exchange = QStringLiteral("Đurđa");
    const QByteArray bytes = ExportBytes(
        AdifLines({qso}, QStringLiteral("Prvenstvo Č"), QStringLiteral("Orvanto ž"), "Ž5"));
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c > 0; }))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains("<SRX_STRING:5>Durda"));
    EXPECT_TRUE(bytes.contains("<STX_STRING:2>Z5"));
    EXPECT_TRUE(bytes.contains("<CONTEST_ID:11>Prvenstvo C"));
    EXPECT_TRUE(bytes.startsWith("Orvanto z\r\n"));
}

// A line break or another control character cannot be in an ADIF string: the export names the
// QSO and writes nothing. ";" and "<" are characters like any other: the length before them
// keeps the tags whole, and the file reads back.
TEST(AdifWriter, RefusesLineBreaksAndKeepsOtherCharacters) {
    const struct {
        const char* what;
        std::function<void(QsoRecord&)> change;
        const char* message;
    } cases[] = {
        {"line break in the call", [](QsoRecord& q) { q.Call = "Q0A\r\n<eor>"; },
         "QSO Q0A\\r\\n<eor> on 3,5 MHz, number 7: Call 'Q0A\\r\\n<eor>' holds a line break, "
         "which would end the ADIF line early"},
        {"line feed in the exchange", [](QsoRecord& q) { q.Received_Exchange = "7\n2"; },
         "QSO Q0ABC on 3,5 MHz, number 7: Received_Exchange '7\\n2' holds a line break, which "
         "would end the ADIF line early"},
        {"control character in a report", [](QsoRecord& q) { q.Received_RST = "5\x01"; },
         "QSO Q0ABC on 3,5 MHz, number 7: Received_RST '5\\x01' holds a control character, which "
         "ADIF files cannot carry"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("out.adi");
    for (const auto& c : cases) {
        QsoRecord qso = Qso("Q0ABC", QDate(2024, 3, 9), QTime(7, 5), "3,5 MHz", "3505", 7, "CW");
        c.change(qso);
        EXPECT_EQ(WriteAdifFile(path, {qso}, "KVP", "id", "85"), QString::fromLatin1(c.message))
            << c.what;
        EXPECT_FALSE(QFile::exists(path)) << c.what;
    }
    EXPECT_EQ(WriteAdifFile(path, {}, "KV\nP", "id", ""), QString())
        << "no QSO carries the contest name";
    QsoRecord qso = Qso("Q0ABC", QDate(2024, 3, 9), QTime(7, 5), "3,5 MHz", "3505", 7, "CW");
    EXPECT_EQ(WriteAdifFile(path, {qso}, "KV\nP", "id", ""),
              "Contest header ContestName 'KV\\nP' holds a line break, which would end the ADIF "
              "line early");

    qso.Received_Exchange = "<SRX:1>9;<eor>";
    ASSERT_EQ(WriteAdifFile(path, {qso}, "KVP", "id", "85"), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const AdifParseResult read = ParseAdif(file.readAll());
    ASSERT_EQ(read.error, QString());
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].call, "Q0ABC");
    EXPECT_EQ(read.records[0].srx, "");
    EXPECT_EQ(read.records[0].srxString, "<SRX:1>9;<EOR>");
}

TEST(AdifWriter, FrequencyIsMegahertzWithAPointOrLeftOut) {
    const struct {
        const char* kHz;
        const char* mhz;  // nullptr: no FREQ
    } cases[] = {
        {"144300", "144.3"},     {"3505", "3.505"},  {"1296200.25", "1296.20025"},
        {"248000000", "248000"}, {"0.5", "0.0005"},  {"", nullptr},
        {"0", nullptr},          {"-3500", nullptr}, {"abc", nullptr},
        {"3,5", nullptr},        {"inf", nullptr},   {"nan", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> mhz = AdifFrequency(QString::fromLatin1(c.kHz));
        if (c.mhz == nullptr) {
            EXPECT_FALSE(mhz.has_value()) << c.kHz;
        } else {
            EXPECT_EQ(mhz.value_or("none"), QString::fromLatin1(c.mhz)) << c.kHz;
        }
    }
}

TEST(AdifWriter, FieldLengthCountsWrittenBytes) {
    EXPECT_EQ(AdifField(u"MODE", ""), "<MODE:0>");
    EXPECT_EQ(AdifField(u"Call", "Q0ABC"), "<Call:5>Q0ABC");
    EXPECT_EQ(AdifField(u"NAME", QStringLiteral("Žiga")), QStringLiteral("<NAME:4>Žiga"));
    // Whatever the characters, the length is what a reader of the written file counts.
    for (const QString& value : {QString::fromUcs4(U"A\U0001F600B"), QStringLiteral("x\u4E2Dy")}) {
        QByteArray bytes = ExportBytes({AdifField(u"X", value)});
        bytes.chop(2);  // CR LF
        const qsizetype close = bytes.indexOf('>');
        EXPECT_EQ(bytes.mid(3, close - 3).toInt(), bytes.size() - close - 1) << bytes.constData();
    }
}

// The own exchange as the contest's rules store exchanges; none without one.
TEST(AdifWriter, SentExchangeIsTheHeadersOwnExchange) {
    const struct {
        const char* year;
        const char* sent;
    } cases[] = {{"85", "85"}, {"5", "05"}, {" 72 ", "72"}, {"", ""}};
    for (const auto& c : cases) {
        ContestHeader header;
        header.LetnicaLicence = QString::fromLatin1(c.year);
        EXPECT_EQ(AdifSentExchange(header), QString::fromLatin1(c.sent)) << c.year;
        const QStringList lines = AdifQsoLines(QsoRecord(), "KVP", AdifSentExchange(header));
        EXPECT_EQ(lines[1].contains("<STX_STRING:"), *c.sent != 0) << c.year;
    }
}
