/*
 * End-to-end tests of the main window: starting with or without a last-opened log, creating and
 * reopening a contest, exporting and importing, asking before a log's files are overwritten,
 * importing a call library, shutting down with an edit pending, Alt-key ownership and tool-window
 * placement and locking. Each test runs in its own TestHome folder with an application ensured by
 * EnsureApp. StartedWindow builds the program and its window, and can collect into a vector any
 * message the program would show. Dialogs are replaced through the window's hooks (AskYesNo,
 * EditHeader, ShowError, ChooseFile), so the tests decide every answer themselves. Many tests end
 * by expecting that no message was collected.
 */
#include "app/ui/Orvanto.h"

#include "app/Program.h"

#include "app/ui/ExchangeCommands.h"
#include "app/ui/KavloDockGroup.h"
#include "db/Table.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "reference/PartialCallSearch.h"
#include "reference/ui/PartialCallSearch.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "TestApp.h"
#include "StartedWindow.h"
#include "TestHome.h"

using namespace orvanto;

namespace {

// Matches menu-bar titles with their '&' removed, so "&View" matches "View". An unknown title
// records a failure and returns false, so a renamed menu cannot pass as a disabled one.
bool MenuEnabled(const T_Orvanto& window, const QString& title) {
    for (QAction* action : window.menuBar()->actions()) {
        if (action->text().remove(u'&') == title) {
            return action->isEnabled();
        }
    }
    ADD_FAILURE() << "no menu " << title.toStdString();
    return false;
}

// Types a call, Return, an exchange and Return; the second Return stores the QSO and moves the
// sent serial number on by one.
void LogQso(T_LogForm& form, const QString& call, const QString& exchange) {
    form.CallField()->setFocus();
    QTest::keyClicks(form.CallField(), call);
    QTest::keyClick(form.CallField(), Qt::Key_Return);
    QTest::keyClicks(form.ExchangeField(), exchange);
    QTest::keyClick(form.ExchangeField(), Qt::Key_Return);
}

}  // namespace

TEST(MainWindow, FirstStartHasNoLogAndOnlyTheFileMenu) {
    TestHome home;
    EnsureApp();
    std::vector<QString> messages;
    // Messages the program would show are collected in the vector instead of opening dialogs.
    StartedWindow started(&messages);
    EXPECT_FALSE(started.window.Session().LogOpen());
    // With no log open, only the File menu is usable.
    EXPECT_FALSE(MenuEnabled(started.window, QStringLiteral("Import/Export")));
    EXPECT_FALSE(MenuEnabled(started.window, QStringLiteral("View")));
    EXPECT_FALSE(MenuEnabled(started.window, QStringLiteral("Settings")));
    EXPECT_TRUE(MenuEnabled(started.window, QStringLiteral("File")));
    EXPECT_TRUE(started.window.LogDock()->isVisible()) << "the log window shows at once";
    EXPECT_TRUE(messages.empty());
}

TEST(MainWindow, ADeletedLastOpenedFileStartsQuietlyWithoutALog) {
    TestHome home;
    EnsureApp();
    {
        // The settings are written in their own scope, so this settings object is gone before the
        // program starts and reads the file.
        IniFile settings(home.File(QStringLiteral("Orvanto.ini")));
        settings.WriteString(QStringLiteral("Main"), QStringLiteral("LastOpened"),
                             home.File(QStringLiteral("gone.vhf")));
    }
    std::vector<QString> messages;
    {
        StartedWindow started(&messages);
        EXPECT_FALSE(started.window.Session().LogOpen());
        started.window.close();
    }
    // A missing last-opened file is passed over silently.
    EXPECT_TRUE(messages.empty());
    const IniFile settings(home.File(QStringLiteral("Orvanto.ini")));
    // Starting without the log does not clear its path from the settings.
    EXPECT_EQ(settings.ReadString(QStringLiteral("Main"), QStringLiteral("LastOpened"), {}),
              home.File(QStringLiteral("gone.vhf")))
        << "the stale path stays";
}

