#pragma once

#include <QString>
#include <QStringList>

namespace orvanto {

struct ContestHeader;
class Dataset;

// The notes file of a contest: a heading and, for every QSO with a remark, its time, call and
// remark, in the log's current order. Dates use the short date format of the locale.
QStringList NotesLines(const ContestHeader& header, const QString& bandLabel, Dataset& log);

// Writes the lines as text; false when the file could not be written.
bool WriteNotesFile(const QString& path, const QStringList& lines);

}  // namespace orvanto
