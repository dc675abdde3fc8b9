/*
 * Tests LogStore and the log-table functions on real table files in a temporary folder: appends,
 * edits, per-band numbering, duplicate keys, the mirror in a backup folder, damaged or tampered
 * logs, and the periodic backup. The fixture creates and opens a log named contest in logs/.
 * LogStore writes through that Table and, once OpenMirror finds a VHFBaza table in another folder,
 * repeats each append and edit there. An edit is BeginEditQso, then a record read from the
 * dataset, then SaveEditedQso. A refusal by the log throws DbError and reaches neither table,
 * while a mirror refusal comes back in the result.
 */
#include "db/DbError.h"
#include "db/Sqlite.h"
#include "db/TableEngine.h"
#include "log/LogStore.h"
#include "log/LogTable.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <tuple>

using namespace orvanto;

namespace {

// Fills every compared field with fixed values; only band, number, call and minute vary. A
// different minute is enough to give the same band, number and call a new key, since the primary
// index covers Date, Time, Band, Sent_QSO_number and Call.
QsoRecord Qso(const QString& band, int number, const QString& call, int minute = 0) {
    QsoRecord qso;
    qso.Date = QDate(2024, 3, 9);
    qso.Time = QTime(7, minute);
    qso.Band = band;
    qso.Freq = QStringLiteral("3550");
    qso.Sent_QSO_number = number;
    qso.Call = call;
    qso.Mode = QStringLiteral("CW");
    qso.Sent_RST = QStringLiteral("599");
    qso.Received_RST = QStringLiteral("599");
    qso.Received_Exchange = QStringLiteral("72");
    qso.QSO_points = 2;
    qso.Operator = QStringLiteral("Q0OP");
    qso.Last_updated = QDateTime(QDate(2024, 3, 9), QTime(8, 0, 1));
    return qso;
}

// Band names as the Band field stores them; the comma form is kept as written.
const QString k35 = QStringLiteral("3,5 MHz");
const QString k144 = QStringLiteral("144 MHz");

}  // namespace

class LogStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log and the backup live in sibling folders, so the rules that refuse the log's own
        // folder can be tested.
        logDir_ = root_.path() + QStringLiteral("/logs/");
        backupDir_ = root_.path() + QStringLiteral("/backup/");
        QDir().mkpath(logDir_);
        QDir().mkpath(backupDir_);
        // The table must exist as contest.dat before OpenLogTable can open it by folder and base
        // name.
        CreateLogTable(engine_, logDir_ + QStringLiteral("contest.dat"));
        ASSERT_TRUE(OpenLogTable(log_, logDir_, QStringLiteral("contest")).opened);
    }

    // Places a mirror table in the backup folder, as the operator does.
    void PlaceMirror() { CreateLogTable(engine_, backupDir_ + QStringLiteral("VHFBaza.dat")); }

    // Opens a separate Table on the mirror for each count, so the result does not depend on where
    // the store's mirror cursor stands.
    int MirrorCount() {
        Table mirror(engine_);
        mirror.SetDatabaseName(backupDir_);
        mirror.SetTableName(QStringLiteral("VHFBaza"));
        mirror.Open();
        return mirror.RecordCount();
    }

    QTemporaryDir root_;
    QString logDir_;
    QString backupDir_;
    // Declaration order matters: root_ must exist before engine_ takes its path, and log_ and
    // store_ are built from the members above them.
    TableEngine engine_{root_.path() + QStringLiteral("/Temp")};
    Table log_{engine_};
    LogStore store_{log_, engine_};
};

TEST_F(LogStoreTest, LogTableHasTheQsoFieldsAndIndexes) {
    // The table has 25 fields, from Date to Last_updated, and 5 indexes; the empty name in the
    // loop below is the unnamed primary index.
    ASSERT_EQ(log_.Fields().size(), 25u);
    EXPECT_EQ(log_.Fields().front().name, "Date");
    EXPECT_EQ(log_.Fields().back().name, "Last_updated");
    EXPECT_EQ(log_.Indexes().size(), 5u);
    for (const char* index : {"ByCall", "ByBand", "ByWWL", "ByBaseCall", ""}) {
        EXPECT_NO_THROW(log_.SetIndexName(QString::fromLatin1(index))) << index;
    }
    // Creating it again leaves the rows alone.
    store_.AppendQso(Qso(k35, 1, "Q0AA"));
    CreateLogTable(engine_, logDir_ + QStringLiteral("contest.dat"));
    // Refresh makes the open table read the file again before counting.
    log_.Refresh();
    EXPECT_EQ(log_.RecordCount(), 1);
}

