/*
 * Turns function-key clicks into keyer actions for the current mode: CW keys send macro-expanded
 * text, and voice keys play or record wave files. KeyerMessages holds one CW text and one voice
 * file name per key, and FClickAction combines it with an FKeyContext. VoiceMessageFile builds the
 * voice paths, following folder spelling on disk through MatchFolderCase.
 */
#include "keyer/KeyerMessages.h"

#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace orvanto {

namespace {

// Keys count from 1, so key n is index n - 1 of the message arrays.
bool ValidKey(int key) {
    return key >= 1 && key <= kFunctionKeyCount;
}

// Exact, case-sensitive match: "cw" is not a CW mode.
bool OneOf(const QString& mode, std::initializer_list<const char16_t*> modes) {
    return std::any_of(modes.begin(), modes.end(),
                       [&mode](const char16_t* m) { return mode == QStringView(m); });
}

// base + relative, where each folder of relative that exists under another letter case is
// taken as it is spelt on disk; from the first folder that does not exist on, as given.
QString MatchFolderCase(QString base, const QString& relative) {
    // E.g. base "/app", relative "profiles/OM/messageF1.wav" with "/app/Profiles/om" on disk gives
    // "/app/Profiles/om/messageF1.wav"; the file name itself is never matched.
    if (!base.endsWith(u'/')) {
        base += u'/';
    }
    QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        return base;
    }
    const QString fileName = parts.takeLast();
    QString path = base;
    bool onDisk = true;
    for (const QString& part : parts) {
        QString name = part;
        // A folder spelt as on disk is kept; otherwise the first case-insensitive match among
        // listed folders, hidden ones included, is used.
        if (onDisk && !QFileInfo(path + part).isDir()) {
            const QStringList entries =
                QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
            const auto match =
                std::find_if(entries.begin(), entries.end(), [&part](const QString& entry) {
                    return entry.compare(part, Qt::CaseInsensitive) == 0;
                });
            if (match != entries.end()) {
                name = *match;
            } else {
                // Below a missing folder nothing can exist, so the remaining folders are taken as
                // given without further listings.
                onDisk = false;
            }
        }
        path += name + u'/';
    }
    return path + fileName;
}

}  // namespace

bool IsCWMode(const QString& mode) {
    return OneOf(mode, {u"CW", u"C/S"});
}

bool IsPlaybackMode(const QString& mode) {
    return OneOf(mode, {u"SSB", u"S/C", u"FM"});
}

bool IsRecordingMode(const QString& mode) {
    return OneOf(mode, {u"SSB", u"S/C", u"FM", u"AM"});
}

QString FunctionKeyName(int key) {
    return QStringLiteral("F%1").arg(key);
}

KeyerMessages::KeyerMessages() {
    for (int key = 1; key <= kFunctionKeyCount; ++key) {
        cw_[key - 1] = DefaultCWMessage(key);
        ssb_[key - 1] = DefaultSSBMessage(key);
    }
}

QString KeyerMessages::CWMessage(int key) const {
    // Invalid keys read as empty and setters ignore them.
    return ValidKey(key) ? cw_[key - 1] : QString();
}

QString KeyerMessages::SSBMessage(int key) const {
    return ValidKey(key) ? ssb_[key - 1] : QString();
}

void KeyerMessages::SetCWMessage(int key, const QString& text) {
    if (ValidKey(key)) {
        cw_[key - 1] = text;
    }
}

void KeyerMessages::SetSSBMessage(int key, const QString& fileName) {
    if (ValidKey(key)) {
        ssb_[key - 1] = fileName;
    }
}

void KeyerMessages::Load(const Settings& settings) {
    for (int key = 1; key <= kFunctionKeyCount; ++key) {
        const QString number = QString::number(key);
        // A missing key reads as its default, which is the built-in value.
        cw_[key - 1] = settings.Text(setting::CWMessage, number);
        ssb_[key - 1] = settings.Text(setting::SSBMessage, number);
    }
}

void KeyerMessages::Save(Settings& settings) const {
    for (int key = 1; key <= kFunctionKeyCount; ++key) {
        const QString number = QString::number(key);
        settings.SetText(setting::CWMessage, cw_[key - 1], number);
        settings.SetText(setting::SSBMessage, ssb_[key - 1], number);
    }
}

std::span<const QString> MacroCaptions() {
    // Built on first call; the span refers to this static array for the rest of the run.
    static const std::array<QString, 7> kCaptions = {
        QStringLiteral("$M - my call"),
        QStringLiteral("$C - ur call"),
        QStringLiteral("$E - call correction"),
        QStringLiteral("$H - GA (12-18 GMT), \nGE (18-24 GMT), \nGM (00-12 GMT)"),
        QStringLiteral("$R - RSTsent"),
        QStringLiteral("$N - NRsent"),
        QStringLiteral("$U - my UL"),
    };
    return kCaptions;
}

QString MacroToken(const QString& caption) {
    // "$M - my call" gives "$M"; a caption without a space is returned whole.
    const qsizetype space = caption.indexOf(u' ');
    return space < 0 ? caption : caption.left(space);
}

QString Greeting(QTime time) {
    // Bounds are exclusive: 15:30 gives GA, but exactly 12:00:00 or 18:00:00, and anything from
    // 23:59:59 on, fall through to GM.
    if (time > QTime(12, 0, 0) && time < QTime(18, 0, 0)) {
        return QStringLiteral("GA");
    }
    if (time > QTime(18, 0, 0) && time < QTime(23, 59, 59)) {
        return QStringLiteral("GE");
    }
    return QStringLiteral("GM");
}

