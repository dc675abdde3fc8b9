/*
 * Tests the settings file reader and writer on files under a temporary home. Each test writes
 * through one IniFile and usually checks through a second one opened on the same path, so what is
 * checked is what reached the disk. Section and key names match without regard to case, and the
 * first spelling and first occurrence win. The text form uses CR LF with a blank line after each
 * section. FromText and ToText work on text without a file, and a Batch brackets several changes
 * whose Finish must succeed before the file is read back.
 */
#include "platform/IniFile.h"

#include "TestHome.h"

#include <gtest/gtest.h>
#include <QFile>

namespace orvanto {
namespace {

// Gives an empty array when the file cannot be opened, so a missing file reads as no bytes.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT can be used here only because the helper returns void, and a failure ends the helper, not
// the calling test.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class IniFileTest : public ::testing::Test {
protected:
    // The home starts empty, and path_ is declared after it so that the home exists when the path
    // is built.
    TestHome home_{TestHome::Start::Empty};
    const QString path_ = home_.File(QStringLiteral("Orvanto.ini"));
};

// A missing file reads as having no sections, and every read returns its default. Reading creates
// nothing; the first successful write creates the file.
TEST_F(IniFileTest, FirstStartGivesDefaultsAndCreatesNothingUntilAWrite) {
    IniFile ini(path_);
    EXPECT_TRUE(ini.Sections().isEmpty());
    EXPECT_EQ(ini.ReadString("Main", "LastOpened", "none"), "none");
    EXPECT_EQ(ini.ReadInteger("DXCluster", "DefaultDXCluster", -1), -1);
    EXPECT_TRUE(ini.ReadBool("General", "SoundOnDupe", true));
    EXPECT_FALSE(ini.ValueExists("Main", "LastOpened"));
    EXPECT_FALSE(QFile::exists(path_));

    ASSERT_TRUE(ini.WriteString("Main", "LastOpened", "/tmp/a.vhf"));
    EXPECT_TRUE(QFile::exists(path_));
}

// After each write a fresh reader must already see the value, so no write waits for a later flush.
// The overwrite of DefaultUL keeps its place, which leaves two General keys in the order they were
// first written.
TEST_F(IniFileTest, EveryWriteIsOnDiskBeforeItReturns) {
    IniFile writer(path_);
    struct Step {
        const char* section;
        const char* key;
        const char* value;
    };
    const Step steps[] = {
        {"General", "DefaultUL", "JN"},
        {"General", "SoundOnDupe", "0"},
        {"CW", "ShortPause", "45"},
        {"General", "DefaultUL", "JO"},  // overwrite
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.section) + "/" + step.key);
        ASSERT_TRUE(writer.WriteString(step.section, step.key, step.value));
        const IniFile reader(path_);
        EXPECT_EQ(reader.ReadString(step.section, step.key, "missing"), step.value);
    }
    const IniFile reader(path_);
    EXPECT_EQ(reader.Keys("General"), QStringList({"DefaultUL", "SoundOnDupe"}));
    EXPECT_EQ(writer.ToText(), reader.ToText());
}

// All three writes land in one section with two keys. The later spellings update the values, but
// the section stays "Announceing" and the key "PublishToWeb", as the CR LF bytes on disk show.
TEST_F(IniFileTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    IniFile ini(path_);
    ASSERT_TRUE(ini.WriteString("Announceing", "PublishToWeb", "0"));
    ASSERT_TRUE(ini.WriteString("ANNOUNCEING", "publishtoweb", "1"));
    ASSERT_TRUE(ini.WriteInteger("announceing", "FTPUpload", 1));

    const IniFile reader(path_);
    EXPECT_TRUE(reader.ReadBool("aNNounceing", "PUBLISHTOWEB", false));
    EXPECT_TRUE(reader.ValueExists("announceing", "ftpupload"));
    EXPECT_EQ(reader.Sections(), QStringList{"Announceing"});
    EXPECT_EQ(reader.Keys("Announceing"), QStringList({"PublishToWeb", "FTPUpload"}));
    const QByteArray disk = ReadBytes(path_);
    EXPECT_TRUE(disk.contains("[Announceing]\r\nPublishToWeb=1\r\nFTPUpload=1\r\n"))
        << disk.toStdString();
}

