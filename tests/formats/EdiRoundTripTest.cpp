/*
 * Checks that exporting a band to EDI and then reading it back and exporting again changes
 * nothing. Five QSOs go into a source log, which is exported to a first file. That file is
 * imported into an empty target log with a fresh header, and the target is exported to a second
 * file. The two files must match byte for byte, and the stored QSOs must agree field by field.
 */
#include "EdiTestLog.h"

#include "formats/EdiReader.h"
#include "formats/EdiWriter.h"
#include "log/Contest.h"
#include "log/ContestRules.h"
#include "log/Locator.h"

using namespace orvanto;

TEST(EdiRoundTrip, AnExportedBandReadsBackIntoTheSameFile) {
    const QString band = QStringLiteral("144 MHz");
    ContestHeader header = KvpTestHeader();
    // Slot 3 gets slot 16's equipment, with its own category, so the export reads that slot's
    // values rather than empty ones.
    header.Band(3) = header.Band(16);
    header.Band(3).Category = QStringLiteral("MULTI");
    // An empty remark line and a remark holding ";" both have to survive the trip for the two
    // files to match.
    header.Comments[0] =
        QStringList{QStringLiteral("Remark one"), QString(), QStringLiteral("Remark; three")};
    struct Row {
        int minute;
        int number;
        const char* call;
        const char* mode;
        const char* wwl;
        const char* exchange;
        int received;
        const char* dupe;
    };
    const Row rows[] = {
        {0, 1, "Q0AAA", "SSB", "JN86AA", "72", 5, ""},
        {1, 2, "QA/Q0BBB/P", "CW", "JO60LJ", "72", 17, ""},
        {2, 3, "Q0AAA", "SSB", "JN86AA", "72", 6, "D"},
        {3, 4, "Q0CCC", "FM", "JN65AB", "", 1234, ""},
        {4, 5, "Q0DDD", "AM", "JN76??", "61", 9, ""},
    };
    EdiTestLog source;
    for (const Row& r : rows) {
        QsoRecord qso;
        qso.Date = QDate(2024, 3, 9);
        // Minutes run 50 to 54, so every QSO stays on the same date within a valid hour.
        qso.Time = QTime(23, 50 + r.minute);
        qso.Band = band;
        qso.Sent_QSO_number = r.number;
        qso.Call = QString::fromLatin1(r.call);
        qso.Mode = QString::fromLatin1(r.mode);
        qso.Sent_RST = QStringLiteral("59");
        qso.Received_RST = QStringLiteral("57");
        qso.Received_QSO_number = r.received;
        qso.Received_WWL = QString::fromLatin1(r.wwl);
        qso.Received_Exchange = QString::fromLatin1(r.exchange);
        qso.Duplicate_QSO = QString::fromLatin1(r.dupe);
        // The distance is computed from the header's own locator, so the imported value can be
        // compared with it.
        qso.QSO_distance = Qrb(header.WWL_sent, qso.Received_WWL);
        qso.QSO_points =
            RulesForCode(kKvpContestCode).Points(qso.Mode, !qso.Duplicate_QSO.isEmpty());
        // Rows 0, 2 and 4 carry a new-locator mark, so both states of that field go through the
        // export.
        qso.New_WWL = r.minute % 2 == 0 ? QStringLiteral("N") : QString();
        source.Add(qso);
    }
    TContest contest;
    contest.ContestTypeCode = kKvpContestCode;
    const QString first = source.Path(QStringLiteral("first.edi"));
    ASSERT_EQ(ExportEdi(source.engine, source.dir.path(), QStringLiteral("log.dat"), contest,
                        header, kTestIdentification, band, first),
              QString());

    EdiTestLog target;
    ContestHeader imported;
    imported.LetnicaLicence = header.LetnicaLicence;  // the own year is not in the file
    const EdiImportResult result = ImportEdiFile(first, imported, target.table, false);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    // All five QSOs come back, the duplicate included.
    EXPECT_EQ(result.imported, 5);
    const QString second = target.Path(QStringLiteral("second.edi"));
    ASSERT_EQ(ExportEdi(target.engine, target.dir.path(), QStringLiteral("log.dat"), contest,
                        imported, kTestIdentification, band, second),
              QString());
    const QByteArray written = ReadBytes(first);
    // The duplicate is written as a QSO line too, so the section announces five.
    EXPECT_TRUE(written.contains("[QSORecords;5]\r\n"));
    EXPECT_EQ(ReadBytes(second), written);

    // Both lists follow the same primary index, and each row has its own time, so index i names
    // the same QSO in both.
    const auto before = source.Records();
    const auto after = target.Records();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].Call, before[i].Call);
        EXPECT_EQ(after[i].Date, before[i].Date);
        EXPECT_EQ(after[i].Time, before[i].Time);
        EXPECT_EQ(after[i].QSO_points, before[i].QSO_points);
        EXPECT_EQ(after[i].QSO_distance, before[i].QSO_distance);
        EXPECT_EQ(after[i].Received_QSO_number, before[i].Received_QSO_number);
    }
}