TEST_F(LogStoreTest, AppendedQsoReadsBackWithAllFieldsAndItsBaseCall) {
    // The prefix and the /P suffix are expected to be stripped, leaving Q0XYZ as BaseCall, and
    // Remarks longer than 40 characters are cut to 40 when stored.
    QsoRecord qso = Qso(k35, 1, "QA/Q0XYZ/P");
    qso.Received_QSO_number = 17;
    qso.Remarks = QStringLiteral("a note that is longer than the forty characters of its field");
    store_.AppendQso(qso);
    log_.First();
    const QsoRecord stored = QsoRecord::FromDataset(log_);
    EXPECT_EQ(stored.BaseCall, "Q0XYZ");
    EXPECT_EQ(stored.Remarks, qso.Remarks.left(40));
    QsoRecord expected = qso;
    expected.BaseCall = "Q0XYZ";
    expected.Remarks = qso.Remarks.left(40);
    // Comparing whole records checks that every other field survives the round trip unchanged.
    EXPECT_EQ(stored, expected);
}

TEST_F(LogStoreTest, NumbersCountPerBandAndFollowDeletions) {
    // On a band with no QSOs the next number is 1.
    SelectBand(log_, k35);
    EXPECT_EQ(NextQsoNumber(log_), 1);
    store_.AppendQso(Qso(k35, 1, "Q0AA"));
    store_.AppendQso(Qso(k144, 1, "Q0BB"));
    // Numbers go in out of order (1, 3, 2) to show that reading follows the ByBand order by
    // number, not the order of insertion.
    store_.AppendQso(Qso(k35, 3, "Q0CC", 1));
    store_.AppendQso(Qso(k35, 2, "Q0DD", 2));
    SelectBand(log_, k35);
    EXPECT_EQ(NextQsoNumber(log_), 4);
    EXPECT_TRUE(log_.Eof());  // the cursor stands on the last row
    EXPECT_EQ(log_.AsString(u"Call"), "Q0CC");
    QStringList order;
    for (log_.First(); !log_.Eof(); log_.Next()) {
        order << log_.AsString(u"Call");
    }
    EXPECT_EQ(order, QStringList({"Q0AA", "Q0DD", "Q0CC"}));

    SelectBand(log_, k144);
    EXPECT_EQ(NextQsoNumber(log_), 2);
    // After QSO 1 is deleted, two rows numbered 2 and 3 remain, and the expected 3 equals the
    // band's row count plus one, as do 1, 4 and 2 above; so a new number can repeat an existing
    // one.
    SelectBand(log_, k35);
    log_.First();
    log_.Delete();
    EXPECT_EQ(NextQsoNumber(log_), 3);  // numbers may repeat after a deletion
}

TEST_F(LogStoreTest, KeyViolationLeavesTheLogUnchanged) {
    store_.AppendQso(Qso(k35, 1, "Q0AA"));
    try {
        // This carries the same date, time, band, number and call as the first QSO, which is the
        // log's whole primary key.
        store_.AppendQso(Qso(k35, 1, "Q0AA"));
        FAIL() << "the same QSO was stored twice";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::KeyViolation);
        EXPECT_TRUE(error.Message().contains("Q0AA"));
    }
    // The failed append is cancelled: the table is back in Browse and holds only the earlier row.
    EXPECT_EQ(log_.GetState(), Table::State::Browse);
    EXPECT_EQ(log_.RecordCount(), 1);
}

