/*
 * Helpers for the EDI tests. EdiTestLog gives each test an empty log table in its own temporary
 * folder, plus the engine used to export from it. ReadBytes and TestDataFile let a test compare a
 * written file with a stored one. KvpTestHeader and kTestIdentification supply the header and
 * program line that the expected files were written with.
 */
#pragma once

#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/ContestHeader.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

// A contest log on disk for the EDI tests: the log table "log.dat" in a temporary folder.
struct EdiTestLog {
    // The declaration order matters here: engine's initializer uses dir, and table's uses engine.
    QTemporaryDir dir;
    orvanto::TableEngine engine{dir.filePath(QStringLiteral("Temp"))};
    orvanto::Table table{engine};

    EdiTestLog() {
        // The table is created and then opened. A failed open is only reported, so the test runs
        // on and fails later.
        orvanto::CreateLogTable(engine, dir.filePath(QStringLiteral("log.dat")));
        EXPECT_TRUE(orvanto::OpenLogTable(table, dir.path(), QStringLiteral("log.dat")).opened);
    }

    // The file lands inside the temporary folder, so it is removed with the folder.
    QString Path(const QString& name) const { return dir.filePath(name); }

    void Add(const orvanto::QsoRecord& qso) { table.AppendRecord(qso.ToValues()); }

    // Every record, in the order of the primary index (date, time, band, number, call).
    std::vector<orvanto::QsoRecord> Records() {
        // Refresh comes first so the walk sees the table as it stands after any appends.
        table.Refresh();
        std::vector<orvanto::QsoRecord> records;
        for (table.First(); !table.Eof(); table.Next()) {
            records.push_back(orvanto::QsoRecord::FromDataset(table));
        }
        return records;
    }
};

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields an empty array, which then fails any comparison with
    // expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString TestDataFile(const char* name) {
    // ORVANTO_TEST_DATA must expand to a string literal to join the literal that follows.
    return QStringLiteral(ORVANTO_TEST_DATA "/edi/") + QString::fromLatin1(name);
}

// The header of the written test files: a KVP contest on 3,5 MHz with a common comment.
inline orvanto::ContestHeader KvpTestHeader() {
    orvanto::ContestHeader h;
    h.ContestName = QStringLiteral("KVP-KV Prvenstvo");
    h.DateStart = QDate(2024, 3, 9);
    h.DateEnd = QDate(2024, 3, 10);
    h.Call = QStringLiteral("Q0XYZ");
    h.WWL_sent = QStringLiteral("JN76TO");
    h.Adress1 = QStringLiteral("Čopova 1");
    h.Adress2 = QStringLiteral("1000 Ljubljana");
    h.RadioClub = QStringLiteral("Q0AAA");
    h.LetnicaLicence = QStringLiteral("85");
    h.RName = QStringLiteral("Janez Novak");
    h.RCallSign = QStringLiteral("Q0XYZ");
    h.RAdress1 = QStringLiteral("Čopova 1");
    h.RPostalCode = QStringLiteral("1000");
    h.RCity = QStringLiteral("Ljubljana");
    h.RCountry = QStringLiteral("Slovenija");
    h.RPhone = QStringLiteral("+386 1 000");
    h.RHBBS = QStringLiteral("q0xyz@example.org");
    orvanto::BandEquipment& band = h.Band(16);
    band.Band = true;
    band.Category = QStringLiteral("SO-CW");
    band.TX = QStringLiteral("TS-590");
    band.RX = QStringLiteral("TS-590");
    band.TXPower = QStringLiteral("100");
    band.Antennas = QStringLiteral("Dipole");
    band.HeightAboveGround = QStringLiteral("12");
    band.HeightAboveSea = QStringLiteral("310");
    h.Comments[0] = QStringList{QStringLiteral("Common line 1"), QStringLiteral("Line 2")};
    h.SameCommentForAllBands = true;
    return h;
}

inline const QString kTestIdentification = QStringLiteral("Orvanto ver 1.0 build 44 test");
