/*
 * Opens, creates, copies and rewrites a contest log: the ini-style contest file, holding a
 * [Program] section and the header, and the log table "<name>.dat"/".idx" beside it. Open,
 * StartNew and FinishNew start by closing the three table objects. FinishNew and SaveAs end by
 * calling Open, so a new or copied log passes the same checks as one opened by hand. StartNew must
 * come before FinishNew: it records in replaceAllowedFor_ the one path whose files may be
 * replaced, and FinishNew uses that permission up. header_ and applied_ are replaced together, and
 * UpdateHeader replaces them only after ApplyHeader reports no error.
 */
#include "app/ContestSession.h"

#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/LogTable.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace orvanto {

namespace {

// The section that every read and write of the version fields and of the stored program state
// uses.
const QString kProgram = QStringLiteral("Program");

// completeBaseName drops only the last suffix, so "/logs/may.test.vhf" gives "/logs/may.test"; a
// bare name "may.vhf" has path "." and gives "./may".
QString WithoutExtension(const QString& path) {
    const QFileInfo info(path);
    return info.path() + u'/' + info.completeBaseName();
}

// The notes about the header first, then the message of opening the tables, one per line.
QString WithNotes(QStringList notes, const QString& message) {
    // An empty message adds no blank last line; with no notes and no message the result is empty.
    if (!message.isEmpty()) {
        notes << message;
    }
    return notes.join(u'\n');
}

QString AlreadyThere(const QStringList& files) {
    // One file gives "x.vhf already exists", two give "x.vhf, x.dat already exist".
    return files.size() == 1
               ? QStringLiteral("%1 already exists").arg(files.front())
               : QStringLiteral("%1 already exist").arg(files.join(QStringLiteral(", ")));
}

}  // namespace

QString DataFileOf(const QString& contestFile) {
    return WithoutExtension(contestFile) + QStringLiteral(".dat");
}

ContestSession::ContestSession(TableEngine& engine, LogTables tables)
    : engine_(engine), tables_(tables) {}

void ContestSession::EnterNoLogState() {
    logOpen_ = false;
    tables_.partialCall.Close();
    tables_.database.Close();
    tables_.logWindow.Close();
}

ContestSession::Outcome ContestSession::Open(const QString& contestFile) {
    // Cleared first, so a contest file that is not there leaves no current file; the empty outcome
    // is not ok and has no message.
    EnterNoLogState();
    currentFile_.clear();
    if (!QFileInfo(contestFile).isFile()) {
        return {};
    }
    // Set before the remaining checks, so every later failure keeps this path as the current file.
    currentFile_ = contestFile;
    const QString base = WithoutExtension(contestFile);
    // Both table files must exist; if either is missing, the contest file is not read at all.
    if (!QFile::exists(base + QStringLiteral(".dat")) ||
        !QFile::exists(base + QStringLiteral(".idx"))) {
        return {false, QStringLiteral("Error opening file!")};
    }
    const IniFile file(contestFile);
    // Exact text comparison: a file without [Program] reads as empty and fails here.
    if (file.ReadString(kProgram, QStringLiteral("Version"), QString()) != kProgramVersion) {
        return {false, QStringLiteral("Error opening file!")};
    }
    if (file.ReadString(kProgram, QStringLiteral("TableVersion"), QString()) != kTableVersion) {
        return {false, QStringLiteral("Sorry wrong contest file version. Please upgrade!")};
    }
    if (const ReadError error = ReadHeader(file, header_); !error.isEmpty()) {
        return {false, error};
    }
    // A typo in an oscillator frequency must not lock the operator out of the log.
    const QStringList headerNotes = ZeroUnreadableOscillatorFrequencies(header_);
    // Applied after the zeroing, so the oscillator frequencies that would make ApplyHeader refuse
    // the header are already 0; its error is not looked at here.
    applied_ = ApplyHeader(header_);
    // Negative stored indexes become 0, e.g. ActiveBand=-3 gives 0; an index past the end of a
    // list is not checked here.
    storedState_.activeBand =
        std::max(file.ReadInteger(kProgram, QStringLiteral("ActiveBand"), 0), 0);
    storedState_.activeMode =
        std::max(file.ReadInteger(kProgram, QStringLiteral("ActiveMode"), 0), 0);
    storedState_.activeOperator =
        file.ReadString(kProgram, QStringLiteral("ActiveOperator"), QString());
    // The table is named by its bare file name in the contest file's folder, e.g. "/logs/may.vhf"
    // opens "may.dat" in "/logs".
    Outcome outcome = AttachTables(QFileInfo(contestFile).absolutePath(),
                                   QFileInfo(base).fileName() + QStringLiteral(".dat"));
    // The header notes are put in front of the table message whether or not the tables opened.
    outcome.message = WithNotes(headerNotes, outcome.message);
    return outcome;
}

