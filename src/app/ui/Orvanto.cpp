/*
 * Sets up the program's main window and drives the contest log's life cycle from it. The
 * constructor builds the log, partial-call and tool windows, wraps each one in a dock group listed
 * in groups_, and then builds the menus and toolbar buttons, whose actions call into the Program
 * and its entry line. Start then opens the tables, the last log, the library, the options, the
 * radio and the keyer, in that order. Opening, starting, Save As and reloading all detach the
 * current log first and end in AfterOpen, which refreshes the menus, the captions and the recent
 * list. SaveOnExit stores the layout and state once, from closeEvent or the destructor.
 */
#include "app/ui/Orvanto.h"

#include "app/NotesFile.h"
#include "app/Program.h"
#include "app/WindowPlacement.h"
#include "app/ui/AboutBox.h"
#include "app/ui/Clock.h"
#include "app/ui/DataForm.h"
#include "app/ui/ExchangeCommands.h"
#include "app/ui/FirstShowPlacement.h"
#include "app/ui/Frequencies.h"
#include "app/ui/GlobalHotKey.h"
#include "app/ui/KavloDockGroup.h"
#include "app/ui/KeyboardShortcuts.h"
#include "app/ui/Operator.h"
#include "app/ui/Options.h"
#include "app/ui/PortSetup.h"
#include "app/ui/PublishControl.h"
#include "app/ui/SetDateTime.h"
#include "db/DbError.h"
#include "keyer/ui/Keyer.h"
#include "keyer/ui/KeyerStatus.h"
#include "log/EntryLine.h"
#include "log/LogTable.h"
#include "log/Score.h"
#include "log/ui/DBF.h"
#include "log/ui/KavloDBGrid.h"
#include "log/ui/LogForm.h"
#include "net/ui/DXCluster.h"
#include "platform/ConsoleSpeaker.h"
#include "platform/ProgramDirectory.h"
#include "reference/ui/PartialCallSearch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>

