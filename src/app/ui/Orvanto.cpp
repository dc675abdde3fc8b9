#include "app/ui/Orvanto.h"

#include "app/NotesFile.h"
#include "app/ui/AboutBox.h"
#include "app/ui/Clock.h"
#include "app/ui/DataForm.h"
#include "app/ui/ExchangeCommands.h"
#include "app/ui/Frequencies.h"
#include "app/ui/GlobalHotKey.h"
#include "app/ui/KavloDockGroup.h"
#include "app/ui/KeyboardShortcuts.h"
#include "app/ui/LogWindowBinding.h"
#include "app/ui/Operator.h"
#include "app/ui/SetDateTime.h"
#include "db/DbError.h"
#include "log/LogTable.h"
#include "log/Score.h"
#include "log/ui/DBF.h"
#include "log/ui/KavloDBGrid.h"
#include "log/ui/LogForm.h"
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

const QString kMainSection = QStringLiteral("Main");
const QString kAuthorCredit = QStringLiteral(" - contest logging for Linux");
const QString kContestFilter = QStringLiteral("VHF contest (*.vhf)");

}  // namespace

T_Orvanto::T_Orvanto(QWidget* parent)
    : QMainWindow(parent),
      settingsFile_(SettingsFilePath()),
      engine_(TempDirectory()),
      dbf_(std::make_unique<T_DBF>(engine_)) {
    setObjectName(QStringLiteral("_Orvanto"));
    QApplication::setApplicationName(QStringLiteral("Orvanto"));
    setWindowTitle(QStringLiteral("Orvanto") + kAuthorCredit);
    ShowMessage = [this](const QString& text) {
        QMessageBox::information(this, QStringLiteral("Orvanto"), text);
    };
    EditHeader = [this](ContestHeader& header) {
        T_DataForm form(DefaultsFilePath(), this);
        form.SetHeader(header);
        if (form.exec() != QDialog::Accepted) {
            return false;
        }
        header = form.Header();
        return true;
    };
    session_ = std::make_unique<ContestSession>(
        engine_, LogTables{dbf_->TekmovanjeTable(), logWindowTable_, partialTable_});
    speaker_ = std::make_unique<ConsoleSpeaker>([] { QApplication::beep(); });
    hotKey_ = new TGlobalHotKey(this);
    connect(hotKey_, &TGlobalHotKey::Activated, this, [this] {
        show();
        raise();
        activateWindow();
        logForm_->Escape();
    });
    dbf_->setWindowTitle(QStringLiteral("DBF"));
    dbf_->SetLogFormTable(&logWindowTable_);

    firstStart_ = !settingsFile_.SectionExists(QStringLiteral("LogForm"));
    if (firstStart_) {
        resize(1000, 620);
    } else {
        RestoreFormPlacement(settings_, QStringLiteral("_Orvanto"), *this);
    }
    BuildLogWindow();
    BuildPartialCallWindow();
    BuildToolWindows();
    exchange_ =
        new TExchangeCommands(TExchangeCommands::Parts{engine_, settings_, *session_, contest_,
                                                       logWindowTable_, *dbf_, *logForm_, search_},
                              this);
    connect(exchange_, &TExchangeCommands::LogChanged, this, &T_Orvanto::ReloadLog);
    BuildMenus();
    BuildSpeedButtons();
    // The program's own entry font, when it is installed beside the settings.
    const QString fontFile = ProgramDirectory() + QStringLiteral("Z93I.TTF");
    if (QFile::exists(fontFile) && QFontDatabase::addApplicationFont(fontFile) >= 0) {
        logForm_->SetEntryFontFamily(QStringLiteral("Z93I"));
    }
    connect(dbf_.get(), &T_DBF::Closed, this,
            [this] { Action(QStringLiteral("DBF1"))->setChecked(false); });
    ConnectLogWindow();
    recent_.Read(settingsFile_);
    RefreshRecentMenu();
}

T_Orvanto::~T_Orvanto() {
    SaveOnExit();
    // The engine lets go of the log before the tables close.
    DetachLog();
    partialWindow_->AttachLibrary(nullptr);
    session_->EnterNoLogState();
}