ContestSession::Outcome ContestSession::AttachTables(const QString& directory,
                                                     const QString& tableName) {
    QString message;
    // If any of the three fails to open, EnterNoLogState closes all of them again, so no log is
    // left half open.
    for (Table* table : {&tables_.database, &tables_.logWindow, &tables_.partialCall}) {
        const LogOpenResult result = OpenLogTable(*table, directory, tableName);
        // Only the last non-empty message is kept: a repair message from an earlier table is
        // overwritten by a later one.
        if (!result.message.isEmpty()) {
            message = result.message;
        }
        if (!result.opened) {
            EnterNoLogState();
            return {false, message};
        }
    }
    // Set only here, after all three tables have opened.
    logOpen_ = true;
    return {true, message};
}

QStringList ContestSession::ExistingLogFiles(const QString& contestFile) {
    const QString base = WithoutExtension(contestFile);
    QStringList existing;
    for (const QString& path :
         {contestFile, base + QStringLiteral(".dat"), base + QStringLiteral(".idx")}) {
        if (QFileInfo::exists(path)) {
            existing << path;
        }
    }
    return existing;
}

ContestHeader ContestSession::NewHeader(bool loadDefaults, const QString& defaultsFile) const {
    // Read from an empty contest file: every field takes its empty or default value; the city
    // stays as it was.
    ContestHeader header = header_;
    // The error ReadHeader returns is ignored: an empty file serves only to reset the fields.
    ReadHeader(IniFile(), header);
    if (loadDefaults) {
        const IniFile defaults(defaultsFile);
        // Only the general and responsible-operator values come from the defaults file; the
        // contest name is cleared and both dates are set to today's local date.
        ReadGeneral(defaults, header);
        header.ContestName.clear();
        header.DateStart = header.DateEnd = QDate::currentDate();
        ReadResponsibleOperator(defaults, header);
    }
    return header;
}

ContestSession::Outcome ContestSession::StartNew(const QString& contestFile, bool replaceExisting,
                                                 bool loadDefaults, const QString& defaultsFile) {
    EnterNoLogState();
    // Any earlier permission is dropped, so only the latest StartNew can allow a replace. A
    // refused start also leaves no log open, because the tables were already closed.
    replaceAllowedFor_.clear();
    const QStringList existing = ExistingLogFiles(contestFile);
    if (!existing.isEmpty() && !replaceExisting) {
        return {false, AlreadyThere(existing)};
    }
    // Recorded even when no file exists yet, so FinishNew may also replace a file that appears
    // while the header is edited.
    if (replaceExisting) {
        replaceAllowedFor_ = contestFile;
    }
    header_ = NewHeader(loadDefaults, defaultsFile);
    return {true, QString()};
}

