/*
 * Drives the log entry window through simulated keystrokes and checks what reaches the contest
 * file, the entry line's state and the layout of the widgets. The fixture builds a new contest
 * through the session (StartNew, header edits, FinishNew), gives the entry line a fixed clock,
 * then shows the form with a call lookup and a tone recorder, and finally attaches the opened log
 * to the program. Rows are read back through a separate Table on the same file, so a QSO counts as
 * logged only once another reader can see it there.
 */
#include "log/ui/LogForm.h"

#include "app/ContestSession.h"
#include "app/Program.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/Contest.h"
#include "log/Locator.h"
#include "log/LogStore.h"
#include "log/QsoRecord.h"
#include "log/ui/CandidateLocators.h"
#include "log/ui/DisplayQRV.h"
#include "log/ui/KavloDBGrid.h"
#include "log/ui/LocatorEdit.h"
#include "log/ui/NREdit.h"
#include "log/ui/RSTEdit.h"
#include "log/ui/TimeEdit.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "platform/ToneGenerator.h"
#include "reference/PartialCallSearch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <csignal>

#include "TestApp.h"
#include "TestHome.h"

// Declaring PrintTo in Qt's namespace lets gtest find it by argument-dependent lookup and print
// QString values in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace orvanto {
namespace {

// Collects each tone sequence the form asks for instead of sounding it, so a test can compare the
// exact sequence.
class RecordingTones : public ToneGenerator {
public:
    void Play(const std::vector<Tone>& tones) override { played.push_back(tones); }
    // Each Play call appends one sequence, in call order, so back() is the most recent one.
    std::vector<std::vector<Tone>> played;
};

// A contest log on 144 MHz (the first band) and 3,5 MHz as File > New makes it, open in the
// log window.
class LogFormTest : public ::testing::Test {
protected:
    // Follows the steps of File > New: StartNew creates the file, the header is edited, and
    // FinishNew writes it; only after that is the form built over the entry line and the log
    // attached.
    void SetUp() override {
        EnsureApp();
        const QString path = home_.File(QStringLiteral("kvp.vhf"));
        ASSERT_TRUE(session().StartNew(path, false, false, QString()).ok);
        ContestHeader header = session().Header();
        header.ContestName = QStringLiteral("Test");
        header.Call = QStringLiteral("S59ABC");
        header.WWL_sent = QStringLiteral("JN76TO");
        header.LetnicaLicence = QStringLiteral("85");
        // Band(16) is switched on next to 144 MHz, so the log has a second band for QSY and for
        // per-band checks.
        header.Band(16).Band = true;
        header.Band(BandIndex(u"144 MHz")).Band = true;
        ASSERT_TRUE(session().FinishNew(path, header).ok);
        // The lambda reads now_ at each call, so a test that changes now_ moves the clock with it.
        entry().SetClock([this] { return now_; });
        form_ = std::make_unique<T_LogForm>(program_.ProgramSettings(), entry());
        form_->SetCallLookup(&program_.Lookup());
        form_->SetToneGenerator(&tones_);
        form_->resize(900, 500);
        form_->show();
        form_->activateWindow();
        // Focus checks through QApplication::focusWidget only work in the active window, so setup
        // waits for activation before any test types.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        // An empty result from AttachOpenedLog is taken as success.
        ASSERT_TRUE(program_.AttachOpenedLog().isEmpty());
    }

    ContestSession& session() { return program_.Session(); }
    EntryLine& entry() { return program_.Entry(); }

    void Type(QWidget* field, const QString& text) { QTest::keyClicks(field, text); }
    void Key(QWidget* field, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(field, key, mods);
    }
    // The application's focus widget is how the tests observe where Enter or a filter key moved
    // the focus.
    QWidget* Focused() const { return QApplication::focusWidget(); }

    // Types a QSO into the call and exchange fields and confirms it with Enter.
    void Log(const QString& call, const QString& exchange) {
        // Each field is focused before typing because the form reacts to focus changes; leaving
        // the call field, for one, fills in the exchange given before.
        form_->CallField()->setFocus();
        Type(form_->CallField(), call);
        form_->ExchangeField()->setFocus();
        Type(form_->ExchangeField(), exchange);
        Key(form_->ExchangeField(), Qt::Key_Return);
    }

    // The rows of the band as another program would read them from the file.
    std::vector<QsoRecord> Rows() {
        // A separate Table on the same database path reads the file apart from the log window's
        // own table, so only what has reached the file is seen.
        Table reader(program_.Engine());
        reader.SetDatabaseName(home_.Path());
        reader.SetTableName(QStringLiteral("kvp"));
        reader.Open();
        std::vector<QsoRecord> rows;
        for (reader.First(); !reader.Eof(); reader.Next()) {
            rows.push_back(QsoRecord::FromDataset(reader));
        }
        return rows;
    }

