#pragma once

#include "log/QsoRecord.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace orvanto {

class Table;
struct ContestHeader;

// Files beyond this size are refused before anything is read.
inline constexpr qsizetype kAdifMaxBytes = 64 * 1024 * 1024;

// The values the import takes from one ADIF record, upper case; empty when absent.
struct AdifRecord {
    QString call;
    QString qsoDate;
    QString timeOn;
    QString band;
    QString freq;  // MHz
    QString mode;
    QString ownMode;  // APP_ORVANTO_MODE: the log's mode where ADIF's MODE cannot say it
    QString rstSent;
    QString rstRcvd;
    QString gridsquare;
    QString stx;
    QString srx;
    QString srxString;  // the received exchange
    int line = 0;       // where the record's first tag is

    friend bool operator==(const AdifRecord&, const AdifRecord&) = default;
};

struct AdifParseResult {
    bool hasHeader = false;           // the file has a header ended by "<EOH>"
    std::vector<AdifRecord> records;  // the records with a call, in file order
    QString error;                    // "line N: ..." when a tag could not be read
};

// Reads the records of an ADIF file's bytes as a stream of tags: a record ends at "<EOR>" or at
// the end of the file, whatever the lines. A file that begins with "<" has no header and is
// read from its first byte; any other file is read after the "<EOH>" that ends its header
// (found in any case; the text before it is not read), and one with no "<EOH>" is an error.
// Tag names are compared without regard to case; a tag given twice in a record keeps its last
// value; other tags are skipped. Records without a call are left out.
AdifParseResult ParseAdif(QByteArrayView bytes);
// The same for text, read as its UTF-8 bytes.
AdifParseResult ParseAdif(QStringView text);

// FREQ (MHz, with "." or "," before the fraction) as the plain decimal text of kHz, shifted
// in the text so no digit is lost ("144.3" gives "144300", "3.5055" gives "3505.5"); nothing
// for a value that is not a decimal number.
std::optional<QString> KHzOfAdifFrequency(QStringView mhz);

// One record as a QSO about to be imported: call and base call, date, time (seconds 0), band
// label (from BAND, else from FREQ), frequency in kHz, mode (APP_ORVANTO_MODE where a file of
// ours gave it, else MODE), reports, serial numbers (STX and SRX up to their first space),
// received exchange (SRX_STRING), locator with distance and bearing from the own locator, and
// Last_updated, fitted to the log's field sizes. Points and the duplicate mark are left to the
// import. error is set for a value that cannot be converted; refusal for a record the log
// cannot hold: no band of the log (neither BAND nor FREQ, or a band the log does not have), a
// call too long for its field, or a value the exported files cannot carry
// (ImportValueRefusal). cuts name the values cut to fit their fields.
struct AdifQso {
    QsoRecord qso;
    QString error;
    QString refusal;
    QStringList cuts;
};
AdifQso QsoOfAdifRecord(const AdifRecord& record, QStringView ownLocator,
                        const QDateTime& lastUpdated);

struct AdifImportResult {
    int imported = 0;  // QSOs appended to the log
    int refused = 0;   // records left out because the log cannot hold them
    // What the operator is told besides the count, one line each: every record refused and
    // every value cut to fit its field ("line 12 (Q0ABC): Mode 'DIGITALVOICE' cut to ...").
    QStringList notes;
    QString error;  // for the operator; empty when the whole file was read
    bool Ok() const { return error.isEmpty(); }
};

// Appends the QSOs of an ADIF file's bytes to the log table that `log` is opened on, through a
// table object of the import's own, all in one transaction: a file with a fault anywhere (a
// damaged tag, a value that is not a date, time or number, a row the table refuses) leaves the
// log as it was. A record the log cannot hold, or whose values the exported files cannot carry
// (a call of anything but letters, digits and "/", a ";" or a line break in a value), is left
// out and named in the notes. The QSOs are scored by the rules of the header's contest as if
// they were posted (ImportScoring): points by mode, duplicates marked "D" with the duplicate
// points, and the "N" marks of their bands recounted; received exchanges are stored as those
// rules store them ("5" is "05"). Distance and bearing are from the header's locator. `log` is
// refreshed afterwards.
AdifImportResult ImportAdif(QByteArrayView bytes, Table& log, const ContestHeader& header,
                            const QDateTime& now = QDateTime::currentDateTime());
// The same for text, read as its UTF-8 bytes.
AdifImportResult ImportAdifText(QStringView text, Table& log, const ContestHeader& header,
                                const QDateTime& now = QDateTime::currentDateTime());

// The same for a file of at most kAdifMaxBytes; messages name the file.
AdifImportResult ImportAdifFile(const QString& path, Table& log, const ContestHeader& header,
                                const QDateTime& now = QDateTime::currentDateTime());

}  // namespace orvanto
