/*
 * Holds the schema's tables and lookups: every SettingDef's address in file order, the built-in
 * keyer messages and cluster buttons, and the functions that fill in "%1" and produce defaults. A
 * def with per-member defaults points at one of the Default functions through defaultFor.
 * DefaultText calls that function with arg converted to a number. Numbered tables are indexed from
 * 1 and checked with InRange, so out-of-range numbers give an empty text.
 */
#include "platform/SettingsSchema.h"

#include <QDir>

namespace orvanto {

namespace {

using namespace setting;

// AllSettings returns a span over this array, so a def appears there only once it is added here,
// in its place in the file order.
constexpr std::array kAllSettings = {
    &LastOpened,
    &RecentFileItem,
    &DefaultUL,
    &DefaultCall,
    &AutoSearchByWWL,
    &LoadDefaults,
    &SoundOnDupe,
    &ShowDupeStatus,
    &BringToCallGlobaly,
    &EDIS5Filenameing,
    &ClusterCount,
    &Cluster,
    &DefaultDXCluster,
    &ButtonText,
    &ButtonCommand,
    &CWAbbreviation,
    &AddLeadingZero,
    &CWStopAutoCQ,
    &InsertKeyLikeF,
    &PlusKeyLikeF,
    &DashDotRatio,
    &PauseBetweenDashDot,
    &PauseBetweenCharacters,
    &PauseBetweenWords,
    &ShortPause,
    &SpecialPauseCharacter,
    &AutoMute,
    &MessagesByOperator,
    &ClockShowTime,
    &ClockShowQSONumber,
    &VisibleQSOsQRB,
    &VisibleQSOh,
    &VisiblePointsh,
    &VisibleCumulateiveQSOh,
    &VisibleCumulativePTSh,
    &StatisticsByAzimuth,
    &QSOsByPrefix,
    &WorkedULFIelds,
    &WorkedULmap,
    &AntennaAngle,
    &Manufacturer,
    &ModelType,
    &BaudRate,
    &LinkOn,
    &ScaleColor,
    &BackGroundColor,
    &MarkerColor,
    &NewStationColor,
    &DupeColor,
    &DeleteSpotsFromBandMap,
    &DeleteQSOsFromBandMap,
    &DeleteManualSpotsFromBandMap,
    &EnableBackup,
    &BackupInterval,
    &BackupDirectory,
    &AutoAssignIP,
    &AutoAssignNickName,
    &SoundOnNewMessage,
    &BroadcastIP,
    &Nickname,
    &BroadcastFrequency,
    &FrequencyOverNetworkFontSize,
    &FrequencyOverNetworkFontColor,
    &FrequencyOverNetworkBackGroundColor,
    &FrequencyOverNetworkMaxRefreshTime,
    &RefreshInterval,
    &PublishToWeb,
    &PublishToWebUsername,
    &PublishToWebCommand,
    &PublishToWebProxyIp,
    &PublishToWebProxyPort,
    &FTPUpload,
    &FTPUsername,
    &FTPTemplate,
    &FTPFileName,
    &FTPHostName,
    &FTPDirectory,
    &ColorInputFont,
    &ColorSelectedInput,
    &ColorSelectedInputFont,
    &ColorSentQSONumberFont,
    &ColorSentQSONumberBackground,
    &ColorLogFont,
    &ColorLogBackground,
    &LogFontSize,
    &AutoRepeatPause,
    &AutoRepeat,
    &SSBMonitor,
    &CWMonitor,
    &CWSpeed,
    &CWPaddleConnected,
    &CWPort,
    &CWComPort,
    &CWComPortName,
    &CWLPTPort,
    &PTTDelay,
    &SpeakerFreq,
    &RigConnected,
    &CATPort,
    &CATPortName,
    &PortAddress,
    &CwDaemonAddress,
    &VFOBSetDelay,
    &VFOBClearDelay,
    &CWMessage,
    &SSBMessage,
    &LogGridColumnIndex,
    &LogGridColumnWidth,
    &EdgeSize,
    &PlacementFormWindowState,
    &PlacementFloating,
    &PlacementDockable,
    &PlacementFormParent,
    &PlacementFormLeft,
    &PlacementFormTop,
    &PlacementFormWidth,
    &PlacementFormHeight,
    &PlacementVisible,
    &PlacementAlwaysOnTop,
};

// F1 ... F10; the double spaces are part of the texts.
constexpr std::array<const char*, kKeyerMessageCount> kCWMessages = {
    "CQ CQ TEST DE $M  $M  $M  TEST K",
    "CFM 73 TU  QRZ? DE $M TEST K",
    "LOC  LOC? BK",
    "$C $H $R $N / $U BK",
    "$C $H $R $N  $R $N / $U  $U BK",
    "$C ? $H $R $N IN $U K",
    "$C ? AGN BK",
    "CQ CQ CQ TEST DE $M $M $M",
    "CQ CQ CQ TEST DE $M $M $M PSE K",
    "",
};

struct ClusterButton {
    const char* text;
    const char* command;
};

// Entry n serves button n: buttons 5 to 9 start empty, and button 10 holds "$M".
constexpr std::array<ClusterButton, kClusterButtonCount> kClusterButtons = {{
    {"&BYE", "BYE"},
    {"SH/DX", "SH/DX"},
    {"SH/U", "SH/U"},
    {"SH/WWV", "SH/WWV"},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"$M", "$M"},
}};

// Numbering is 1-based: 0 and count + 1 are both outside.
bool InRange(int n, int count) {
    return n >= 1 && n <= count;
}

}  // namespace

SettingKey Resolve(const SettingDef& def, const QString& arg) {
    // Not QString::arg: it would read the "%10" of "Item%10" as placeholder 10.
    const QLatin1String placeholder("%1");
    // Every "%1" is replaced. For example, "Item%10" with "2" gives "Item20", and with an empty
    // arg gives "Item0"; section "%1" with "BandMap" gives "BandMap".
    return SettingKey{QString::fromLatin1(def.section).replace(placeholder, arg),
                      QString::fromLatin1(def.key).replace(placeholder, arg)};
}

QString DefaultText(const SettingDef& def, const QString& arg) {
    if (def.defaultFor != nullptr) {
        // arg "3" gives 3, while an empty or non-numeric arg gives 0, which the numbered defaults
        // treat as out of range.
        return def.defaultFor(arg.toInt());
    }
    return QString::fromLatin1(def.defaultValue);
}

std::span<const SettingDef* const> AllSettings() {
    return kAllSettings;
}

QString DefaultCWMessage(int n) {
    // For example, n = 3 gives "LOC  LOC? BK", and n = 10 gives the empty text.
    return InRange(n, kKeyerMessageCount) ? QString::fromLatin1(kCWMessages[n - 1]) : QString();
}

QString DefaultSSBMessage(int n) {
    // For example, n = 3 gives "message3.wav".
    return InRange(n, kKeyerMessageCount) ? QStringLiteral("message%1.wav").arg(n) : QString();
}

QString DefaultButtonText(int n) {
    return InRange(n, kClusterButtonCount) ? QString::fromLatin1(kClusterButtons[n - 1].text)
                                           : QString();
}

QString DefaultButtonCommand(int n) {
    return InRange(n, kClusterButtonCount) ? QString::fromLatin1(kClusterButtons[n - 1].command)
                                           : QString();
}

QString DefaultBackupDirectory(int /*unused*/) {
    // The number is ignored, so every caller gets the same folder.
    return QDir::homePath() + u'/';
}

}  // namespace orvanto