TEST(MainWindow, ANewContestIsLoggedAndFoundAgainOnTheNextStart) {
    TestHome home;
    EnsureApp();
    const QString contest = home.File(QStringLiteral("kvp.vhf"));
    std::vector<QString> messages;
    {
        StartedWindow started(&messages);
        started.window.NewContest(contest);
        ASSERT_TRUE(started.window.Session().LogOpen());
        EXPECT_TRUE(MenuEnabled(started.window, QStringLiteral("View")));
        T_LogForm& form = started.window.LogForm();
        LogQso(form, QStringLiteral("S51A"), QStringLiteral("72"));
        LogQso(form, QStringLiteral("S51B"), QStringLiteral("80"));
        LogQso(form, QStringLiteral("S51C"), QStringLiteral("91"));
        // Three QSOs were logged, so the next sent number is 4.
        EXPECT_EQ(form.SentNumberField()->text(), QStringLiteral("4"));
        EXPECT_EQ(started.window.RecentFiles().Entries(), QStringList{contest});
        started.window.close();
    }
    // Google Test only evaluates the streamed text when the check fails, so messages.front() runs
    // only when the vector has something in it.
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    // The second start reopens the log through LastOpened and picks up the next serial number, 4,
    // from the stored QSOs.
    StartedWindow again(&messages);
    ASSERT_TRUE(again.window.Session().LogOpen());
    EXPECT_EQ(again.window.Session().CurrentFile(), contest);
    EXPECT_EQ(again.window.LogForm().SentNumberField()->text(), QStringLiteral("4"));
    EXPECT_EQ(again.window.RecentFiles().Entries(), QStringList{contest});
}

TEST(MainWindow, TheExchangeCommandsWriteTheirFilesAndAnEdiImportsBack) {
    TestHome home;
    EnsureApp();
    std::vector<QString> messages;
    StartedWindow started(&messages);
    started.window.NewContest(home.File(QStringLiteral("kvp.vhf")));
    LogQso(started.window.LogForm(), QStringLiteral("S51A"), QStringLiteral("72"));
    TExchangeCommands& exchange = started.window.Exchange();
    const QString edi = home.File(QStringLiteral("kvp.edi"));
    exchange.ExportEdi(edi);
    ASSERT_TRUE(QFile::exists(edi));
    const QString adif = home.File(QStringLiteral("kvp.adi"));
    exchange.ExportAdif(adif);
    ASSERT_TRUE(QFile::exists(adif));
    const QString cabrillo = home.File(QStringLiteral("kvp.cbr"));
    exchange.ExportCabrillo(cabrillo);
    EXPECT_TRUE(QFile::exists(cabrillo));
    const QString report = home.File(QStringLiteral("kvp.rep"));
    exchange.ContestReport(report);
    EXPECT_TRUE(QFile::exists(report));

    // A new, empty contest receives the EDI export of the one-QSO log; after the import the next
    // sent number is 2.
    started.window.NewContest(home.File(QStringLiteral("copy.vhf")));
    exchange.ImportEdi(edi);
    EXPECT_EQ(started.window.LogForm().SentNumberField()->text(), QStringLiteral("2"));
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

namespace {

// The bytes of the files of a contest log "<name>" in the folder; "missing" for a file not there.
QStringList LogFileContents(const TestHome& home, const QString& name) {
    // Reads each of the three files as hex text, or "missing" when it cannot be opened. Comparing
    // the lists made before and after an action therefore shows any changed byte and any file that
    // was removed or created.
    QStringList contents;
    for (const char* extension : {".vhf", ".dat", ".idx"}) {
        QFile file(home.File(name + QString::fromLatin1(extension)));
        contents << (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex())
                                                    : QStringLiteral("missing"));
    }
    return contents;
}

}  // namespace

