/*
 * Tests the keyer message helpers. They cover macro expansion, greetings by time of day, and how
 * the report and serial number are keyed. They check what FClickAction decides for each function
 * key by mode, shift, sending, recording and whether a voice file exists. Messages are loaded from
 * and saved to an ini file through Settings, and speed steps, monitor choice and escape steps are
 * checked too. Contest() supplies one station context for every case. FKeyTest adds a temporary
 * program folder holding empty built-in voice files, so voice keys see real files.
 */
#include "keyer/KeyerMessages.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "TestHome.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"

namespace orvanto {
namespace {

using Kind = FKeyAction::Kind;

// Defaults give a fixed exchange: 19:30 greets GE, report 599 keys as 5NN and number 7 as TT7 when
// both CW options are on.
MacroContext Contest(QTime time = QTime(19, 30), bool abbreviation = true,
                     bool leadingZero = true) {
    return MacroContext{.ownCall = QStringLiteral("S59ABC"),
                        .ownLocator = QStringLiteral("JN76TO"),
                        .sentReport = QStringLiteral("599"),
                        .sentNumber = QStringLiteral("7"),
                        .time = time,
                        .cwAbbreviation = abbreviation,
                        .addLeadingZero = leadingZero};
}

// Makes the parent folders and an empty file; a failed ASSERT here returns only from this helper,
// not from the calling test.
void Touch(const QString& file) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
}

// F4 with the built-in text: the call ("$C") stays for the keyer thread to read while sending.
TEST(KeyerMessages, F4KeysTheExchangeByTheCWOptions) {
    struct Case {
        bool abbreviation;
        bool leadingZero;
        const char* sent;
    };
    // Each row changes only the two CW options. With both on, 599 becomes 5NN and 7 is padded to
    // three digits, whose leading zeros key as T, giving TT7. Without leading zero the number
    // stays 7.
    const Case cases[] = {
        {true, true, "$C GE 5NN TT7 / JN76TO BK"},
        {false, true, "$C GE 599 007 / JN76TO BK"},
        {true, false, "$C GE 5NN 7 / JN76TO BK"},
        {false, false, "$C GE 599 7 / JN76TO BK"},
    };
    const KeyerMessages messages;
    for (const Case& c : cases) {
        FKeyContext context{.mode = QStringLiteral("CW"),
                            .macros = Contest(QTime(19, 30), c.abbreviation, c.leadingZero)};
        const FKeyAction action = FClickAction(4, false, messages, context);
        EXPECT_EQ(action.kind, Kind::SendCW);
        EXPECT_EQ(action.text, QString::fromLatin1(c.sent))
            << "abbreviation " << c.abbreviation << ", leading zero " << c.leadingZero;
    }
}

TEST(KeyerMessages, GreetingByTheClock) {
    struct Case {
        QTime time;
        const char* greeting;
    };
    // The rows pin the edges. Up to exactly 12:00:00.000 gives GM, then GA until 17:59:59. Exactly
    // 18:00:00 gives GM, then GE until 23:59:58.999. From 23:59:59 it is GM again.
    const Case cases[] = {
        {QTime(0, 0), "GM"},       {QTime(11, 59, 59, 999), "GM"},
        {QTime(12, 0, 0), "GM"},   {QTime(12, 0, 0, 1), "GA"},
        {QTime(17, 59, 59), "GA"}, {QTime(18, 0, 0), "GM"},
        {QTime(18, 0, 1), "GE"},   {QTime(23, 59, 58, 999), "GE"},
        {QTime(23, 59, 59), "GM"}, {QTime(23, 59, 59, 500), "GM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Greeting(c.time), QString::fromLatin1(c.greeting))
            << c.time.toString(u"hh:mm:ss.zzz").toStdString();
        // The $H macro must give the same greeting as Greeting() for every row.
        EXPECT_EQ(ExpandMacros(QStringLiteral("$H"), Contest(c.time)),
                  QString::fromLatin1(c.greeting));
    }
}

TEST(KeyerMessages, ReportAndNumberAsKeyed) {
    // Only 599 is abbreviated; 579 and a two-digit 59 pass through unchanged.
    EXPECT_EQ(ReportText(QStringLiteral("599"), true), QStringLiteral("5NN"));
    EXPECT_EQ(ReportText(QStringLiteral("599"), false), QStringLiteral("599"));
    EXPECT_EQ(ReportText(QStringLiteral("579"), true), QStringLiteral("579"));
    EXPECT_EQ(ReportText(QStringLiteral("59"), true), QStringLiteral("59"));

    struct Case {
        const char* number;
        bool abbreviation;
        bool leadingZero;
        const char* keyed;
    };
    // Padding goes to three digits, so an empty number keys as 000 and 1234 stays as it is.
    // Abbreviation turns only the padded zeros into T: 42 becomes T42, while 123 is left alone.
    const Case cases[] = {
        {"7", true, true, "TT7"},   {"7", false, true, "007"},  {"42", true, true, "T42"},
        {"42", false, true, "042"}, {"123", true, true, "123"}, {"1234", false, true, "1234"},
        {"7", true, false, "7"},    {"", false, true, "000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText(QString::fromLatin1(c.number), c.abbreviation, c.leadingZero),
                  QString::fromLatin1(c.keyed))
            << c.number << " " << c.abbreviation << " " << c.leadingZero;
    }
}

TEST(KeyerMessages, ExpandsEveryOccurrenceInAnyCaseAndLeavesTheKeyerTokens) {
    const MacroContext context = Contest(QTime(13, 0));
    // Macros are case-insensitive and every occurrence is replaced; the rest of the text is
    // upper-cased.
    EXPECT_EQ(ExpandMacros(QStringLiteral("cq de $m  $M  $m k"), context),
              QStringLiteral("CQ DE S59ABC  S59ABC  S59ABC K"));
    // $c comes back as $C for the keyer thread to fill in, and 13:00 gives GA.
    EXPECT_EQ(ExpandMacros(QStringLiteral("$c ? $h $r $n in $u k"), context),
              QStringLiteral("$C ? GA 5NN TT7 IN JN76TO K"));
    // Unknown macros such as $E and $K are left as written.
    EXPECT_EQ(ExpandMacros(QStringLiteral("$E $K"), context), QStringLiteral("$E $K"));
    // The station call and locator go in as they are, after the text is upper-cased.
    MacroContext lower = context;
    lower.ownCall = QStringLiteral("s59abc");
    EXPECT_EQ(ExpandMacros(QStringLiteral("de $M"), lower), QStringLiteral("DE s59abc"));
}

// Program folder with the voice files of the built-in names in it.
class FKeyTest : public ::testing::Test {
protected:
    // Touches the built-in voice file name of every key, so a plain voice key finds its file; a
    // test changes a name to get a missing file.
    void SetUp() override {
        for (int key = 1; key <= kFunctionKeyCount; ++key) {
            Touch(home_.File(messages_.SSBMessage(key)));
        }
    }

    FKeyContext Context(const QString& mode) const {
        // The program folder is the temporary home, so relative voice file names resolve inside
        // it.
        return FKeyContext{.mode = mode, .programDirectory = home_.Path(), .macros = Contest()};
    }

    TestHome home_;
    KeyerMessages messages_;
};

TEST_F(FKeyTest, WhatAKeyDoesByModeAndShift) {
    struct Case {
        const char* mode;
        Kind plain;
        Kind shifted;
    };
    // Mode names match case-sensitively, so "cw" does nothing. AM can record but not play, and
    // RTTY or an empty mode does nothing either way.
    const Case cases[] = {
        {"CW", Kind::SendCW, Kind::EditCW},          {"C/S", Kind::SendCW, Kind::EditCW},
        {"SSB", Kind::PlayVoice, Kind::RecordVoice}, {"S/C", Kind::PlayVoice, Kind::RecordVoice},
        {"FM", Kind::PlayVoice, Kind::RecordVoice},  {"AM", Kind::Nothing, Kind::RecordVoice},
        {"RTTY", Kind::Nothing, Kind::Nothing},      {"", Kind::Nothing, Kind::Nothing},
        {"cw", Kind::Nothing, Kind::Nothing},
    };
    for (const Case& c : cases) {
        const FKeyContext context = Context(QString::fromLatin1(c.mode));
        EXPECT_EQ(FClickAction(2, false, messages_, context).kind, c.plain) << c.mode;
        EXPECT_EQ(FClickAction(2, true, messages_, context).kind, c.shifted) << c.mode;
    }
}

// In CW, SSB and AM alike, every plain key stops the repeat timer and is remembered for repeat,
// even in AM where its kind is Nothing. Only plain F1 stores the CQ frequency, and shifted keys do
// neither.
TEST_F(FKeyTest, F1AloneStoresTheCqFrequencyAndEveryPlainKeyArmsAutoRepeat) {
    for (const char* mode : {"CW", "SSB", "AM"}) {
        const FKeyContext context = Context(QString::fromLatin1(mode));
        for (int key = 1; key <= kFunctionKeyCount; ++key) {
            const FKeyAction plain = FClickAction(key, false, messages_, context);
            EXPECT_EQ(plain.storeCqFrequency, key == 1) << mode << " F" << key;
            EXPECT_TRUE(plain.stopRepeatTimer);
            EXPECT_TRUE(plain.rememberForRepeat);
            const FKeyAction shifted = FClickAction(key, true, messages_, context);
            EXPECT_FALSE(shifted.storeCqFrequency || shifted.rememberForRepeat);
        }
    }
    // Key numbers outside 1..kFunctionKeyCount, such as 0 and 11, do nothing.
    EXPECT_EQ(FClickAction(0, false, messages_, Context(QStringLiteral("CW"))).kind, Kind::Nothing);
    EXPECT_EQ(FClickAction(11, false, messages_, Context(QStringLiteral("CW"))).kind,
              Kind::Nothing);
}

TEST_F(FKeyTest, CWKeysSendEditAndFollowTheMessageBeingSent) {
    FKeyContext context = Context(QStringLiteral("CW"));
    messages_.SetCWMessage(2, QStringLiteral("tu $m"));
    EXPECT_EQ(FClickAction(2, false, messages_, context).text, QStringLiteral("TU S59ABC"));
    // While the keyer is still sending, a leading space separates the new message from the one
    // being keyed.
    context.keyerSending = true;
    EXPECT_EQ(FClickAction(2, false, messages_, context).text, QStringLiteral(" TU S59ABC"))
        << "a word gap after the message still being keyed";
    // Shift+F4 opens the editor with the stored text, macros not expanded, and a caption naming
    // the key.
    const FKeyAction edit = FClickAction(4, true, messages_, context);
    EXPECT_EQ(edit.caption, QStringLiteral("Set F4 message!"));
    EXPECT_EQ(edit.text, QStringLiteral("$C $H $R $N / $U BK")) << "unexpanded";
}

TEST_F(FKeyTest, VoiceKeysPlayExistingFilesAndRecord) {
    FKeyContext context = Context(QStringLiteral("SSB"));
    // A relative name such as message3.wav is looked up in the program folder, and the full path
    // is used for playing and in the status line.
    const FKeyAction play = FClickAction(3, false, messages_, context);
    EXPECT_EQ(play.text, home_.File(QStringLiteral("message3.wav")));
    EXPECT_EQ(play.status, QStringLiteral("Playing ") + home_.File(QStringLiteral("message3.wav")));

    messages_.SetSSBMessage(3, QStringLiteral("missing.wav"));
    const FKeyAction missing = FClickAction(3, false, messages_, context);
    // A missing file yields Nothing but still stops the repeat timer.
    EXPECT_EQ(missing.kind, Kind::Nothing);
    EXPECT_TRUE(missing.stopRepeatTimer);

    const QString elsewhere = home_.File(QStringLiteral("voice/cq.wav"));
    Touch(elsewhere);
    messages_.SetSSBMessage(3, elsewhere);
    EXPECT_EQ(FClickAction(3, false, messages_, context).text, elsewhere)
        << "a name with a folder is used as it is";

    // Recording gives the path and status even though message5.wav is touched, so recording does
    // not depend on whether the file already exists.
    const FKeyAction record = FClickAction(5, true, messages_, context);
    EXPECT_EQ(record.text, home_.File(QStringLiteral("message5.wav")));
    EXPECT_EQ(record.status,
              QStringLiteral("Recording ") + home_.File(QStringLiteral("message5.wav")));

    context.recording = true;
    EXPECT_EQ(FClickAction(5, true, messages_, context).kind, Kind::Escape)
        << "Shift+F-key during a recording stops it";
}

TEST_F(FKeyTest, OperatorMessagesLiveInTheOperatorsFolderOfAnyLetterCase) {
    // With messages per operator, files are named messageF1.wav and live under
    // Profiles/<operator>.
    FKeyContext context = Context(QStringLiteral("FM"));
    context.messagesByOperator = true;
    context.operatorName = QStringLiteral("S51XY");

    EXPECT_EQ(FClickAction(1, true, messages_, context).text,
              home_.File(QStringLiteral("Profiles/S51XY/messageF1.wav")))
        << "recorded into Profiles/ while no folder exists";
    // With no file in that folder yet, playing does nothing while recording still gets a path.
    EXPECT_EQ(FClickAction(1, false, messages_, context).kind, Kind::Nothing);

    // The folder on disk differs in letter case from Profiles/S51XY, and play and record must both
    // find it.
    const QString onDisk = home_.File(QStringLiteral("PROFILES/s51xy/messageF1.wav"));
    Touch(onDisk);
    const FKeyAction play = FClickAction(1, false, messages_, context);
    EXPECT_EQ(play.kind, Kind::PlayVoice);
    EXPECT_EQ(play.text, onDisk);
    EXPECT_EQ(FClickAction(1, true, messages_, context).text, onDisk);
    // F10 records into the existing folder even though its file does not exist yet.
    EXPECT_EQ(FClickAction(10, true, messages_, context).text,
              home_.File(QStringLiteral("PROFILES/s51xy/messageF10.wav")));
}

TEST(KeyerMessages, RecordingFolderIsCreatedWithItsParents) {
    const TestHome home;
    // Success is an empty optional; every missing parent folder along the path is created.
    EXPECT_EQ(CreateRecordingFolder(home.File(QStringLiteral("a/b/c/m.wav"))), std::nullopt);
    EXPECT_TRUE(QFileInfo(home.File(QStringLiteral("a/b/c"))).isDir());

    // A plain file where a folder must go makes creation fail, with a message naming the full file
    // path.
    Touch(home.File(QStringLiteral("blocker")));
    const QString blocked = home.File(QStringLiteral("blocker/sub/m.wav"));
    EXPECT_EQ(CreateRecordingFolder(blocked),
              QStringLiteral("Can not create directory for ssb message: ") + blocked);
}

TEST(KeyerMessages, LoadKeepsBuiltInsForMissingKeysAndSaveWritesAllTen) {
    const TestHome home;
    const QString path = home.File(QStringLiteral("Orvanto.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Section and key names are written in lower or mixed case, so Load must find them
        // regardless of letter case. MessageF10= is present but empty.
        QTextStream(&file) << "[cwkeyer]\nmessagef2=TU $M\nMessageF10=\n"
                              "[SSBKeyer]\nMessageF3=/tmp/x.wav\n";
    }
    IniFile ini(path);
    Settings settings(ini);
    KeyerMessages messages;
    messages.Load(settings);
    // Keys absent from the file keep their built-in texts; F10, present but empty, becomes empty.
    EXPECT_EQ(messages.CWMessage(1), QStringLiteral("CQ CQ TEST DE $M  $M  $M  TEST K"));
    EXPECT_EQ(messages.CWMessage(2), QStringLiteral("TU $M"));
    EXPECT_EQ(messages.CWMessage(9), QStringLiteral("CQ CQ CQ TEST DE $M $M $M PSE K"));
    EXPECT_EQ(messages.CWMessage(10), QString());
    EXPECT_EQ(messages.SSBMessage(3), QStringLiteral("/tmp/x.wav"));
    EXPECT_EQ(messages.SSBMessage(4), QStringLiteral("message4.wav"));

    messages.SetCWMessage(7, QStringLiteral("AGN"));
    messages.SetSSBMessage(10, QStringLiteral("cq.wav"));
    // Save writes all ten keys of both sections, including unchanged built-ins such as F4, under
    // the names CWKeyer and SSBKeyer.
    messages.Save(settings);
    const IniFile reread(path);
    EXPECT_EQ(reread.ReadString(QStringLiteral("CWKeyer"), QStringLiteral("MessageF7"), {}),
              QStringLiteral("AGN"));
    EXPECT_EQ(reread.ReadString(QStringLiteral("CWKeyer"), QStringLiteral("MessageF4"), {}),
              QStringLiteral("$C $H $R $N / $U BK"));
    EXPECT_EQ(reread.ReadString(QStringLiteral("SSBKeyer"), QStringLiteral("MessageF10"), {}),
              QStringLiteral("cq.wav"));
    for (int key = 1; key <= kFunctionKeyCount; ++key) {
        EXPECT_TRUE(reread.ValueExists(QStringLiteral("CWKeyer"),
                                       QStringLiteral("Message") + FunctionKeyName(key)));
        EXPECT_TRUE(reread.ValueExists(QStringLiteral("SSBKeyer"),
                                       QStringLiteral("Message") + FunctionKeyName(key)));
    }
}

TEST(KeyerMessages, SpeedStepsStayWithinTheLimits) {
    // Speed moves by one and is clamped at 70 above and 5 below.
    EXPECT_EQ(SteppedCWSpeed(20, +1), 21);
    EXPECT_EQ(SteppedCWSpeed(20, -1), 19);
    EXPECT_EQ(SteppedCWSpeed(70, +1), 70);
    EXPECT_EQ(SteppedCWSpeed(5, -1), 5);
    // Speed steps are allowed in C/S but not in SSB, and not in CW when the second argument is
    // true.
    EXPECT_TRUE(SpeedStepAllowed(QStringLiteral("C/S"), false));
    EXPECT_FALSE(SpeedStepAllowed(QStringLiteral("CW"), true));
    EXPECT_FALSE(SpeedStepAllowed(QStringLiteral("SSB"), false));
    EXPECT_EQ(MonitorFor(QStringLiteral("CW")), MonitorBox::CW);
    EXPECT_EQ(MonitorFor(QStringLiteral("AM")), MonitorBox::Voice);
}

TEST(KeyerMessages, EscapeEndsARecordingInsteadOfAbortingCW) {
    // While recording, Escape stops the recording and leaves CW alone.
    const EscapeSteps recording = EscapeClickSteps(true, false, false);
    EXPECT_TRUE(recording.stopRecording);
    EXPECT_FALSE(recording.abortCW);
    // Without a recording, Escape aborts CW, turns tune off and leaves editing.
    const EscapeSteps sending = EscapeClickSteps(false, true, true);
    EXPECT_FALSE(sending.stopRecording);
    EXPECT_TRUE(sending.abortCW && sending.tuneOff && sending.leaveEditing);
}

}  // namespace
}  // namespace orvanto
