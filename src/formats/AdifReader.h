#pragma once

#include "log/QsoRecord.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <vector>

namespace orvanto {

class PartialCallSearch;
class Table;

// The ten values the import takes from one ADIF record, upper case; empty when absent.
struct AdifRecord {
    QString call;
    QString qsoDate;
    QString timeOn;
    QString band;
    QString mode;
    QString rstSent;
    QString rstRcvd;
    QString gridsquare;
    QString stx;
    QString srx;
    int line = 0;  // where the record's first tag is

    friend bool operator==(const AdifRecord&, const AdifRecord&) = default;
};

struct AdifParseResult {
    bool hasHeader = false;           // the text has "<EOH>"; without it nothing is read
    std::vector<AdifRecord> records;  // the records with a call, in file order
    QString error;                    // "line N: ..." when a tag could not be read
};

// Reads the records after "<EOH>" (found in any case; the text before it is not read) as a
// stream of tags: a record ends at "<EOR>" or at the end of the text, whatever the lines.
// Tag names are compared without regard to case; a tag given twice in a record keeps its last
// value; other tags are skipped. Records without a call are left out.
AdifParseResult ParseAdif(QStringView text);

// One record as a QSO about to be imported: call and base call, date, time (seconds 0), band
// label, mode, reports, serial numbers (STX and SRX up to their first space), locator with
// distance and bearing from the own locator, and Last_updated. Points and the duplicate mark
// are left to the import. error is set for a value that cannot be converted.
struct AdifQso {
    QsoRecord qso;
    bool hasSentNumber = false;
    bool hasReceivedNumber = false;
    QString error;
};
AdifQso QsoOfAdifRecord(const AdifRecord& record, QStringView ownLocator,
                        const QDateTime& lastUpdated);

struct AdifImportResult {
    int imported = 0;  // QSOs appended to the log
    QString error;     // for the operator; empty when the whole file was read
    bool Ok() const { return error.isEmpty(); }
};

// Appends the QSOs of ADIF text to the log table, all in one transaction: a file with a fault
// anywhere (a damaged tag, a value that is not a date, time or number, a row the table
// refuses) leaves the log as it was. The points of a QSO are its distance when it carries both
// serial numbers and a locator at a distance and is not a duplicate; a duplicate (the same
// call on the band, in the mode, with another sent number, in the log or earlier in the file)
// gets 0 points and "D". Only QSOs with a sent number are checked. search, when given, has its
// log view on the same log; it finds the duplicates among the QSOs logged before.
AdifImportResult ImportAdifText(QStringView text, Table& log, PartialCallSearch* search,
                                const QString& ownLocator,
                                const QDateTime& now = QDateTime::currentDateTime());

// The same for a file (Windows-1250 or UTF-8); messages name the file.
AdifImportResult ImportAdifFile(const QString& path, Table& log, PartialCallSearch* search,
                                const QString& ownLocator,
                                const QDateTime& now = QDateTime::currentDateTime());

}  // namespace orvanto
