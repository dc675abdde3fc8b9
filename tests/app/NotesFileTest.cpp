/*
 * Checks the notes export, which turns a contest header and the remarks of logged contacts into
 * text lines and writes those lines to a file. SetUp builds a fresh log table in a temporary
 * folder. Each test appends contacts through the LogStore, then calls NotesLines on the table,
 * WriteNotesFile on the result, or both. The tests check the line layout, the bytes written to
 * disk, and the error text returned when the file cannot be made.
 */
#include "app/NotesFile.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/ContestHeader.h"
#include "log/LogStore.h"
#include "log/LogTable.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using namespace orvanto;

class NotesFileTest : public ::testing::Test {
protected:
    // The table file kvp.dat is created first, so that OpenLogTable can open the table named kvp
    // in the same folder. The header fields set here appear in the heading lines every test
    // expects.
    void SetUp() override {
        CreateLogTable(engine_, dir_.filePath(QStringLiteral("kvp.dat")));
        OpenLogTable(log_, dir_.path(), QStringLiteral("kvp"));
        header_.Call = QStringLiteral("S59ABC");
        header_.WWL_sent = QStringLiteral("JN76TO");
        header_.ContestName = QStringLiteral("KVP");
        header_.DateStart = QDate(2026, 3, 7);
        header_.DateEnd = QDate(2026, 3, 8);
    }

    // The contact number doubles as the minute of the contact time, so contact 1 is logged at
    // 07:01. The tests expect that time at the start of a remark line.
    void Append(int number, const QString& call, const QString& remarks) {
        QsoRecord qso;
        qso.Date = QDate(2026, 3, 7);
        qso.Time = QTime(7, number);
        qso.Band = QStringLiteral("3,5 MHz");
        qso.Sent_QSO_number = number;
        qso.Call = call;
        qso.Remarks = remarks;
        store_.AppendQso(qso);
    }

    // Fields are built in declaration order. The temporary folder must exist before the engine
    // takes its Temp path, and the table and store refer to the engine. Reordering these fields
    // breaks construction.
    QTemporaryDir dir_;
    TableEngine engine_{dir_.filePath(QStringLiteral("Temp"))};
    Table log_{engine_};
    LogStore store_{log_, engine_};
    ContestHeader header_;
};

// A contact without remarks adds no line. Only five lines remain: two heading lines, an underline,
// and two empty lines.
TEST_F(NotesFileTest, ALogWithoutRemarksGivesTheHeadingOnly) {
    Append(1, QStringLiteral("S51A"), QString());
    const QStringList lines = NotesLines(header_, QStringLiteral("3,5 MHz"), log_);
    const QLocale locale;
    // Dates are formatted with the default locale's short format, so the expectation holds
    // whatever locale the test runs under. The underline is as long as the "Contest report"
    // heading text, not the first line.
    const QStringList expected = {
        QStringLiteral("Notes for: S59ABC from JN76TO at 3,5 MHz"),
        QStringLiteral("Contest KVP on ") +
            locale.toString(QDate(2026, 3, 7), QLocale::ShortFormat) + u'/' +
            locale.toString(QDate(2026, 3, 8), QLocale::ShortFormat),
        QString(QStringLiteral("Contest report: S59ABC from JN76TO at 3,5 MHz").size(), u'='),
        QString(),
        QString(),
    };
    EXPECT_EQ(lines, expected);
}

// Three contacts, two with remarks, give 5 heading lines plus 2 remark lines, which is 7. The
// contact without remarks is skipped, so index 6 holds the third contact.
TEST_F(NotesFileTest, EachRemarkGivesTimeCallAndRemark) {
    Append(1, QStringLiteral("S51A"), QStringLiteral("good signal"));
    Append(2, QStringLiteral("S51B"), QString());
    Append(3, QStringLiteral("S51C"), QStringLiteral("QSB"));
    const QStringList lines = NotesLines(header_, QStringLiteral("3,5 MHz"), log_);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral(" - S51A : good signal")))
        << lines[5].toStdString();
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("07:01"))) << lines[5].toStdString();
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(" - S51C : QSB")));
    // An empty string from WriteNotesFile means the file was written.
    ASSERT_TRUE(WriteNotesFile(dir_.filePath(QStringLiteral("kvp.txt")), lines).isEmpty());
}

// Like every exported file: Windows-1250 bytes, CR LF, "?" for what that code page lacks.
TEST_F(NotesFileTest, FileIsSingleByteTextWithCrLf) {
    // The remark mixes characters that have a byte in the code page with one that has none. The
    // last one must come out as '?' in the expected bytes.
    Append(1, QStringLiteral("S51A"), QStringLiteral("\u0161um, \u20ac and \u65e5"));
    const QStringList lines = NotesLines(header_, QStringLiteral("3,5 MHz"), log_);
    const QString path = dir_.filePath(QStringLiteral("kvp.txt"));
    ASSERT_TRUE(WriteNotesFile(path, lines).isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("Notes for: S59ABC from JN76TO at 3,5 MHz\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n\r\n07:01:00 - S51A : \x9aum, \x80 and ?\r\n"))
        << bytes.toHex(' ').toStdString();
    // Five heading lines plus one remark line make six lines, each ended by CR LF. Equal counts of
    // CR LF and of LF show that no line ends in a bare LF.
    EXPECT_EQ(bytes.count("\r\n"), 6);
    EXPECT_EQ(bytes.count('\n'), 6) << "no line ends in a bare LF";
}

TEST_F(NotesFileTest, UnwritableFileGivesAMessageNamingIt) {
    // The folder "missing" is never created, so opening the file fails. The message must include
    // the path, and no file may appear.
    const QString path = dir_.filePath(QStringLiteral("missing/kvp.txt"));
    const QString error = WriteNotesFile(path, {QStringLiteral("Notes for: S59ABC")});
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}
