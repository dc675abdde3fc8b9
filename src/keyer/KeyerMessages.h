#pragma once

#include <QString>
#include <QTime>
#include <array>
#include <optional>
#include <span>

namespace orvanto {

class Settings;

// F1 ... F10.
inline constexpr int kFunctionKeyCount = 10;

// Limits of the CW speed in words per minute; QRQ and QRS step inside them.
inline constexpr int kMinCWSpeed = 5;
inline constexpr int kMaxCWSpeed = 70;

// Queued to start and to end sending from the keyboard ("CW from keyboard").
inline constexpr char16_t kKeyboardSendingToken[] = u"$K";

// What the entry line's mode text makes of the function keys: CW modes key text, phone modes
// play voice files (F-keys) or record them (Shift+F-keys); any other mode leaves them idle.
bool IsCWMode(const QString& mode);
bool IsPlaybackMode(const QString& mode);
bool IsRecordingMode(const QString& mode);

// "F1" ... "F10".
QString FunctionKeyName(int key);

// The ten CW message texts and the ten voice message file names of the function keys. They live
// for the whole run: read from [CWKeyer]/[SSBKeyer] at start, written back at exit; edits are
// used at once.
class KeyerMessages {
public:
    // Starts with the built-in texts and file names.
    KeyerMessages();

    // key 1 ... 10; outside that range the getters give an empty text and the setters do nothing.
    QString CWMessage(int key) const;
    QString SSBMessage(int key) const;
    void SetCWMessage(int key, const QString& text);
    void SetSSBMessage(int key, const QString& fileName);

    // A key missing from the file keeps the built-in value.
    void Load(const Settings& settings);
    void Save(Settings& settings) const;

private:
    std::array<QString, kFunctionKeyCount> cw_;
    std::array<QString, kFunctionKeyCount> ssb_;
};

// The macro captions shown beside the CW messages, in display order; a caption may span lines.
std::span<const QString> MacroCaptions();
// The token a caption stands for: its text before the first space ("$M - my call" -> "$M").
QString MacroToken(const QString& caption);

// What the macros replaced on the key press are filled in from. "$C", "$E" and "$K" are left
// in the text: the keyer thread fills them while sending.
struct MacroContext {
    QString ownCall{};     // "$M": the station call of the contest header
    QString ownLocator{};  // "$U": the station's own locator
    QString sentReport{};  // "$R"
    QString sentNumber{};  // "$N"
    QTime time{};          // "$H": the greeting follows this clock time (UTC)
    bool cwAbbreviation = true;
    bool addLeadingZero = true;
};

// "GA" strictly between 12:00:00 and 18:00:00, "GE" strictly between 18:00:00 and 23:59:59,
// else "GM": the bounds themselves give "GM".
QString Greeting(QTime time);
// The sent report as keyed: "5NN" for "599" with CW abbreviation.
QString ReportText(const QString& report, bool cwAbbreviation);
// The sent number as keyed: with the leading zero option, padded to 3 characters with "T"
// (CW abbreviation) or "0"; longer numbers unchanged.
QString NumberText(const QString& number, bool cwAbbreviation, bool addLeadingZero);
// The message upper-cased, with "$M", "$H", "$R", "$N" and "$U" replaced (in any letter case).
QString ExpandMacros(const QString& message, const MacroContext& context);

// What an F-key press finds around it.
struct FKeyContext {
    QString mode{};                   // the entry line's "Mode" box
    bool keyerSending = false;        // the CW keyer still has text to key
    bool recording = false;           // a voice message is being recorded
    bool messagesByOperator = false;  // option "SSB messages by operator"
    QString programDirectory{};       // with a trailing "/"
    QString operatorName{};
    MacroContext macros{};
};

// What the log window does for one F-key press.
struct FKeyAction {
    enum class Kind {
        Nothing,
        SendCW,       // SetRatios, then Enqueue(text)
        PlayVoice,    // show status, play the file text
        EditCW,       // open the messages window with caption and text, store it back on OK
        RecordVoice,  // show status, create the file's folder, record into the file text
        Escape,       // act as Esc (a recording is stopped)
    };
    Kind kind = Kind::Nothing;
    // Plain F-keys, in every mode: stop the repeat timer and remember the key for auto repeat.
    bool stopRepeatTimer = false;
    bool rememberForRepeat = false;
    // F1: run "CQ FREQ" first.
    bool storeCqFrequency = false;
    QString text;     // the text to enqueue, the message to edit or the voice file
    QString caption;  // EditCW: "Set F4 message!"
    QString status;   // the entry window's status panel: "Playing ..." / "Recording ..."
};

// The decision of an F-key press (key 1 ... 10, with or without Shift). Reads the file system
// only: whether the voice file exists, and the letter case of existing operator folders.
FKeyAction FClickAction(int key, bool shift, const KeyerMessages& messages,
                        const FKeyContext& context);

// The voice file of a key: the key's file name, with the program folder put in front when it
// names no folder; with messages by operator, program folder + "profiles/" + operator +
// "/message" + key name + ".wav" ("Profiles/" when recording). Existing folders are matched
// without regard to letter case.
QString VoiceMessageFile(int key, bool forRecording, const KeyerMessages& messages,
                         const FKeyContext& context);

// Creates the folder of a file to record, with its parents; on failure the status text to show.
std::optional<QString> CreateRecordingFolder(const QString& file);

// The steps of Esc, in this order: stop the voice keyer; then either end the recording (clear
// the status panel, forget it, PTT off) or abort the CW keyer; tune off when tuning; stop the
// repeat timer; leave QSO editing when in it; focus the call field.
struct EscapeSteps {
    bool stopRecording = false;
    bool abortCW = false;
    bool tuneOff = false;
    bool leaveEditing = false;
};
EscapeSteps EscapeClickSteps(bool recording, bool tuning, bool editing);

// QRQ (+1) and QRS (-1): the speed after the step, held within kMinCWSpeed ... kMaxCWSpeed.
int SteppedCWSpeed(int speed, int step);
// QRQ and QRS act only in CW modes and not while the time or locator field has the focus.
bool SpeedStepAllowed(const QString& mode, bool timeOrLocatorFocused);

// "Monitor ON/OFF", "SOUND" and "NOSOUND" set the CW monitor in CW modes, else the voice one.
enum class MonitorBox { CW, Voice };
MonitorBox MonitorFor(const QString& mode);

}  // namespace orvanto