ContestSession::Outcome ContestSession::FinishNew(const QString& contestFile,
                                                  const ContestHeader& header) {
    EnterNoLogState();
    // The permission holds only for the same path string and is used up here; a second FinishNew
    // without a new StartNew cannot replace.
    const bool replace = replaceAllowedFor_ == contestFile;
    replaceAllowedFor_.clear();
    // Asked again now: a file may have appeared while the header was edited.
    const QStringList existing = ExistingLogFiles(contestFile);
    if (!existing.isEmpty()) {
        if (!replace) {
            return {false, AlreadyThere(existing)};
        }
        const QFileInfo dataFile(DataFileOf(contestFile));
        // The results of the remove and of DeleteTable are not checked; the ExistingLogFiles check
        // that follows decides.
        QFile::remove(contestFile);
        engine_.DeleteTable(dataFile.absolutePath(), dataFile.fileName());
        // Creating over a table that is still there would keep its QSOs under the new header.
        if (const QStringList left = ExistingLogFiles(contestFile); !left.isEmpty()) {
            return {false, QStringLiteral("Cannot delete %1").arg(left.join(QStringLiteral(", ")))};
        }
    }
    try {
        // CreateLogTable reports failure by throwing, and the exception's text is passed on to the
        // operator.
        CreateLogTable(engine_, DataFileOf(contestFile));
    } catch (const std::exception& error) {
        return {false, QString::fromStdString(error.what())};
    }
    {
        IniFile file(contestFile);
        // The writes go through the batch; the result of Finish decides whether the contest file
        // counts as written.
        IniFile::Batch batch(file);
        file.WriteString(kProgram, QStringLiteral("Version"), kProgramVersion);
        file.WriteString(kProgram, QStringLiteral("TableVersion"), kTableVersion);
        WriteHeader(file, header);
        if (!batch.Finish()) {
            return {false, QStringLiteral("Cannot write %1").arg(contestFile)};
        }
    }
    // Reads back what was just written, with the same version checks and table opening as any
    // other open.
    return Open(contestFile);
}

ContestSession::Outcome ContestSession::UpdateHeader(const ContestHeader& header) {
    // Applied before anything is stored, so a refused header leaves header_ and applied_
    // untouched.
    AppliedHeader applied = ApplyHeader(header);
    if (!applied.error.isEmpty()) {
        return {false, applied.error};
    }
    header_ = header;
    applied_ = std::move(applied);
    // With no current file the header is kept in memory only and counts as success.
    if (currentFile_.isEmpty()) {
        return {true, QString()};
    }
    IniFile file(currentFile_);
    // If this write fails, header_ and applied_ already hold the new header.
    if (!WriteHeader(file, header_)) {
        return {false, QStringLiteral("Cannot write %1").arg(currentFile_)};
    }
    return {true, QString()};
}

ContestSession::Outcome ContestSession::SaveAs(const QString& contestFile,
                                               const ProgramState& state) {
    // Returns the empty outcome: not ok, and no message.
    if (!logOpen_ || contestFile == currentFile_) {
        return {};
    }
    {
        // WriteProgramState adds TableVersion, the program state and the current header to the
        // Version written here.
        IniFile file(contestFile);
        IniFile::Batch batch(file);
        file.WriteString(kProgram, QStringLiteral("Version"), kProgramVersion);
        WriteProgramState(file, state);
        if (!batch.Finish()) {
            return {false, QStringLiteral("Cannot write %1").arg(contestFile)};
        }
    }
    const QFileInfo target(DataFileOf(contestFile));
    try {
        // Copies the log window's table as "<name>.dat" beside the new contest file; CopyTable
        // reports failure by throwing.
        tables_.logWindow.CopyTable(target.absolutePath(), target.fileName());
    } catch (const std::exception& error) {
        return {false, QString::fromStdString(error.what())};
    }
    // Opening the copy makes it the current file and closes the old log's tables.
    return Open(contestFile);
}

bool ContestSession::WriteProgramState(IniFile& file, const ProgramState& state) const {
    // With no log open the file is left untouched and success is reported.
    if (!logOpen_) {
        return true;
    }
    IniFile::Batch batch(file);
    file.WriteString(kProgram, QStringLiteral("Version"), kProgramVersion);
    file.WriteString(kProgram, QStringLiteral("TableVersion"), kTableVersion);
    // Negative indexes are stored as 0, as they are when Open reads them back.
    file.WriteInteger(kProgram, QStringLiteral("ActiveBand"), std::max(state.activeBand, 0));
    file.WriteInteger(kProgram, QStringLiteral("ActiveMode"), std::max(state.activeMode, 0));
    file.WriteString(kProgram, QStringLiteral("ActiveOperator"), state.activeOperator);
    WriteHeader(file, header_);
    return batch.Finish();
}

}  // namespace orvanto