TEST(MainWindow, NewOnATakenNameAsksAndDeletesOnlyOnceTheHeaderIsConfirmed) {
    TestHome home;
    EnsureApp();
    std::vector<QString> messages;
    StartedWindow started(&messages);
    T_Orvanto& window = started.window;
    const QString kept = home.File(QStringLiteral("kept.vhf"));
    const QString other = home.File(QStringLiteral("other.vhf"));
    // Kept gets one QSO, then other becomes the open log, so kept's files exist on disk but are
    // not in use.
    window.NewContest(kept);
    LogQso(window.LogForm(), QStringLiteral("S51A"), QStringLiteral("72"));
    window.NewContest(other);
    ASSERT_EQ(window.Session().CurrentFile(), other);
    const QStringList before = LogFileContents(home, QStringLiteral("kept"));

    QStringList questions;
    bool answer = false;
    bool confirmHeader = false;
    int headerDialogs = 0;
    // Records every question and answers with whatever the current case sets.
    window.AskYesNo = [&](const QString& question) {
        questions << question;
        return answer;
    };
    // Keeps the window's own header editor, so the wrapper below still fills the header as usual
    // but lets the case decide whether it was confirmed.
    const auto fillHeader = window.EditHeader;
    window.EditHeader = [&](ContestHeader& header) {
        ++headerDialogs;
        return fillHeader(header) && confirmHeader;
    };
    // The cases run in order and share the counter, so headerDialogs is cumulative. No shows no
    // header dialog (0); Yes then Cancel shows one (1); Yes then OK shows one more (2). Only the
    // last case may replace kept, because the first two compare its files with the bytes saved
    // before.
    const struct {
        const char* name;
        bool answer;
        bool confirmHeader;
        int headerDialogs;  // shown so far
        bool replaced;
    } cases[] = {
        {"not replaced", false, true, 0, false},
        {"header cancelled", true, false, 1, false},
        {"replaced", true, true, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        answer = c.answer;
        confirmHeader = c.confirmHeader;
        window.NewContest(kept);
        // Exactly one question per attempt, and it must name all three of the log's files.
        ASSERT_EQ(questions.size(), 1);
        for (const char* file : {"kept.vhf", "kept.dat", "kept.idx"}) {
            EXPECT_TRUE(questions.front().contains(home.File(QString::fromLatin1(file))))
                << questions.front().toStdString();
        }
        EXPECT_EQ(headerDialogs, c.headerDialogs);
        ASSERT_TRUE(window.Session().LogOpen());
        if (c.replaced) {
            EXPECT_EQ(window.Session().CurrentFile(), kept);
            // The replaced log is empty, so its next sent number is 1.
            EXPECT_EQ(window.LogForm().SentNumberField()->text(), QStringLiteral("1"));
        } else {
            // Nothing changed: the open log stays open, the old one keeps its QSO.
            EXPECT_EQ(window.Session().CurrentFile(), other);
            EXPECT_EQ(LogFileContents(home, QStringLiteral("kept")), before);
        }
    }

    // Only the log table is left of a contest log: the question names its two files.
    window.NewContest(home.File(QStringLiteral("half.vhf")));
    // Removing the .vhf file leaves only the table files of the half log.
    ASSERT_TRUE(QFile::remove(home.File(QStringLiteral("half.vhf"))));
    // Switching away first means the half log's files are not in use when they are compared.
    window.NewContest(other);
    const QStringList half = LogFileContents(home, QStringLiteral("half"));
    questions.clear();
    // Answering No leaves the remaining files untouched, and the question lists only the files
    // that exist.
    answer = false;
    window.NewContest(home.File(QStringLiteral("half.vhf")));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.front().contains(home.File(QStringLiteral("half.dat"))));
    EXPECT_TRUE(questions.front().contains(home.File(QStringLiteral("half.idx"))));
    EXPECT_FALSE(questions.front().contains(home.File(QStringLiteral("half.vhf"))));
    EXPECT_EQ(LogFileContents(home, QStringLiteral("half")), half);
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

// Save As onto the table of another log asks, naming its files; No keeps that log whole.
TEST(MainWindow, SaveAsOntoAnotherLogAsksFirst) {
    TestHome home;
    EnsureApp();
    std::vector<QString> messages;
    StartedWindow started(&messages);
    T_Orvanto& window = started.window;
    window.NewContest(home.File(QStringLiteral("kept.vhf")));
    LogQso(window.LogForm(), QStringLiteral("S51A"), QStringLiteral("72"));
    // Only kept's table files remain; current.vhf becomes the open log, with no QSOs.
    ASSERT_TRUE(QFile::remove(home.File(QStringLiteral("kept.vhf"))));
    window.NewContest(home.File(QStringLiteral("current.vhf")));
    const QStringList before = LogFileContents(home, QStringLiteral("kept"));

    QStringList questions;
    bool answer = false;
    window.AskYesNo = [&](const QString& question) {
        questions << question;
        return answer;
    };
    // The first attempt is answered No: kept's bytes and the open file are both unchanged.
    window.SaveContestAs(home.File(QStringLiteral("kept.vhf")));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.front().contains(home.File(QStringLiteral("kept.dat"))));
    EXPECT_EQ(LogFileContents(home, QStringLiteral("kept")), before);
    EXPECT_EQ(window.Session().CurrentFile(), home.File(QStringLiteral("current.vhf")));

    answer = true;
    // Answering Yes saves the open log under kept's name. The question counter is cumulative, so
    // it reaches 2. The saved log has no QSOs, so its next number is 1.
    window.SaveContestAs(home.File(QStringLiteral("kept.vhf")));
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(window.Session().CurrentFile(), home.File(QStringLiteral("kept.vhf")));
    EXPECT_EQ(window.LogForm().SentNumberField()->text(), QStringLiteral("1"));
}