    TestHome home_;
    Program program_;
    // log_ is bound from program_, and members are built in declaration order, so it must stay
    // declared after program_.
    Table& log_ = program_.LogWindowTable();
    RecordingTones tones_;
    // The 12 seconds let the tests show that the logged time keeps only hours and minutes.
    QDateTime now_{QDate(2026, 3, 7), QTime(14, 30, 12), Qt::UTC};
    // Declared last, form_ is destroyed first, before the program and the tone recorder it holds
    // pointers to.
    std::unique_ptr<T_LogForm> form_;
};

TEST_F(LogFormTest, EnterPostsOnlyAValidEntryAndOtherwiseMovesOn) {
    // ClockTick copies the fixed clock into the time field before anything is typed.
    entry().ClockTick();
    form_->CallField()->setFocus();
    Type(form_->CallField(), QStringLiteral("AB"));
    // Enter on a call with no exchange logs nothing and only moves the focus on to the exchange.
    Key(form_->CallField(), Qt::Key_Return);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Focused(), form_->ExchangeField());

    form_->CallField()->setFocus();
    // The call field still holds "AB", so typing "C" makes the call "ABC".
    Type(form_->CallField(), QStringLiteral("C"));
    Key(form_->CallField(), Qt::Key_Return);
    EXPECT_TRUE(Rows().empty()) << "no exchange yet";
    EXPECT_EQ(Focused(), form_->ExchangeField());
    // Enter on an empty exchange logs nothing either.
    Key(form_->ExchangeField(), Qt::Key_Return);
    EXPECT_TRUE(Rows().empty());
    form_->ExchangeField()->setFocus();
    Type(form_->ExchangeField(), QStringLiteral("72"));
    Key(form_->ExchangeField(), Qt::Key_Return);

    // The stored row carries values the test never typed: the first band, serial 1, SSB with RST
    // 59, the clock's date and the time cut to whole minutes.
    const std::vector<QsoRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Call, QStringLiteral("ABC"));
    EXPECT_EQ(rows[0].Received_Exchange, QStringLiteral("72"));
    EXPECT_EQ(rows[0].Band, QStringLiteral("144 MHz"));
    EXPECT_EQ(rows[0].Sent_QSO_number, 1);
    EXPECT_EQ(rows[0].Mode, QStringLiteral("SSB"));
    EXPECT_EQ(rows[0].Sent_RST, QStringLiteral("59"));
    EXPECT_EQ(rows[0].Date, QDate(2026, 3, 7));
    EXPECT_EQ(rows[0].Time, QTime(14, 30));
    EXPECT_EQ(rows[0].QSO_points, 1);
    // The entry line is ready for the next QSO.
    EXPECT_TRUE(form_->CallField()->text().isEmpty());
    EXPECT_TRUE(form_->ExchangeField()->text().isEmpty());
    // The sent number has moved on to 2 for the next QSO.
    EXPECT_EQ(form_->SentNumberField()->text(), QStringLiteral("2"));
    EXPECT_EQ(Focused(), form_->CallField());
}

