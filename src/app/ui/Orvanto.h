#pragma once

#include "app/ContestSession.h"
#include "app/Program.h"
#include "app/RecentList.h"
#include "log/ui/LogForm.h"
#include "reference/ui/Statistika.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QDockWidget;
class QMenu;
class QToolButton;

namespace orvanto {

class ConsoleSpeaker;
class T_Clock;
class T_DBF;
class T_Frequencies;
class TKavloDockGroup;
class T_Options;
class T_PortSetup;
class T_Keyer;
class T_AddSpot;
class T_BandMap;
class T_ChatForm;
class T_DXCluster;
class T_PacketSpots;
class T_KeyerStatus;
class T_MultiplierWindow;
class T_PartialCallSearch;
class T_QSOMap;
class T_ShortStatistics;
class TExchangeCommands;
class TGlobalHotKey;

// The main window: speed buttons and the main menu over the dock site of the tool windows. It
// creates the windows over the program's parts, keeps menus, tool bar, docking and placement,
// and connects what one window asks of another.
class T_Orvanto : public QMainWindow {
    Q_OBJECT

public:
    explicit T_Orvanto(Program& program, QWidget* parent = nullptr);
    ~T_Orvanto() override;

    // The start-up after every window exists: the last contest log, the library, the tables of
    // the database window, the options, the port setup and the radio link; then the entry line
    // is cleared.
    void Start();
    // A second program running beside the first (instance 1, 2, ...) opens a title bar lower
    // and to the right, not exactly on top of it.
    void MoveForInstance(int instance);

    // File menu operations; the dialogs ask the operator unless a path is given.
    void OpenContestLog(const QString& contestFile);
    void NewContest(const QString& contestFile = {});
    void SaveContestAs(const QString& contestFile = {});
    void WriteNotes(const QString& notesFile = {});

    void RefreshCaptions();
    void FocusCallField();

    const ContestSession& Session() const { return program_.Session(); }
    T_LogForm& LogForm() const { return *logForm_; }
    const TRecentList& RecentFiles() const { return recent_; }
    QMenu* RecentMenuOwner() const { return fileMenu_; }
    QAction* Action(const QString& objectName) const;
    TKavloDockGroup* LogDock() const { return logDock_; }
    TExchangeCommands& Exchange() const { return *exchange_; }
    T_PartialCallSearch& PartialCallWindow() const { return *partialWindow_; }
    T_Options& Options() const { return *options_; }
    T_PortSetup& PortSetup() const { return *portSetup_; }
    T_Statistika& Statistika() const { return *statistika_; }
    // Tab visibility and antenna angle of the statistics window from the settings (also read
    // each time the window is shown).
    void ApplyStatisticsOptions();

    // Replaces the message box of the operator messages (tests record them).
    std::function<void(const QString&)> ShowMessage;
    // The user-information dialog over a header; false when it was cancelled.
    std::function<bool(ContestHeader&)> EditHeader;
    // A question with the answers Yes and No (No the default); true for Yes.
    std::function<bool(const QString&)> AskYesNo;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildSpeedButtons();
    void BuildLogWindow();
    void BuildPartialCallWindow();
    // A tool window's dock group: its settings section, its size at a first start, its
    // placement restored.
    TKavloDockGroup* AddToolGroup(const QString& section, QWidget* window, QSize firstSize);
    void BuildToolWindows();
    void BuildRadioDialogs();
    void ConnectRadio();
    void ConnectKeyer();
    // What applying the options hands to the main window's own windows (OrvantoOptions.cpp).
    void ConnectOptions();
    // The network's windows and buttons (OrvantoNetwork.cpp).
    using SpeedButtonMaker =
        std::function<QToolButton*(const char* name, const QString& text, const QString& hint)>;
    void BuildNetworkWindows();
    void BuildClusterButtons(const SpeedButtonMaker& button);
    void ConnectNetwork();
    void ApplyNetworkOptions();
    void EnableClusterButtons();
    void SaveNetworkWindows();
    // The multiplier window, the short statistics and the QSO map (OrvantoSmallWindows.cpp).
    void BuildSmallWindows();
    void ConnectSmallWindows();
    // The statistics window (OrvantoStatistics.cpp).
    void BuildStatistics();
    void ShowStatistics();
    void SaveStatisticsWindow();
    void TakeSpot(const QString& call, double kHz, const QString& modeHint);
    void AddManualSpot();
    void AnnounceSpot();
    void AnnounceSelectedQso();
    void Announce(double kHz, const QString& call);
    void SendSkedInfo();
    void SendSkedInfoOfSelectedQso();
    void SendSked(const QString& call, const QString& remarks);
    void KeyerCommand(T_LogForm::KeyerCommand command);
    void DetachLog();
    void ReloadLog();
    void ConnectLogWindow();
    void UpdateMenusForLogState();
    void RefreshRecentMenu();
    void AfterOpen(const ContestSession::Outcome& outcome, const QString& contestFile);
    QString AskContestFileToSave(const QString& title, const QString& folder);
    void TogglePostContest(bool on);
    void LockView(bool locked);
    void SaveOnExit();

