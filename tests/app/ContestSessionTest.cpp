/*
 * Exercises the contest session against real files in a temporary folder. It covers the two-step
 * New (StartNew, then FinishNew with the edited header), Open with its checks and table repair,
 * SaveAs, program state, and header updates. Logs are built through NewContest, which appends QSOs
 * with a LogStore on the same log table the session opens, so record counts read back what the
 * session sees. The fixture's members are built in declaration order, the folder before the engine
 * and the tables before the session, and are destroyed in reverse.
 */
#include "app/ContestSession.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/LogStore.h"
#include "log/QsoRecord.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace orvanto;

class ContestSessionTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    // A contest log made as File > New makes it, with its header.
    QString NewContest(const QString& name, int qsos = 0) {
        // The .vhf path names the contest file. The table files share its base name with .dat and
        // .idx, as the later tests check.
        const QString path = PathOf(name + ".vhf");
        // The second argument forbids replacing, so a name already taken fails this expectation
        // instead of losing a log.
        EXPECT_TRUE(session_.StartNew(path, false, false, QString()).ok);
        ContestHeader header = session_.Header();
        header.ContestName = QStringLiteral("Test");
        header.Call = QStringLiteral("Q0XYZ");
        header.WWL_sent = QStringLiteral("JN76TO");
        // Band 16 is the only band marked as worked. The session reports it as "3,5 MHz", the band
        // each QSO below is stored with.
        header.Band(16).Band = true;
        EXPECT_TRUE(session_.FinishNew(path, header).ok);
        LogStore store(log_, engine_);
        for (int n = 1; n <= qsos; ++n) {
            QsoRecord qso;
            qso.Date = QDate(2024, 3, 9);
            // n % 60 keeps the minute valid when many QSOs are made. With 300 QSOs the times
            // repeat: QSO 60 is 07:00 and QSO 61 is 07:01 again.
            qso.Time = QTime(7, n % 60);
            qso.Band = QStringLiteral("3,5 MHz");
            qso.Sent_QSO_number = n;
            qso.Call = QStringLiteral("Q0A%1").arg(n);
            qso.Received_Exchange = QStringLiteral("72");
            store.AppendQso(qso);
        }
        return path;
    }

    QTemporaryDir dir_;
    // Declared after dir_, so the folder already exists when the engine's Temp path is taken from
    // it.
    TableEngine engine_{dir_.filePath("Temp")};
    Table database_{engine_};
    Table log_{engine_};
    Table partial_{engine_};
    // Declared after the three tables, so the session is destroyed before them.
    ContestSession session_{engine_, LogTables{database_, log_, partial_}};
};

// A new contest activates all three tables. It also writes the program and table versions and the
// header's call into the contest file.
TEST_F(ContestSessionTest, NewContestOpensInAllThreeTables) {
    const QString path = NewContest("kvp", 3);
    EXPECT_TRUE(session_.LogOpen());
    EXPECT_EQ(session_.CurrentFile(), path);
    EXPECT_TRUE(database_.Active() && log_.Active() && partial_.Active());
    EXPECT_EQ(session_.Applied().bands, QStringList{"3,5 MHz"});
    const IniFile file(path);
    EXPECT_EQ(file.ReadString("Program", "Version", ""), "Orvanto V1.0");
    EXPECT_EQ(file.ReadString("Program", "TableVersion", ""), "2.0");
    EXPECT_EQ(file.ReadString("General", "PCall", ""), "Q0XYZ");
}

TEST_F(ContestSessionTest, NewRefusesToDeleteALogItWasNotToldToReplace) {
    const QString path = NewContest("kvp", 2);
    const auto refused = session_.StartNew(path, false, false, QString());
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(session_.Open(path).ok);
    EXPECT_EQ(log_.RecordCount(), 2);  // nothing was lost

    // True as the second argument allows replacing; FinishNew then starts the log empty, so 2
    // records become 0.
    EXPECT_TRUE(session_.StartNew(path, true, false, QString()).ok);
    ContestHeader header = session_.Header();
    header.Band(16).Band = true;
    EXPECT_TRUE(session_.FinishNew(path, header).ok);
    EXPECT_EQ(log_.RecordCount(), 0);
}

