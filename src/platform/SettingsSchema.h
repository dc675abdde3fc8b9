#pragma once

#include <QString>
#include <array>
#include <limits>
#include <span>

namespace orvanto {

enum class SettingType { Text, Integer, Boolean, Colour, Character };

// The default of one member of a key family, by the member's number ("MessageF3" -> 3); a
// single key gets 0.
using SettingDefaultFunction = QString (*)(int number);

// One key of the settings file "Orvanto.ini": where it lives, what it holds and its default.
// A section or key containing "%1" names a family (numbered keys such as "Item%10", or the
// placement section of each tool window); Resolve() puts the number or name in.
struct SettingDef {
    const char* section;
    const char* key;
    SettingType type;
    // The default as text; nullptr where the default is the value the window has at that
    // moment (placement bounds, grid columns): the reader supplies it.
    const char* defaultValue;
    // Allowed range of an integer; min > max means unbounded.
    int min = 1;
    int max = 0;
    // When set, gives the default in place of defaultValue (defaults that differ per member of a
    // family, or that depend on the machine).
    SettingDefaultFunction defaultFor = nullptr;
};

struct SettingKey {
    QString section;
    QString key;
};

// Puts arg in for "%1" in the section and key.
SettingKey Resolve(const SettingDef& def, const QString& arg = {});

// The default of the key as text: defaultFor(arg as a number) when the def has one, else
// defaultValue; empty where the default is a window's current value.
QString DefaultText(const SettingDef& def, const QString& arg = {});

// Every key of the settings file, in file order.
std::span<const SettingDef* const> AllSettings();

// Built-in texts of the function-key messages and cluster buttons, numbered from 1; empty
// outside 1 ... 10.
QString DefaultCWMessage(int n);
QString DefaultSSBMessage(int n);
QString DefaultButtonText(int n);
QString DefaultButtonCommand(int n);
// The user's home folder, with a trailing "/".
QString DefaultBackupDirectory(int unused = 0);

namespace setting {

// Upper limit of an integer that is bounded only from below.
inline constexpr int kNoUpperLimit = std::numeric_limits<int>::max();

// The results site's host is the operator's to fill in; this is a placeholder.
inline constexpr char kDefaultPublishToWebCommand[] =
    "http://rezultati.example/rezults.php?call={callsign}&lokator={sent_wwl}&qso={valid_qsos}"
    "&km={total_score}&dxcall={odx_call}&dxlokator={odx_wwl}&dxqrb={odx_qrb}"
    "&qrgindex={qrgindex}&gazda={username}";

// Sizes of the numbered families.
inline constexpr int kRecentFileCount = 5;      // Item00 ... Item40
inline constexpr int kClusterButtonCount = 10;  // Button1Text ... Button10Text
inline constexpr int kKeyerMessageCount = 10;   // MessageF1 ... MessageF10

// Placement sections of the tool windows, one per dockable group.
inline constexpr std::array<const char*, 11> ToolWindowSections = {
    "LogForm", "BandMap", "ParitalCallSearch", "KeyerStatus",     "PacketSpots",       "ChatForm",
    "Clock",   "QSOMap",  "Frequencies",       "ShortStatistics", "Multiplier_window",
};
// Placement sections of the windows that are placed as a whole.
inline constexpr std::array<const char*, 3> WholeWindowSections = {"_Orvanto", "_Statistika",
                                                                   "_DXCluster"};

// [Main]
inline constexpr SettingDef LastOpened{"Main", "LastOpened", SettingType::Text, ""};

// [RecentFiles]: "Item" + position 0 ... 4 + "0".
inline constexpr SettingDef RecentFileItem{"RecentFiles", "Item%10", SettingType::Text, ""};

// [General]
inline constexpr SettingDef DefaultUL{"General", "DefaultUL", SettingType::Text, "JN"};
inline constexpr SettingDef DefaultCall{"General", "DefaultCall", SettingType::Text, ""};
inline constexpr SettingDef AutoSearchByWWL{"General", "AutoSearchByWWL", SettingType::Boolean,
                                            "1"};
inline constexpr SettingDef LoadDefaults{"General", "LoadDefaults", SettingType::Boolean, "1"};
inline constexpr SettingDef SoundOnDupe{"General", "SoundOnDupe", SettingType::Boolean, "1"};
inline constexpr SettingDef ShowDupeStatus{"General", "ShowDupeStatus", SettingType::Boolean, "1"};
inline constexpr SettingDef BringToCallGlobaly{"General", "BringToCallGlobaly",
                                               SettingType::Boolean, "0"};
inline constexpr SettingDef EDIS5Filenameing{"General", "EDIS5Filenameing", SettingType::Boolean,
                                             "0"};

// [DXClusterList] (erased before it is written) and [DXCluster]
inline constexpr SettingDef ClusterCount{"DXClusterList", "ClusterCount", SettingType::Integer,
                                         "0"};
inline constexpr SettingDef Cluster{"DXClusterList", "Cluster%1", SettingType::Text, ""};
inline constexpr SettingDef DefaultDXCluster{"DXCluster", "DefaultDXCluster", SettingType::Integer,
                                             "-1"};

// [DXClusterButtons], buttons 1 ... 10
inline constexpr SettingDef ButtonText{.section = "DXClusterButtons",
                                       .key = "Button%1Text",
                                       .type = SettingType::Text,
                                       .defaultValue = "",
                                       .defaultFor = &DefaultButtonText};
inline constexpr SettingDef ButtonCommand{.section = "DXClusterButtons",
                                          .key = "Button%1Command",
                                          .type = SettingType::Text,
                                          .defaultValue = "",
                                          .defaultFor = &DefaultButtonCommand};

// [CW]
inline constexpr SettingDef CWAbbreviation{"CW", "CWAbbreviation", SettingType::Boolean, "1"};
inline constexpr SettingDef AddLeadingZero{"CW", "AddLeadingZero", SettingType::Boolean, "1"};
inline constexpr SettingDef CWStopAutoCQ{"CW", "CWStopAutoCQ", SettingType::Boolean, "1"};
inline constexpr SettingDef InsertKeyLikeF{"CW", "InsertKeyLikeF", SettingType::Integer, "3", 1,
                                           10};
inline constexpr SettingDef PlusKeyLikeF{"CW", "PlusKeyLikeF", SettingType::Integer, "2", 1, 10};
inline constexpr SettingDef DashDotRatio{"CW", "DashDotRatio", SettingType::Integer, "30"};
inline constexpr SettingDef PauseBetweenDashDot{"CW", "PauseBetweenDashDot", SettingType::Integer,
                                                "10"};
inline constexpr SettingDef PauseBetweenCharacters{"CW", "PauseBetweenCharacters",
                                                   SettingType::Integer, "30"};
inline constexpr SettingDef PauseBetweenWords{"CW", "PauseBetweenWords", SettingType::Integer,
                                              "50"};
inline constexpr SettingDef ShortPause{"CW", "ShortPause", SettingType::Integer, "45"};
inline constexpr SettingDef SpecialPauseCharacter{"CW", "SpecialPauseCharacter",
                                                  SettingType::Character, "^"};

// [SSB]
inline constexpr SettingDef AutoMute{"SSB", "AutoMute", SettingType::Boolean, "1"};
inline constexpr SettingDef MessagesByOperator{"SSB", "MessagesByOperator", SettingType::Boolean,
                                               "0"};

// [Clock]
inline constexpr SettingDef ClockShowTime{"Clock", "ShowTime", SettingType::Boolean, "1"};
inline constexpr SettingDef ClockShowQSONumber{"Clock", "ShowQSONumber", SettingType::Boolean, "1"};

// [Statistics]
inline constexpr SettingDef VisibleQSOsQRB{"Statistics", "VisibleQSOsQRB", SettingType::Boolean,
                                           "1"};
inline constexpr SettingDef VisibleQSOh{"Statistics", "VisibleQSOh", SettingType::Boolean, "1"};
inline constexpr SettingDef VisiblePointsh{"Statistics", "VisiblePointsh", SettingType::Boolean,
                                           "1"};
inline constexpr SettingDef VisibleCumulateiveQSOh{"Statistics", "VisibleCumulateiveQSOh",
                                                   SettingType::Boolean, "1"};
inline constexpr SettingDef VisibleCumulativePTSh{"Statistics", "VisibleCumulativePTSh",
                                                  SettingType::Boolean, "1"};
inline constexpr SettingDef StatisticsByAzimuth{"Statistics", "StatisticsByAzimuth",
                                                SettingType::Boolean, "1"};
inline constexpr SettingDef QSOsByPrefix{"Statistics", "QSOsByPrefix", SettingType::Boolean, "1"};
inline constexpr SettingDef WorkedULFIelds{"Statistics", "WorkedULFIelds", SettingType::Boolean,
                                           "1"};
inline constexpr SettingDef WorkedULmap{"Statistics", "WorkedULmap", SettingType::Boolean, "1"};
inline constexpr SettingDef AntennaAngle{"Statistics", "AntennaAngle", SettingType::Integer, "30"};

// [CAT]
inline constexpr SettingDef Manufacturer{"CAT", "Manufacturer", SettingType::Text, "NONE"};
inline constexpr SettingDef ModelType{"CAT", "ModelType", SettingType::Text, "NONE"};
inline constexpr SettingDef BaudRate{"CAT", "BaudRate", SettingType::Text, "1200"};
// Whether the "CAT" button had the link on when last pressed; the next start follows it.
inline constexpr SettingDef LinkOn{"CAT", "LinkOn", SettingType::Boolean, "0"};

// [BandMap]
inline constexpr SettingDef ScaleColor{"BandMap", "ScaleColor", SettingType::Colour, "16777088"};
inline constexpr SettingDef BackGroundColor{"BandMap", "BackGroundColor", SettingType::Colour, "0"};
inline constexpr SettingDef MarkerColor{"BandMap", "MarkerColor", SettingType::Colour, "16711680"};
inline constexpr SettingDef NewStationColor{"BandMap", "NewStationColor", SettingType::Colour,
                                            "65280"};
inline constexpr SettingDef DupeColor{"BandMap", "DupeColor", SettingType::Colour, "255"};
inline constexpr SettingDef DeleteSpotsFromBandMap{"BandMap", "DeleteSpotsFromBandMap",
                                                   SettingType::Integer, "600"};
inline constexpr SettingDef DeleteQSOsFromBandMap{"BandMap", "DeleteQSOsFromBandMap",
                                                  SettingType::Integer, "600"};
inline constexpr SettingDef DeleteManualSpotsFromBandMap{"BandMap", "DeleteManualSpotsFromBandMap",
                                                         SettingType::Integer, "600"};

// [Backup]
inline constexpr SettingDef EnableBackup{"Backup", "EnableBackup", SettingType::Boolean, "0"};
inline constexpr SettingDef BackupInterval{"Backup", "BackupInterval", SettingType::Integer, "60",
                                           30,       kNoUpperLimit};
// Defaults to the user's home folder.
inline constexpr SettingDef BackupDirectory{.section = "Backup",
                                            .key = "BackupDirectory",
                                            .type = SettingType::Text,
                                            .defaultValue = "",
                                            .defaultFor = &DefaultBackupDirectory};

// [Network]
inline constexpr SettingDef AutoAssignIP{"Network", "AutoAssignIP", SettingType::Boolean, "1"};
inline constexpr SettingDef AutoAssignNickName{"Network", "AutoAssignNickName",
                                               SettingType::Boolean, "1"};
inline constexpr SettingDef SoundOnNewMessage{"Network", "SoundOnNewMessage", SettingType::Boolean,
                                              "1"};
inline constexpr SettingDef BroadcastIP{"Network", "BroadcastIP", SettingType::Text, ""};
inline constexpr SettingDef Nickname{"Network", "Nickname", SettingType::Text, ""};
inline constexpr SettingDef BroadcastFrequency{"Network", "BroadcastFrequency",
                                               SettingType::Boolean, "0"};
inline constexpr SettingDef FrequencyOverNetworkFontSize{
    "Network", "FrequencyOverNetworkFontSize", SettingType::Integer, "14", 8, 40};
inline constexpr SettingDef FrequencyOverNetworkFontColor{
    "Network", "FrequencyOverNetworkFontColor", SettingType::Colour, "0"};
inline constexpr SettingDef FrequencyOverNetworkBackGroundColor{
    "Network", "FrequencyOverNetworkBackGroundColor", SettingType::Colour, "32768"};
inline constexpr SettingDef FrequencyOverNetworkMaxRefreshTime{
    "Network", "FrequencyOverNetworkMaxRefreshTime", SettingType::Integer, "60", 1, kNoUpperLimit};
inline constexpr SettingDef RefreshInterval{"Network", "RefreshInterval", SettingType::Integer,
                                            "20"};

// [Announceing]; the FTP password is never stored.
inline constexpr SettingDef PublishToWeb{"Announceing", "PublishToWeb", SettingType::Boolean, "0"};
inline constexpr SettingDef PublishToWebUsername{"Announceing", "PublishToWebUsername",
                                                 SettingType::Text, ""};
inline constexpr SettingDef PublishToWebCommand{"Announceing", "PublishToWebCommand",
                                                SettingType::Text, kDefaultPublishToWebCommand};
inline constexpr SettingDef PublishToWebProxyIp{"Announceing", "PublishToWebProxyIp",
                                                SettingType::Text, ""};
inline constexpr SettingDef PublishToWebProxyPort{"Announceing", "PublishToWebProxyPort",
                                                  SettingType::Text, ""};
inline constexpr SettingDef FTPUpload{"Announceing", "FTPUpload", SettingType::Boolean, "0"};
inline constexpr SettingDef FTPUsername{"Announceing", "FTPUsername", SettingType::Text, ""};
inline constexpr SettingDef FTPTemplate{"Announceing", "FTPTemplate", SettingType::Text, ""};
inline constexpr SettingDef FTPFileName{"Announceing", "FTPFileName", SettingType::Text, ""};
inline constexpr SettingDef FTPHostName{"Announceing", "FTPHostName", SettingType::Text, ""};
inline constexpr SettingDef FTPDirectory{"Announceing", "FTPDirectory", SettingType::Text, ""};

// [Log]
inline constexpr SettingDef ColorInputFont{"Log", "ColorInputFont", SettingType::Colour, "0"};
inline constexpr SettingDef ColorSelectedInput{"Log", "ColorSelectedInput", SettingType::Colour,
                                               "8454016"};
inline constexpr SettingDef ColorSelectedInputFont{"Log", "ColorSelectedInputFont",
                                                   SettingType::Colour, "0"};
inline constexpr SettingDef ColorSentQSONumberFont{"Log", "ColorSentQSONumberFont",
                                                   SettingType::Colour, "0"};
inline constexpr SettingDef ColorSentQSONumberBackground{"Log", "ColorSentQSONumberBackground",
                                                         SettingType::Colour, "16777215"};
inline constexpr SettingDef ColorLogFont{"Log", "ColorLogFont", SettingType::Colour, "0"};
inline constexpr SettingDef ColorLogBackground{"Log", "ColorLogBackground", SettingType::Colour,
                                               "16777215"};
inline constexpr SettingDef LogFontSize{"Log", "LogFontSize", SettingType::Integer, "8", 4, 40};

// [KeyerStatus]
inline constexpr SettingDef AutoRepeatPause{"KeyerStatus", "AutoRepeatPause", SettingType::Integer,
                                            "3000"};
inline constexpr SettingDef AutoRepeat{"KeyerStatus", "AutoRepeat", SettingType::Boolean, "0"};
inline constexpr SettingDef SSBMonitor{"KeyerStatus", "SSBMonitor", SettingType::Boolean, "0"};
inline constexpr SettingDef CWMonitor{"KeyerStatus", "CWMonitor", SettingType::Boolean, "0"};
inline constexpr SettingDef CWSpeed{"KeyerStatus", "CWSpeed", SettingType::Integer, "20"};

// [_PortSetup]
inline constexpr SettingDef CWPaddleConnected{"_PortSetup", "CWPaddleConnected",
                                              SettingType::Boolean, "0"};
inline constexpr SettingDef CWPort{"_PortSetup", "CWPort", SettingType::Integer, "0"};
inline constexpr SettingDef CWComPort{"_PortSetup", "CWComPort", SettingType::Integer, "0"};
// The ports by name (a device path or a name the system lists); preferred to the positions in
// the port list that "CWComPort" and "CATPort" keep, which older files hold alone.
inline constexpr SettingDef CWComPortName{"_PortSetup", "CWComPortName", SettingType::Text, ""};
inline constexpr SettingDef CWLPTPort{"_PortSetup", "CWLPTPort", SettingType::Integer, "0"};
inline constexpr SettingDef PTTDelay{"_PortSetup", "PTTDelay", SettingType::Integer, "200"};
inline constexpr SettingDef SpeakerFreq{"_PortSetup", "SpeakerFreq", SettingType::Integer, "800"};
inline constexpr SettingDef RigConnected{"_PortSetup", "RigConnected", SettingType::Boolean, "0"};
inline constexpr SettingDef CATPort{"_PortSetup", "CATPort", SettingType::Integer, "-1"};
inline constexpr SettingDef CATPortName{"_PortSetup", "CATPortName", SettingType::Text, ""};
inline constexpr SettingDef PortAddress{"_PortSetup", "PortAddress", SettingType::Integer, "888"};
// The keying daemon of "CW on port: cwdaemon", host:port.
inline constexpr SettingDef CwDaemonAddress{"_PortSetup", "CwDaemonAddress", SettingType::Text,
                                            "127.0.0.1:6789"};

// [Extra]
inline constexpr SettingDef VFOBSetDelay{"Extra", "VFOBSetDelay", SettingType::Integer, "50"};
inline constexpr SettingDef VFOBClearDelay{"Extra", "VFOBClearDelay", SettingType::Integer, "250"};

// [CWKeyer] message texts and [SSBKeyer] voice file names, F1 ... F10
inline constexpr SettingDef CWMessage{.section = "CWKeyer",
                                      .key = "MessageF%1",
                                      .type = SettingType::Text,
                                      .defaultValue = "",
                                      .defaultFor = &DefaultCWMessage};
inline constexpr SettingDef SSBMessage{.section = "SSBKeyer",
                                       .key = "MessageF%1",
                                       .type = SettingType::Text,
                                       .defaultValue = "",
                                       .defaultFor = &DefaultSSBMessage};

// [LogGrid], by column identifier 0, 1, ...; missing keys keep the column's current value.
inline constexpr SettingDef LogGridColumnIndex{"LogGrid", "Column[%1].Index", SettingType::Integer,
                                               nullptr};
inline constexpr SettingDef LogGridColumnWidth{"LogGrid", "Column[%1].Width", SettingType::Integer,
                                               nullptr};

// [GeneralOptions]
inline constexpr SettingDef EdgeSize{"GeneralOptions", "EdgeSize", SettingType::Integer, "10"};

// Window placement, in the section of a tool window's group (ToolWindowSections) or of a whole
// window (WholeWindowSections). Bounds default to the window's current bounds.
inline constexpr SettingDef PlacementFormWindowState{"%1", "FormWindowState", SettingType::Integer,
                                                     "0"};
inline constexpr SettingDef PlacementFloating{"%1", "Floating", SettingType::Boolean, "1"};
inline constexpr SettingDef PlacementDockable{"%1", "Dockable", SettingType::Boolean, "1"};
inline constexpr SettingDef PlacementFormParent{"%1", "FormParent", SettingType::Text, "DockSite1"};
inline constexpr SettingDef PlacementFormLeft{"%1", "FormLeft", SettingType::Integer, nullptr};
inline constexpr SettingDef PlacementFormTop{"%1", "FormTop", SettingType::Integer, nullptr};
inline constexpr SettingDef PlacementFormWidth{"%1", "FormWidth", SettingType::Integer, nullptr};
inline constexpr SettingDef PlacementFormHeight{"%1", "FormHeight", SettingType::Integer, nullptr};
inline constexpr SettingDef PlacementVisible{"%1", "Visible", SettingType::Boolean, "0"};
inline constexpr SettingDef PlacementAlwaysOnTop{"%1", "AlwaysOnTop", SettingType::Boolean, "0"};

}  // namespace setting

}  // namespace orvanto