TEST(MainWindow, AFreshProgramFolderImportsMasterScpIntoANewLibrary) {
    TestHome home;
    EnsureApp();
    std::vector<QString> messages;
    {
        StartedWindow started(&messages);
        // The first start creates the library file in the home folder.
        EXPECT_TRUE(QFile::exists(home.File(QStringLiteral("vhfmstr.dat"))));
        started.window.NewContest(home.File(QStringLiteral("kvp.vhf")));
        T_PartialCallSearch& partial = started.window.PartialCallWindow();
        QStringList errors;
        partial.ShowError = [&errors](const QString& message) { errors << message; };
        // The file chooser returns the test data file, so the import runs without a dialog.
        partial.ChooseFile = [](const QString&, const QString&, const QString&) {
            return QStringLiteral(ORVANTO_TEST_DATA "/master.scp");
        };
        partial.ImportMasterScp1->trigger();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        // The import leaves three records in the library table.
        EXPECT_EQ(started.program.Tables().TableLib().RecordCount(), 3);
        started.window.close();
    }
    // The library is read at start: the next run's search lists its calls.
    StartedWindow again(&messages);
    ASSERT_TRUE(again.window.Session().LogOpen());
    PartialCallSearch& search = again.program.Search();
    search.SetShown(true);  // as the window's list does when it shows
    // A partial call on the 3.5 MHz band finds the library call Q0ABC and marks it as a library
    // entry, which shows that the next start read the library.
    search.SearchCall(QStringLiteral("Q0AB"), QStringLiteral("3,5 MHz"), 1, QString());
    ASSERT_EQ(search.ResultCount(), 1);
    EXPECT_EQ(search.ResultCall(0), QStringLiteral("Q0ABC"));
    EXPECT_EQ(search.ResultClass(0), PartialCallSearch::kInLibrary);
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

TEST(MainWindow, WhileTheMirrorIsOpenTheLibraryIsTheOneBesideIt) {
    TestHome home;
    EnsureApp();
    QTemporaryDir elsewhere;
    const QString logs = elsewhere.filePath(QStringLiteral("logs"));
    const QString backup = elsewhere.filePath(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkpath(logs) && QDir().mkpath(backup));
    std::vector<QString> messages;
    {
        StartedWindow first(&messages);
        // The log lives in a folder outside the home folder, so the program folder and the log
        // folder differ.
        first.window.NewContest(logs + QStringLiteral("/kvp.vhf"));
        first.window.close();
    }
    {
        IniFile file(home.File(QStringLiteral("Orvanto.ini")));
        Settings settings(file);
        // Sets the backup folder and creates a log table named VHFBaza.dat in it, which lets the
        // next start open the mirror there.
        settings.SetText(setting::BackupDirectory, backup);
        TableEngine engine(home.File(QStringLiteral("Temp")));
        CreateLogTable(engine, backup + QStringLiteral("/VHFBaza.dat"));
    }
    StartedWindow again(&messages);
    // On this start the mirror is open, and the library table must be the one in the backup
    // folder.
    ASSERT_TRUE(again.program.Store().MirrorOpen());
    const Table& library = again.program.Tables().TableLib();
    ASSERT_TRUE(library.Active());
    // The folders are compared as canonical paths, so links or relative parts in the temporary
    // path cannot make the same folder look different.
    EXPECT_EQ(QFileInfo(library.DatabaseName()).canonicalFilePath(),
              QFileInfo(backup).canonicalFilePath());
    EXPECT_TRUE(QFile::exists(backup + QStringLiteral("/vhfmstr.dat")));
    // The partial-call window must use the program's own library table object, not a separate
    // copy.
    EXPECT_EQ(again.window.PartialCallWindow().LibTable(), &library);
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

namespace {

// The QSOs of a contest log "<name>" in the folder, as another program reads them.
QStringList LoggedCalls(Program& program, const TestHome& home, const QString& name) {
    // A separate table on the program's engine, opened by folder and table name, so the check
    // reads what is stored rather than what the form shows.
    Table reader(program.Engine());
    reader.SetDatabaseName(home.Path());
    reader.SetTableName(name);
    reader.Open();
    QStringList calls;
    // Walks every record from the first one until the end and keeps each QSO's call.
    for (reader.First(); !reader.Eof(); reader.Next()) {
        calls << QsoRecord::FromDataset(reader).Call;
    }
    return calls;
}

TKavloDockGroup* Group(const T_Orvanto& window, const char* section) {
    // Dock groups are found by object name, which is also their settings section (here
    // "ParitalCallSearch", spelled as used).
    auto* group = window.findChild<TKavloDockGroup*>(QString::fromLatin1(section));
    EXPECT_NE(group, nullptr) << section;
    return group;
}

}  // namespace

TEST(MainWindow, ExitEndsTheProgramWhateverIsOpenAndAbandonsAnEdit) {
    TestHome home;
    EnsureApp();
    std::vector<QString> messages;
    StartedWindow started(&messages);
    T_Orvanto& window = started.window;
    window.NewContest(home.File(QStringLiteral("kvp.vhf")));
    LogQso(window.LogForm(), QStringLiteral("S51A"), QStringLiteral("72"));
    LogQso(window.LogForm(), QStringLiteral("S51B"), QStringLiteral("80"));
    // Opens further windows, so Exit has more than the main window to close.
    window.Action(QStringLiteral("DBF1"))->trigger();
    window.Action(QStringLiteral("Partialcallsearch1"))->trigger();
    ASSERT_TRUE(Group(window, "ParitalCallSearch")->isVisible());
    // An edit under way, its call changed and not saved.
    window.LogForm().EditQsoByNumber(1);
    ASSERT_TRUE(window.LogForm().Entry().Editing());
    window.LogForm().CallField()->setText(QStringLiteral("S51Z"));

    // The program's own event loop must end: nothing left on screen keeps it running.
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    // Queued with a zero delay, so it runs inside the event loop started below. Exit is triggered
    // there; if no last-window signal followed, the loop is ended with code 2 so the test finishes
    // instead of hanging.
    QTimer::singleShot(0, &window, [&window, &lastClosed] {
        window.Action(QStringLiteral("Exit1"))->trigger();
        if (lastClosed.isEmpty()) {
            QApplication::exit(2);  // the loop would run on: the fault this test is about
        }
    });
    // A return of 0 means Exit itself ended the loop.
    EXPECT_EQ(QApplication::exec(), 0);
    // Every top-level window must be hidden after Exit.
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(shown->isVisible())
            << shown->metaObject()->className() << " " << shown->windowTitle().toStdString();
    }

    // The stored calls are still S51A and S51B; the pending change to S51Z was dropped.
    EXPECT_EQ(LoggedCalls(started.program, home, QStringLiteral("kvp")),
              QStringList({QStringLiteral("S51A"), QStringLiteral("S51B")}))
        << "the edit is abandoned, the QSO stays as it was";
    const IniFile settings(home.File(QStringLiteral("Orvanto.ini")));
    EXPECT_TRUE(
        settings.ReadBool(QStringLiteral("ParitalCallSearch"), QStringLiteral("Visible"), false))
        << "saved before the windows went";
    // The open log stays recorded as the one to open on the next start.
    EXPECT_EQ(settings.ReadString(QStringLiteral("Main"), QStringLiteral("LastOpened"), {}),
              home.File(QStringLiteral("kvp.vhf")));
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

TEST(MainWindow, EveryAltKeyHasOneOwnerAndTheViewMenuKeepsItsCaptions) {
    TestHome home;
    EnsureApp();
    std::vector<QString> messages;
    StartedWindow started(&messages);
    T_Orvanto& window = started.window;
    window.NewContest(home.File(QStringLiteral("kvp.vhf")));
    // Captions are refreshed first, so the log dock's title carries the station call while the
    // View menu entry stays "Log".
    window.RefreshCaptions();
    ASSERT_TRUE(window.LogDock()->windowTitle().contains(QStringLiteral("S59ABC")));
    EXPECT_EQ(window.Action(QStringLiteral("Log1"))->text(), QStringLiteral("Log"));

    // Alt+letter of the menu bar's accelerators and of the actions' shortcuts.
    QMap<int, QStringList> owners;
    for (QAction* menu : window.menuBar()->actions()) {
        // A menu title such as "&File" gives the mnemonic Alt+F.
        const QKeySequence mnemonic = QKeySequence::mnemonic(menu->text());
        if (!mnemonic.isEmpty()) {
            owners[mnemonic[0].toCombined()] << menu->text();
        }
    }
    for (const QAction* action : window.findChildren<QAction*>()) {
        for (const QKeySequence& shortcut : action->shortcuts()) {
            // Only the first key of each shortcut sequence is counted.
            owners[shortcut[0].toCombined()] << action->objectName();
        }
    }
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        // Each key combination must have exactly one owner; the failure output prints the key and
        // all its claimants.
        EXPECT_EQ(it.value().size(), 1) << QKeySequence(it.key()).toString().toStdString() << ": "
                                        << it.value().join(u' ').toStdString();
    }
    // Alt+H belongs to the keyboard-shortcuts action.
    EXPECT_EQ(owners.value(QKeyCombination(Qt::ALT, Qt::Key_H).toCombined()),
              QStringList{QStringLiteral("Keyboardshortcuts1")});
    // The keyer's commands are the main window's, wherever the focus is.
    const struct {
        Qt::Key key;
        const char* action;
    } keyerKeys[] = {{Qt::Key_K, "CWfromkeyboard1"},
                     {Qt::Key_T, "une1"},
                     {Qt::Key_R, "AutorepeatONOFF1"},
                     {Qt::Key_Y, "MonitorONOFF1"}};
    // Each keyer key must belong to its main-window action alone.
    for (const auto& k : keyerKeys) {
        EXPECT_EQ(owners.value(QKeyCombination(Qt::ALT, k.key).toCombined()),
                  QStringList{QString::fromLatin1(k.action)});
    }
    // The log window's own Alt keys (edit, band, QRQ/QRS, spots ...) are no menu's.
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_D, Qt::Key_E, Qt::Key_G, Qt::Key_M,
                              Qt::Key_N, Qt::Key_U, Qt::Key_W}) {
        // None of these keys may be claimed by a menu or an action, because the log window handles
        // them itself.
        EXPECT_FALSE(owners.contains(QKeyCombination(Qt::ALT, key).toCombined()))
            << QKeySequence(QKeyCombination(Qt::ALT, key)).toString().toStdString() << ": "
            << owners.value(QKeyCombination(Qt::ALT, key).toCombined()).join(u' ').toStdString();
    }
}

