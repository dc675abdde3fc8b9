/*
 * Checks that a table file holding a trigger or a view is refused with DbError::Kind::Untrusted by
 * Table::Open, TableEngine::Repair and Query alike, and that the file is left byte for byte as it
 * was, with no .damaged copy, no -journal file and nothing in the scratch directory. It also
 * checks that a Connection reports trusted_schema off and rejects hand edits to sqlite_master, and
 * that a path starting with file: is taken as a literal file name in the current folder.
 */
#include "DbTestFixture.h"

#include "db/Query.h"
#include "db/Sqlite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using namespace orvanto;

namespace {

// A SHA-256 of the whole file; an unreadable file gives an empty array, so comparing before and
// after shows any change to the bytes.
QByteArray Fingerprint(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Runs the test in a folder of its own as the current working folder, and goes back after.
class WorkingFolder {
public:
    // Remembers the current folder at construction and restores it on destruction; copying is
    // deleted so it is restored once.
    explicit WorkingFolder(const QString& path) : previous_(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString previous_;
};

}  // namespace

// A table as another station might send it: our schema with objects added by someone else.
TEST_F(DbTest, AFileWithATriggerOrAViewIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* name;
        QStringList statements;
        QStringList named;  // what the message must name
    };
    const Case cases[] = {
        {"trigger",
         {"CREATE TRIGGER wipe AFTER INSERT ON rows BEGIN DELETE FROM rows; END"},
         {"trigger \"wipe\""}},
        {"view", {"CREATE VIEW everything AS SELECT * FROM rows"}, {"view \"everything\""}},
        {"both",
         {"CREATE VIEW v1 AS SELECT Name FROM rows",
          "CREATE TRIGGER t1 BEFORE UPDATE ON rows BEGIN SELECT 1; END"},
         {"view \"v1\"", "trigger \"t1\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own table file named after it, so one case's added objects do not
        // reach another.
        const QString name = QString::fromLatin1(c.name);
        {
            auto table = NewTable(name);
            table->CreateTable(Fields(), Indexes());
            table->Open();
            table->AppendRecord({QStringLiteral("A"), QStringLiteral("144"), 1});
        }
        const QString data = Dir() + name + QStringLiteral(".dat");
        {
            // The trigger or view is added straight through a Connection, outside Table, and the
            // connection is gone before the fingerprint is taken.
            Connection crafting(data, false);
            for (const QString& statement : c.statements) {
                crafting.Exec(statement);
            }
        }
        const QByteArray before = Fingerprint(data);

        auto table = NewTable(name);
        try {
            table->Open();
            FAIL() << "opened a file holding " << c.name;
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), DbError::Kind::Untrusted);
            // The message must name the file's full path and every added object.
            EXPECT_TRUE(error.Message().contains(data)) << error.Message().toStdString();
            for (const QString& object : c.named) {
                EXPECT_TRUE(error.Message().contains(object)) << error.Message().toStdString();
            }
        }
        EXPECT_FALSE(table->Active());

        // Neither a repair nor a query gets past it.
        try {
            engine_.Repair(Dir(), name);
            FAIL() << "repaired a file holding " << c.name;
        } catch (const DbError& error) {
            EXPECT_EQ(error.kind(), DbError::Kind::Untrusted);
        }
        Query query(engine_);
        query.SetDatabaseName(Dir());
        query.SetSQL(QStringLiteral("SELECT * FROM \"%1.dat\"").arg(name));
        EXPECT_THROW(query.Open(), DbError);

        EXPECT_EQ(Fingerprint(data), before);
        EXPECT_FALSE(QFile::exists(data + QStringLiteral(".damaged")));
        EXPECT_FALSE(QFile::exists(data + QStringLiteral("-journal")));
        // The refused attempts may leave nothing in the engine's scratch directory.
        EXPECT_EQ(QDir(engine_.ScratchDirectory()).entryList(QDir::Files), QStringList());
    }
}

TEST_F(DbTest, ConnectionsAreDefensiveAndDoNotTrustTheSchema) {
    Filled({{"A", "144", 1}});
    Connection connection(Dir() + QStringLiteral("t.dat"), false);
    Statement trusted(connection, QStringLiteral("PRAGMA trusted_schema"));
    ASSERT_TRUE(trusted.Step());
    EXPECT_EQ(trusted.ColumnInt(0), 0);
    trusted.Reset();
    // Defensive mode: the schema cannot be edited by hand, whatever the pragma says.
    connection.Exec(QStringLiteral("PRAGMA writable_schema=ON"));
    EXPECT_THROW(connection.Exec(QStringLiteral(
                     "UPDATE sqlite_master SET sql='CREATE TABLE rows(x)' WHERE name='rows'")),
                 DbError);
}

TEST_F(DbTest, APathBeginningWithFileIsAFileName) {
    const WorkingFolder folder(Dir());
    for (const QString& path : {QStringLiteral("file:plain.dat"),
                                QStringLiteral("file:memory.dat?mode=memory&cache=shared")}) {
        SCOPED_TRACE(path.toStdString());
        {
            Connection connection(path, true);
            connection.Exec(QStringLiteral("CREATE TABLE rows (Name TEXT)"));
        }
        // The file is created under the whole path text, query part included, rather than as
        // plain.dat or memory.dat or in memory.
        EXPECT_TRUE(QFile::exists(Dir() + path));
    }
    EXPECT_FALSE(QFile::exists(Dir() + QStringLiteral("plain.dat")));
    EXPECT_FALSE(QFile::exists(Dir() + QStringLiteral("memory.dat")));
}