namespace orvanto {

namespace {

// Section of the settings file that holds LastOpened, read by Start and written by SaveOnExit.
const QString kMainSection = QStringLiteral("Main");
// Appended to the main window's title, both at construction and in RefreshCaptions.
const QString kAuthorCredit = QStringLiteral(" - contest logging for Linux");
const QString kContestFilter = QStringLiteral("VHF contest (*.vhf)");
// Tool windows shown for the first time without a stored place.
constexpr QSize kPartialCallFirstSize(220, 360);
constexpr QSize kClockFirstSize(220, 110);
constexpr QSize kFrequenciesFirstSize(260, 200);
constexpr QSize kKeyerStatusFirstSize(300, 110);
constexpr QSize kDatabaseFirstSize(720, 460);
// Rows of calls that the docked partial-call window keeps room for.
constexpr int kPartialCallDockedRows = 4;

// New or Save As on a name that is taken: the files that would go, one a line, then what
// happens to them.
QString TakenNameQuestion(const QStringList& files, const QString& consequence) {
    return QStringLiteral("These files of a contest log are there already:\n\n%1\n\n%2")
        .arg(files.join(u'\n'), consequence);
}

const QString kNewOnTakenName = QStringLiteral(
    "A new contest in their place deletes them, with every QSO they hold, once its contest data "
    "are confirmed. Start the new contest?");
const QString kSaveAsOnTakenName = QStringLiteral(
    "Saving the contest in their place replaces them, with every QSO they hold. Save the contest "
    "there?");

}  // namespace

// The build order matters. BuildLogWindow runs first because the partial-call window, the clock
// and TExchangeCommands connect to logForm_. The window builders run before BuildMenus because its
// toggle() reads the dock groups they create.
T_Orvanto::T_Orvanto(Program& program, QWidget* parent)
    : QMainWindow(parent),
      program_(program),
      settings_(program.ProgramSettings()),
      entry_(program.Entry()),
      dbf_(std::make_unique<T_DBF>(program.Tables())) {
    setObjectName(QStringLiteral("_Orvanto"));
    QApplication::setApplicationName(QStringLiteral("Orvanto"));
    setWindowTitle(QStringLiteral("Orvanto") + kAuthorCredit);
    // The dialog hooks are set first. NewContest, SaveContestAs, WriteNotes and the menu actions
    // go through them instead of opening message boxes or T_DataForm themselves.
    ShowMessage = [this](const QString& text) {
        QMessageBox::information(this, QStringLiteral("Orvanto"), text);
    };
    // The header is edited in place, and true is returned only on OK; on Cancel the caller's
    // header is left untouched.
    EditHeader = [this](ContestHeader& header) {
        T_DataForm form(DefaultsFilePath(), this);
        form.SetHeader(header);
        if (form.exec() != QDialog::Accepted) {
            return false;
        }
        header = form.Header();
        return true;
    };
    // No is the default button, so Enter alone answers no.
    AskYesNo = [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Orvanto"), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    speaker_ = std::make_unique<ConsoleSpeaker>([] { QApplication::beep(); });
    hotKey_ = new TGlobalHotKey(this);
    // The global hot key brings the window to the front, raises and activates it, and calls the
    // log form's Escape.
    connect(hotKey_, &TGlobalHotKey::Activated, this, [this] {
        show();
        raise();
        activateWindow();
        logForm_->Escape();
    });
    dbf_->setWindowTitle(QStringLiteral("DBF"));
    dbf_->SetLogFormTable(&program_.LogWindowTable());

    // A settings file without a LogForm section counts as a first start. The window then takes a
    // fixed 1000×620 size, and the log dock goes to its default dock site instead of a restored
    // place.
    firstStart_ = !program_.SettingsFile().SectionExists(QStringLiteral("LogForm"));
    if (firstStart_) {
        resize(1000, 620);
    } else {
        RestoreFormPlacement(settings_, QStringLiteral("_Orvanto"), *this);
    }
    BuildLogWindow();
    BuildPartialCallWindow();
    BuildToolWindows();
    exchange_ = new TExchangeCommands(TExchangeCommands::Parts{program_, *logForm_}, this);
    connect(exchange_, &TExchangeCommands::LogChanged, this, &T_Orvanto::ReloadLog);
    BuildRadioDialogs();
    BuildMenus();
    BuildSpeedButtons();
    BuildStatistics();
    // The program's own entry font, when it is installed beside the settings, else when it
    // was installed with the program.
    QString fontFile = ProgramDirectory() + QStringLiteral("Z93I.TTF");
    if (!QFile::exists(fontFile) && !InstalledDataDirectory().isEmpty()) {
        fontFile = InstalledDataDirectory() + QStringLiteral("Z93I.TTF");
    }
    // addApplicationFont returns -1 when the file cannot be loaded, and the entry font family is
    // then left as it was.
    if (QFile::exists(fontFile) && QFontDatabase::addApplicationFont(fontFile) >= 0) {
        logForm_->SetEntryFontFamily(QStringLiteral("Z93I"));
    }
    // Keeps the View DBF check mark in step when the DBF window is closed by itself.
    connect(dbf_.get(), &T_DBF::Closed, this,
            [this] { Action(QStringLiteral("DBF1"))->setChecked(false); });
    connect(dbf_.get(), &T_DBF::LogRowDeleted, &entry_, &EntryLine::LogRowDeleted);
    ConnectLogWindow();
    ConnectRadio();
    ConnectKeyer();
    ConnectNetwork();
    ConnectSmallWindows();
    ConnectOptions();
    // The recent list is read before the menu is refreshed, so the recent actions show the stored
    // entries from the start.
    recent_.Read(program_.SettingsFile());
    RefreshRecentMenu();
}

T_Orvanto::~T_Orvanto() {
    // Saves here too, for a window destroyed without being closed. saved_ turns the second call
    // after closeEvent into a no-op.
    SaveOnExit();
}

void T_Orvanto::MoveForInstance(int instance) {
    // Only a later instance in the normal window state is moved; maximized, minimized and
    // full-screen windows keep their place.
    if (instance > 0 && windowState() == Qt::WindowNoState) {
        const QPoint stored = pos();
        // The window is shifted by InstanceOffset(instance) and then pulled back inside the
        // available screens.
        move(KeepOnScreen(QRect(stored + InstanceOffset(instance), size()), AvailableScreens())
                 .topLeft());
        // The offset actually applied, after any pulling back, is kept. Say the stored place is
        // (100, 100) and the window ends at (130, 120): instanceOffset_ is then (30, 20), which
        // SaveOnExit passes on when it stores the place.
        instanceOffset_ = pos() - stored;
    }
}

void T_Orvanto::BuildLogWindow() {
    // The log form gets the call lookup, the tone generator and a date/time dialog hook from the
    // program and this window.
    logForm_ = new T_LogForm(settings_, entry_);
    logForm_->SetCallLookup(&program_.Lookup());
    logForm_->SetToneGenerator(speaker_.get());
    logForm_->SetDateTimeDialog(
        [this](QDate& date, QTime& time) { return T_SetDateTime::Ask(date, time, this); });
    logDock_ = new TKavloDockGroup(QStringLiteral("LogForm"), logForm_, this);
    // Listed in groups_ like every dock group, so placement saving, always-on-top restoring and
    // Lock view all reach it.
    groups_.append(logDock_);
    // A first start shows the log window docked, with room to type, in the dock site where
    // the other windows dock too: only windows docked on the same side can share its height.
    if (firstStart_) {
        addDockWidget(DockAreaOfSite(QLatin1String(kDefaultDockSite)), logDock_);
        logDock_->show();
    } else {
        RestoreGroupPlacement(settings_, *logDock_, *this);
    }
}

void T_Orvanto::BuildToolWindows() {
    clock_ = new T_Clock;
    clock_->ReadSettings(settings_);
    clockGroup_ = AddToolGroup(QStringLiteral("Clock"), clock_, kClockFirstSize);
    connect(logForm_, &T_LogForm::ClockTicked, this,
            [this](const QString& number, const QString& time) {
                // Ticks are dropped while the clock is hidden; once it is shown, the next tick
                // fills its lines.
                if (clock_->isVisible()) {
                    clock_->SetLines(number, time);
                }
            });
    frequencies_ = new T_Frequencies;
    frequencies_->ApplyOptions(settings_);
    frequenciesGroup_ =
        AddToolGroup(QStringLiteral("Frequencies"), frequencies_, kFrequenciesFirstSize);
    keyerStatus_ = new T_KeyerStatus(program_.Keyer().Controls());
    keyerStatusGroup_ =
        AddToolGroup(QStringLiteral("KeyerStatus"), keyerStatus_, kKeyerStatusFirstSize);
    BuildNetworkWindows();
    BuildSmallWindows();
    // Dock state is restored after every dock group has been built and placed, and each group's
    // always-on-top state follows it.
    RestoreDockState(settings_, *this);
    for (TKavloDockGroup* group : groups_) {
        RestoreAlwaysOnTop(settings_, *group);
    }
    // The database window keeps no place between runs: each run shows it beside the main
    // window first. The placement belongs to the window.
    new TFirstShowPlacement(*dbf_, *this, kDatabaseFirstSize, static_cast<int>(groups_.size()));
}

// Wraps a tool window in a dock group named after its settings section, with a size for its first
// showing. The group is listed in groups_ and its stored place is restored.
TKavloDockGroup* T_Orvanto::AddToolGroup(const QString& section, QWidget* window, QSize firstSize) {
    auto* group = new TKavloDockGroup(section, window, this);
    group->SetFirstSize(firstSize);
    groups_.append(group);
    RestoreGroupPlacement(settings_, *group, *this);
    return group;
}

void T_Orvanto::BuildPartialCallWindow() {
    partialWindow_ = new T_PartialCallSearch(program_.Search());
    partialDock_ = new TKavloDockGroup(QStringLiteral("ParitalCallSearch"), partialWindow_, this);
    partialDock_->SetFirstSize(kPartialCallFirstSize);
    // Docked among the other windows it keeps room for a few calls.
    partialDock_->SetDockedMinimumHeight(QFontMetrics(partialWindow_->font()).height() *
                                         kPartialCallDockedRows);
    groups_.append(partialDock_);
    RestoreGroupPlacement(settings_, *partialDock_, *this);
    // A call picked in the list goes to the log form, and the search's status text appears on the
    // log form's status line.
    connect(partialWindow_, &T_PartialCallSearch::CallChosen, logForm_, &T_LogForm::TakeCall);
    connect(partialWindow_, &T_PartialCallSearch::StatusText, logForm_, &T_LogForm::ShowStatus);
}

// Finds an action by the object name the menus give it; when no child has that name, the result is
// null.
QAction* T_Orvanto::Action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

void T_Orvanto::BuildMenus() {
    // Makes a named menu action with a shortcut and connects it to slot. The slot may be a lambda
    // or a member function; slots without a parameter ignore triggered's bool.
    const auto add = [this](QMenu* menu, const char* name, const QString& caption, auto slot,
                            const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Makes a disabled action, kept only for its place and its name.
    const auto inert = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(false);
        return action;
    };

    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    add(fileMenu_, "New1", QStringLiteral("&New..."), [this] { NewContest(); });
    add(fileMenu_, "Open1", QStringLiteral("&Open..."), [this] { OpenContestLog({}); });
    add(fileMenu_, "Save1", QStringLiteral("&Save"), [this] { FocusCallField(); });
    add(fileMenu_, "SaveAs1", QStringLiteral("Save &As..."), [this] { SaveContestAs(); });
    recentSeparator_ = fileMenu_->addSeparator();
    // kMaximum hidden actions are made once and relabelled by RefreshRecentMenu, so the menu is
    // never rebuilt.
    for (int i = 0; i < TRecentList::kMaximum; ++i) {
        QAction* item = fileMenu_->addAction(QString());
        item->setObjectName(QStringLiteral("Recent%1").arg(i));
        connect(item, &QAction::triggered, this, [this, i] {
            // The index is checked when the action fires, because the list may hold fewer entries
            // than there are actions.
            if (i < recent_.Entries().size()) {
                OpenContestLog(recent_.Entries()[i]);
            }
        });
        recentActions_.append(item);
    }
    fileMenu_->addSeparator();
    add(
        fileMenu_, "Exit1", QStringLiteral("Exit"), [this] { close(); },
        QKeySequence(Qt::ALT | Qt::Key_F4));

    QMenu* exchange = menuBar()->addMenu(QStringLiteral("&Import/Export"));
    add(exchange, "Fromedi1", QStringLiteral("Import from EDI"),
        [this] { exchange_->ImportEdi(); });
    add(exchange, "ExporttoEDI1", QStringLiteral("Export to EDI"),
        [this] { exchange_->ExportEdi(); });
    add(exchange, "ContestReport1", QStringLiteral("Contest report"),
        [this] { exchange_->ContestReport(); });
    add(exchange, "Notes1", QStringLiteral("Notes"), [this] { WriteNotes(); });
    add(exchange, "ImportfromADIF1", QStringLiteral("Import from ADIF"),
        [this] { exchange_->ImportAdif(); });
    add(exchange, "ExporttoADIF1", QStringLiteral("Export to ADIF"),
        [this] { exchange_->ExportAdif(); });
    add(exchange, "ExportWizard1", QStringLiteral("Export Wizard"),
        [this] { exchange_->ExportWizard(); });
    add(exchange, "ExporttoCabrillo1", QStringLiteral("Export to Cabrillo"),
        [this] { exchange_->ExportCabrillo(); });
    add(exchange, "CheckEDI1", QStringLiteral("Check EDI file"), [this] { exchange_->CheckEdi(); });
    // The menus in logMenus_ are disabled by UpdateMenusForLogState while no log is open.
    logMenus_.append(exchange);

    printMenu_ = menuBar()->addMenu(QStringLiteral("&Print"));
    printMenu_->addAction(QStringLiteral("QSL Cards"))->setObjectName(QStringLiteral("QSLCards1"));
    // The print menu stays hidden outside post-contest mode; TogglePostContest and the
    // PostContestChanged handler show it.
    printMenu_->menuAction()->setVisible(false);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    // Takes over the group's own show/hide action: it renames the action, places it under View,
    // and sends the focus back to the call field after each toggle.
    const auto toggle = [this, view](TKavloDockGroup* group, const char* name,
                                     const QString& caption) {
        QAction* item = group->MenuItem();
        item->setText(caption);
        item->setObjectName(QString::fromLatin1(name));
        view->addAction(item);
        // The group has toggled itself by now; the typing goes on in the call field.
        connect(item, &QAction::triggered, this, [this] {
            logForm_->window()->activateWindow();
            FocusCallField();
        });
    };
    toggle(logDock_, "Log1", QStringLiteral("Log"));
    toggle(bandMapGroup_, "BandMap1", QStringLiteral("Band Map"));
    toggle(partialDock_, "Partialcallsearch1", QStringLiteral("Partial call search"));
    inert(view, "Statistics1", QStringLiteral("Statistics"));
    toggle(keyerStatusGroup_, "CWVoicekeyerstatus1", QStringLiteral("CW/Voice keyer status"));
    toggle(packetSpotsGroup_, "PacketSpots1", QStringLiteral("PacketSpots"));
    add(view, "PacketwindowDXCluster1", QStringLiteral("Packet window - DXCluster"), [this] {
        clusterWindow_->show();
        clusterWindow_->raise();
        clusterWindow_->activateWindow();
    });
    toggle(chatGroup_, "Chatwindow1", QStringLiteral("Chat window"));
    add(
        view, "Keyboardshortcuts1", QStringLiteral("Keyboard shortcuts"),
        [this] {
            T_KeyboardShortcuts(this).exec();
            FocusCallField();
        },
        QKeySequence(Qt::ALT | Qt::Key_H));
    toggle(clockGroup_, "Clock1", QStringLiteral("Clock"));
    toggle(shortStatisticsGroup_, "Shortstatistics1", QStringLiteral("Short statistics"));
    toggle(qsoMapGroup_, "QSOMap1", QStringLiteral("QSO Map"));
    toggle(frequenciesGroup_, "Frequencies1", QStringLiteral("Frequencies"));
    QAction* postContest =
        add(view, "PostContest1", QStringLiteral("PostContest"), &T_Orvanto::TogglePostContest);
    postContest->setCheckable(true);
    QAction* lock = add(view, "Lockview1", QStringLiteral("Lock view"), &T_Orvanto::LockView);
    lock->setCheckable(true);
    toggle(multiplierGroup_, "Multiplierwindow1", QStringLiteral("Multiplier window"));
    logMenus_.append(view);

    // No accelerator: Alt+D is the log window's "QRS".
    QMenu* database = menuBar()->addMenu(QStringLiteral("Database"));
    add(database, "Refresh1", QStringLiteral("Refresh"), [this] {
        // Refreshing with no log open does nothing.
        if (program_.LogOpen()) {
            entry_.RefreshTables();
        }
    });
    QAction* dbf = add(database, "DBF1", QStringLiteral("View DBF"),
                       [this](bool on) { dbf_->setVisible(on); });
    dbf->setCheckable(true);

    // Shown nowhere; their shortcuts work all the same.
    QMenu* keyer = new QMenu(QStringLiteral("Keyer"), this);
    // The key is counted from Qt::Key_F1, so n = 4 gives F4. The plain key calls FClick(n, false)
    // and the Shift variant calls FClick(n, true).
    for (int n = 1; n <= 10; ++n) {
        add(
            keyer, qPrintable(QStringLiteral("F%1").arg(n)), QStringLiteral("F%1").arg(n),
            [this, n] { program_.Keyer().FClick(n, false); },
            QKeySequence(static_cast<int>(Qt::Key_F1) + n - 1));
        add(
            keyer, qPrintable(QStringLiteral("SF%1").arg(n)), QStringLiteral("SF%1").arg(n),
            [this, n] { program_.Keyer().FClick(n, true); },
            QKeySequence(Qt::SHIFT | static_cast<Qt::Key>(Qt::Key_F1 + n - 1)));
    }
    QAction* escape = add(keyer, "Escape1", QStringLiteral("Escape"), [this] {
        // The Esc that ends a transmission keeps what is typed; the next one clears it.
        if (program_.Keyer().EscapeClick()) {
            return;
        }
        logForm_->Escape();
        partialWindow_->Research();
    });
    escape->setShortcut(Qt::Key_Escape);
    // Added to the main window, so their shortcuts fire although this menu is never shown.
    addActions(keyer->actions());

    // No mnemonic: Alt+S is View > Statistics; Alt+E, T, N and G are the log window's, Alt+I
    // is Import/Export's.
    QMenu* settingsMenu = menuBar()->addMenu(QStringLiteral("Settings"));
    add(settingsMenu, "UserData1", QStringLiteral("User data"), [this] {
        // A copy of the header is edited, and UpdateHeader applies it; a failure message is shown.
        // The captions are refreshed even when the dialog is cancelled.
        ContestHeader header = program_.Session().Header();
        if (EditHeader(header)) {
            if (const auto updated = program_.UpdateHeader(header); !updated.ok) {
                ShowMessage(updated.message);
            }
        }
        RefreshCaptions();
        FocusCallField();
    });
    add(settingsMenu, "Portsetup1", QStringLiteral("Port setup"), [this] {
        portSetup_->exec();
        FocusCallField();
    });
    add(settingsMenu, "CWkeyer1", QStringLiteral("CW/SSB keyer"), [this] {
        keyerSettings_->exec();
        FocusCallField();
    });
    add(settingsMenu, "Options1", QStringLiteral("Options"), [this] {
        options_->exec();
        FocusCallField();
    });
    logMenus_.append(settingsMenu);

    // Another menu that is never shown; its F12 action brings the focus back to the call field
    // from anywhere in the window.
    QMenu* shortcuts = new QMenu(QStringLiteral("Shortucts"), this);
    QAction* toCall =
        add(shortcuts, "oCallField1", QStringLiteral("ToCallField"), &T_Orvanto::FocusCallField);
    toCall->setShortcut(Qt::Key_F12);
    addActions(shortcuts->actions());

    // Alt+H belongs to View > Keyboard shortcuts.
    QMenu* help = menuBar()->addMenu(QStringLiteral("He&lp"));
    add(help, "About1", QStringLiteral("About"), [this] { T_AboutBox(this).exec(); });
}

void T_Orvanto::BuildSpeedButtons() {
    auto* panel = addToolBar(QStringLiteral("Shortcuts"));
    panel->setObjectName(QStringLiteral("PanelShortcuts"));
    panel->setMovable(false);
    panel->setFloatable(false);
    panel->setIconSize(QSize(16, 16));
    // Makes a named toolbar button of fixed height with text and a tooltip, and adds it to the
    // panel.
    const auto button = [panel](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setFixedHeight(20);
        panel->addWidget(b);
        return b;
    };
    QToolButton* recalculate = button("SpeedBtn_Recalculate", QStringLiteral("RECALC"),
                                      QStringLiteral("Recalculate score"));
    connect(recalculate, &QToolButton::clicked, this, [this] {
        entry_.RecalculateScore();
        FocusCallField();
    });
    // The statistics button is shown but disabled.
    button("SpeedBtn_Statistics", QStringLiteral("STAT"), QStringLiteral("Show statistics"))
        ->setEnabled(false);
    connect(button("SpeedButton1", QStringLiteral("CQ FREQ"), QString()), &QToolButton::clicked,
            this, [this] {
                entry_.StoreCQFrequency();
                FocusCallField();
            });
    QToolButton* cat =
        button("SpeedBtn_CAT", QStringLiteral("CAT"), QStringLiteral("Enable CIV interfacing"));
    // The CAT caption's colour reports the radio link's state. It is set once now and again on
    // each CatCaptionChanged.
    const auto showCaption = [cat](quint32 rgb) {
        QPalette palette = cat->palette();
        palette.setColor(QPalette::ButtonText, QColor::fromRgb(rgb));
        cat->setPalette(palette);
    };
    showCaption(program_.Radio().CatCaptionRgb());
    connect(&program_.Radio(), &RadioLink::CatCaptionChanged, cat, showCaption);
    connect(cat, &QToolButton::clicked, this, [this] {
        RadioLink& radio = program_.Radio();
        // Each click flips the link: on when it was off, off when it was on.
        radio.SwitchLink(!radio.LinkOn());
        FocusCallField();
    });
    BuildClusterButtons(button);
    QToolButton* publish = button("SpeedBtn_Publish", QStringLiteral("PUBLISH"), QString());
    // Shown only while results are published (applying the options decides).
    publishAction_ = panel->actions().back();
    publishAction_->setVisible(false);
    auto* publishing = new TPublishControl(*publish, *panel, program_.Publisher(), *this);
    // Publishing messages go to a message box, and its status text goes to the log form's status
    // line.
    publishing->ShowMessage = [this](const QString& text) { ShowMessage(text); };
    publishing->ShowStatus = [this](const QString& text) { logForm_->ShowStatus(text); };
    connect(publish, &QToolButton::clicked, this, &T_Orvanto::FocusCallField);
}

// The options and the port setup live as long as the main window: their controls hold the values
// that the radio link takes at start and after each of their closings.
void T_Orvanto::BuildRadioDialogs() {
    options_ = new T_Options(program_, this);
    portSetup_ = new T_PortSetup(program_, this);
    // Rig labels from the options reach the port setup, and the port setup's request to change a
    // rig opens the options on their CAT page.
    connect(options_, &T_Options::RigLabelsChanged, portSetup_, &T_PortSetup::SetRigLabels);
    connect(portSetup_, &T_PortSetup::ChangeRigRequested, options_,
            [this] { options_->ExecOnPage(options_->CatPage()); });
}

void T_Orvanto::ConnectRadio() {
    // On the status line, not in a box: a port lost during the contest must not stop the
    // operator's typing, and the CAT caption shows the link's state meanwhile.
    connect(&program_.Radio(), &RadioLink::PortError, this,
            [this](const QString& message) { logForm_->ShowStatus(message); });
}

void T_Orvanto::ConnectLogWindow() {
    // Closing here runs closeEvent, so a quit from the entry line saves like any other close.
    connect(&entry_, &EntryLine::QuitRequested, this, &QWidget::close);
    connect(&entry_, &EntryLine::OperatorDialogRequested, this, [this] {
        QString call = entry_.Operator();
        // The operator changes only when the dialog is confirmed, and the captions then show the
        // new one.
        if (T_Operator::Ask(call, this)) {
            program_.SetOperator(call);
            RefreshCaptions();
        }
    });
    connect(logForm_, &T_LogForm::WebSearchRequested, this,
            [](const QUrl& url) { QDesktopServices::openUrl(url); });
    // Entering or leaving post-contest mode from the entry line keeps the View check mark and the
    // print menu in step.
    connect(&entry_, &EntryLine::PostContestChanged, this, [this](bool on) {
        Action(QStringLiteral("PostContest1"))->setChecked(on);
        printMenu_->menuAction()->setVisible(on);
    });
    connect(&entry_, &EntryLine::BackupDue, this, [this] {
        // An empty string means the backup succeeded. A failure is only reported on the status
        // line.
        const QString error = program_.RunBackup();
        if (!error.isEmpty()) {
            logForm_->ShowStatus(error);
        }
    });
    // The partial-call window shows a new QSO at once.
    connect(&entry_, &EntryLine::QsoWritten, this, [this] { partialWindow_->Research(); });
}

// Runs after construction. The entry line stays in Opening mode while the tables, the last log,
// the library, the options, the radio and the keyer come up, and only then returns to Normal with
// a cleared entry.
void T_Orvanto::Start() {
    entry_.SetEntryMode(EntryLine::EntryMode::Opening);
    // Each table that fails to open leaves a line on the status line, and start-up goes on.
    for (const QString& problem : program_.Tables().OpenTables()) {
        logForm_->ShowStatus(problem);
    }
    const QString last =
        program_.SettingsFile().ReadString(kMainSection, QStringLiteral("LastOpened"), {});
    if (!last.isEmpty()) {
        OpenContestLog(last);
    } else {
        // Without a remembered log the session enters the no-log state, and the log menus are
        // disabled.
        program_.Session().EnterNoLogState();
        UpdateMenusForLogState();
    }
    // After the last log: while its mirror is open, the library is the one beside the mirror.
    if (const QString problem = program_.OpenLibrary(); problem.isEmpty()) {
        partialWindow_->AttachLibrary(&program_.Tables().TableLib());
    } else {
        logForm_->ShowStatus(problem);
    }
    // The options are loaded and applied before the radio and keyer start.
    options_->LoadOptions();
    options_->ApplyOptions();
    program_.StartRadio();
    program_.Keyer().Start();
    // The global hot key is registered only when the setting asks for it. A failure is reported
    // with its reason and does not stop start-up.
    if (settings_.Boolean(setting::BringToCallGlobaly)) {
        QString why;
        if (!hotKey_->Register(&why)) {
            logForm_->ShowStatus(why);
        }
    }
    entry_.SetEntryMode(EntryLine::EntryMode::Normal);
    logForm_->ClearEntry();
    FocusCallField();
}

void T_Orvanto::OpenContestLog(const QString& contestFile) {
    QString path = contestFile;
    // With no file given, the user picks one; a cancelled dialog leaves the open log untouched.
    if (path.isEmpty()) {
        path = QFileDialog::getOpenFileName(this, QStringLiteral("Open vhf contest"),
                                            program_.Session().CurrentFile(),
                                            QStringLiteral("Vhf contest (*.vhf)"));
        if (path.isEmpty()) {
            FocusCallField();
            return;
        }
    }
    // The current log is detached before Open, whether or not the new one then opens.
    DetachLog();
    AfterOpen(program_.Session().Open(path), path);
}

void T_Orvanto::AfterOpen(const ContestSession::Outcome& outcome, const QString& contestFile) {
    // Open's message is shown whenever there is one, on success as well as on failure.
    if (!outcome.message.isEmpty()) {
        ShowMessage(outcome.message);
    }
    // Only a log that did open is attached, reported on and added to the recent list; the menus
    // and captions are refreshed either way.
    if (program_.LogOpen()) {
        for (const QString& problem : program_.AttachOpenedLog()) {
            logForm_->ShowStatus(problem);
        }
        recent_.Add(contestFile);
        RefreshRecentMenu();
    }
    UpdateMenusForLogState();
    RefreshCaptions();
    FocusCallField();
}

void T_Orvanto::NewContest(const QString& contestFile) {
    // The dialog starts in the current contest's folder, or in the program directory when no
    // contest file is set.
    const QString path =
        contestFile.isEmpty()
            ? AskContestFileToSave(QStringLiteral("Start new vhf contest"),
                                   program_.Session().CurrentFile().isEmpty()
                                       ? ProgramDirectory()
                                       : QFileInfo(program_.Session().CurrentFile()).absolutePath())
            : contestFile;
    if (path.isEmpty()) {
        FocusCallField();
        return;
    }
    // These are the files of a log already under that name; the user must agree before a new
    // contest takes their place.
    const QStringList existing = ContestSession::ExistingLogFiles(path);
    if (!existing.isEmpty() && !AskYesNo(TakenNameQuestion(existing, kNewOnTakenName))) {
        FocusCallField();
        return;
    }
    // Until the header is confirmed nothing changes: the open log stays open, every file stays.
    const bool loadDefaults = settings_.Boolean(setting::LoadDefaults);
    ContestHeader header = program_.Session().NewHeader(loadDefaults, DefaultsFilePath());
    if (!EditHeader(header)) {
        FocusCallField();
        return;
    }
    DetachLog();
    const ContestSession::Outcome started =
        program_.Session().StartNew(path, !existing.isEmpty(), loadDefaults, DefaultsFilePath());
    if (!started.ok) {
        ShowMessage(started.message);
        UpdateMenusForLogState();
        RefreshCaptions();
        FocusCallField();
        return;
    }
    AfterOpen(program_.Session().FinishNew(path, header), path);
}

// The save dialog of New and Save As; empty when cancelled. Its own overwrite question would
// name the contest file alone: the callers ask about every file of the log.
QString T_Orvanto::AskContestFileToSave(const QString& title, const QString& folder) {
    QFileDialog dialog(this, title, folder, kContestFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A name typed without a suffix gets .vhf: "field" becomes "field.vhf".
    dialog.setDefaultSuffix(QStringLiteral("vhf"));
    // A cancelled dialog, or one with no selection, returns an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

void T_Orvanto::SaveContestAs(const QString& contestFile) {
    // Without an open log, Save As does nothing.
    if (!program_.Session().LogOpen()) {
        return;
    }
    const QString path =
        contestFile.isEmpty()
            ? AskContestFileToSave(QStringLiteral("Save vhf contest as"),
                                   QFileInfo(program_.Session().CurrentFile()).absolutePath())
            : contestFile;
    if (path.isEmpty()) {
        FocusCallField();
        return;
    }
    // Saving onto the current file returns at once, without asking and without refocusing.
    if (path == program_.Session().CurrentFile()) {
        return;
    }
    if (const QStringList existing = ContestSession::ExistingLogFiles(path);
        !existing.isEmpty() && !AskYesNo(TakenNameQuestion(existing, kSaveAsOnTakenName))) {
        FocusCallField();
        return;
    }
    // The program state is taken while the log is still attached and is handed to SaveAs after the
    // detach.
    const ProgramState state = program_.CurrentProgramState();
    DetachLog();
    AfterOpen(program_.Session().SaveAs(path, state), path);
}

void T_Orvanto::WriteNotes(const QString& notesFile) {
    if (!program_.Session().LogOpen()) {
        return;
    }
    QString path = notesFile;
    if (path.isEmpty()) {
        // Through the Import/Export menu's file dialog, which tests answer.
        const QFileInfo contest(program_.Session().CurrentFile());
        // The suggested name is the contest file's, with .txt: /logs/field.vhf gives
        // /logs/field.txt, and completeBaseName keeps inner dots, so a.b.vhf gives a.b.txt.
        path = exchange_->ChooseFile(
            {QString(),
             contest.absolutePath() + u'/' + contest.completeBaseName() + QStringLiteral(".txt"),
             QStringLiteral("Notes text file (*.txt)"), QStringLiteral("txt"), true});
        if (path.isEmpty()) {
            FocusCallField();
            return;
        }
    }
    // Read through a table object of its own, so an open edit and the log's cursor stay as
    // they are.
    QStringList lines;
    try {
        Table band(program_.Engine());
        const QFileInfo dataFile(DataFileOf(program_.Session().CurrentFile()));
        OpenLogTable(band, dataFile.absolutePath(), dataFile.fileName());
        // Only the current band's rows are selected. The table object ends with the try block.
        SelectBand(band, entry_.Band());
        lines = NotesLines(program_.Session().Header(), entry_.Band(), band);
    } catch (const DbError& error) {
        ShowMessage(error.Message());
        return;
    }
    // A write error is shown, and in either case the focus goes back to the call field.
    if (const QString error = WriteNotesFile(path, lines); !error.isEmpty()) {
        ShowMessage(error);
    }
    FocusCallField();
}

void T_Orvanto::DetachLog() {
    // Open, New, Save As and reload all go through here before the session changes files.
    program_.DetachLog();
}

// After an import: every view re-reads the log, the scores are counted again and the header's
// changes show.
void T_Orvanto::ReloadLog() {
    if (!program_.LogOpen()) {
        return;
    }
    // The status line is kept and shown again afterwards, because AfterOpen may write its own
    // lines there.
    const QString status = logForm_->StatusMessage();
    // The program state is saved while the log is still attached, before it is detached and
    // reopened.
    program_.SaveProgramState();
    DetachLog();
    const QString contestFile = program_.Session().CurrentFile();  // Open lets go of it
    AfterOpen(program_.Session().Open(contestFile), contestFile);
    logForm_->ShowStatus(status);
}

void T_Orvanto::UpdateMenusForLogState() {
    // With no log open, the log menus, the Log item, the log form and Save As are all disabled;
    // opening a log enables them again.
    const bool open = program_.Session().LogOpen();
    for (QMenu* menu : logMenus_) {
        menu->menuAction()->setEnabled(open);
    }
    logDock_->MenuItem()->setEnabled(open);
    logForm_->setEnabled(open);
    Action(QStringLiteral("SaveAs1"))->setEnabled(open);
}

void T_Orvanto::RefreshRecentMenu() {
    const QStringList& entries = recent_.Entries();
    for (int i = 0; i < recentActions_.size(); ++i) {
        QAction* item = recentActions_[i];
        const bool used = i < entries.size();
        // "&" would become an accelerator; doubled it shows as itself.
        item->setText(used ? QString(entries[i]).replace(u'&', QStringLiteral("&&")) : QString());
        item->setVisible(used);
    }
    // The separator shows only when there is at least one recent entry.
    recentSeparator_->setVisible(!entries.isEmpty());
}

void T_Orvanto::RefreshCaptions() {
    QApplication::setApplicationName(QStringLiteral("Orvanto"));
    // With no contest file, the titles keep what they had.
    if (program_.Session().CurrentFile().isEmpty()) {
        return;
    }
    const IniFile contest(program_.Session().CurrentFile());
    // The main title is the contest's TName from its General section, then the path, the program
    // name and the credit.
    const QString caption =
        contest.ReadString(QStringLiteral("General"), QStringLiteral("TName"), QString()) +
        QStringLiteral(" (") + program_.Session().CurrentFile() + QStringLiteral(") - Orvanto") +
        kAuthorCredit;
    // The title is set only when it changed.
    if (windowTitle() != caption) {
        setWindowTitle(caption);
    }
    if (program_.Session().LogOpen()) {
        // The log window's title is today's UTC date in the locale's short form, the header's Call
        // and WWL_sent, and the operator.
        const QString logCaption =
            QLocale().toString(QDateTime::currentDateTimeUtc().date(), QLocale::ShortFormat) +
            QStringLiteral(", ") + program_.Session().Header().Call + QStringLiteral(" - ") +
            program_.Session().Header().WWL_sent + QStringLiteral(" op. ") + entry_.Operator();
        logForm_->setWindowTitle(logCaption);
        logDock_->setWindowTitle(logCaption);
    }
}

void T_Orvanto::FocusCallField() {
    logForm_->FocusCallField();
}

void T_Orvanto::TogglePostContest(bool on) {
    // Checking the item switches the entry line to post-contest mode and shows the print menu;
    // unchecking returns to Normal and hides it.
    entry_.SetEntryMode(on ? EntryLine::EntryMode::PostContest : EntryLine::EntryMode::Normal);
    printMenu_->menuAction()->setVisible(on);
}

void T_Orvanto::LockView(bool locked) {
    // Every dock group in groups_ is locked or unlocked together.
    for (TKavloDockGroup* group : groups_) {
        group->SetLocked(locked);
    }
}

// Closing the main window ends the program whatever else is open: an edit under way is
// abandoned (the QSO stays as it was), everything is saved, and the other windows go too, so
// that none of them keeps the program running.
void T_Orvanto::closeEvent(QCloseEvent* event) {
    logForm_->Escape();
    logForm_->StoreGridLayout();
    SaveOnExit();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible()) {
            window->hide();
        }
    }
    event->accept();
}

// What the program keeps between runs: the program state in the contest file, the recent
// files, the last opened file and the window layout.
void T_Orvanto::SaveOnExit() {
    // Runs once: closeEvent and the destructor both call it.
    if (saved_) {
        return;
    }
    saved_ = true;
    program_.SaveProgramState();
    IniFile& settingsFile = program_.SettingsFile();
    // IniFile::Batch is opened here, and Finish is called after the last write.
    IniFile::Batch batch(settingsFile);
    recent_.Write(settingsFile);
    // LastOpened is written only when there is a current file, so a run without a log keeps the
    // previous value.
    if (!program_.Session().CurrentFile().isEmpty()) {
        settingsFile.WriteString(kMainSection, QStringLiteral("LastOpened"),
                                 program_.Session().CurrentFile());
    }
    for (const TKavloDockGroup* group : groups_) {
        SaveGroupPlacement(settings_, *group, *this);
    }
    clock_->WriteSettings(settings_);
    SaveNetworkWindows();
    SaveStatisticsWindow();
    // The dock state is stored after each group's own placement.
    SaveDockState(settings_, *this);
    // The place is kept as the first program's, so programs started beside it do not creep
    // further across the screen from run to run.
    SaveFormPlacement(settings_, QStringLiteral("_Orvanto"), *this, nullptr, instanceOffset_);
    batch.Finish();
}

}  // namespace orvanto
