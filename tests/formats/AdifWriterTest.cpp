#include "formats/AdifTag.h"
#include "formats/AdifWriter.h"
#include "formats/ExportText.h"
#include "log/ContestHeader.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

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

// The file layout byte for byte: header, four lines per QSO, FREQ and BAND only where the QSO
// has them, an empty SRX without a received number, the own exchange as STX_STRING, the
// received one as SRX_STRING where the QSO has one, lengths counted in written bytes.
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
        Qso("QA/Q0XYZ", QDate(2024, 3, 9), QTime(23, 59), "144 MHz", "144300.5", 2, "SSB");
    second.Sent_RST = "59";
    second.Received_RST = "57";
    qsos.push_back(second);
    QsoRecord third = Qso("Q0DEF", QDate(2024, 3, 10), QTime(0, 0), "", "0", 13, "");
    third.Received_QSO_number = 7;
    third.Received_WWL = "JN75";
    qsos.push_back(third);

    // "Š" is one Windows-1250 byte; a character outside the code page is written as "?".
    const QString contest = QStringLiteral("KVP-Š") + QChar(0x4E2D);
    const QStringList lines = AdifLines(qsos, contest, "Orvanto ver 1.0 build 44 test", "85");
    EXPECT_EQ(ExportBytes(lines), Fixture("export.adi"));

    QTemporaryDir dir;
    const QString path = dir.filePath("out.adi");
    ASSERT_EQ(WriteExportFile(path, lines), QString());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), Fixture("export.adi"));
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
