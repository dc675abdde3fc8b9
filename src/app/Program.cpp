/*
 * Runs one contest session without its windows. It attaches an opened log to the search, the
 * mirror store, the band scores and the entry line. It also opens the reference library, saves the
 * entry line's state into the contest file, runs backup ticks and starts the radio. Attaching
 * collects problems and carries on rather than stopping at the first one. Detaching releases the
 * search, the entry line, the mirror and the statistics table.
 */
#include "app/Program.h"

#include "db/DbError.h"
#include "log/BandRecount.h"
#include "log/ContestRules.h"
#include "platform/ProgramDirectory.h"
#include "reference/ReferenceLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orvanto {

// Delegates to the two-argument constructor with the program directory's settings file and scratch
// folder.
Program::Program() : Program(SettingsFilePath(), TempDirectory()) {}

// The publisher gets the settings file's folder and the scratch folder, each ending with a
// separator.
Program::Program(const QString& settingsFile, const QString& tempDirectory)
    : settingsFile_(settingsFile),
      engine_(tempDirectory),
      publisher_({settings_, contest_, session_, entry_,
                  WithTrailingSeparator(QFileInfo(settingsFile).absolutePath()),
                  WithTrailingSeparator(tempDirectory)}) {
    entry_.SetCallLookup(&lookup_);
}

// The log is released before the library is taken from the search, and the session enters its
// no-log state last.
Program::~Program() {
    // The engine and the entry line let go of the log before the tables close.
    DetachLog();
    search_.SetLibDataSet(nullptr);
    session_.EnterNoLogState();
}

QStringList Program::AttachOpenedLog() {
    QStringList problems;
    // With no log open, an empty list is returned and nothing is attached.
    if (!session_.LogOpen()) {
        return problems;
    }
    // A mirror that cannot be opened is reported, but attaching goes on.
    if (!store_.OpenMirror(settings_.Text(setting::BackupDirectory))) {
        problems << QStringLiteral("The mirror table VHFBaza.dat could not be opened");
    }
    try {
        // If the search rejects the partial-call table, it is left without any log dataset.
        search_.SetLogDataSet(&partialTable_);
    } catch (const DbError& error) {
        search_.SetLogDataSet(nullptr);
        problems << error.Message();
    }
    CountWorkedBands(problems);
    const ProgramState& state = session_.StoredState();
    entry_.SetOperator(state.activeOperator);
    entry_.AttachLog(
        {&store_, &tables_.TekmovanjeTable(), &contest_, state.activeBand, state.activeMode},
        session_.Header(), session_.Applied());
    // The database window's query shows the whole log.
    try {
        tables_.SelectLogQuery();
    } catch (const DbError& error) {
        problems << error.Message();
    }
    return problems;
}

void Program::DetachLog() {
    search_.SetLogDataSet(nullptr);
    entry_.DetachLog();
    store_.CloseMirror();
    tables_.CloseStatistika();
}

// The search lets go of the library before the table is reopened. On failure the table is closed
// and the message is returned; on success the string is empty.
QString Program::OpenLibrary() {
    search_.SetLibDataSet(nullptr);
    Table& library = tables_.TableLib();
    const QString directory =
        store_.MirrorOpen() ? store_.BackupTable().DatabaseName() : ProgramDirectory();
    try {
        OpenLibraryTable(library, directory);
    } catch (const DbError& error) {
        library.Close();
        return error.Message();
    }
    return {};
}

// The totals of every worked band, counted from the log; each band's CQ frequency and the
// frequency last heard on it stay.
void Program::CountWorkedBands(QStringList& problems) {
    // Every band from 1 to kBandCount is reset before the recount, and the contest type code is
    // taken from the applied settings so the recount uses the matching rules.
    for (int index = 1; index <= kBandCount; ++index) {
        contest_.Band(index).Reset();
    }
    contest_.ContestTypeCode = session_.Applied().contestTypeCode;
    const QFileInfo dataFile(DataFileOf(session_.CurrentFile()));
    problems << RecountBands(contest_, engine_, dataFile.absolutePath(), dataFile.fileName(),
                             session_.Applied().bands, RulesForCode(contest_.ContestTypeCode),
                             session_.Header().LetnicaLicence);
}

// The entry line takes whatever header the session holds afterwards, whether the update succeeded
// or was refused.
ContestSession::Outcome Program::UpdateHeader(const ContestHeader& header) {
    const ContestSession::Outcome outcome = session_.UpdateHeader(header);
    entry_.ApplyHeader(session_.Header(), session_.Applied());
    return outcome;
}

ProgramState Program::CurrentProgramState() const {
    ProgramState state;
    state.activeBand = entry_.BandPosition();
    // A negative mode position (no mode selected) is stored as 0.
    state.activeMode = std::max(entry_.ModePosition(), 0);
    state.activeOperator = entry_.Operator();
    return state;
}

void Program::SetOperator(const QString& call) {
    entry_.SetOperator(call);
}

// With no log open there is nothing to write, which counts as success.
bool Program::SaveProgramState() {
    if (!session_.LogOpen()) {
        return true;
    }
    IniFile contest(session_.CurrentFile());
    return session_.WriteProgramState(contest, CurrentProgramState());
}

// The backup gets the backup folder and the contest file's folder and base name. The first
// callback writes the program state into the copied contest file, and the second keeps events
// processed while the backup runs. With no log open, nothing is backed up and the error is empty.
QString Program::RunBackup() {
    if (!session_.LogOpen()) {
        return {};
    }
    const QFileInfo file(session_.CurrentFile());
    const BackupOutcome outcome = RunPeriodicBackup(
        store_, settings_.Text(setting::BackupDirectory), file.absolutePath(),
        file.completeBaseName(),
        [this](const QString& path) {
            IniFile copy(path);
            return session_.WriteProgramState(copy, CurrentProgramState());
        },
        [] { QCoreApplication::processEvents(); });
    return outcome.error;
}

// The CAT port is set up before the station is connected. The link is switched on last, and only
// when the LinkOn setting is true.
void Program::StartRadio() {
    radio_.ApplyPortSetup();
    radio_.ConnectStation();
    if (settings_.Boolean(setting::LinkOn)) {
        radio_.SwitchLink(true);
    }
}

}  // namespace orvanto
