#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace orvanto {

class Table;
struct ContestHeader;

// What an EDI import did.
struct EdiImportResult {
    enum class Outcome {
        Imported,     // the whole file was read
        NoFile,       // the file does not exist: nothing was read
        FileError,    // the file could not be read, or is too large: nothing was read
        FormatError,  // a key line (or the layout) is wrong; the box text is in error
        ValueError,   // a number or date could not be converted; the standard conversion text
        TableError,   // the log table refused a record (a key violation, a value out of range)
    };
    Outcome outcome = Outcome::Imported;
    QString error;       // the text for the operator; empty after a complete import
    int errorLine = 0;   // the line of the file the error is about, 0 when none
    int imported = 0;    // QSO records appended from this file (kept after an error too)
    int refused = 0;     // QSO lines left out because the log cannot hold them
    int logRecords = 0;  // records in the log table afterwards
    int bandIndex = 0;   // the band the file is for, once its PBand line was read
    // What the operator is told besides the count, one line each: every QSO line refused and
    // every value cut to fit its field, with the line of the file ("line 45 (Q0ABC): ...").
    QStringList notes;

    bool Ok() const { return outcome == Outcome::Imported; }
    // The log window's status text: "Imported " + records in the log table + " QSO's".
    QString StatusText() const;
};

// Asked once, after the header and remarks were read, when the log table already holds
// records: whether to delete them before the file's QSOs are added.
using DeleteExistingQuestion = std::function<bool()>;

// "Import from EDI": reads an EDI file's bytes (Windows-1250 or UTF-8, a byte-order mark where
// it starts skipped) into the contest header (the file's band is switched on and its equipment,
// category and remarks set; a PExch value becomes the own exchange) and appends its QSOs to the
// log table that `log` is opened on. The records are written through a table object of the
// importer's own, without range or filter, in one transaction: the QSOs read before an error are
// kept, a file that cannot be read leaves the log untouched. Header fields set before an error
// stay set. A QSO is dated by its line's date in the century of TDate's start. Received
// exchanges are stored as the rules of the header's contest store them ("5" becomes "05"), and
// the QSOs are scored by those rules as if they were posted (ImportScoring): the file's points,
// "N" and "D" are not taken. A QSO line whose call is longer than the log's call field, or
// whose values the exported files cannot carry (a call of anything but letters, digits and "/",
// a field too many, a control character) is left out; any other value too long for its field
// is cut; both go into the notes. fileName names the file in the messages.
EdiImportResult ImportEdi(const QByteArray& bytes, const QString& fileName, ContestHeader& header,
                          Table& log, const DeleteExistingQuestion& deleteExisting,
                          const QDateTime& now = QDateTime::currentDateTime());
EdiImportResult ImportEdi(const QByteArray& bytes, const QString& fileName, ContestHeader& header,
                          Table& log, bool deleteExisting);

// The same for a file on disk.
EdiImportResult ImportEdiFile(const QString& path, ContestHeader& header, Table& log,
                              const DeleteExistingQuestion& deleteExisting);
EdiImportResult ImportEdiFile(const QString& path, ContestHeader& header, Table& log,
                              bool deleteExisting);

}  // namespace orvanto