// A call with a "?" left in it is a search pattern: Enter logs nothing and says why; the next
// change of the call takes the message away.
TEST_F(LogFormTest, EnterOnACallWithAQuestionMarkSaysWhyNothingIsLogged) {
    // Each case sets both fields directly, clears the status, then presses Enter in the exchange;
    // the message appears only when the call holds a "?", whether or not an exchange was given.
    const struct {
        const char* call;
        const char* exchange;
        bool told;
    } cases[] = {
        {"S5?A", "72", true},
        {"?", "72", true},
        {"S5?A", "", true},
        {"AB", "72", false},
        {"S51A", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        form_->CallField()->setText(QString::fromLatin1(c.call));
        form_->ExchangeField()->setText(QString::fromLatin1(c.exchange));
        // Clearing the status first keeps one case's message from carrying over into the next
        // case.
        form_->ShowStatus({});
        form_->ExchangeField()->setFocus();
        Key(form_->ExchangeField(), Qt::Key_Return);
        // None of the cases logs a row; they differ only in whether the status explains why.
        EXPECT_TRUE(Rows().empty());
        if (c.told) {
            EXPECT_EQ(form_->StatusMessage(),
                      QStringLiteral("Not logged: the call ") + QString::fromLatin1(c.call) +
                          QStringLiteral(" still has a \"?\"; type the missing character first"));
        } else {
            EXPECT_TRUE(form_->StatusMessage().isEmpty()) << form_->StatusMessage().toStdString();
        }
    }
    // Enter in the call field gives the same message, and any edit of the call, here a Backspace,
    // clears it.
    form_->CallField()->setText(QStringLiteral("S5?A"));
    form_->ExchangeField()->setText(QStringLiteral("72"));
    form_->CallField()->setFocus();
    Key(form_->CallField(), Qt::Key_Return);
    ASSERT_FALSE(form_->StatusMessage().isEmpty());
    form_->CallField()->setFocus();
    Key(form_->CallField(), Qt::Key_Backspace);
    EXPECT_TRUE(form_->StatusMessage().isEmpty());
}

TEST_F(LogFormTest, FrequenciesAndCommandWordsInTheCallField) {
    // The spies record the entry line's signals, so requests can be counted without a rig or a
    // main window.
    QSignalSpy tune(&entry(), &EntryLine::TuneRequested);
    QSignalSpy rigMode(&entry(), &EntryLine::RigModeRequested);
    QSignalSpy quit(&entry(), &EntryLine::QuitRequested);
    form_->CallField()->setFocus();
    // A short number like "14" stays in the call field: Enter neither tunes nor clears it.
    Type(form_->CallField(), QStringLiteral("14"));
    Key(form_->CallField(), Qt::Key_Return);
    EXPECT_EQ(tune.count(), 0);
    EXPECT_EQ(form_->CallField()->text(), QStringLiteral("14")) << "no frequency, no command";

    form_->CallField()->clear();
    form_->CallField()->setFocus();
    // "3550" becomes a tune request with that value, switches the mode field to CW and empties the
    // call field.
    Type(form_->CallField(), QStringLiteral("3550"));
    Key(form_->CallField(), Qt::Key_Return);
    ASSERT_EQ(tune.count(), 1);
    EXPECT_EQ(tune.front().front().toDouble(), 3550.0);
    EXPECT_EQ(form_->ModeField()->currentText(), QStringLiteral("CW"));
    // More than one mode request is allowed; only the argument of the last one is checked.
    ASSERT_GE(rigMode.count(), 1);
    EXPECT_EQ(rigMode.back().front().toInt(), 5);
    EXPECT_TRUE(form_->CallField()->text().isEmpty());
    // The next thing typed on the new frequency is a call.
    EXPECT_EQ(Focused(), form_->CallField());

    // The focus is already on the call field, so QSY is typed without setFocus; it moves the band
    // selector to the log's other band.
    Type(form_->CallField(), QStringLiteral("QSY"));
    Key(form_->CallField(), Qt::Key_Return);
    EXPECT_EQ(form_->BandField()->currentText(), QStringLiteral("3,5 MHz"));
    EXPECT_TRUE(form_->CallField()->text().isEmpty());
    EXPECT_EQ(Focused(), form_->CallField());

    form_->CallField()->setFocus();
    // QRT only emits the quit request; the test program itself keeps running.
    Type(form_->CallField(), QStringLiteral("QRT"));
    Key(form_->CallField(), Qt::Key_Return);
    EXPECT_EQ(quit.count(), 1);

    // Space is no Enter: "DATE" opens nothing and the focus just moves on.
    int dialogs = 0;
    // The injected dialog stands in for the modal date and time dialog and only counts how often
    // it is opened.
    form_->SetDateTimeDialog([&dialogs](QDate&, QTime&) {
        ++dialogs;
        return true;
    });
    form_->CallField()->setFocus();
    Type(form_->CallField(), QStringLiteral("DATE"));
    // Space leaves "DATE" as typed and moves the focus to the exchange, as a change of field
    // would.
    Key(form_->CallField(), Qt::Key_Space);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(form_->CallField()->text(), QStringLiteral("DATE"));
    EXPECT_EQ(Focused(), form_->ExchangeField());
    form_->CallField()->setFocus();
    // Enter on the kept "DATE" runs the command: the dialog opens once and the call field is
    // emptied.
    Key(form_->CallField(), Qt::Key_Return);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(form_->CallField()->text().isEmpty());
}

TEST_F(LogFormTest, DupesArePerBandAndMode) {
    Log(QStringLiteral("S51A"), QStringLiteral("72"));
    form_->CallField()->setFocus();
    // Typing a worked call is enough, even before Enter, to mark the dupe, show the status and
    // play a tone sequence.
    Type(form_->CallField(), QStringLiteral("S51A"));
    EXPECT_EQ(form_->DupeMark()->text(), QStringLiteral("Dupe"));
    // No serial was received in the first QSO: the message names no number 0.
    EXPECT_EQ(form_->StatusText()->text(), QStringLiteral("Dupe!"));
    ASSERT_FALSE(tones_.played.empty());
    // The recorded sequence is compared element by element, so any change to the dupe warning's
    // tones fails here.
    EXPECT_EQ(tones_.played.back(),
              (std::vector<Tone>{{800, 80}, {0, 40}, {800, 40}, {0, 40}, {800, 40}}));
    form_->ExchangeField()->setFocus();
    Type(form_->ExchangeField(), QStringLiteral("72"));
    // A confirmed dupe is still logged, but flagged "D" and worth no points, as the second row
    // shows below.
    Key(form_->ExchangeField(), Qt::Key_Return);

    // In the other mode the same call is no duplicate.
    Key(form_->CallField(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(form_->ModeField()->currentText(), QStringLiteral("CW"));
    EXPECT_EQ(form_->SentRstField()->text(), QStringLiteral("599"));
    Log(QStringLiteral("S51A"), QStringLiteral("72"));

    // Three rows: the first QSO, the flagged dupe, and the CW QSO that is no dupe and scores 2
    // points.
    const std::vector<QsoRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Duplicate_QSO, QStringLiteral("D"));
    EXPECT_EQ(rows[1].QSO_points, 0);
    EXPECT_EQ(rows[2].Duplicate_QSO, QString());
    EXPECT_EQ(rows[2].QSO_points, 2);
    EXPECT_EQ(rows[2].Sent_RST, QStringLiteral("599"));
    EXPECT_TRUE(form_->DupeMark()->text().isEmpty());
}

TEST_F(LogFormTest, ClockOverwritesTheTimeOnlyInNormalEntry) {
    // In normal entry the next clock tick overwrites a time typed by hand.
    form_->TimeField()->setText(QStringLiteral("09:15"));
    entry().ClockTick();
    EXPECT_EQ(form_->TimeField()->text(), QStringLiteral("14:30"));

    form_->CallField()->setFocus();
    // The command word POSTCONTEST switches the entry line into post-contest mode, where clock
    // ticks leave the time alone.
    Type(form_->CallField(), QStringLiteral("POSTCONTEST"));
    Key(form_->CallField(), Qt::Key_Return);
    EXPECT_EQ(entry().CurrentEntryMode(), EntryLine::EntryMode::PostContest);
    form_->TimeField()->setText(QStringLiteral("09:15"));
    entry().ClockTick();
    EXPECT_EQ(form_->TimeField()->text(), QStringLiteral("09:15"));
    // Up and Down step the time in post-contest entry.
    form_->TimeField()->setFocus();
    // Up steps the time by one minute, from 09:15 to 09:16.
    Key(form_->TimeField(), Qt::Key_Up);
    EXPECT_EQ(form_->TimeField()->text(), QStringLiteral("09:16"));
    // The stepped time is what gets stored, and in this mode the focus goes back to the time field
    // after the QSO, not to the call.
    Log(QStringLiteral("S51B"), QStringLiteral("80"));
    EXPECT_EQ(Rows().front().Time, QTime(9, 16));
    EXPECT_EQ(Focused(), form_->TimeField());
}

TEST_F(LogFormTest, TwoQsosInARowOnOneFrequencyMakeItTheCqFrequency) {
    QSignalSpy bandMap(&entry(), &EntryLine::BandMapRequested);
    // All three QSOs are logged on 3510 with no frequency change between them.
    entry().OnChangeFrequency(3510);
    Log(QStringLiteral("S51A"), QStringLiteral("72"));
    Log(QStringLiteral("S51B"), QStringLiteral("72"));
    Log(QStringLiteral("S51C"), QStringLiteral("72"));
    EXPECT_EQ(program_.Contest().Band(16).CQFrequency, 3510.0);
    // Band-map requests are counted across all emitted signals, so a third QSO on the same
    // frequency must not send a second CQ entry.
    int cqEntries = 0;
    for (const QList<QVariant>& call : bandMap) {
        cqEntries += call.front().value<BandMapRequest>().call == u"CQ FREQUENCY";
    }
    EXPECT_EQ(cqEntries, 1);
    // The frequency is stored with each row as text.
    EXPECT_EQ(Rows().back().Freq, QStringLiteral("3510"));
}

TEST_F(LogFormTest, EditingKeepsSecondsAndMakesADuplicateOfAWorkedCall) {
    // An exchange of "7" is stored as "07".
    Log(QStringLiteral("S51A"), QStringLiteral("7"));
    Log(QStringLiteral("S51B"), QStringLiteral("72"));
    EXPECT_EQ(Rows()[0].Received_Exchange, QStringLiteral("07")) << "one exchange, one form";
    // Another program left seconds in the first QSO's time.
    {
        // A separate writer puts a time with seconds into the first row, as another program would;
        // log_.Refresh afterwards makes the form's table see it.
        Table writer(program_.Engine());
        writer.SetDatabaseName(home_.Path());
        writer.SetTableName(QStringLiteral("kvp"));
        writer.Open();
        writer.First();
        writer.Edit();
        writer.SetValue(QStringLiteral("Time"), QTime(12, 34, 56));
        writer.Post();
    }
    log_.Refresh();

    // Edit Qso with its default number edits the band's last QSO.
    std::optional<int> offered;
    // The injected dialog records the suggested number and answers 1, so the first QSO is edited
    // although 2 was offered.
    form_->SetEditNumberDialog([&offered](int suggested) {
        offered = suggested;
        return std::optional<int>(1);
    });
    form_->CallField()->setFocus();
    Key(form_->CallField(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(offered, 2);
    ASSERT_TRUE(entry().Editing());
    EXPECT_EQ(form_->CallField()->text(), QStringLiteral("S51A"));
    // The time field shows only hours and minutes, yet the seconds survive posting, as the row
    // check below shows.
    EXPECT_EQ(form_->TimeField()->text(), QStringLiteral("12:34"));
    EXPECT_EQ(form_->SentNumberField()->text(), QStringLiteral("1"));
    EXPECT_TRUE(form_->DupeMark()->text().isEmpty()) << "a QSO is never its own duplicate";

    // Changing the call into one already worked makes the QSO a duplicate.
    form_->CallField()->selectAll();
    Type(form_->CallField(), QStringLiteral("S51B"));
    EXPECT_EQ(form_->DupeMark()->text(), QStringLiteral("Dupe"));
    // Enter posts the edit and leaves edit mode.
    Key(form_->CallField(), Qt::Key_Return);
    EXPECT_FALSE(entry().Editing());

    const std::vector<QsoRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The seconds are kept, the exchange is untouched, and the changed call is now a duplicate
    // worth no points.
    EXPECT_EQ(rows[0].Time, QTime(12, 34, 56));
    EXPECT_EQ(rows[0].Call, QStringLiteral("S51B"));
    EXPECT_EQ(rows[0].Received_Exchange, QStringLiteral("07"));
    EXPECT_EQ(rows[0].Duplicate_QSO, QStringLiteral("D"));
    EXPECT_EQ(rows[0].QSO_points, 0);
    EXPECT_EQ(rows[0].QSO_azimuth, -1) << "no locator, no bearing";
}

TEST_F(LogFormTest, EditingANumberNotOnTheBandStartsNothing) {
    Log(QStringLiteral("S51A"), QStringLiteral("72"));
    // The band has no QSO number 7, so no edit starts and the table's cursor stays on the last
    // record.
    form_->EditQsoByNumber(7);
    EXPECT_FALSE(entry().Editing());
    EXPECT_EQ(log_.RecNo(), log_.RecordCount());
    // Clear QSO abandons an edit and leaves the row as it was.
    form_->EditQsoByNumber(1);
    ASSERT_TRUE(entry().Editing());
    form_->CallField()->selectAll();
    Type(form_->CallField(), QStringLiteral("S51Z"));
    // The change to S51Z is typed but never posted; the abandoned edit also empties the call
    // field.
    Key(form_->CallField(), Qt::Key_W, Qt::AltModifier);
    EXPECT_FALSE(entry().Editing());
    EXPECT_EQ(Rows().front().Call, QStringLiteral("S51A"));
    EXPECT_TRUE(form_->CallField()->text().isEmpty());
}

TEST_F(LogFormTest, PageDownOnTheLastPageEndsBrowsing) {
    // Thirty QSOs are enough that PageUp leaves the last record, which the check below needs.
    for (int n = 0; n < 30; ++n) {
        Log(QStringLiteral("S5%1AA").arg(n), QStringLiteral("72"));
    }
    form_->CallField()->setFocus();
    Key(form_->CallField(), Qt::Key_PageUp);
    EXPECT_TRUE(entry().Browsing());
    EXPECT_EQ(entry().CurrentEntryMode(), EntryLine::EntryMode::Browsing);
    EXPECT_LT(log_.RecNo(), 30);
    // Ctrl+Home jumps to the first record while browsing.
    Key(form_->CallField(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(log_.RecNo(), 1);
    // PageDown is pressed until browsing ends, at most 40 times so that a failure cannot loop
    // forever; the cursor then rests on the last record.
    for (int n = 0; n < 40 && entry().Browsing(); ++n) {
        Key(form_->CallField(), Qt::Key_PageDown);
    }
    EXPECT_FALSE(entry().Browsing());
    EXPECT_EQ(entry().CurrentEntryMode(), EntryLine::EntryMode::Normal);
    EXPECT_EQ(log_.RecNo(), 30);
    // Any other key ends browsing too.
    Key(form_->CallField(), Qt::Key_PageUp);
    EXPECT_TRUE(entry().Browsing());
    // Typing a plain character ends browsing as well.
    Type(form_->CallField(), QStringLiteral("S"));
    EXPECT_FALSE(entry().Browsing());
}

TEST_F(LogFormTest, KeyFilterMovesTheFocusAndDropsCharacters) {
    form_->CallField()->setFocus();
    // The comma never enters the call: it is dropped and the focus jumps to the sent RST field.
    Type(form_->CallField(), QStringLiteral("S5,"));
    EXPECT_EQ(Focused(), form_->SentRstField());
    EXPECT_EQ(form_->CallField()->text(), QStringLiteral("S5"));
    form_->CallField()->setFocus();
    // A full stop jumps to the received RST field instead.
    Type(form_->CallField(), QStringLiteral("."));
    EXPECT_EQ(Focused(), form_->ReceivedRstField());
    form_->CallField()->setFocus();
    // The non-ASCII character is dropped and the lower-case letter is upper-cased, so "1A" is
    // appended to the kept "S5".
    Type(form_->CallField(), QString(QChar(0x00B8)) + QStringLiteral("1a"));
    EXPECT_EQ(form_->CallField()->text(), QStringLiteral("S51A"));
    // "+" sends the chosen keyer message and acts as Enter.
    QSignalSpy keyer(form_.get(), &T_LogForm::KeyerMessageRequested);
    form_->ExchangeField()->setFocus();
    // "72" reaches the exchange before "+" acts, so the Enter part finds a complete entry and logs
    // it.
    Type(form_->ExchangeField(), QStringLiteral("72+"));
    ASSERT_EQ(keyer.count(), 1);
    EXPECT_EQ(keyer.front().front().toInt(), 2);
    EXPECT_EQ(Rows().size(), 1u);
}

// The window keeps its own command keys from the main menu's shortcuts, and only those.
TEST_F(LogFormTest, OnlyTheWindowsCommandKeysAreKeptFromTheMenuShortcuts) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool kept;
    };
    const Case cases[] = {
        {Qt::Key_E, Qt::AltModifier, true},     {Qt::Key_G, Qt::AltModifier, true},
        {Qt::Key_S, Qt::ControlModifier, true}, {Qt::Key_F12, Qt::NoModifier, true},
        {Qt::Key_F4, Qt::AltModifier, false},   {Qt::Key_F, Qt::AltModifier, false},
        {Qt::Key_H, Qt::AltModifier, false},    {Qt::Key_Q, Qt::ControlModifier, false},
        {Qt::Key_F1, Qt::NoModifier, false},    {Qt::Key_Escape, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        // A widget that accepts a ShortcutOverride event takes the key itself, so the menu's
        // shortcut for that key does not fire.
        QKeyEvent override(QEvent::ShortcutOverride, c.key, c.mods);
        // A new event starts out accepted, so it is ignored first; otherwise every key would look
        // kept.
        override.ignore();
        QApplication::sendEvent(form_->CallField(), &override);
        // The failure message prints the key as a readable key sequence.
        EXPECT_EQ(override.isAccepted(), c.kept)
            << QKeySequence(c.key | c.mods).toString().toStdString();
    }
}

// Whether a line edit shows the text whole: painted with the caret at the end, the text starts
// inside the field and the caret is inside it too.
bool ShowsWhole(QLineEdit* edit, const QString& text) {
    // With the caret at the end, a field too narrow for the text scrolls, which pushes the start
    // of the text left of zero.
    edit->setText(text);
    edit->setCursorPosition(static_cast<int>(text.size()));
    // The field is painted at once so that the caret rectangle asked for below matches the text
    // just set.
    edit->repaint();
    // The caret's rectangle is centred on it.
    const QRect caretBox = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caret = caretBox.left() + caretBox.width() / 2;
    // For example, a caret centre at 60 and text 50 pixels wide give a textLeft of 10, shown
    // whole; text 70 wide gives -10, so its start is scrolled out of view.
    const int textLeft = caret - edit->fontMetrics().horizontalAdvance(text);
    // The caret must also fall inside the field's width.
    return textLeft >= 0 && caret < edit->width();
}

TEST_F(LogFormTest, EveryEntryFieldShowsItsLongestContentWholeAtAnyPanelHeight) {
    // The grid's parent is the splitter between grid and entry panel; its second size is the
    // panel's height.
    auto* splitter = qobject_cast<QSplitter*>(form_->Grid()->parentWidget());
    ASSERT_NE(splitter, nullptr);
    const int total = splitter->height();
    for (const int panel : {45, 70, 110}) {
        // processEvents lets the layout settle at each panel height before anything is measured.
        splitter->setSizes({total - panel, panel});
        QApplication::processEvents();
        // Each field gets the widest text it is expected to hold, and the call field gets two, a
        // plain call and one with "/P".
        const struct {
            QLineEdit* field;
            const char* text;
        } cases[] = {
            {form_->TimeField(), "23:58"},      {form_->CallField(), "S57XX"},
            {form_->CallField(), "S59ABC/P"},   {form_->SentRstField(), "599"},
            {form_->ReceivedRstField(), "59s"}, {form_->SentNumberField(), "8888"},
            {form_->ExchangeField(), "88"},     {form_->ModeField()->lineEdit(), "SSB"},
        };
        for (const auto& c : cases) {
            EXPECT_TRUE(ShowsWhole(c.field, QString::fromLatin1(c.text)))
                << c.text << " in " << c.field->objectName().toStdString() << ", panel " << panel
                << " high, field " << c.field->width() << " wide";
        }
        // Side by side, none covering the next, each whole inside the panel's height.
        const QList<QWidget*> shown = {form_->TimeField(),    form_->CallField(),
                                       form_->SentRstField(), form_->SentNumberField(),
                                       form_->ModeField(),    form_->ReceivedRstField(),
                                       form_->ExchangeField()};
        // Each field must sit inside its parent's height and start to the right of the previous
        // field's right edge.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QRect field = shown[i]->geometry();
            EXPECT_GE(field.top(), 0) << shown[i]->objectName().toStdString();
            EXPECT_LE(field.bottom(), shown[i]->parentWidget()->height() - 1)
                << shown[i]->objectName().toStdString() << ", panel " << panel;
            if (i > 0) {
                EXPECT_GT(field.left(), shown[i - 1]->geometry().right())
                    << shown[i]->objectName().toStdString() << ", panel " << panel;
            }
        }
        // Each under its own column: the grid's columns grew where a field needs more room.
        const char* columns[] = {qso::Time,     qso::Call, qso::Sent_RST,         qso::Sent_QSO_number,
                                 qso::Mode, qso::Received_RST, qso::Received_Exchange};
        // Left edges must match their grid column from the second field on, and right edges up to
        // the second to last, so the first field may reach further left and the last one further
        // right.
        TKavloDBGrid& grid = *form_->Grid();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const int column = TKavloDBGrid::ColumnOf(QString::fromLatin1(columns[i]));
            // Column positions are relative to the viewport, so adding the viewport's x gives the
            // grid's own coordinates.
            const int left = grid.viewport()->x() + grid.columnViewportPosition(column);
            const int right = left + grid.columnWidth(column) - 1;
            const QRect field = shown[i]->geometry();
            if (i > 0) {
                EXPECT_EQ(field.left(), left) << columns[i] << ", panel " << panel;
            }
            if (i + 1 < shown.size()) {
                EXPECT_EQ(field.right(), right) << columns[i] << ", panel " << panel;
            }
        }
    }
}

TEST_F(LogFormTest, AStatusMessageBelowTheEntryLineMovesNothing) {
    // Maps a widget's rectangle into the form's coordinates, so widgets with different parents can
    // be compared.
    const auto where = [this](const QWidget* widget) {
        return QRect(widget->mapTo(form_.get(), QPoint(0, 0)), widget->size());
    };
    const QRect grid = where(form_->Grid());
    const QRect call = where(form_->CallField());
    // A long status and then an empty one must both leave the grid and the call field where they
    // were.
    for (const QString& text : {QStringLiteral("Dupe! Received QSO number: 72"), QString()}) {
        form_->ShowStatus(text);
        QApplication::processEvents();
        EXPECT_EQ(where(form_->Grid()), grid) << text.toStdString();
        EXPECT_EQ(where(form_->CallField()), call) << text.toStdString();
    }
    form_->ShowStatus(QStringLiteral("Dupe!"));
    EXPECT_GT(where(form_->StatusText()).top(), call.bottom()) << "the status line is below";
}

TEST_F(LogFormTest, NoLogDisablesTheEntryLine) {
    // Detaching the log disables the entry line, replaces the title and shows the fallback text in
    // the score line.
    program_.DetachLog();
    EXPECT_FALSE(form_->CallField()->isEnabled());
    EXPECT_EQ(form_->windowTitle(),
              QStringLiteral("Please start new contest or open it from File menu"));
    EXPECT_EQ(form_->ScoreLine()->text(), QStringLiteral("ODX info"));
}

TEST_F(LogFormTest, CallCheckShowsCandidateLocatorsAndTheExchangeGivenBefore) {
    // The earlier QSO is appended straight to the store, in CW and with a locator, so on SSB the
    // call is no dupe but still yields a candidate locator.
    QsoRecord earlier;
    earlier.Date = QDate(2026, 3, 7);
    earlier.Time = QTime(10, 0);
    earlier.Band = QStringLiteral("144 MHz");
    earlier.Sent_QSO_number = 1;
    earlier.Call = QStringLiteral("S51X");
    earlier.Mode = QStringLiteral("CW");
    earlier.Received_Exchange = QStringLiteral("66");
    earlier.Received_WWL = QStringLiteral("JN65AB");
    earlier.QSO_points = 2;
    program_.Store().AppendQso(earlier);

    form_->CallField()->setFocus();
    Type(form_->CallField(), QStringLiteral("S51X"));
    EXPECT_TRUE(form_->DupeMark()->text().isEmpty()) << "worked in the other mode only";
    ASSERT_EQ(form_->Candidates()->Count(), 1);
    EXPECT_EQ(form_->Candidates()->LocatorAt(0), QStringLiteral("JN65AB"));
    // Blue: in the log, but in another mode.
    EXPECT_EQ(form_->Candidates()->LabelAt(0)->palette().color(QPalette::WindowText),
              QColor(Qt::blue));
    // The QTF label shows Qtf between the own locator and the candidate as a number followed by a
    // degree sign.
    EXPECT_EQ(form_->QtfLabel()->text(), QString::number(Qtf(u"JN76TO", u"JN65AB")) + u'°');

    // Leaving the call brings the exchange the station gave before.
    form_->ExchangeField()->setFocus();
    EXPECT_EQ(form_->ExchangeField()->text(), QStringLiteral("66"));

    // A click on a candidate puts it into the locator field, which works out QRB and QTF.
    QTest::mouseClick(form_->Candidates()->LabelAt(0), Qt::LeftButton);
    // The click copies the candidate into the locator field, and from there QRB, QTF and the held
    // bearing follow.
    EXPECT_EQ(form_->LocatorField()->text(), QStringLiteral("JN65AB"));
    EXPECT_EQ(form_->QrbLabel()->text(), QString::number(Qrb(u"JN76TO", u"JN65AB")));
    EXPECT_EQ(form_->HeldBearing(), Qtf(u"JN76TO", u"JN65AB"));
    form_->LocatorField()->setText(QStringLiteral("JN65A?"));
    EXPECT_EQ(form_->QrbLabel()->text(), QStringLiteral("0"));
    EXPECT_EQ(form_->QtfLabel()->text(), QStringLiteral("??°"));
    EXPECT_FALSE(form_->HeldBearing());
}

TEST_F(LogFormTest, ANoteIsStoredOnTheSelectedQsoCutTo40Characters) {
    Log(QStringLiteral("S51A"), QStringLiteral("72"));
    const QString longNote(50, u'x');
    // The dialog stub checks that the QSO had no note yet and returns the 50-character one.
    form_->SetNoteDialog([&longNote](const QString& old) {
        EXPECT_TRUE(old.isEmpty());
        return std::optional<QString>(longNote);
    });
    form_->CallField()->setFocus();
    Key(form_->CallField(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(Rows().front().Remarks, longNote.left(40));
    // No note while an old QSO is being edited.
    form_->EditQsoByNumber(1);
    ASSERT_TRUE(entry().Editing());
    form_->SetNoteDialog(
        [](const QString&) { return std::optional<QString>(QStringLiteral("y")); });
    // AddNote is called directly rather than by key; the row keeps the earlier note cut to 40
    // characters.
    form_->AddNote();
    EXPECT_EQ(Rows().front().Remarks, longNote.left(40));
}

// The QSO is on disk when Enter returns: a program killed right after it loses nothing.
TEST_F(LogFormTest, AQsoSurvivesTheProgramBeingKilledAfterEnter) {
    // The child inherits the whole set-up form and logs through its own copy; SIGKILL ends it
    // without cleanup or destructors, so only what Enter already wrote to the file can survive.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log(QStringLiteral("S51KIL"), QStringLiteral("72"));
        raise(SIGKILL);
        // _exit runs only if the signal did not end the process, and then the WIFSIGNALED check
        // fails.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // The parent reads the file the child wrote, since both work in the same test home on disk.
    const std::vector<QsoRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Call, QStringLiteral("S51KIL"));
}

// Ctrl+Delete in the log grid takes the QSO out of the score at once: "72", "73", "74" in CW
// score 24; without "74" and with "75" logged after it, 24 again.
TEST_F(LogFormTest, AQsoDeletedInTheGridLeavesTheScoreAtOnce) {
    // CW mode is set on the entry line directly, before the three QSOs.
    entry().SetMode(QStringLiteral("CW"));
    for (const char* exchange : {"72", "73", "74"}) {
        // Each call is built from its exchange, so the three QSOs never share a call.
        Log(QStringLiteral("Q0A") + exchange, QString::fromLatin1(exchange));
    }
    ASSERT_TRUE(entry().ScoreLine().endsWith(u"Points=24")) << entry().ScoreLine().toStdString();

    // A confirmation that always agrees stands in for the modal question.
    form_->Grid()->ConfirmDelete = [] { return true; };
    // log_.Last puts the table's cursor on the newest QSO, the one Ctrl+Delete removes.
    log_.Last();
    form_->Grid()->setFocus();
    Key(form_->Grid(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(Rows().size(), 2U);
    // The score is checked right after the delete, with no further QSO logged in between.
    EXPECT_TRUE(entry().ScoreLine().endsWith(u"Points=12")) << entry().ScoreLine().toStdString();

    Log(QStringLiteral("Q0A75"), QStringLiteral("75"));
    EXPECT_TRUE(entry().ScoreLine().endsWith(u"Points=24")) << entry().ScoreLine().toStdString();
}

}  // namespace
}  // namespace orvanto