// The list is rewritten the way a shrinking cluster list is: erase the section, then write the
// count and the entries. Going from three entries to two must leave no Cluster3, while
// DefaultDXCluster, written in another section in between, keeps its value.
TEST_F(IniFileTest, ErasedSectionKeepsNoStaleKeysAfterAShorterList) {
    const auto writeList = [this](const QStringList& clusters) {
        IniFile ini(path_);
        ASSERT_TRUE(ini.EraseSection("DXClusterList"));
        ASSERT_TRUE(ini.WriteInteger("DXClusterList", "ClusterCount", clusters.size()));
        for (int i = 0; i < clusters.size(); ++i) {
            ASSERT_TRUE(ini.WriteString("DXClusterList", QStringLiteral("Cluster%1").arg(i + 1),
                                        clusters[i]));
        }
    };
    writeList({"a.example:7300", "b.example:23", "c.example:8000"});
    {
        IniFile ini(path_);
        ASSERT_TRUE(ini.WriteInteger("DXCluster", "DefaultDXCluster", 2));
    }
    writeList({"d.example:7300", "e.example:23"});

    const IniFile reader(path_);
    EXPECT_EQ(reader.ReadInteger("DXClusterList", "ClusterCount", 0), 2);
    EXPECT_EQ(reader.ReadString("DXClusterList", "Cluster2", ""), "e.example:23");
    EXPECT_FALSE(reader.ValueExists("DXClusterList", "Cluster3"));
    EXPECT_EQ(reader.Keys("DXClusterList"), QStringList({"ClusterCount", "Cluster1", "Cluster2"}));
    // Other sections are untouched.
    EXPECT_EQ(reader.ReadInteger("DXCluster", "DefaultDXCluster", -1), 2);
}

// A key written with an empty value exists and reads as an empty string, not as the default. A
// section with no keys exists as a section but holds no key, and SectionExists matches "Empty"
// through "empty".
TEST_F(IniFileTest, ValueExistsOnlyForKeysPresentInTheFile) {
    WriteBytes(path_, "[Main]\r\nLastOpened=\r\n[Empty]\r\n");
    const IniFile ini(path_);
    EXPECT_TRUE(ini.ValueExists("Main", "LastOpened"));  // present although empty
    EXPECT_EQ(ini.ReadString("Main", "LastOpened", "default"), "");
    EXPECT_FALSE(ini.ValueExists("Main", "Other"));
    EXPECT_FALSE(ini.ValueExists("Empty", "LastOpened"));
    EXPECT_FALSE(ini.ValueExists("Missing", "LastOpened"));
    EXPECT_TRUE(ini.SectionExists("empty"));
}

// ReadInteger accepts only a whole integer, with spaces around it allowed. Letters, a fraction or
// a value too large for int give the default 77. ReadBool is false only for 0, true for any other
// integer, and its default for anything that is not an integer.
TEST_F(IniFileTest, IntegersAndBooleansFromStoredText) {
    struct Case {
        const char* stored;
        int integer;   // read with default 77
        bool boolean;  // read with default true
    };
    const Case cases[] = {
        {"5", 5, true},       {"0", 0, false},   {"-1", -1, true},
        {"  42  ", 42, true}, {"abc", 77, true}, {"", 77, true},
        {"12abc", 77, true},  {"1.5", 77, true}, {"99999999999", 77, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteBytes(path_, QByteArray("[S]\r\nK=") + c.stored + "\r\n");
        const IniFile ini(path_);
        EXPECT_EQ(ini.ReadInteger("S", "K", 77), c.integer);
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.boolean);
    }
    // A non-integer gives the default whichever it is.
    WriteBytes(path_, "[S]\r\nK=yes\r\n");
    EXPECT_FALSE(IniFile(path_).ReadBool("S", "K", false));
}