    Program& program_;
    Settings& settings_;
    EntryLine& entry_;
    std::unique_ptr<T_DBF> dbf_;
    std::unique_ptr<ConsoleSpeaker> speaker_;
    TRecentList recent_;
    bool saved_ = false;

    QList<TKavloDockGroup*> groups_;  // every tool window, for placement and Lock view
    // How far MoveForInstance moved the main window from its stored place.
    QPoint instanceOffset_;
    bool firstStart_ = false;
    TKavloDockGroup* logDock_ = nullptr;
    T_LogForm* logForm_ = nullptr;
    TKavloDockGroup* partialDock_ = nullptr;
    T_Clock* clock_ = nullptr;
    TKavloDockGroup* clockGroup_ = nullptr;
    T_Frequencies* frequencies_ = nullptr;
    TKavloDockGroup* frequenciesGroup_ = nullptr;
    T_KeyerStatus* keyerStatus_ = nullptr;
    T_BandMap* bandMap_ = nullptr;
    TKavloDockGroup* bandMapGroup_ = nullptr;
    T_PacketSpots* packetSpots_ = nullptr;
    TKavloDockGroup* packetSpotsGroup_ = nullptr;
    T_ChatForm* chat_ = nullptr;
    TKavloDockGroup* chatGroup_ = nullptr;
    std::unique_ptr<T_DXCluster> clusterWindow_;
    // A window of its own, not a child: its keys (Esc, Space, Alt+S) belong to it alone.
    std::unique_ptr<T_Statistika> statistika_;
    T_AddSpot* skedDialog_ = nullptr;
    QToolButton* dxcButton_ = nullptr;
    QToolButton* shDxButton_ = nullptr;
    QToolButton* spotButton_ = nullptr;
    TKavloDockGroup* keyerStatusGroup_ = nullptr;
    T_MultiplierWindow* multiplierWindow_ = nullptr;
    TKavloDockGroup* multiplierGroup_ = nullptr;
    T_ShortStatistics* shortStatistics_ = nullptr;
    TKavloDockGroup* shortStatisticsGroup_ = nullptr;
    T_QSOMap* qsoMap_ = nullptr;
    TKavloDockGroup* qsoMapGroup_ = nullptr;
    T_PartialCallSearch* partialWindow_ = nullptr;
    TExchangeCommands* exchange_ = nullptr;
    TGlobalHotKey* hotKey_ = nullptr;
    T_Options* options_ = nullptr;
    T_PortSetup* portSetup_ = nullptr;
    T_Keyer* keyerSettings_ = nullptr;
    bool manualPtt_ = false;
    QMenu* fileMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    QList<QAction*> recentActions_;
    QList<QMenu*> logMenus_;  // enabled only while a log is open
    QMenu* printMenu_ = nullptr;
    QAction* publishAction_ = nullptr;  // the "PUBLISH" speed button's place in the tool bar
};

}  // namespace orvanto
