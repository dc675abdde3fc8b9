/*
 * Checks the settings schema that AllSettings returns, and the Settings reader and writer over an
 * IniFile. The schema must hold no two keys that differ only in case once a def's placeholder is
 * filled. Defaults must fit their type and range, and the historic misspellings must stay letter
 * for letter. The fixture then shows that a first start reads defaults without creating the file.
 * Stored text is parsed by type and clamped into range. Writes land in the resolved section and
 * key, clamped in the same way. Name, Read and ArgsOf turn each def into a label, a textual value
 * and its list of placeholder arguments.
 */
#include "platform/Settings.h"

#include "TestHome.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QHash>
#include <cstring>

namespace orvanto {
namespace {

// The label keeps the unfilled %1 placeholder, so it names the def rather than one resolved key.
// The uniqueness check uses it as the def's identity.
QString Name(const SettingDef& def) {
    return QString::fromLatin1(def.section) + u'/' + QString::fromLatin1(def.key);
}

// The value as the program would use it, as text, whatever the type.
QString Read(const Settings& settings, const SettingDef& def, const QString& arg) {
    // Colours are read as integers, and Text and Character both fall through to Text. Every type
    // is thereby compared as text against the expected strings.
    switch (def.type) {
        case SettingType::Integer:
        case SettingType::Colour:
            return QString::number(settings.Integer(def, arg));
        case SettingType::Boolean:
            // Booleans become "1" or "0" so they compare with stored or default text.
            return settings.Boolean(def, arg) ? "1" : "0";
        case SettingType::Text:
        case SettingType::Character:
            break;
    }
    return settings.Text(def, arg);
}

// The sections and arguments each def stands for: every placement section for the placement
// keys, a few numbers for the numbered families.
QStringList ArgsOf(const SettingDef& def) {
    QStringList args;
    // A placeholder in the section marks a placement def, whose section is the window name. Every
    // tool-window and whole-window section is tried.
    if (std::strstr(def.section, "%1") != nullptr) {
        for (const char* s : setting::ToolWindowSections) {
            args << s;
        }
        for (const char* s : setting::WholeWindowSections) {
            args << s;
        }
    } else if (std::strstr(def.key, "%1") != nullptr) {
        // Numbered families try small and two-digit numbers. For Item%10, arg "1" resolves to
        // Item10 and "10" to Item100, so collisions from digit runs are exercised.
        args << "0"
             << "1"
             << "2"
             << "10";
    } else {
        // A plain def has a single null argument, because Resolve has nothing to fill.
        args << QString();
    }
    return args;
}

TEST(SettingsSchemaTest, EveryKeyIsUniqueIgnoringCase) {
    QHash<QString, QString> seen;  // lower-case section/key -> the def that has it
    for (const SettingDef* def : AllSettings()) {
        for (const QString& arg : ArgsOf(*def)) {
            // Resolve fills the def's %1 with the argument, giving the section and key as they
            // appear in the file.
            const SettingKey k = Resolve(*def, arg);
            EXPECT_FALSE(k.section.isEmpty() || k.key.isEmpty()) << Name(*def).toStdString();
            const QString id = (k.section + u'/' + k.key).toLower();
            const auto it = seen.constFind(id);
            // The same def resolving to the same key again is allowed. Only a key reached from two
            // different defs fails.
            EXPECT_TRUE(it == seen.constEnd() || it.value() == Name(*def))
                << id.toStdString() << " in " << Name(*def).toStdString() << " and "
                << it.value().toStdString();
            seen.insert(id, Name(*def));
        }
    }
}

TEST(SettingsSchemaTest, DefaultsFitTheirTypeAndRange) {
    for (const SettingDef* def : AllSettings()) {
        SCOPED_TRACE(Name(*def).toStdString());
        // A null default means the caller passes the fallback, as
        // WindowBoundsDefaultToTheCurrentValue shows.
        if (def->defaultValue == nullptr) {
            EXPECT_EQ(def->type, SettingType::Integer);  // only window bounds and columns
            continue;
        }
        // Defaults can depend on the argument (ButtonText "1" gives "&BYE"), so one representative
        // argument is used for every def.
        const QString text = DefaultText(*def, "1");
        bool ok = false;
        const int value = text.toInt(&ok);
        switch (def->type) {
            case SettingType::Boolean:
                EXPECT_TRUE(text == "0" || text == "1") << text.toStdString();
                break;
            case SettingType::Colour:
                ASSERT_TRUE(ok) << text.toStdString();
                // Colour defaults must fit 24 bits, 0 to 0xFFFFFF.
                EXPECT_TRUE(value >= 0 && value <= 0xFFFFFF);
                break;
            case SettingType::Integer:
                ASSERT_TRUE(ok) << text.toStdString();
                // A def whose min exceeds max has no range to check.
                if (def->min <= def->max) {
                    EXPECT_TRUE(value >= def->min && value <= def->max) << value;
                }
                break;
            case SettingType::Character:
                EXPECT_EQ(text.size(), 1);
                break;
            case SettingType::Text:
                break;
        }
    }
}

TEST(SettingsSchemaTest, OddSpellingsAreKeptLetterForLetter) {
    const auto hasKey = [](const char* section, const char* key) {
        for (const SettingDef* def : AllSettings()) {
            if (std::strcmp(def->section, section) == 0 && std::strcmp(def->key, key) == 0) {
                return true;
            }
        }
        return false;
    };
    // hasKey compares the raw def strings, so families are matched with their placeholder still in
    // place, as "Item%10" is.
    EXPECT_TRUE(hasKey("Announceing", "PublishToWebCommand"));
    EXPECT_TRUE(hasKey("Statistics", "VisibleCumulateiveQSOh"));
    EXPECT_TRUE(hasKey("Statistics", "VisibleCumulativePTSh"));
    EXPECT_TRUE(hasKey("Statistics", "WorkedULFIelds"));
    EXPECT_TRUE(hasKey("General", "EDIS5Filenameing"));
    EXPECT_TRUE(hasKey("General", "BringToCallGlobaly"));
    EXPECT_TRUE(hasKey("RecentFiles", "Item%10"));
    // Section names come from a separate table, so this spelling is checked there, at index 2.
    EXPECT_STREQ(setting::ToolWindowSections[2], "ParitalCallSearch");
}

class SettingsTest : public ::testing::Test {
protected:
    // The members depend on each other and are built in declaration order. The home comes first,
    // then the path inside it, then the IniFile on that path, then the Settings over that file.
    TestHome home_{TestHome::Start::Empty};
    const QString path_ = home_.File(QStringLiteral("Orvanto.ini"));
    IniFile file_{path_};
    Settings settings_{file_};
};

TEST_F(SettingsTest, FirstStartReadsTheDesignValues) {
    using namespace setting;
    struct Case {
        const SettingDef* def;
        QString arg;
        QString expected;
    };
    // Each case is one def and argument with the value expected when nothing is stored. Button, CW
    // and SSB families show that defaults vary by number, and that some numbers, such as
    // ButtonCommand 7 and CWMessage 10, default to empty.
    const Case cases[] = {
        {&LastOpened, "", ""},
        {&RecentFileItem, "0", ""},
        {&DefaultUL, "", "JN"},
        {&SoundOnDupe, "", "1"},
        {&BringToCallGlobaly, "", "0"},
        {&ClusterCount, "", "0"},
        {&DefaultDXCluster, "", "-1"},
        {&ButtonText, "1", "&BYE"},
        {&ButtonCommand, "1", "BYE"},
        {&ButtonText, "4", "SH/WWV"},
        {&ButtonCommand, "7", ""},
        {&ButtonText, "10", "$M"},
        {&InsertKeyLikeF, "", "3"},
        {&PlusKeyLikeF, "", "2"},
        {&SpecialPauseCharacter, "", "^"},
        {&ClockShowTime, "", "1"},
        {&AntennaAngle, "", "30"},
        {&BaudRate, "", "1200"},
        {&ModelType, "", "NONE"},
        {&ScaleColor, "", "16777088"},
        {&ColorSelectedInput, "", "8454016"},
        {&FrequencyOverNetworkBackGroundColor, "", "32768"},
        {&BackupInterval, "", "60"},
        {&BackupDirectory, "", QDir::homePath() + "/"},
        {&PublishToWebCommand, "",
         "http://rezultati.example/rezults.php?call={callsign}&lokator={sent_wwl}"
         "&qso={valid_qsos}&km={total_score}&dxcall={odx_call}&dxlokator={odx_wwl}"
         "&dxqrb={odx_qrb}&qrgindex={qrgindex}&gazda={username}"},
        {&LogFontSize, "", "8"},
        {&AutoRepeatPause, "", "3000"},
        {&CATPort, "", "-1"},
        {&PortAddress, "", "888"},
        {&VFOBClearDelay, "", "250"},
        {&CWMessage, "1", "CQ CQ TEST DE $M  $M  $M  TEST K"},
        {&CWMessage, "5", "$C $H $R $N  $R $N / $U  $U BK"},
        {&CWMessage, "10", ""},
        {&SSBMessage, "1", "message1.wav"},
        {&SSBMessage, "10", "message10.wav"},
        {&EdgeSize, "", "10"},
        {&PlacementFormWindowState, "_Orvanto", "0"},
        {&PlacementFloating, "LogForm", "1"},
        {&PlacementDockable, "Clock", "1"},
        {&PlacementFormParent, "_DXCluster", "DockSite1"},
        {&PlacementVisible, "BandMap", "0"},
        {&PlacementAlwaysOnTop, "ChatForm", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((Name(*c.def) + " " + c.arg).toStdString());
        EXPECT_EQ(Read(settings_, *c.def, c.arg), c.expected);
        // Nothing has been stored, so every default is reported as absent.
        EXPECT_FALSE(settings_.Exists(*c.def, c.arg));
    }
    // Reading defaults never creates the settings file.
    EXPECT_FALSE(QFile::exists(path_));
}

TEST_F(SettingsTest, StoredValuesAreReadByTypeAndHeldInRange) {
    using namespace setting;
    struct Case {
        const SettingDef* def;
        QString arg;
        QString section;  // as stored in the file
        QString key;
        QString stored;
        QString expected;
    };
    // Out-of-range numbers are clamped: BackupInterval 10 becomes 30, LogFontSize 100 becomes 40
    // and 2 becomes 4. Unparsable text falls back to the default: "1 min" gives 60 and "none"
    // gives -1. For booleans, nonzero numbers give 1, while "yes" and "true" give each def's
    // default. A Character keeps its first letter, and stored empty text wins over a non-empty
    // default.
    const Case cases[] = {
        {&BackupInterval, "", "Backup", "BackupInterval", "10", "30"},
        {&BackupInterval, "", "backup", "backupinterval", "30", "30"},
        {&BackupInterval, "", "Backup", "BackupInterval", "3600", "3600"},
        {&BackupInterval, "", "Backup", "BackupInterval", "1 min", "60"},
        {&LogFontSize, "", "Log", "LogFontSize", "100", "40"},
        {&LogFontSize, "", "Log", "LogFontSize", "2", "4"},
        {&FrequencyOverNetworkFontSize, "", "Network", "FrequencyOverNetworkFontSize", "7", "8"},
        {&FrequencyOverNetworkMaxRefreshTime, "", "Network", "FrequencyOverNetworkMaxRefreshTime",
         "0", "1"},
        {&InsertKeyLikeF, "", "CW", "InsertKeyLikeF", "0", "1"},
        {&PlusKeyLikeF, "", "CW", "PlusKeyLikeF", "11", "10"},
        {&DefaultDXCluster, "", "DXCluster", "DefaultDXCluster", "none", "-1"},
        {&CATPort, "", "_PortSetup", "CATPort", "-7", "-7"},
        {&SoundOnDupe, "", "General", "SoundOnDupe", "5", "1"},
        {&SoundOnDupe, "", "General", "SoundOnDupe", "0", "0"},
        {&SoundOnDupe, "", "General", "SoundOnDupe", "yes", "1"},
        {&BringToCallGlobaly, "", "General", "BringToCallGlobaly", "true", "0"},
        {&ScaleColor, "", "BandMap", "ScaleColor", "255", "255"},
        {&SpecialPauseCharacter, "", "CW", "SpecialPauseCharacter", "~^", "~"},
        {&CWMessage, "1", "CWKeyer", "MessageF1", "", ""},
        {&CWMessage, "10", "CWKeyer", "MessageF10", "QRL?", "QRL?"},
        {&SSBMessage, "2", "SSBKeyer", "MessageF2", "/home/op/cq.wav", "/home/op/cq.wav"},
        {&ButtonCommand, "5", "DXClusterButtons", "Button5Command", "SH/MYDX", "SH/MYDX"},
        {&RecentFileItem, "3", "RecentFiles", "Item30", "/c/x.vhf", "/c/x.vhf"},
        {&Cluster, "2", "DXClusterList", "Cluster2", "h.example:23", "h.example:23"},
        {&LogGridColumnWidth, "12", "LogGrid", "Column[12].Width", "120", "120"},
        {&PlacementFloating, "ParitalCallSearch", "ParitalCallSearch", "Floating", "0", "0"},
        {&PlacementFormParent, "_Statistika", "_Statistika", "FormParent", "DockSite2",
         "DockSite2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((Name(*c.def) + " " + c.arg + " = " + c.stored).toStdString());
        // A separate IniFile writes the raw text. Opening file_ again makes settings_ read what is
        // now on disk.
        IniFile raw(path_);
        ASSERT_TRUE(raw.WriteString(c.section, c.key, c.stored));
        file_.Open(path_);
        EXPECT_TRUE(settings_.Exists(*c.def, c.arg));
        EXPECT_EQ(Read(settings_, *c.def, c.arg), c.expected);
        // Removing the file gives every case a fresh start, so no value from one case leaks into
        // the next.
        ASSERT_TRUE(QFile::remove(path_));
    }
}

TEST_F(SettingsTest, WindowBoundsDefaultToTheCurrentValue) {
    using namespace setting;
    // With nothing stored, the caller's fallback comes back, for window bounds as for columns.
    EXPECT_EQ(settings_.Integer(PlacementFormLeft, "LogForm", 123), 123);
    EXPECT_EQ(settings_.Integer(LogGridColumnIndex, "3", 4), 4);

    ASSERT_TRUE(settings_.SetInteger(PlacementFormLeft, -5, "LogForm"));
    ASSERT_TRUE(settings_.SetText(LogGridColumnIndex, "first", "3"));
    // A negative stored value is returned unchanged.
    EXPECT_EQ(settings_.Integer(PlacementFormLeft, "LogForm", 123), -5);
    // Placement values are per window section: the LogForm value does not reach BandMap.
    EXPECT_EQ(settings_.Integer(PlacementFormLeft, "BandMap", 77), 77);
    // Text that is not a number yields the caller's fallback, not the stored text.
    EXPECT_EQ(settings_.Integer(LogGridColumnIndex, "3", 4), 4);  // not a number
}

TEST_F(SettingsTest, WritesGoToTheResolvedKeyInRange) {
    using namespace setting;
    ASSERT_TRUE(settings_.SetInteger(BackupInterval, 10));
    ASSERT_TRUE(settings_.SetBoolean(PlacementFloating, false, "ChatForm"));
    ASSERT_TRUE(settings_.SetText(ButtonText, "&DX", "10"));
    ASSERT_TRUE(settings_.SetText(RecentFileItem, "/c/x.vhf", "0"));
    ASSERT_TRUE(settings_.SetInteger(LogGridColumnWidth, 64, "0"));

    const IniFile disk(path_);
    EXPECT_EQ(disk.ReadString("Backup", "BackupInterval", ""), "30");
    EXPECT_EQ(disk.ReadString("ChatForm", "Floating", ""), "0");
    EXPECT_EQ(disk.ReadString("DXClusterButtons", "Button10Text", ""), "&DX");
    // Argument "0" for Item%10 gives Item00; LogGridColumnWidth with "0" gives Column[0].Width.
    EXPECT_EQ(disk.Keys("RecentFiles"), QStringList{"Item00"});
    EXPECT_EQ(disk.Keys("LogGrid"), QStringList{"Column[0].Width"});
    // Sections appear in the order they were first written, not sorted.
    EXPECT_EQ(disk.Sections(),
              QStringList({"Backup", "ChatForm", "DXClusterButtons", "RecentFiles", "LogGrid"}));
}

}  // namespace
}  // namespace orvanto