TEST_F(ContestSessionTest, NewDeletesNothingBeforeTheHeaderIsConfirmed) {
    const QString path = NewContest("kvp", 2);
    ASSERT_TRUE(QFile::exists(path));
    // Hex dumps of all three files, or "missing", so any byte written, truncated or deleted
    // changes the list.
    const auto contents = [this] {
        QStringList all;
        for (const char* name : {"kvp.vhf", "kvp.dat", "kvp.idx"}) {
            QFile file(PathOf(QString::fromLatin1(name)));
            all << (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex())
                                                   : QStringLiteral("missing"));
        }
        return all;
    };
    const QStringList before = contents();

    // Allowed to replace, but the header is never confirmed: every file stays as it was.
    ASSERT_TRUE(session_.StartNew(path, true, false, QString()).ok);
    EXPECT_EQ(contents(), before);
    ASSERT_TRUE(session_.Open(path).ok);
    EXPECT_EQ(log_.RecordCount(), 2);

    // A StartNew that was not allowed to replace gives FinishNew no right to delete either.
    ASSERT_TRUE(session_.StartNew(PathOf("other.vhf"), false, false, QString()).ok);
    ContestHeader header = session_.Header();
    header.Band(16).Band = true;
    const auto refused = session_.FinishNew(path, header);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(contents(), before);
}

TEST_F(ContestSessionTest, AnyFileOfTheLogMakesTheNameTaken) {
    // Each case keeps only some of the log's files. ExistingLogFiles must list exactly those, in
    // vhf, dat, idx order, and a refused StartNew must name each one.
    struct Case {
        const char* name;
        QStringList present;  // extensions of the files left of a log "<name>"
    };
    const Case cases[] = {
        {"tableonly", {"dat", "idx"}},
        {"contestfileonly", {"vhf"}},
        {"indexonly", {"idx"}},
        {"complete", {"vhf", "dat", "idx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        NewContest(name, 1);
        // Leaves no log open before the case's files are removed.
        session_.EnterNoLogState();
        QStringList expected;
        for (const char* extension : {"vhf", "dat", "idx"}) {
            const QString file = PathOf(name + u'.' + QString::fromLatin1(extension));
            if (c.present.contains(QString::fromLatin1(extension))) {
                expected << file;
            } else {
                ASSERT_TRUE(QFile::remove(file));
            }
        }
        const QString path = PathOf(name + QStringLiteral(".vhf"));
        EXPECT_EQ(ContestSession::ExistingLogFiles(path), expected);

        const auto refused = session_.StartNew(path, false, false, QString());
        EXPECT_FALSE(refused.ok);
        for (const QString& file : expected) {
            EXPECT_TRUE(refused.message.contains(file)) << refused.message.toStdString();
            EXPECT_TRUE(QFile::exists(file));
        }

        // Replacing deletes whatever was there and starts an empty log.
        ASSERT_TRUE(session_.StartNew(path, true, false, QString()).ok);
        ContestHeader header = session_.Header();
        header.Band(16).Band = true;
        const auto replaced = session_.FinishNew(path, header);
        EXPECT_TRUE(replaced.ok) << replaced.message.toStdString();
        EXPECT_EQ(log_.RecordCount(), 0);
    }
}

// A .dat made by another hand between StartNew and FinishNew makes FinishNew fail. The message
// names that file, the file's contents stay, and no contest file is written.
TEST_F(ContestSessionTest, AFileThatAppearsWhileTheHeaderIsEditedIsKept) {
    const QString path = PathOf("fresh.vhf");
    ASSERT_TRUE(session_.StartNew(path, false, false, QString()).ok);
    {
        QFile stranger(PathOf("fresh.dat"));
        ASSERT_TRUE(stranger.open(QIODevice::WriteOnly));
        stranger.write("not ours");
    }
    ContestHeader header = session_.Header();
    header.Band(16).Band = true;
    const auto outcome = session_.FinishNew(path, header);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.contains(PathOf("fresh.dat"))) << outcome.message.toStdString();
    QFile stranger(PathOf("fresh.dat"));
    ASSERT_TRUE(stranger.open(QIODevice::ReadOnly));
    EXPECT_EQ(stranger.readAll(), "not ours");
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ContestSessionTest, NewTakesTheDefaultsWhenAskedTo) {
    const QString defaults = PathOf("UserInfo.ini");
    {
        IniFile file(defaults);
        ContestHeader stored;
        stored.ContestName = QStringLiteral("Old name");
        stored.Call = QStringLiteral("Q0DEF");
        stored.WWL_sent = QStringLiteral("JN65AA");
        stored.RName = QStringLiteral("Ana");
        WriteGeneral(file, stored);
        WriteResponsibleOperator(file, stored);
    }
    // The third argument takes the defaults file. The call, locator and responsible operator come
    // from it, but the contest name does not ("Old name" is dropped), and the start date is today.
    ASSERT_TRUE(session_.StartNew(PathOf("new.vhf"), false, true, defaults).ok);
    const ContestHeader& h = session_.Header();
    EXPECT_EQ(h.Call, "Q0DEF");
    EXPECT_EQ(h.WWL_sent, "JN65AA");
    EXPECT_EQ(h.RName, "Ana");
    EXPECT_EQ(h.ContestName, "");
    EXPECT_EQ(h.DateStart, QDate::currentDate());

    // The same header without closing the open log or touching its header.
    const QString open = NewContest("open");
    // NewHeader builds the same header while another log stays open and keeps its own header.
    // Passed false, it takes no defaults, so the call is empty.
    const ContestHeader fresh = session_.NewHeader(true, defaults);
    EXPECT_EQ(fresh.Call, "Q0DEF");
    EXPECT_EQ(fresh.ContestName, "");
    EXPECT_TRUE(session_.LogOpen());
    EXPECT_EQ(session_.CurrentFile(), open);
    EXPECT_EQ(session_.Header().Call, "Q0XYZ");
    EXPECT_EQ(session_.NewHeader(false, defaults).Call, "");
}

TEST_F(ContestSessionTest, OpenChecksTheFilesInOrder) {
    const QString good = NewContest("good", 1);
    struct Case {
        const char* name;
        std::function<void(const QString& vhf)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"noidx", [](const QString& vhf) { QFile::remove(QString(vhf).replace(".vhf", ".idx")); },
         "Error opening file!"},
        {"nodat", [](const QString& vhf) { QFile::remove(QString(vhf).replace(".vhf", ".dat")); },
         "Error opening file!"},
        {"version", [](const QString& vhf) { IniFile(vhf).WriteString("Program", "Version", "X"); },
         "Error opening file!"},
        {"table",
         [](const QString& vhf) { IniFile(vhf).WriteString("Program", "TableVersion", "1.0"); },
         "Sorry wrong contest file version. Please upgrade!"},
    };
    // Each case damages a fresh log, then opens a good one first. The failed open must then close
    // that good log, give the case's message, and still record the damaged path as current.
    for (const Case& c : cases) {
        const QString path = NewContest(QString::fromLatin1(c.name));
        session_.EnterNoLogState();
        c.damage(path);
        ASSERT_TRUE(session_.Open(good).ok);
        const auto outcome = session_.Open(path);
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.message, QString::fromLatin1(c.message)) << c.name;
        EXPECT_FALSE(session_.LogOpen()) << c.name;
        EXPECT_FALSE(log_.Active()) << c.name;              // the previous log is closed too
        EXPECT_EQ(session_.CurrentFile(), path) << c.name;  // still written as the last opened
    }
    // A contest file that is not there: no message, no current file.
    const auto missing = session_.Open(PathOf("gone.vhf"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.message.isEmpty());
    EXPECT_TRUE(session_.CurrentFile().isEmpty());
}

