#pragma once

#include <QString>
#include <QStringList>

namespace orvanto {

class Dataset;
class TableEngine;
class TContest;
struct ContestHeader;

// The lines of the EDI file of one band (band index 1 to 16), without line ends. bandRows are
// the band's QSO records in the band query's order (date, time, sent number, call). The totals
// are recounted from those rows in a copy of the contest record, so the caller's totals stay as
// they were, and the QSO lines carry the New_Exchange marks of that recount; the log table is
// not changed. scratch holds the in-memory table of the recount. An index that is not a band's
// gives no lines. CQSOs claims the valid QSOs (neither duplicates nor without points); a QSO
// without a received number has that field empty. Throws DbError when the rows cannot be read,
// UnknownContestError when the contest record's type code has no rules, ExportValueError for a
// value that would break the file (a ";" in a QSO field, a line break anywhere).
QStringList EdiLines(Dataset& bandRows, TableEngine& scratch, const TContest& contest,
                     const ContestHeader& header, const QString& identification, int bandIndex);

// "Export to EDI": reads the band through the band query of the log table (folder and file
// name), writes the band's EDI file to path (Windows-1250, CR LF). Returns an empty text when
// the file was written, else what went wrong (a contest type code without rules, a value that
// cannot be written); then no file is written.
QString ExportEdi(TableEngine& engine, const QString& logDirectory, const QString& tableFile,
                  const TContest& contest, const ContestHeader& header,
                  const QString& identification, const QString& bandLabel, const QString& path);

}  // namespace orvanto