void T_Orvanto::BuildLogWindow() {
    logForm_ = new T_LogForm(settings_);
    logForm_->SetCallLookup(&lookup_);
    logForm_->SetToneGenerator(speaker_.get());
    logForm_->SetDateTimeDialog(
        [this](QDate& date, QTime& time) { return T_SetDateTime::Ask(date, time, this); });
    logDock_ = new TKavloDockGroup(QStringLiteral("LogForm"), logForm_, this);
    groups_.append(logDock_);
    // A first start shows the log window docked, with room to type.
    if (firstStart_) {
        addDockWidget(Qt::TopDockWidgetArea, logDock_);
        logDock_->show();
    } else {
        RestoreGroupPlacement(settings_, *logDock_, *this);
    }
}

void T_Orvanto::BuildToolWindows() {
    clock_ = new T_Clock;
    clock_->ReadSettings(settings_);
    clockGroup_ = new TKavloDockGroup(QStringLiteral("Clock"), clock_, this);
    groups_.append(clockGroup_);
    RestoreGroupPlacement(settings_, *clockGroup_, *this);
    connect(logForm_, &T_LogForm::ClockTicked, this,
            [this](const QString& number, const QString& time) {
                if (clock_->isVisible()) {
                    clock_->SetLines(number, time);
                }
            });
    frequencies_ = new T_Frequencies;
    frequencies_->ApplyOptions(settings_);
    frequenciesGroup_ = new TKavloDockGroup(QStringLiteral("Frequencies"), frequencies_, this);
    groups_.append(frequenciesGroup_);
    RestoreGroupPlacement(settings_, *frequenciesGroup_, *this);
    RestoreDockState(settings_, *this);
    for (TKavloDockGroup* group : groups_) {
        RestoreAlwaysOnTop(settings_, *group);
    }
}

void T_Orvanto::BuildPartialCallWindow() {
    partialWindow_ = new T_PartialCallSearch(search_);
    partialDock_ = new TKavloDockGroup(QStringLiteral("ParitalCallSearch"), partialWindow_, this);
    groups_.append(partialDock_);
    RestoreGroupPlacement(settings_, *partialDock_, *this);
    connect(partialWindow_, &T_PartialCallSearch::CallChosen, this, [this](const QString& call) {
        logForm_->CallField()->setText(call);
        FocusCallField();
    });
    connect(partialWindow_, &T_PartialCallSearch::StatusText, logForm_, &T_LogForm::ShowStatus);
}

QAction* T_Orvanto::Action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