TEST_F(ContestSessionTest, DamagedTableIsRepairedOnOpen) {
    // 300 QSOs make a .dat big enough that halving it cuts through records. Open repairs the
    // table, reports it with a message, and keeps some records, so only a count above 0 is
    // checked.
    const QString path = NewContest("kvp", 300);
    session_.EnterNoLogState();
    {
        QFile data(PathOf("kvp.dat"));
        ASSERT_TRUE(data.open(QIODevice::ReadWrite));
        ASSERT_TRUE(data.resize(data.size() / 2));
    }
    const auto outcome = session_.Open(path);
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(outcome.message.startsWith("Table was corrupted, "))
        << outcome.message.toStdString();
    EXPECT_TRUE(session_.LogOpen());
    EXPECT_GT(log_.RecordCount(), 0);
}

TEST_F(ContestSessionTest, SaveAsCopiesTheLogAndOpensTheCopy) {
    const QString path = NewContest("kvp", 4);
    ProgramState state{0, 1, QStringLiteral("Q0OP")};
    // SaveAs onto the log's own path fails and leaves that log open as the current file.
    EXPECT_FALSE(session_.SaveAs(path, state).ok);  // its own path: nothing happens
    EXPECT_EQ(session_.CurrentFile(), path);
    EXPECT_TRUE(session_.LogOpen());

    const QString copy = PathOf("copy.vhf");
    // The copy keeps all 4 QSOs and the header's call, becomes the current file, and stores the
    // mode and operator given in the state.
    EXPECT_TRUE(session_.SaveAs(copy, state).ok);
    EXPECT_EQ(session_.CurrentFile(), copy);
    EXPECT_EQ(log_.RecordCount(), 4);
    EXPECT_EQ(session_.StoredState().activeMode, 1);
    EXPECT_EQ(session_.StoredState().activeOperator, "Q0OP");
    EXPECT_EQ(session_.Header().Call, "Q0XYZ");
}

