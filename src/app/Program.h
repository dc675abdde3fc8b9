#pragma once

#include "app/ContestSession.h"
#include "app/KeyerLink.h"
#include "app/NetworkLink.h"
#include "app/PartialCallLookup.h"
#include "app/ResultPublisher.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/Contest.h"
#include "log/DatabaseTables.h"
#include "log/EntryLine.h"
#include "log/LogStore.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "radio/RadioLink.h"
#include "reference/PartialCallSearch.h"

#include <QObject>
#include <QStringList>

namespace orvanto {

// One run of the program without its windows: the settings file, the table engine, every table
// object, the contest session, the log store, the scores, the partial-call search and the entry
// line. The GUI program and orvanto-cli build one; windows get references to its parts, show
// their state and forward the operator's commands.
class Program : public QObject {
    Q_OBJECT
public:
    // The settings file and the scratch folder of the program directory.
    Program();
    // Given places, for tests.
    Program(const QString& settingsFile, const QString& tempDirectory);
    ~Program() override;

    IniFile& SettingsFile() { return settingsFile_; }
    Settings& ProgramSettings() { return settings_; }
    TableEngine& Engine() { return engine_; }
    DatabaseTables& Tables() { return tables_; }
    Table& LogWindowTable() { return logWindowTable_; }
    Table& PartialCallTable() { return partialTable_; }
    ContestSession& Session() { return session_; }
    const ContestSession& Session() const { return session_; }
    LogStore& Store() { return store_; }
    TContest& Contest() { return contest_; }
    PartialCallSearch& Search() { return search_; }
    CallLookup& Lookup() { return lookup_; }
    EntryLine& Entry() { return entry_; }
    const EntryLine& Entry() const { return entry_; }
    RadioLink& Radio() { return radio_; }
    KeyerLink& Keyer() { return keyer_; }
    NetworkLink& Network() { return network_; }
    ResultPublisher& Publisher() { return publisher_; }

    // The contest log the session has just opened reaches the store (its mirror), the scores
    // (every worked band counted) and the entry line. Returns what went wrong on the way.
    QStringList AttachOpenedLog();
    // Lets go of the log before the session closes or opens another.
    void DetachLog();
    // Opens the reference library "vhfmstr" where it belongs: beside the mirror table while the
    // mirror is open, else in the program directory; a library missing there is created empty
    // (a fresh install has none). The partial-call search lets go of the library first. Empty
    // when the library is open, else what went wrong.
    QString OpenLibrary();
    bool LogOpen() const { return session_.LogOpen(); }

    // An edited header: written into the contest file and applied to the entry line at once.
    // Not ok, with the message for the operator, when the header cannot be applied (it is
    // refused) or the file could not be written.
    ContestSession::Outcome UpdateHeader(const ContestHeader& header);

    // What [Program] of the contest file keeps of the entry line.
    ProgramState CurrentProgramState() const;
    void SetOperator(const QString& call);
    // Writes [Program] and the header into the open contest file.
    bool SaveProgramState();

    // The radio link at start: the port setup's CAT port, then the station connected with the
    // link off, then switched on when it was on at the end of the last run.
    void StartRadio();

    // One tick of the periodic backup; the error, if any.
    QString RunBackup();

private:
    void CountWorkedBands(QStringList& problems);

    IniFile settingsFile_;
    Settings settings_{settingsFile_};
    TableEngine engine_;
    DatabaseTables tables_{engine_};
    Table logWindowTable_{engine_};
    Table partialTable_{engine_};
    ContestSession session_{engine_,
                            LogTables{tables_.TekmovanjeTable(), logWindowTable_, partialTable_}};
    LogStore store_{logWindowTable_, engine_};
    TContest contest_;
    PartialCallSearch search_;
    PartialCallLookup lookup_{search_};
    EntryLine entry_{settings_};
    RadioLink radio_{settings_, entry_};
    // After the radio: the keyer's thread ends before the station its paddle commands go to.
    KeyerLink keyer_{settings_, entry_, radio_, session_};
    NetworkLink network_{settings_, entry_, tables_, contest_, session_};
    // Last: it reads the settings, the session, the contest and the entry line above.
    ResultPublisher publisher_;
};

}  // namespace orvanto
