/*
 * Keeps the log table and an optional mirror table in step: each append or edit goes to the log
 * first and then to the mirror, and a mirror failure is returned as text rather than thrown.
 * BeginEditQso must run before SaveEditedQso so the mirror row to change is chosen; mirrorEdit_
 * and mirrorRowId_ carry that choice between the two calls and are reset by CloseMirror and once a
 * save gets past the log. RunPeriodicBackup copies the log and the contest file into the backup
 * folder through the store.
 */
#include "log/LogStore.h"

#include "db/DbError.h"
#include "db/TableEngine.h"
#include "log/BaseCall.h"
#include "platform/ProgramDirectory.h"

#include <QDir>
#include <QFileInfo>

namespace orvanto {

namespace {

const QString kMirrorName = QStringLiteral("VHFBaza");

// Columns are set by position, so ToValues must list the values in the table's field order.
void WriteAll(Table& table, const QsoRecord& qso) {
    const QVariantList values = qso.ToValues();
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        table.SetValue(i, values[i]);
    }
}

// Posts the pending row, or cancels the edit and rethrows.
void PostOrCancel(Table& table) {
    try {
        table.Post();
    } catch (...) {
        table.Cancel();
        throw;
    }
}

}  // namespace

// A canonical path is empty for a path that does not exist; then the cleaned absolute paths are
// compared instead.
bool SameDirectory(const QString& a, const QString& b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty()) {
        return canonicalA == canonicalB;
    }
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

LogStore::LogStore(Table& log, TableEngine& engine) : log_(log), mirror_(engine) {}

bool LogStore::OpenMirror(const QString& backupDirectory) {
    CloseMirror();
    // Nothing to open counts as success: an inactive log, the log's own folder, or a folder
    // without the mirror table returns true with the mirror left closed.
    if (!log_.Active() || SameDirectory(backupDirectory, log_.DatabaseName()) ||
        !log_.Engine().Exists(backupDirectory, kMirrorName)) {
        return true;
    }
    mirror_.SetDatabaseName(backupDirectory);
    mirror_.SetTableName(kMirrorName);
    try {
        mirror_.Open();
    } catch (const DbError&) {
        return false;
    }
    return true;
}

void LogStore::CloseMirror() {
    mirror_.Close();
    // Drops any pending edit choice, since its row id belongs to the closed table.
    mirrorEdit_ = MirrorEdit::None;
}

LogStore::AppendResult LogStore::AppendQso(QsoRecord qso) {
    qso.BaseCall = MakeBaseCall(qso.Call);
    // The log first: a QSO it refuses must not stay behind in the mirror, where typing it
    // again would store it twice.
    log_.AppendRecord(qso.ToValues());
    AppendResult result;
    if (MirrorOpen()) {
        // The mirror is a second copy: a QSO it refuses is still in the log.
        try {
            mirror_.AppendRecord(qso.ToValues());
        } catch (const DbError& error) {
            result.mirrorError = error.Message();
        }
    }
    return result;
}

void LogStore::BeginEditQso() {
    mirrorEdit_ = MirrorEdit::None;
    if (!MirrorOpen()) {
        return;
    }
    // Numbers count per band: the mirror's copy of the QSO is the row with its band and number.
    mirror_.Refresh();
    const bool found = mirror_.Locate(
        QStringLiteral("%1;%2").arg(QLatin1String(qso::Band), QLatin1String(qso::Sent_QSO_number)),
        {log_.AsString(qso::BandPos), log_.AsInteger(qso::Sent_QSO_numberPos)});
    mirrorEdit_ = found ? MirrorEdit::EditCurrent : MirrorEdit::InsertNew;
    // The row id is kept so that SaveEditedQso can find the same row after a refresh, even if
    // other rows have moved.
    mirrorRowId_ = found ? mirror_.RowId() : 0;
}

LogStore::AppendResult LogStore::SaveEditedQso(QsoRecord qso) {
    qso.BaseCall = MakeBaseCall(qso.Call);
    // The log first, as for an append: an edit the log refuses leaves the mirror as it was and
    // the mirror's choice of row stands for the next attempt.
    log_.Edit();
    try {
        WriteAll(log_, qso);
    } catch (...) {
        // Cancels so the log is not left in edit state when a value cannot be set.
        log_.Cancel();
        throw;
    }
    PostOrCancel(log_);
    AppendResult result;
    if (MirrorOpen() && mirrorEdit_ != MirrorEdit::None) {
        try {
            if (mirrorEdit_ == MirrorEdit::EditCurrent) {
                mirror_.Refresh();
                if (!mirror_.LocateRowId(mirrorRowId_)) {
                    throw DbError(DbError::Kind::NotFound,
                                  QStringLiteral("The mirror table no longer holds QSO %1")
                                      .arg(qso.Sent_QSO_number));
                }
                mirror_.Edit();
            } else {
                mirror_.Insert();
            }
            WriteAll(mirror_, qso);
            PostOrCancel(mirror_);
        } catch (const DbError& error) {
            result.mirrorError = error.Message();
        }
    }
    // Reached only when the log accepted the edit; a later save without a new BeginEditQso leaves
    // the mirror untouched.
    mirrorEdit_ = MirrorEdit::None;
    return result;
}

void LogStore::CopyLog(const QString& directory, const QString& name) {
    log_.CopyTable(directory, name);
}

BackupOutcome RunPeriodicBackup(LogStore& store, const QString& backupDirectory,
                                const QString& logDirectory, const QString& logName,
                                const std::function<bool(const QString&)>& writeContestFile,
                                const std::function<void()>& processEvents) {
    BackupOutcome outcome;
    const QString base = TableEngine::BaseName(logName);
    if (backupDirectory.isEmpty() || SameDirectory(backupDirectory, logDirectory) ||
        !QFileInfo(backupDirectory).isDir() ||
        !QFileInfo::exists(TableEngine::DataFile(logDirectory, base)) || !store.Log().Active()) {
        return outcome;
    }
    outcome.ran = true;
    const QString target = WithTrailingSeparator(backupDirectory);
    // Two passes: for base "CONTEST" the table and its ".vhf" file are written as "CONTEST" and
    // then as "CONTESTTMP"; the first failure ends the tick with ran still true.
    for (const QString& name : {base, base + QStringLiteral("TMP")}) {
        try {
            store.CopyLog(target, name);
        } catch (const DbError& error) {
            outcome.error = error.Message();
            return outcome;
        }
        if (!writeContestFile(target + name + QStringLiteral(".vhf"))) {
            outcome.error = QStringLiteral("Cannot write %1").arg(target + name + ".vhf");
            return outcome;
        }
        // Events run once, between the two copies.
        if (processEvents && name == base) {
            processEvents();
        }
    }
    return outcome;
}

}  // namespace orvanto