TEST_F(LogStoreTest, MirrorOpensOnlyWhenPlacedInAnotherFolder) {
    // OpenMirror returns true even when the folder holds no mirror table; MirrorOpen tells whether
    // a mirror was actually opened.
    EXPECT_TRUE(store_.OpenMirror(backupDir_));
    EXPECT_FALSE(store_.MirrorOpen());  // not placed yet
    CreateLogTable(engine_, logDir_ + QStringLiteral("VHFBaza.dat"));
    EXPECT_TRUE(store_.OpenMirror(logDir_));
    EXPECT_FALSE(store_.MirrorOpen());  // the log's own folder
    EXPECT_TRUE(store_.OpenMirror(root_.path() + QStringLiteral("/logs/../logs")));
    EXPECT_FALSE(store_.MirrorOpen());  // the same folder, spelt differently
    PlaceMirror();
    EXPECT_TRUE(store_.OpenMirror(backupDir_));
    EXPECT_TRUE(store_.MirrorOpen());
}

TEST_F(LogStoreTest, EveryAppendAndEditReachesTheMirror) {
    PlaceMirror();
    ASSERT_TRUE(store_.OpenMirror(backupDir_));
    store_.AppendQso(Qso(k35, 1, "Q0AA"));
    store_.AppendQso(Qso(k35, 2, "Q0BB", 1));
    EXPECT_EQ(MirrorCount(), 2);

    // An edit reaches the mirror's copy of the QSO, wherever the mirror's cursor stands.
    SelectBand(log_, k35);
    // Last on 3,5 MHz is QSO 2, Q0BB.
    log_.Last();
    // BeginEditQso must come before the dataset is read and the edited record is saved; the later
    // test shows it fixes which mirror row the save reaches.
    store_.BeginEditQso();
    QsoRecord edited = QsoRecord::FromDataset(log_);
    edited.Call = QStringLiteral("Q0BX");
    store_.SaveEditedQso(edited);
    EXPECT_EQ(MirrorCount(), 2);
    // BackupTable exposes the store's mirror Table, so Locate checks its rows directly.
    ASSERT_TRUE(store_.BackupTable().Locate("Call", {"Q0BX"}));

    // This second edit comes while the mirror's cursor still stands on the first edited row.
    log_.First();
    store_.BeginEditQso();
    edited = QsoRecord::FromDataset(log_);
    edited.Call = QStringLiteral("Q0AX");
    store_.SaveEditedQso(edited);
    EXPECT_EQ(MirrorCount(), 2);
    EXPECT_TRUE(store_.BackupTable().Locate("Call", {"Q0AX"}));
    log_.First();
    EXPECT_EQ(log_.AsString(u"Call"), "Q0AX");
    // BaseCall follows the edited call.
    EXPECT_EQ(log_.AsString(u"BaseCall"), "Q0AX");
}

// Numbers count per band, so two bands each have a QSO 1: an edit of one never overwrites the
// other's copy in the mirror. A QSO the mirror never saw gets a row of its own there.
TEST_F(LogStoreTest, AnEditReachesTheMirrorRowOfItsOwnBandAndNumber) {
    // Q0EARLY is logged before the mirror exists, so the mirror never holds it.
    store_.AppendQso(Qso(k144, 2, "Q0EARLY"));
    PlaceMirror();
    ASSERT_TRUE(store_.OpenMirror(backupDir_));
    store_.AppendQso(Qso(k144, 1, "Q0AA"));
    store_.AppendQso(Qso(k35, 1, "Q0BB", 1));

    for (const auto& [band, number, call] :
         {std::tuple{k144, 1, "Q0AX"}, std::tuple{k35, 1, "Q0BX"}, std::tuple{k144, 2, "Q0EX"}}) {
        SelectBand(log_, band);
        ASSERT_TRUE(log_.Locate("Sent_QSO_number", {number}));
        store_.BeginEditQso();
        QsoRecord edited = QsoRecord::FromDataset(log_);
        edited.Call = QString::fromLatin1(call);
        store_.SaveEditedQso(edited);
    }

    Table mirror(engine_);
    mirror.SetDatabaseName(backupDir_);
    mirror.SetTableName(QStringLiteral("VHFBaza"));
    mirror.Open();
    QStringList rows;
    for (mirror.First(); !mirror.Eof(); mirror.Next()) {
        rows << mirror.AsString(u"Band") + u' ' + mirror.AsString(u"Sent_QSO_number") + u' ' +
                    mirror.AsString(u"Call");
    }
    rows.sort();
    // The two QSO 1 rows keep their own bands, and the QSO the mirror never saw is added as a
    // third row.
    EXPECT_EQ(rows, QStringList({"144 MHz 1 Q0AX", "144 MHz 2 Q0EX", "3,5 MHz 1 Q0BX"}));
}

