/*
 * Checks the importers that fill the reference library table from a library file, an exchange list
 * and a super-check-partial list, all run on the one table object the fixture opens. The fixture
 * seeds a single known record, so a refused or missing input can be told apart from one that
 * replaced the library. Records reads the table back as comma-joined rows, and WriteFile puts
 * hand-made bytes into the test home for each edge case. ImportLibraryVhf checks the header before
 * anything is deleted, then replaces the library and stops at the first bad line, keeping what it
 * read before it.
 */
#include "TestHome.h"

#include "db/Table.h"
#include "db/TableEngine.h"
#include "reference/LibraryImport.h"
#include "reference/ReferenceLibrary.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace orvanto;

namespace {

// ORVANTO_TEST_DATA must expand to a string literal, since it is joined to "/" at compile time.
QString Fixture(const char* name) {
    return QStringLiteral(ORVANTO_TEST_DATA "/") + QString::fromLatin1(name);
}

class LibraryImportTest : public ::testing::Test {
protected:
    LibraryImportTest() {
        OpenLibraryTable(library_, home_.Path());
        // Fields go Call, WWL, QRV, Last_active; with Info left empty this reads back as
        // "Q9OLD,JN00AA,1,1999,", the row every refused case expects to find unchanged.
        library_.AppendRecord({QStringLiteral("Q9OLD"), QStringLiteral("JN00AA"), 1, 1999});
    }

    // The library's records in table order as "Call,WWL,QRV,Last_active,Info".
    QStringList Records() {
        library_.Refresh();
        QStringList records;
        for (library_.First(); !library_.Eof(); library_.Next()) {
            QStringList fields;
            // All library::FieldCount columns are written, so an empty Info still leaves a
            // trailing comma.
            for (int i = 0; i < library::FieldCount; ++i) {
                fields << library_.AsString(i);
            }
            records << fields.join(u',');
        }
        return records;
    }

    QString WriteFile(const char* name, const QByteArray& bytes) {
        const QString path = home_.File(QString::fromLatin1(name));
        QFile file(path);
        // EXPECT rather than ASSERT, so the path is returned even if opening fails and the test
        // goes on to the import.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    TestHome home_;
    TableEngine engine_{home_.Path() + QStringLiteral("Temp")};
    // Members are built in declaration order: home_ before engine_, which takes its path, and
    // engine_ before library_, which takes the engine.
    Table library_{engine_};
};

TEST_F(LibraryImportTest, LibraryFileReplacesTheLibrary) {
    QStringList statuses;
    const LibraryImportResult result = ImportLibraryVhf(
        library_, Fixture("library.vhf"), [&statuses](const QString& text) { statuses << text; });
    EXPECT_TRUE(result.Ok()) << result.error.toStdString();
    // Four lines give five records: each locator of a station becomes its own record, so Q0ABC and
    // Q3LAST give two each, Q1XYZ gives one and the station without locators gives none.
    EXPECT_EQ(result.lines, 4);
    EXPECT_EQ(result.records, 5);
    // A station without locators adds nothing but is counted; flags beyond seven are ignored.
    EXPECT_EQ(Records(), (QStringList{
                             "Q0ABC,JN76TO,6144,2002,",
                             "Q0ABC,JN76TP,6144,2002,",
                             "Q1XYZ,JN65AA,1088,2002,",
                             "Q3LAST,JN00AA,0,2002,",
                             "Q3LAST,JN00AB,0,2002,",
                         }));
    // The callback gets one status text per station line, carrying the running count of lines
    // read.
    EXPECT_EQ(statuses, (QStringList{
                            "Imported 1 QSOs to Library!",
                            "Imported 2 QSOs to Library!",
                            "Imported 3 QSOs to Library!",
                            "Imported 4 QSOs to Library!",
                        }));
}

// A file that is no library file is refused before anything is deleted.
TEST_F(LibraryImportTest, LibraryFileRefusedByItsHeaderLeavesTheLibraryAsItWas) {
    const QString path = Fixture("library-badheader.vhf");
    const LibraryImportResult result = ImportLibraryVhf(library_, path);
    EXPECT_EQ(result.outcome, LibraryImportResult::Outcome::Failed);
    EXPECT_EQ(
        result.error.toStdString(),
        ("Error: file " + path + " is not an vaild edi file (line1 must be 'Napacna vrstica 1!')")
            .toStdString());
    EXPECT_FALSE(result.replaced);
    EXPECT_EQ(Records(), QStringList{"Q9OLD,JN00AA,1,1999,"});

    const QByteArray station = "Q0GOOD        JN76TO                      1000000\r\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error;  // what the message holds
    };
    // Each case fails the header check in a different way; none may count a record or touch the
    // seeded row.
    const Case cases[] = {
        {"empty", "", "is not an vaild edi file"},
        {"stations only", station + station, "is not an vaild edi file"},
        {"header with more", kLibraryHeader.toLatin1() + " x\r\n--\r\n" + station,
         "is not an vaild edi file"},
        {"long first line", QByteArray(5000, 'C') + "\r\n--\r\n" + station, "is longer than"},
        {"binary second line", kLibraryHeader.toLatin1() + "\r\n\x01\x02\r\n" + station,
         "holds binary data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LibraryImportResult refused =
            ImportLibraryVhf(library_, WriteFile("refused.vhf", c.bytes));
        EXPECT_EQ(refused.outcome, LibraryImportResult::Outcome::Failed);
        EXPECT_TRUE(refused.error.contains(QString::fromLatin1(c.error)))
            << refused.error.toStdString();
        EXPECT_FALSE(refused.replaced);
        EXPECT_EQ(refused.records, 0);
        EXPECT_EQ(Records(), QStringList{"Q9OLD,JN00AA,1,1999,"});
    }

    // A file with the header and no station empties the library: that is what it holds.
    const LibraryImportResult empty =
        ImportLibraryVhf(library_, WriteFile("empty.vhf", kLibraryHeader.toLatin1() + "\r\n"));
    EXPECT_TRUE(empty.Ok()) << empty.error.toStdString();
    EXPECT_TRUE(Records().isEmpty());
}

TEST_F(LibraryImportTest, MissingLibraryFileChangesNothing) {
    const LibraryImportResult result = ImportLibraryVhf(library_, home_.File("none.vhf"));
    EXPECT_EQ(result.outcome, LibraryImportResult::Outcome::FileMissing);
    EXPECT_EQ(Records(), QStringList{"Q9OLD,JN00AA,1,1999,"});

    // The exchange-list reader reports a missing file as Failed with an I/O error rather than as
    // FileMissing.
    const LibraryImportResult ex = ImportExchangeList(library_, home_.File("initial.ex"));
    EXPECT_EQ(ex.outcome, LibraryImportResult::Outcome::Failed);
    EXPECT_TRUE(ex.error.startsWith(u"I/O error")) << ex.error.toStdString();
    EXPECT_EQ(Records(), QStringList{"Q9OLD,JN00AA,1,1999,"});
}

// A bad line stops the import with a message naming it; the records of the lines before stay.
TEST_F(LibraryImportTest, BadLinesStopTheImportKeepingWhatWasRead) {
    const QByteArray header = kLibraryHeader.toLatin1() + "\r\n--\r\n";
    const QByteArray good = "Q0GOOD        JN76TO                      1000000\r\n";
    struct Case {
        const char* name;
        QByteArray bad;
        const char* error;  // what the message holds
    };
    const Case cases[] = {
        {"band", "Q1BAD         JN76TA                      11x0000\r\n",
         "'x' is not a valid integer value (line 4 of "},
        {"short", "Q1BAD         JN76TA\r\n", "Line 4 of "},
        {"blank inside", "\r\nQ1NEXT        JN76TA                      1000000\r\n", "Line 4 of "},
        {"long", QByteArray(5000, 'Q') + "\r\n", "Line 4 of "},
        {"unterminated long", QByteArray(100000, 'Q'), "is longer than"},
        {"binary", QByteArray("Q1\0\x01\x02JN76TA", 11) + "\r\n", "holds binary data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile("bad.vhf", header + good + c.bad + good);
        const LibraryImportResult result = ImportLibraryVhf(library_, path);
        EXPECT_EQ(result.outcome, LibraryImportResult::Outcome::Failed);
        EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.error)))
            << result.error.toStdString();
        // Only the good line before the bad one is kept: the seeded row is already gone, and the
        // good line after the bad one is never read.
        EXPECT_EQ(result.records, 1);
        EXPECT_EQ(Records(), QStringList{"Q0GOOD,JN76TO,4096,2002,"});
    }