TEST(MainWindow, AToolWindowShownFromTheViewMenuStaysOnTopAndTypingGoesOn) {
    TestHome home;
    EnsureApp();
    std::vector<QString> messages;
    StartedWindow started(&messages);
    T_Orvanto& window = started.window;
    window.NewContest(home.File(QStringLiteral("kvp.vhf")));
    const QRect screen = window.screen()->availableGeometry();
    // Puts the main window in the top-left quarter of the screen, leaving room beside it for the
    // tool window.
    window.setGeometry(screen.left(), screen.top(), screen.width() / 2, screen.height() / 2);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TKavloDockGroup* partial = Group(window, "ParitalCallSearch");
    // The partial-call group starts floating, so showing it tests placement on the screen rather
    // than docking.
    ASSERT_TRUE(partial->isFloating());

    window.Action(QStringLiteral("Partialcallsearch1"))->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(partial));
    EXPECT_TRUE(partial->AlwaysOnTop());
    EXPECT_TRUE(window.Action(QStringLiteral("Partialcallsearch1"))->isChecked());
    EXPECT_TRUE(screen.contains(partial->frameGeometry()))
        << "a first showing is on the main window's screen";
    EXPECT_FALSE(partial->frameGeometry().intersects(window.frameGeometry()))
        << "beside the main window, where there is room";
    // The window is taller than four lines of its font, enough to list a few calls.
    EXPECT_GT(partial->height(), 4 * partial->fontMetrics().height());
    // Showing the tool window must hand activation back to the main window, with focus in the call
    // field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), window.LogForm().CallField());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("s51"));
    // Typed lowercase, the call appears in capitals in the call field.
    EXPECT_EQ(window.LogForm().CallField()->text(), QStringLiteral("S51"));

    // Docked below the log window it still shows a few calls.
    partial->setFloating(false);
    // Lets the dock layout settle before the docked height is measured.
    QApplication::processEvents();
    EXPECT_GE(partial->widget()->height(), 4 * partial->widget()->fontMetrics().height());
}