TEST_F(LogStoreTest, AQsoTheMirrorRefusesStillReachesTheLog) {
    PlaceMirror();
    {
        Table mirror(engine_);
        mirror.SetDatabaseName(backupDir_);
        mirror.SetTableName(QStringLiteral("VHFBaza"));
        mirror.Open();
        // A row with the same key is written straight into the mirror before the store opens it.
        mirror.AppendRecord(Qso(k35, 1, "Q0AA").ToValues());
    }
    ASSERT_TRUE(store_.OpenMirror(backupDir_));
    // The mirror's key clash comes back in mirrorError instead of being thrown, and the log still
    // takes the row.
    const auto result = store_.AppendQso(Qso(k35, 1, "Q0AA"));
    EXPECT_FALSE(result.mirrorError.isEmpty());
    EXPECT_EQ(log_.RecordCount(), 1);
}

TEST_F(LogStoreTest, AQsoTheLogRefusesNeverReachesTheMirror) {
    // The mirror is placed after the first QSO, so only the log knows its key.
    store_.AppendQso(Qso(k35, 1, "Q0AA"));
    PlaceMirror();
    ASSERT_TRUE(store_.OpenMirror(backupDir_));
    // The log refuses first, so the mirror receives nothing.
    EXPECT_THROW(store_.AppendQso(Qso(k35, 1, "Q0AA")), DbError);
    EXPECT_EQ(MirrorCount(), 0);
    // Typed again a minute later it is taken, once in each table.
    store_.AppendQso(Qso(k35, 1, "Q0AA", 1));
    EXPECT_EQ(log_.RecordCount(), 2);
    EXPECT_EQ(MirrorCount(), 1);
}

TEST_F(LogStoreTest, AnEditTheLogRefusesLeavesTheMirrorAsItWas) {
    // The mirror is placed after the first QSO, so only the log knows its key.
    store_.AppendQso(Qso(k35, 1, "Q0AA"));
    PlaceMirror();
    ASSERT_TRUE(store_.OpenMirror(backupDir_));
    store_.AppendQso(Qso(k35, 2, "Q0BB", 1));

    SelectBand(log_, k35);
    log_.Last();
    store_.BeginEditQso();
    QsoRecord clash = QsoRecord::FromDataset(log_);
    clash.Time = QTime(7, 0);
    clash.Sent_QSO_number = 1;
    clash.Call = QStringLiteral("Q0AA");  // the key of the first QSO
    // Time, number and call now match QSO 1, so the log throws and the mirror keeps Q0BB.
    EXPECT_THROW(store_.SaveEditedQso(clash), DbError);
    ASSERT_EQ(MirrorCount(), 1);
    ASSERT_TRUE(store_.BackupTable().Locate("Call", {"Q0BB"}));

    // The operator corrects the edit: it reaches the row the mirror chose at the start.
    QsoRecord corrected = QsoRecord::FromDataset(log_);
    corrected.Call = QStringLiteral("Q0BC");
    store_.SaveEditedQso(corrected);
    EXPECT_EQ(MirrorCount(), 1);
    EXPECT_TRUE(store_.BackupTable().Locate("Call", {"Q0BC"}));
}

