#pragma once

#include <QString>
#include <functional>

namespace orvanto {

class Table;

// Fills the reference library (an open table object on "vhfmstr", ReferenceLibrary.h) from a
// file. Each import replaces every record of the library and runs in one transaction. A file
// refused by its header changes nothing; when an import stops on a bad line after it, the
// records written before that line are kept.
//
// The partial-call engine reads the library once; an import shows in its search from the next
// time the library is handed to it.

struct LibraryImportResult {
    enum class Outcome {
        Imported,     // the whole file was read
        FileMissing,  // the file is not there; the library was not touched
        Failed,       // stopped with error; what was written before the bad line stays (a
                      // refused header leaves the library as it was: replaced is false)
    };
    Outcome outcome = Outcome::Imported;
    int lines = 0;          // station lines read
    int records = 0;        // records written to the library
    bool replaced = false;  // the library's old records were deleted
    QString error;          // for the operator; empty after a complete import

    bool Ok() const { return outcome == Outcome::Imported; }
};

// Called with a status text for the log window's status panel while an import runs.
using LibraryImportStatus = std::function<void(const QString& text)>;

// "Imported " + lines + " QSOs to Library!"
QString LibraryImportStatusText(int lines);

// The header the first line of a library text file (*.vhf) must hold.
inline const QString kLibraryHeader =
    QStringLiteral("CALL          UL1           UL2           BAND_QRV (2,70,23,13,9,6,3,uW)");

// A library text file (*.vhf): line 1 the header (checked before the library is touched),
// line 2 ignored, then one station per line in columns of 14 characters (call, first locator,
// second locator) followed by seven band flags "0"/"1" for 144 MHz ... 10 GHz. Each non-empty
// locator gives a record (Call, WWL, QRV, Last_active 2002). The status is reported after
// every station line.
LibraryImportResult ImportLibraryVhf(Table& library, const QString& path,
                                     const LibraryImportStatus& status = {});

// An exchange list ("initial.ex"): per line the call, a space and free text; each line gives a
// record with Call, QRV 0, Last_active -2003 and the text without spaces as Info. A line
// without a space gives an empty call and the whole line as Info.
LibraryImportResult ImportExchangeList(Table& library, const QString& path);

// A super-check-partial file (MASTER.SCP): one call per line, lines beginning with "#" are
// comments, blank lines are skipped. Each call gives a record with Call only.
LibraryImportResult ImportSuperCheckPartial(Table& library, const QString& path,
                                            const LibraryImportStatus& status = {});

}  // namespace orvanto