TEST(MainWindow, LockViewLocksEveryToolWindowDockedOrFloating) {
    TestHome home;
    EnsureApp();
    std::vector<QString> messages;
    StartedWindow started(&messages);
    T_Orvanto& window = started.window;
    window.NewContest(home.File(QStringLiteral("kvp.vhf")));
    // Showing the clock adds a floating group, while the log dock stays docked, so both kinds are
    // covered.
    window.Action(QStringLiteral("Clock1"))->trigger();
    TKavloDockGroup* clock = Group(window, "Clock");
    ASSERT_TRUE(clock->isFloating());
    ASSERT_FALSE(window.LogDock()->isFloating());

    // The action toggles: the first trigger locks every group and the second one unlocks them all.
    window.Action(QStringLiteral("Lockview1"))->trigger();
    const QList<TKavloDockGroup*> groups = window.findChildren<TKavloDockGroup*>();
    // At least four groups must be found, so the loop below really covers several groups.
    ASSERT_GE(groups.size(), 4);
    for (const TKavloDockGroup* group : groups) {
        EXPECT_TRUE(group->Locked()) << group->IniSection().toStdString();
    }
    // A locked floating frame has equal minimum and maximum sizes; unlocking makes them differ
    // again.
    EXPECT_EQ(clock->minimumSize(), clock->maximumSize()) << "a locked frame keeps its size";

    window.Action(QStringLiteral("Lockview1"))->trigger();
    for (const TKavloDockGroup* group : groups) {
        EXPECT_FALSE(group->Locked()) << group->IniSection().toStdString();
    }
    EXPECT_NE(clock->minimumSize(), clock->maximumSize());
}