TEST_F(LogStoreTest, ALogCarryingATriggerIsRefusedNotRepaired) {
    store_.AppendQso(Qso(k35, 1, "Q0AA"));
    // The log is closed so that a separate raw connection can alter its file.
    log_.Close();
    const QString data = logDir_ + QStringLiteral("contest.dat");
    {
        Connection crafting(data, false);
        // Adds a trigger to the table named rows, so the file carries an extra schema object.
        crafting.Exec(
            QStringLiteral("CREATE TRIGGER forged AFTER INSERT ON rows "
                           "BEGIN UPDATE rows SET QSO_points = 99; END"));
    }
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are kept to show that the refused open neither repairs nor writes the file.
    const QByteArray before = file.readAll();
    file.close();

    const LogOpenResult result = OpenLogTable(log_, logDir_, QStringLiteral("contest"));
    // The message must name both the file and the trigger, and no .damaged copy may appear.
    EXPECT_FALSE(result.opened);
    EXPECT_TRUE(result.message.contains(data)) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("trigger \"forged\"")))
        << result.message.toStdString();
    EXPECT_FALSE(QFile::exists(data + QStringLiteral(".damaged")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(LogStoreTest, DamagedLogIsRepairedOnOpen) {
    // 400 rows make the file large enough that cutting it to two thirds still leaves rows to
    // recover.
    for (int i = 1; i <= 400; ++i) {
        store_.AppendQso(Qso(k35, i, QStringLiteral("Q0A%1").arg(i)));
    }
    log_.Close();
    {
        QFile file(logDir_ + QStringLiteral("contest.dat"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() * 2 / 3));
    }
    const LogOpenResult result = OpenLogTable(log_, logDir_, QStringLiteral("contest"));
    EXPECT_TRUE(result.opened);
    EXPECT_TRUE(result.message.startsWith("Table was corrupted, ")) << result.message.toStdString();
    EXPECT_TRUE(result.message.endsWith(" QSO's recovered"));
    // The count in the message must equal the number of rows actually present after the repair.
    EXPECT_EQ(result.message,
              QStringLiteral("Table was corrupted, %1 QSO's recovered").arg(log_.RecordCount()));
    EXPECT_GT(log_.RecordCount(), 0);
}

TEST_F(LogStoreTest, OpeningALogWithNoFilesFails) {
    Table other(engine_);
    // No table named nothing exists in the folder, so opening it fails with the generic message.
    const LogOpenResult result = OpenLogTable(other, logDir_, QStringLiteral("nothing"));
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.message, "Unknown error!!");
}

TEST_F(LogStoreTest, PeriodicBackupCopiesTableAndContestFileTwice) {
    store_.AppendQso(Qso(k35, 1, "Q0AA"));
    QStringList written;
    int pumps = 0;
    // Records each file name it is asked to write, writes a short header, and returns whether
    // opening and writing succeeded.
    const auto writeContest = [&](const QString& path) {
        written << QFileInfo(path).fileName();
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("[Program]\r\n") > 0;
    };
    // Counts the calls to the pump callback.
    const auto pump = [&] { ++pumps; };

    BackupOutcome outcome =
        RunPeriodicBackup(store_, backupDir_, logDir_, "contest", writeContest, pump);
    EXPECT_TRUE(outcome.ran);
    EXPECT_TRUE(outcome.error.isEmpty());
    // The contest file is written under the base name and then under the TMP name, and the pump
    // runs exactly once.
    EXPECT_EQ(written, QStringList({"contest.vhf", "contestTMP.vhf"}));
    EXPECT_EQ(pumps, 1);
    // Both table copies in the backup folder hold the single QSO.
    for (const char* name : {"contest", "contestTMP"}) {
        Table copy(engine_);
        copy.SetDatabaseName(backupDir_);
        copy.SetTableName(QString::fromLatin1(name));
        copy.Open();
        EXPECT_EQ(copy.RecordCount(), 1) << name;
    }

    // Not into the log's own folder, nor into a folder that is not there.
    written.clear();
    // Each refused run reports ran as false and never calls writeContest.
    EXPECT_FALSE(RunPeriodicBackup(store_, logDir_, logDir_, "contest", writeContest, pump).ran);
    EXPECT_FALSE(
        RunPeriodicBackup(store_, root_.path() + "/none", logDir_, "contest", writeContest, pump)
            .ran);
    EXPECT_TRUE(written.isEmpty());
}