    const LibraryImportResult fixture = ImportLibraryVhf(library_, Fixture("library-badband.vhf"));
    EXPECT_EQ(fixture.outcome, LibraryImportResult::Outcome::Failed);
    // The fixture stops after its first station, whose flags give QRV 6144.
    EXPECT_EQ(Records(), QStringList{"Q0ABC,JN76TO,6144,2002,"});
}

TEST_F(LibraryImportTest, ExchangeListGivesInfoWithoutSpaces) {
    const LibraryImportResult result = ImportExchangeList(library_, Fixture("initial.ex"));
    EXPECT_TRUE(result.Ok()) << result.error.toStdString();
    // Every exchange-list record has an empty WWL, QRV 0 and Last_active -2003; the third has an
    // empty call yet still counts.
    EXPECT_EQ(result.records, 3);
    EXPECT_EQ(Records(), (QStringList{
                             "Q0ABC,,0,-2003,85",
                             "Q1XYZ,,0,-2003,90extra",
                             ",,0,-2003,NOSPACE",
                         }));
}

TEST_F(LibraryImportTest, SuperCheckPartialGivesCallsOnly) {
    const LibraryImportResult result = ImportSuperCheckPartial(library_, Fixture("master.scp"));
    EXPECT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.records, 3);
    // Calls alone: the other columns stay empty rather than holding 0.
    EXPECT_EQ(Records(), (QStringList{"Q0ABC,,,,", "Q1XYZ,,,,", "Q2DEF,,,,"}));

    // The length 21 keeps the NUL in the second line; the import stops there, keeping Q0ONE and
    // never reading Q2THREE.
    const QString binary = WriteFile("bad.scp", QByteArray("Q0ONE\nQ1\0TWO\nQ2THREE\n", 21));
    const LibraryImportResult bad = ImportSuperCheckPartial(library_, binary);
    EXPECT_EQ(bad.outcome, LibraryImportResult::Outcome::Failed);
    EXPECT_TRUE(bad.error.contains(u"line 2", Qt::CaseInsensitive)) << bad.error.toStdString();
    EXPECT_EQ(Records(), QStringList{"Q0ONE,,,,"});
}

}  // namespace
