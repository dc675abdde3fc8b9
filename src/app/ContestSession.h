#pragma once

#include "log/ContestHeader.h"

#include <QString>
#include <QStringList>

namespace orvanto {

class IniFile;
class Table;
class TableEngine;

// The three table objects a contest log is open in, in the order they are opened.
struct LogTables {
    Table& database;     // the database window's table
    Table& logWindow;    // the log window's table
    Table& partialCall;  // the partial-call search's table
};

// [Program] of a contest file: what the program restores when the log is opened again.
struct ProgramState {
    int activeBand = 0;  // index in the log window's band list
    int activeMode = 0;  // index in the log window's mode list
    QString activeOperator;
};

inline const QString kProgramVersion = QStringLiteral("Orvanto V1.0");
inline const QString kTableVersion = QStringLiteral("2.0");

// The contest log the program works on: the contest file "<name>.vhf" with the log table
// "<name>.dat"/".idx" beside it, the log-open state, and the File menu's operations on them.
class ContestSession {
public:
    ContestSession(TableEngine& engine, LogTables tables);

    const QString& CurrentFile() const { return currentFile_; }
    bool LogOpen() const { return logOpen_; }
    const ContestHeader& Header() const { return header_; }
    ContestHeader& Header() { return header_; }
    const AppliedHeader& Applied() const { return applied_; }
    const ProgramState& StoredState() const { return storedState_; }
    const LogTables& Tables() const { return tables_; }

    // Closes the three table objects; no log is open afterwards.
    void EnterNoLogState();

    struct Outcome {
        bool ok = false;
        // For the operator when not empty: "Error opening file!", "Sorry wrong contest file
        // version. Please upgrade!", the repair messages, or a header that could not be read.
        QString message;
    };
    // Opens the contest log of a contest file: checks, header read and applied, the three table
    // objects opened (with repair). A missing contest file gives no message. After a failed check
    // the path stays the current contest file (it is written as the last opened file). A worked
    // band's oscillator frequency that is not a number is taken as 0 and named in the message of
    // a log that opens.
    Outcome Open(const QString& contestFile);

    // The files of the contest log a contest file names that are on disk: "<name>.vhf",
    // "<name>.dat" and "<name>.idx", in this order. Any one of them makes the name taken.
    static QStringList ExistingLogFiles(const QString& contestFile);

    // The header a new contest log starts from: every field empty or at its default, with the
    // general and responsible-operator defaults of the defaults file when loadDefaults. Reads
    // the defaults file only; the open log stays as it is.
    ContestHeader NewHeader(bool loadDefaults, const QString& defaultsFile) const;

    // Starts a new contest log: closes the open one and takes NewHeader as the header to edit.
    // A name with any of its three files on disk is refused unless replaceExisting. No file is
    // touched: FinishNew, once the header is confirmed, deletes the old files (only when
    // StartNew was allowed to replace them), creates the log table and the contest file with
    // [Program] and the header, and opens the new log. Without FinishNew every file stays.
    Outcome StartNew(const QString& contestFile, bool replaceExisting, bool loadDefaults,
                     const QString& defaultsFile);
    Outcome FinishNew(const QString& contestFile, const ContestHeader& header);

    // Copies the open contest log to another contest file and opens the copy. Nothing happens
    // for the current file's own path or when no log is open.
    Outcome SaveAs(const QString& contestFile, const ProgramState& state);

    // Takes an edited header (the user-information dialog, an EDI import): applies it and
    // writes it into the contest file. A header that cannot be applied (an oscillator frequency
    // that is not a number) is refused with its error, and the current one stays, unwritten.
    // Not ok with a message also when the file could not be written (the header is taken).
    Outcome UpdateHeader(const ContestHeader& header);

    // Writes [Program] and the header into the file, when a log is open.
    bool WriteProgramState(IniFile& file, const ProgramState& state) const;

private:
    Outcome AttachTables(const QString& directory, const QString& tableName);

    TableEngine& engine_;
    LogTables tables_;
    QString currentFile_;
    bool logOpen_ = false;
    // The contest file whose existing files StartNew was allowed to replace.
    QString replaceAllowedFor_;
    ContestHeader header_;
    AppliedHeader applied_;
    ProgramState storedState_;
};

// "<folder>/<name>.dat" for a contest file "<folder>/<name>.vhf".
QString DataFileOf(const QString& contestFile);

}  // namespace orvanto
