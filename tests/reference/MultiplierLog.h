/*
 * Creates a log table file and fills it with one QSO per MultiplierQso given, for
 * multiplier-window tests, then returns the data file path. Every QSO shares a fixed date, time
 * and band; only mode, exchange and points come from the caller.
 */
#pragma once

#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"

#include <QDate>
#include <QFileInfo>
#include <QTime>
#include <QString>
#include <initializer_list>

// A contest log table on disk for the multiplier window: QSOs of mode, exchange and points.
struct MultiplierQso {
    const char* mode;
    const char* exchange;
    int points;
};

inline QString WriteMultiplierLog(orvanto::TableEngine& engine, const QString& dataFile,
                                  std::initializer_list<MultiplierQso> qsos) {
    using namespace orvanto;
    // The table is created before it is opened, and QFileInfo splits the path into the directory
    // and file name that OpenLogTable takes.
    CreateLogTable(engine, dataFile);
    Table log(engine);
    const QFileInfo info(dataFile);
    OpenLogTable(log, info.absolutePath(), info.fileName());
    LogStore store(log, engine);
    int number = 0;
    for (const MultiplierQso& q : qsos) {
        QsoRecord qso;
        qso.Date = QDate(2024, 3, 9);
        qso.Time = QTime(7, 0);
        qso.Band = QStringLiteral("3,5 MHz");
        // Pre-increment starts the numbers at 1, so the calls run S51A, S52A and so on, each one
        // different.
        qso.Sent_QSO_number = ++number;
        qso.Call = QStringLiteral("S5%1A").arg(number);
        qso.Mode = QString::fromLatin1(q.mode);
        qso.Received_Exchange = QString::fromLatin1(q.exchange);
        qso.QSO_points = q.points;
        store.AppendQso(qso);
    }
    return dataFile;
}