TEST_F(ContestSessionTest, ProgramStateIsWrittenOnlyWhileALogIsOpen) {
    NewContest("kvp");
    IniFile target;
    // The first value, -3, is read back as ActiveBand 0, while mode 2 is kept. The header's call
    // is written as PCall. Reading with a default of 9 tells a missing key from a stored 0.
    EXPECT_TRUE(session_.WriteProgramState(target, ProgramState{-3, 2, QStringLiteral("Q0OP")}));
    EXPECT_EQ(target.ReadInteger("Program", "ActiveBand", 9), 0);
    EXPECT_EQ(target.ReadInteger("Program", "ActiveMode", 9), 2);
    EXPECT_EQ(target.ReadString("General", "PCall", ""), "Q0XYZ");
    session_.EnterNoLogState();
    IniFile untouched;
    session_.WriteProgramState(untouched, ProgramState{});
    // With no log open, nothing is written at all, not even an empty section.
    EXPECT_TRUE(untouched.Sections().isEmpty());
}

// A typo stored in a worked band's oscillator frequency (written by an older version, or by
// hand) must not lock the operator out of the log.
TEST_F(ContestSessionTest, StoredOscillatorTypoOpensWithZeroAndOneMessage) {
    const QString path = NewContest("kvp", 2);
    session_.EnterNoLogState();
    // Writes an unparsable frequency straight into band 16's section of the closed contest file.
    ASSERT_TRUE(IniFile(path).WriteString("EquipementBand16", "OscilatorFrequency", "3500,5"));

    const auto outcome = session_.Open(path);
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_TRUE(session_.LogOpen());
    EXPECT_EQ(log_.RecordCount(), 2);
    // One message with no line break, naming the bad value, the band, the key and the 0 put in its
    // place.
    EXPECT_EQ(outcome.message.count(u'\n'), 0) << outcome.message.toStdString();
    for (const char* part : {"'3500,5'", "3,5 MHz", "OscilatorFrequency", "taken as 0"}) {
        EXPECT_TRUE(outcome.message.contains(QLatin1String(part)))
            << part << " in " << outcome.message.toStdString();
    }
    EXPECT_EQ(session_.Header().Band(16).OscilatorFrequency, "0");
    EXPECT_EQ(session_.Applied().bands, QStringList{"3,5 MHz"});
    EXPECT_EQ(session_.Applied().transverterOffsets[16], 0.0);

    // The next header written holds the 0, and the log opens without a word.
    IniFile file(path);
    // WriteProgramState writes the header back with "0", so the next Open finds nothing to report.
    ASSERT_TRUE(session_.WriteProgramState(file, ProgramState{}));
    const auto again = session_.Open(path);
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.message.isEmpty()) << again.message.toStdString();
}

TEST_F(ContestSessionTest, HeaderThatCannotBeAppliedIsRefusedAndNotWritten) {
    const QString path = NewContest("kvp");
    ContestHeader edited = session_.Header();
    edited.Band(16).OscilatorFrequency = QStringLiteral("3500,5");
    edited.Call = QStringLiteral("Q0NEW");

    // The bad frequency refuses the whole header: the new call is kept neither in memory nor in
    // the file, and the stored frequency stays "0".
    const auto refused = session_.UpdateHeader(edited);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.contains(u"'3500,5' is not a valid floating point value"))
        << refused.message.toStdString();
    EXPECT_EQ(session_.Header().Call, "Q0XYZ");
    const IniFile unchanged(path);
    EXPECT_EQ(unchanged.ReadString("General", "PCall", ""), "Q0XYZ");
    EXPECT_EQ(unchanged.ReadString("EquipementBand16", "OscilatorFrequency", ""), "0");

    // A negative value with a point is accepted and becomes band 16's offset of -3000.5. Both
    // edited fields reach the file, and the log still opens.
    edited.Band(16).OscilatorFrequency = QStringLiteral("-3000.5");
    const auto taken = session_.UpdateHeader(edited);
    EXPECT_TRUE(taken.ok) << taken.message.toStdString();
    EXPECT_EQ(session_.Applied().transverterOffsets[16], -3000.5);
    const IniFile written(path);
    EXPECT_EQ(written.ReadString("General", "PCall", ""), "Q0NEW");
    EXPECT_EQ(written.ReadString("EquipementBand16", "OscilatorFrequency", ""), "-3000.5");
    EXPECT_TRUE(session_.Open(path).ok);
}
