#pragma once

#include "db/Table.h"
#include "log/QsoRecord.h"

#include <QString>
#include <functional>

namespace orvanto {

// Writes QSOs to the log window's log table and to the mirror table "VHFBaza.dat", which the
// operator may place in the backup folder so that every QSO is also written to a second disk.
class LogStore {
public:
    LogStore(Table& log, TableEngine& engine);

    Table& Log() { return log_; }
    Table& BackupTable() { return mirror_; }
    bool MirrorOpen() const { return mirror_.Active(); }

    // After the log is opened: opens the mirror when "VHFBaza.dat" is in the backup folder and
    // that folder is not the log's own folder; closes it otherwise. False when the mirror is
    // there but could not be opened.
    bool OpenMirror(const QString& backupDirectory);
    void CloseMirror();

    struct AppendResult {
        // The mirror's error when the QSO reached the log but not the mirror; else empty.
        QString mirrorError;
    };
    // Appends the QSO to the log and then, once the log has taken it, to the mirror (when
    // open); BaseCall is derived from Call. Each table is on disk when the call returns. A
    // failure of the log (such as a key violation) throws DbError and leaves both tables as
    // they were.
    AppendResult AppendQso(QsoRecord qso);

    // Starts editing the QSO on which the log's cursor stands: the mirror's row with the same
    // band and Sent_QSO_number is edited, else a new mirror row will take the values.
    void BeginEditQso();
    // Writes the edited QSO into the log's current row and then into the mirror row chosen by
    // BeginEditQso. Throws DbError on a failure of the log, leaving both tables unchanged and
    // the mirror's row chosen for another attempt.
    AppendResult SaveEditedQso(QsoRecord qso);

    // A full copy of the open log table as directory/name.
    void CopyLog(const QString& directory, const QString& name);

private:
    Table& log_;
    Table mirror_;
    enum class MirrorEdit { None, EditCurrent, InsertNew };
    MirrorEdit mirrorEdit_ = MirrorEdit::None;
    qint64 mirrorRowId_ = 0;  // the mirror's copy of the QSO being edited
};

struct BackupOutcome {
    bool ran = false;  // false when the conditions for a backup did not hold
    QString error;     // what failed, when something did
};

// One tick of the periodic backup: when the backup folder differs from the log's folder, exists
// and the log's data file exists, copies the log table and the contest file into the backup
// folder under the log's name, lets pending events run, and does the same again under the
// log's name + "TMP". writeContestFile writes the contest file to the given path.
BackupOutcome RunPeriodicBackup(LogStore& store, const QString& backupDirectory,
                                const QString& logDirectory, const QString& logName,
                                const std::function<bool(const QString&)>& writeContestFile,
                                const std::function<void()>& processEvents);

// True when the two paths name the same folder.
bool SameDirectory(const QString& a, const QString& b);

}  // namespace orvanto