QString ReportText(const QString& report, bool cwAbbreviation) {
    return cwAbbreviation && report == u"599" ? QStringLiteral("5NN") : report;
}

QString NumberText(const QString& number, bool cwAbbreviation, bool addLeadingZero) {
    // Shorter numbers are padded on the left to three: "7" gives "007", or "TT7" with the CW
    // abbreviation; an empty number gives three pad characters.
    if (!addLeadingZero || number.size() >= 3) {
        return number;
    }
    const QString padded =
        (cwAbbreviation ? QStringLiteral("TTT") : QStringLiteral("000")) + number;
    return padded.right(3);
}

QString ExpandMacros(const QString& message, const MacroContext& context) {
    // Upper-casing first puts the message's own text in capitals while substituted values keep
    // their case; $C and $E are not replaced here and stay in the text.
    QString text = message.toUpper();
    text.replace(QStringLiteral("$M"), context.ownCall, Qt::CaseInsensitive);
    text.replace(QStringLiteral("$H"), Greeting(context.time), Qt::CaseInsensitive);
    text.replace(QStringLiteral("$R"), ReportText(context.sentReport, context.cwAbbreviation),
                 Qt::CaseInsensitive);
    text.replace(QStringLiteral("$N"),
                 NumberText(context.sentNumber, context.cwAbbreviation, context.addLeadingZero),
                 Qt::CaseInsensitive);
    text.replace(QStringLiteral("$U"), context.ownLocator, Qt::CaseInsensitive);
    return text;
}

QString VoiceMessageFile(int key, bool forRecording, const KeyerMessages& messages,
                         const FKeyContext& context) {
    // Recording and playback start from different spellings of the profiles folder;
    // MatchFolderCase replaces each with the spelling found on disk.
    if (context.messagesByOperator) {
        const QString folder =
            forRecording ? QStringLiteral("Profiles/") : QStringLiteral("profiles/");
        const QString relative = folder + context.operatorName + QStringLiteral("/message") +
                                 FunctionKeyName(key) + QStringLiteral(".wav");
        return MatchFolderCase(context.programDirectory, relative);
    }
    const QString name = messages.SSBMessage(key);
    // A name with a slash is used as its own path; otherwise it is appended to programDirectory
    // with no separator added.
    return name.contains(u'/') ? name : context.programDirectory + name;
}

FKeyAction FClickAction(int key, bool shift, const KeyerMessages& messages,
                        const FKeyContext& context) {
    FKeyAction action;
    if (!ValidKey(key)) {
        return action;
    }
    // Shifted clicks never set the repeat flags; in modes that are neither CW nor recording they
    // return the default action.
    if (shift) {
        if (IsCWMode(context.mode)) {
            action.kind = FKeyAction::Kind::EditCW;
            action.caption =
                QStringLiteral("Set ") + FunctionKeyName(key) + QStringLiteral(" message!");
            action.text = messages.CWMessage(key);
        } else if (IsRecordingMode(context.mode)) {
            // Shift during a recording becomes Escape instead of starting another take.
            if (context.recording) {
                action.kind = FKeyAction::Kind::Escape;
            } else {
                action.kind = FKeyAction::Kind::RecordVoice;
                action.text = VoiceMessageFile(key, true, messages, context);
                action.status = QStringLiteral("Recording ") + action.text;
            }
        }
        return action;
    }
    // Set for every plain click on a valid key, even when nothing is played or sent, as with a
    // missing file or AM mode; only F1 stores the CQ frequency.
    action.stopRepeatTimer = true;
    action.rememberForRepeat = true;
    action.storeCqFrequency = key == 1;
    if (IsPlaybackMode(context.mode)) {
        const QString file = VoiceMessageFile(key, false, messages, context);
        if (QFileInfo::exists(file)) {
            action.kind = FKeyAction::Kind::PlayVoice;
            action.text = file;
            action.status = QStringLiteral("Playing ") + file;
        }
    } else if (IsCWMode(context.mode)) {
        action.kind = FKeyAction::Kind::SendCW;
        // A message pressed while another is still keyed follows it after a word gap.
        action.text = (context.keyerSending ? QStringLiteral(" ") : QString()) +
                      ExpandMacros(messages.CWMessage(key), context.macros);
    }
    return action;
}

std::optional<QString> CreateRecordingFolder(const QString& file) {
    // mkpath also succeeds for an existing folder; nullopt means success.
    if (QDir().mkpath(QFileInfo(file).absolutePath())) {
        return std::nullopt;
    }
    return QStringLiteral("Can not create directory for ssb message: ") + file;
}

EscapeSteps EscapeClickSteps(bool recording, bool tuning, bool editing) {
    // While recording, Escape stops the recording and leaves CW alone; tuning and editing end
    // independently.
    return EscapeSteps{.stopRecording = recording,
                       .abortCW = !recording,
                       .tuneOff = tuning,
                       .leaveEditing = editing};
}

int SteppedCWSpeed(int speed, int step) {
    // A step past a limit stops at it instead of being refused.
    return std::clamp(speed + step, kMinCWSpeed, kMaxCWSpeed);
}

bool SpeedStepAllowed(const QString& mode, bool timeOrLocatorFocused) {
    return IsCWMode(mode) && !timeOrLocatorFocused;
}

// Every mode other than CW, AM included, gets the voice monitor.
MonitorBox MonitorFor(const QString& mode) {
    return IsCWMode(mode) ? MonitorBox::CW : MonitorBox::Voice;
}

}  // namespace orvanto