void T_Orvanto::BuildMenus() {
    const auto add = [this](QMenu* menu, const char* name, const QString& caption, auto slot,
                            const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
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
    for (int i = 0; i < TRecentList::kMaximum; ++i) {
        QAction* item = fileMenu_->addAction(QString());
        item->setObjectName(QStringLiteral("Recent%1").arg(i));
        connect(item, &QAction::triggered, this, [this, i] {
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
    logMenus_.append(exchange);

    printMenu_ = menuBar()->addMenu(QStringLiteral("&Print"));
    printMenu_->addAction(QStringLiteral("QSL Cards"))->setObjectName(QStringLiteral("QSLCards1"));
    printMenu_->menuAction()->setVisible(false);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    const auto toggle = [view](TKavloDockGroup* group, const char* name, const QString& caption) {
        QAction* item = group->MenuItem();
        item->setText(caption);
        item->setObjectName(QString::fromLatin1(name));
        view->addAction(item);
    };
    toggle(logDock_, "Log1", QStringLiteral("Log"));
    inert(view, "BandMap1", QStringLiteral("Band Map"));
    toggle(partialDock_, "Partialcallsearch1", QStringLiteral("Partial call search"));
    inert(view, "Statistics1", QStringLiteral("Statistics"));
    inert(view, "CWVoicekeyerstatus1", QStringLiteral("CW/Voice keyer status"));
    inert(view, "PacketSpots1", QStringLiteral("PacketSpots"));
    inert(view, "PacketwindowDXCluster1", QStringLiteral("Packet window - DXCluster"));
    inert(view, "Chatwindow1", QStringLiteral("Chat window"));
    add(
        view, "Keyboardshortcuts1", QStringLiteral("Keyboard shortcuts"),
        [this] {
            T_KeyboardShortcuts(this).exec();
            FocusCallField();
        },
        QKeySequence(Qt::ALT | Qt::Key_H));
    toggle(clockGroup_, "Clock1", QStringLiteral("Clock"));
    inert(view, "Shortstatistics1", QStringLiteral("Short statistics"));
    inert(view, "QSOMap1", QStringLiteral("QSO Map"));
    toggle(frequenciesGroup_, "Frequencies1", QStringLiteral("Frequencies"));
    QAction* postContest =
        add(view, "PostContest1", QStringLiteral("PostContest"), &T_Orvanto::TogglePostContest);
    postContest->setCheckable(true);
    QAction* lock = add(view, "Lockview1", QStringLiteral("Lock view"), &T_Orvanto::LockView);
    lock->setCheckable(true);
    inert(view, "Multiplierwindow1", QStringLiteral("Multiplier window"));
    logMenus_.append(view);

    QMenu* database = menuBar()->addMenu(QStringLiteral("&Database"));
    add(database, "Refresh1", QStringLiteral("Refresh"), [this] {
        if (session_->LogOpen()) {
            logWindowTable_.Refresh();
            logForm_->Grid()->SyncToTable();
        }
    });
    QAction* dbf = add(database, "DBF1", QStringLiteral("View DBF"),
                       [this](bool on) { dbf_->setVisible(on); });
    dbf->setCheckable(true);

    // Shown nowhere; their shortcuts work all the same.
    QMenu* keyer = new QMenu(QStringLiteral("Keyer"), this);
    for (int n = 1; n <= 10; ++n) {
        QAction* f = keyer->addAction(QStringLiteral("F%1").arg(n));
        f->setObjectName(QStringLiteral("F%1").arg(n));
        f->setShortcut(QKeySequence(static_cast<int>(Qt::Key_F1) + n - 1));
        QAction* sf = keyer->addAction(QStringLiteral("SF%1").arg(n));
        sf->setObjectName(QStringLiteral("SF%1").arg(n));
        sf->setShortcut(QKeySequence(Qt::SHIFT | static_cast<Qt::Key>(Qt::Key_F1 + n - 1)));
    }
    QAction* escape =
        add(keyer, "Escape1", QStringLiteral("Escape"), [this] { logForm_->Escape(); });
    escape->setShortcut(Qt::Key_Escape);
    addActions(keyer->actions());

    QMenu* settingsMenu = menuBar()->addMenu(QStringLiteral("&Settings"));
    add(settingsMenu, "UserData1", QStringLiteral("User data"), [this] {
        ContestHeader header = session_->Header();
        if (EditHeader(header) && !session_->UpdateHeader(header)) {
            ShowMessage(QStringLiteral("Cannot write %1").arg(session_->CurrentFile()));
        }
        RefreshCaptions();
        FocusCallField();
    });
    inert(settingsMenu, "Portsetup1", QStringLiteral("Port setup"));
    inert(settingsMenu, "CWkeyer1", QStringLiteral("CW/SSB keyer"));
    inert(settingsMenu, "Options1", QStringLiteral("Options"));
    logMenus_.append(settingsMenu);

    QMenu* shortcuts = new QMenu(QStringLiteral("Shortucts"), this);
    QAction* toCall =
        add(shortcuts, "oCallField1", QStringLiteral("ToCallField"), &T_Orvanto::FocusCallField);
    toCall->setShortcut(Qt::Key_F12);
    addActions(shortcuts->actions());

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, "About1", QStringLiteral("About"),
        [this] { QMessageBox::about(this, QStringLiteral("About"), windowTitle()); });
}

void T_Orvanto::BuildSpeedButtons() {
    auto* panel = addToolBar(QStringLiteral("Shortcuts"));
    panel->setObjectName(QStringLiteral("PanelShortcuts"));
    panel->setMovable(false);
    panel->setFloatable(false);
    panel->setIconSize(QSize(16, 16));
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
        if (!session_->LogOpen()) {
            return;
        }
        const int band = BandIndex(logForm_->BandField()->currentText());
        try {
            ResetBand(contest_, band);
            RecalculateBand(contest_, band, &logWindowTable_,
                            RulesForCode(session_->Applied().contestTypeCode),
                            session_->Header().LetnicaLicence, std::nullopt);
        } catch (const DbError& error) {
            logForm_->ShowStatus(error.Message());
        }
        logForm_->Grid()->SyncToTable();
        logForm_->ShowScore();
        FocusCallField();
    });
    button("SpeedBtn_Statistics", QStringLiteral("STAT"), QStringLiteral("Show statistics"))
        ->setEnabled(false);
    button("SpeedButton1", QStringLiteral("CQ FREQ"), QString())->setEnabled(false);
    button("SpeedBtn_CAT", QStringLiteral("CAT"), QStringLiteral("Enable CIV interfacing"))
        ->setEnabled(false);
    QToolButton* dxc = button("SpeedBtn_DXCluster", QStringLiteral("DXC"),
                              QStringLiteral("Connect to DX cluster"));
    QPalette red = dxc->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    dxc->setPalette(red);
    dxc->setEnabled(false);
    button("SpeedBtn_DXClSHDX", QStringLiteral("SH/DX"), QStringLiteral("Send SH/DX to DXCluster"))
        ->setEnabled(false);
    button("SpeedBtn_SPOT", QStringLiteral("SPOT"), QString())->setEnabled(false);
    button("SpeedBtn_Publish", QStringLiteral("PUBLISH"), QString());
    // Shown only while results are published, which is not offered yet.
    panel->actions().back()->setVisible(false);
}

void T_Orvanto::ConnectLogWindow() {
    connect(logForm_, &T_LogForm::QuitRequested, this, &QWidget::close);
    connect(logForm_, &T_LogForm::OperatorDialogRequested, this, [this] {
        if (T_Operator::Ask(operator_, this)) {
            logForm_->SetActiveOperator(operator_);
            RefreshCaptions();
        }
    });
    connect(logForm_, &T_LogForm::WebSearchRequested, this,
            [](const QUrl& url) { QDesktopServices::openUrl(url); });
    connect(logForm_, &T_LogForm::PostContestChanged, this, [this](bool on) {
        QAction* item = Action(QStringLiteral("PostContest1"));
        item->setChecked(on);
        printMenu_->menuAction()->setVisible(on);
    });
    connect(logForm_, &T_LogForm::BackupDue, this, [this] {
        if (!session_->LogOpen()) {
            return;
        }
        const QFileInfo file(session_->CurrentFile());
        const BackupOutcome outcome = RunPeriodicBackup(
            store_, settings_.Text(setting::BackupDirectory), file.absolutePath(),
            file.completeBaseName(),
            [this](const QString& path) {
                IniFile copy(path);
                return session_->WriteProgramState(copy, CurrentProgramState());
            },
            [] { QCoreApplication::processEvents(); });
        if (!outcome.error.isEmpty()) {
            logForm_->ShowStatus(outcome.error);
        }
    });
    connect(logForm_, &T_LogForm::BandChanged, this, [this](const QString& band) {
        if (session_->LogOpen()) {
            try {
                dbf_->SelectBandQuery(band);
            } catch (const DbError& error) {
                logForm_->ShowStatus(error.Message());
            }
        }
    });
}

void T_Orvanto::Start() {
    logForm_->SetEntryMode(T_LogForm::EntryMode::Opening);
    for (const QString& problem : dbf_->OpenTables()) {
        logForm_->ShowStatus(problem);
    }
    const QString last = settingsFile_.ReadString(kMainSection, QStringLiteral("LastOpened"), {});
    if (!last.isEmpty()) {
        OpenContestLog(last);
    } else {
        session_->EnterNoLogState();
        UpdateMenusForLogState();
    }
    if (dbf_->TableLib().Active()) {
        partialWindow_->AttachLibrary(&dbf_->TableLib());
    }
    logForm_->ApplyOptions();
    if (settings_.Boolean(setting::BringToCallGlobaly)) {
        QString why;
        if (!hotKey_->Register(&why)) {
            logForm_->ShowStatus(why);
        }
    }
    logForm_->SetEntryMode(T_LogForm::EntryMode::Normal);
    logForm_->ClearEntry();
    FocusCallField();
}

void T_Orvanto::OpenContestLog(const QString& contestFile) {
    QString path = contestFile;
    if (path.isEmpty()) {
        path = QFileDialog::getOpenFileName(this, QStringLiteral("Open vhf contest"),
                                            session_->CurrentFile(),
                                            QStringLiteral("Vhf contest (*.vhf)"));
        if (path.isEmpty()) {
            FocusCallField();
            return;
        }
    }
    DetachLog();
    AfterOpen(session_->Open(path), path);
}

void T_Orvanto::AfterOpen(const ContestSession::Outcome& outcome, const QString& contestFile) {
    if (!outcome.message.isEmpty()) {
        ShowMessage(outcome.message);
    }
    if (session_->LogOpen()) {
        if (!store_.OpenMirror(settings_.Text(setting::BackupDirectory))) {
            logForm_->ShowStatus(
                QStringLiteral("The mirror table VHFBaza.dat could not be opened"));
        }
        partialWindow_->AttachLog(&partialTable_);
        operator_ = session_->StoredState().activeOperator;
        logForm_->SetActiveOperator(operator_);
        RecountBands();
        logForm_->AttachLog(LogFormContext(*session_, store_, contest_, logWindowTable_));
        recent_.Add(contestFile);
        RefreshRecentMenu();
    }
    UpdateMenusForLogState();
    RefreshCaptions();
    FocusCallField();
}

void T_Orvanto::NewContest(const QString& contestFile) {
    const QString path =
        contestFile.isEmpty()
            ? AskContestFileToSave(QStringLiteral("Start new vhf contest"),
                                   session_->CurrentFile().isEmpty()
                                       ? ProgramDirectory()
                                       : QFileInfo(session_->CurrentFile()).absolutePath())
            : contestFile;
    if (path.isEmpty()) {
        FocusCallField();
        return;
    }
    DetachLog();
    const ContestSession::Outcome started = session_->StartNew(
        path, true, settings_.Boolean(setting::LoadDefaults), DefaultsFilePath());
    if (!started.ok) {
        ShowMessage(started.message);
        UpdateMenusForLogState();
        return;
    }
    ContestHeader header = session_->Header();
    EditHeader(header);
    AfterOpen(session_->FinishNew(path, header), path);
}

// The save dialog of New and Save As; empty when cancelled.
QString T_Orvanto::AskContestFileToSave(const QString& title, const QString& folder) {
    QFileDialog dialog(this, title, folder, kContestFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("vhf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

void T_Orvanto::SaveContestAs(const QString& contestFile) {
    if (!session_->LogOpen()) {
        return;
    }
    const QString path =
        contestFile.isEmpty()
            ? AskContestFileToSave(QStringLiteral("Save vhf contest as"),
                                   QFileInfo(session_->CurrentFile()).absolutePath())
            : contestFile;
    if (path.isEmpty()) {
        FocusCallField();
        return;
    }
    if (path == session_->CurrentFile()) {
        return;
    }
    const ProgramState state = CurrentProgramState();
    DetachLog();
    AfterOpen(session_->SaveAs(path, state), path);
}

void T_Orvanto::WriteNotes(const QString& notesFile) {
    if (!session_->LogOpen()) {
        return;
    }
    QString path = notesFile;
    if (path.isEmpty()) {
        const QFileInfo contest(session_->CurrentFile());
        path = QFileDialog::getSaveFileName(
            this, QString(),
            contest.absolutePath() + u'/' + contest.completeBaseName() + QStringLiteral(".txt"),
            QStringLiteral("Notes text file (*.txt)"));
        if (path.isEmpty()) {
            FocusCallField();
            return;
        }
    }
    const QStringList lines =
        NotesLines(session_->Header(), logForm_->BandField()->currentText(), logWindowTable_);
    logWindowTable_.Last();
    logForm_->Grid()->SyncToTable();
    if (!WriteNotesFile(path, lines)) {
        ShowMessage(QStringLiteral("Cannot write %1").arg(path));
    }
    FocusCallField();
}

void T_Orvanto::DetachLog() {
    partialWindow_->DetachLog();
    logForm_->DetachLog();
    store_.CloseMirror();
}

// The totals of every worked band, counted from the log.
void T_Orvanto::RecountBands() {
    contest_ = TContest{};
    contest_.ContestTypeCode = session_->Applied().contestTypeCode;
    const ContestRules& rules = RulesForCode(contest_.ContestTypeCode);
    const QFileInfo dataFile(DataFileOf(session_->CurrentFile()));
    for (const QString& band : session_->Applied().bands) {
        Table counter(engine_);
        try {
            OpenLogTable(counter, dataFile.absolutePath(), dataFile.fileName());
            SelectBand(counter, band);
            RecalculateBand(contest_, BandIndex(band), &counter, rules,
                            session_->Header().LetnicaLicence, std::nullopt);
        } catch (const DbError& error) {
            logForm_->ShowStatus(error.Message());
        }
    }
}

// After an import: every view re-reads the log, the scores are counted again and the header's
// changes show.
void T_Orvanto::ReloadLog() {
    if (!session_->LogOpen()) {
        return;
    }
    const QString status = logForm_->StatusText()->text();
    {
        IniFile contest(session_->CurrentFile());
        session_->WriteProgramState(contest, CurrentProgramState());
    }
    DetachLog();
    const QString contestFile = session_->CurrentFile();  // Open lets go of the current file
    AfterOpen(session_->Open(contestFile), contestFile);
    logForm_->ShowStatus(status);
}

ProgramState T_Orvanto::CurrentProgramState() const {
    ProgramState state;
    state.activeBand = std::max(logForm_->BandField()->currentIndex(), 0);
    state.activeMode = std::max(logForm_->ModeField()->currentIndex(), 0);
    state.activeOperator = operator_;
    return state;
}

void T_Orvanto::UpdateMenusForLogState() {
    const bool open = session_->LogOpen();
    for (QMenu* menu : logMenus_) {
        menu->menuAction()->setEnabled(open);
    }
    logDock_->toggleViewAction()->setEnabled(open);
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
    recentSeparator_->setVisible(!entries.isEmpty());
}

void T_Orvanto::RefreshCaptions() {
    QApplication::setApplicationName(QStringLiteral("Orvanto"));
    if (session_->CurrentFile().isEmpty()) {
        return;
    }
    const IniFile contest(session_->CurrentFile());
    const QString caption =
        contest.ReadString(QStringLiteral("General"), QStringLiteral("TName"), QString()) +
        QStringLiteral(" (") + session_->CurrentFile() + QStringLiteral(") - Orvanto") +
        kAuthorCredit;
    if (windowTitle() != caption) {
        setWindowTitle(caption);
    }
    if (session_->LogOpen()) {
        const QString logCaption =
            QLocale().toString(QDateTime::currentDateTimeUtc().date(), QLocale::ShortFormat) +
            QStringLiteral(", ") + session_->Header().Call + QStringLiteral(" - ") +
            session_->Header().WWL_sent + QStringLiteral(" op. ") + operator_;
        logForm_->setWindowTitle(logCaption);
        logDock_->setWindowTitle(logCaption);
    }
}

void T_Orvanto::FocusCallField() {
    if (logForm_->isVisible() && logForm_->CallField()->isEnabled()) {
        logForm_->CallField()->setFocus(Qt::OtherFocusReason);
    }
}

void T_Orvanto::TogglePostContest(bool on) {
    logForm_->SetEntryMode(on ? T_LogForm::EntryMode::PostContest : T_LogForm::EntryMode::Normal);
    printMenu_->menuAction()->setVisible(on);
}

void T_Orvanto::LockView(bool locked) {
    const QDockWidget::DockWidgetFeatures features = locked ? QDockWidget::DockWidgetClosable
                                                            : QDockWidget::DockWidgetClosable |
                                                                  QDockWidget::DockWidgetMovable |
                                                                  QDockWidget::DockWidgetFloatable;
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
        dock->setFeatures(features);
    }
}

void T_Orvanto::closeEvent(QCloseEvent* event) {
    logForm_->Escape();
    if (logForm_->Mode() == T_LogForm::EntryMode::Normal) {
        logForm_->Grid()->StoreLayout();
    }
    SaveOnExit();
    event->accept();
}

// What the program keeps between runs: the program state in the contest file, the recent
// files, the last opened file and the window layout.
void T_Orvanto::SaveOnExit() {
    if (saved_) {
        return;
    }
    saved_ = true;
    if (session_->LogOpen()) {
        IniFile contest(session_->CurrentFile());
        session_->WriteProgramState(contest, CurrentProgramState());
    }
    IniFile::Batch batch(settingsFile_);
    recent_.Write(settingsFile_);
    if (!session_->CurrentFile().isEmpty()) {
        settingsFile_.WriteString(kMainSection, QStringLiteral("LastOpened"),
                                  session_->CurrentFile());
    }
    for (const TKavloDockGroup* group : groups_) {
        SaveGroupPlacement(settings_, *group, *this);
    }
    clock_->WriteSettings(settings_);
    SaveDockState(settings_, *this);
    SaveFormPlacement(settings_, QStringLiteral("_Orvanto"), *this);
    batch.Finish();
}

}  // namespace orvanto