// Only the first equals sign splits the key from the value, and spaces around both are trimmed, so
// "Key = a=b=c" gives "a=b=c".
TEST_F(IniFileTest, ValueMayHoldEqualsSigns) {
    const QString url = "http://host.example/r.php?call={callsign}&qso={valid_qsos}";
    {
        IniFile ini(path_);
        ASSERT_TRUE(ini.WriteString("Announceing", "PublishToWebCommand", url));
    }
    EXPECT_EQ(IniFile(path_).ReadString("Announceing", "PublishToWebCommand", ""), url);

    WriteBytes(path_, "[S]\r\nKey = a=b=c\r\n");
    EXPECT_EQ(IniFile(path_).ReadString("S", "Key", ""), "a=b=c");
}

// The Windows-1250 bytes written by hand must decode on reading and come back unchanged after a
// different key is written.
TEST_F(IniFileTest, ReadsWindows1250TextAndKeepsItThroughARewrite) {
    // 0x9A = š, 0xE8 = č, 0x8A = Š, 0xC8 = Č
    WriteBytes(path_,
               "[Network]\r\nNickname=Ga\x9A"
               "per \xE8\x8A\xC8\r\n");
    const QString expected = QString::fromUtf8("Gašper čŠČ");
    {
        IniFile ini(path_);
        EXPECT_EQ(ini.ReadString("Network", "Nickname", ""), expected);
        ASSERT_TRUE(ini.WriteString("Network", "BroadcastIP", "127.255.255.255"));
    }
    EXPECT_EQ(IniFile(path_).ReadString("Network", "Nickname", ""), expected);
}

// Both bodies hold a comment line and a blank line, and the second uses bare LF and ends without a
// newline. Both must give the same values and sections, with the comment not taken as a section.
TEST_F(IniFileTest, ReadsCrLfAndLfLinesAlike) {
    const QByteArray bodies[] = {
        "; "
        "comment\r\n[CW]\r\nSpecialPauseCharacter=^\r\nShortPause=45\r\n\r\n[SSB]\r\nAutoMute="
        "0\r\n",
        "; comment\n[CW]\nSpecialPauseCharacter=^\nShortPause=45\n\n[SSB]\nAutoMute=0",
    };
    for (const QByteArray& body : bodies) {
        WriteBytes(path_, body);
        const IniFile ini(path_);
        EXPECT_EQ(ini.ReadString("CW", "SpecialPauseCharacter", ""), "^");
        EXPECT_EQ(ini.ReadInteger("CW", "ShortPause", 0), 45);
        EXPECT_FALSE(ini.ReadBool("SSB", "AutoMute", true));
        EXPECT_EQ(ini.Sections(), QStringList({"CW", "SSB"}));
    }
}

// Writes return false when the file cannot be created. Later reads from the same object still
// return the new values, and no file appears under the blocker.
TEST_F(IniFileTest, FailedWriteReportsFalseAndKeepsTheValueInMemory) {
    // A regular file where the folder should be: no user, root included, can write below it.
    const QString blocker = home_.File("blocker");
    WriteBytes(blocker, "x");
    IniFile ini(blocker + "/Orvanto.ini");

    EXPECT_FALSE(ini.WriteString("Main", "LastOpened", "/tmp/a.vhf"));
    EXPECT_FALSE(ini.WriteInteger("CW", "ShortPause", 50));
    EXPECT_EQ(ini.ReadString("Main", "LastOpened", ""), "/tmp/a.vhf");
    EXPECT_EQ(ini.ReadInteger("CW", "ShortPause", 0), 50);
    EXPECT_FALSE(QFile::exists(blocker + "/Orvanto.ini"));
}

