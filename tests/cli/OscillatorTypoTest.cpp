#include "CliContestTest.h"

#include "platform/IniFile.h"

namespace {

// A contest file whose worked band holds a transverter oscillator frequency that is not a
// number (an empty field saved by an older version): every command opens the log, takes the
// frequency as 0 and says so once, on stderr, naming the band and the key.
class OscillatorTypoTest : public CliContestTest {
protected:
    void SetUp() override {
        CliContestTest::SetUp();
        ASSERT_TRUE(orvanto::IniFile(contest_).WriteString("EquipementBand16",
                                                           "OscilatorFrequency", ""));
    }

    static void ExpectOneNote(const QString& err) {
        EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
        for (const char* part :
             {"'' is not a valid floating point value", "OscilatorFrequency", "3,5 MHz"}) {
            EXPECT_TRUE(err.contains(QLatin1String(part))) << part << " in " << err.toStdString();
        }
    }
};

}  // namespace

TEST_F(OscillatorTypoTest, CommandsOpenTheLogAndSayWhatWasTakenAsZero) {
    const CliRun post = Run({"post", contest_, "--call", "Q0AAA", "--exchange", "72", "--mode",
                             "CW", "--date", "09.03.2024", "--time", "07:00"});
    EXPECT_EQ(post.exitCode, 0) << post.err.toStdString();
    EXPECT_EQ(post.out, "1 2 N -\n");
    ExpectOneNote(post.err);
    EXPECT_TRUE(post.err.startsWith(u"post: ")) << post.err.toStdString();

    const CliRun list = Run({"list", contest_});
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QStringList lines = list.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << list.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"Date\t"));
    EXPECT_EQ(lines[1].split(u'\t').value(5), "Q0AAA");
    ExpectOneNote(list.err);

    const CliRun score = Run({"score", contest_});
    EXPECT_EQ(score.exitCode, 0) << score.err.toStdString();
    EXPECT_TRUE(score.out.startsWith(u"1 QSO's,")) << score.out.toStdString();
    ExpectOneNote(score.err);
}