// A repeated section merges into the first one and keeps its spelling. Within it a repeated key
// keeps its first value, so a=3 and b=5 are dropped and only C=4 is added. ToText writes each
// section followed by a blank line.
TEST_F(IniFileTest, RepeatedSectionsAndKeysInTheTextKeepTheFirstOfEach) {
    IniFile ini;
    ini.FromText(
        "[Main]\r\nA=1\r\nB=2\r\n[Other]\r\nA=x\r\n[MAIN]\r\na=3\r\nC=4\r\nb=5\r\n");
    EXPECT_EQ(ini.Sections(), QStringList({"Main", "Other"}));
    EXPECT_EQ(ini.Keys("main"), QStringList({"A", "B", "C"}));
    EXPECT_EQ(ini.ReadString("Main", "A", ""), "1");
    EXPECT_EQ(ini.ReadString("Main", "B", ""), "2");
    EXPECT_EQ(ini.ReadString("Main", "c", ""), "4");
    EXPECT_EQ(ini.ToText(), "[Main]\r\nA=1\r\nB=2\r\nC=4\r\n\r\n[Other]\r\nA=x\r\n\r\n");
}

// Thousands of sections (a contest file with long comments, a settings file grown over the
// years): each stays where it was and is found by its name in any case, also after sections
// before it were erased.
TEST_F(IniFileTest, ManySectionsStayInOrderAndAreFoundAfterErasures) {
    // Sections 0, 7, 14 and so on are erased, with their names given in another case. Writing to
    // the erased Comments0 creates it again at the end of the order with only Ln0, and Comments1
    // gains Ln2 after its old keys.
    constexpr int kSections = 3000;
    QString text;
    for (int s = 0; s < kSections; ++s) {
        text += QStringLiteral("[Comments%1]\r\nLn0=first %1\r\nLn1=second %1\r\n").arg(s);
    }
    IniFile ini(path_);
    ini.FromText(text);
    ASSERT_EQ(ini.Sections().size(), kSections);
    {
        IniFile::Batch batch(ini);
        for (int s = 0; s < kSections; s += 7) {
            ini.EraseSection(QStringLiteral("COMMENTS%1").arg(s));
        }
        ini.WriteString("comments1", "Ln2", "third 1");
        ini.WriteString("Comments0", "Ln0", "again");
        ASSERT_TRUE(batch.Finish());
    }

    const IniFile reader(path_);
    QStringList expected;
    for (int s = 1; s < kSections; ++s) {
        if (s % 7 != 0) {
            expected << QStringLiteral("Comments%1").arg(s);
        }
    }
    expected << "Comments0";
    EXPECT_EQ(reader.Sections(), expected);
    // Erased sections read as the empty default, and the others keep their second line.
    for (int s = 1; s < kSections; ++s) {
        SCOPED_TRACE(s);
        const QString section = QStringLiteral("comments%1").arg(s);
        EXPECT_EQ(reader.ReadString(section, "LN1", ""),
                  s % 7 == 0 ? QString() : QStringLiteral("second %1").arg(s));
    }
    EXPECT_EQ(reader.Keys("Comments1"), QStringList({"Ln0", "Ln1", "Ln2"}));
    EXPECT_EQ(reader.Keys("Comments0"), QStringList{"Ln0"});
    EXPECT_EQ(reader.ToText(), ini.ToText());
}

// Matching folds case beyond ASCII, so accented capitals match their small forms in both section
// and key names.
TEST_F(IniFileTest, NamesCompareByCaseFoldingBeyondAscii) {
    IniFile ini;
    ini.FromText(QString::fromUtf8("[Čestitke]\nŠtevec=3\n"));
    EXPECT_EQ(ini.ReadInteger(QString::fromUtf8("čESTITKE"), QString::fromUtf8("šTEVEC"), 0), 3);
    EXPECT_TRUE(ini.SectionExists(QString::fromUtf8("ČESTITKE")));
}

}  // namespace
}  // namespace orvanto
