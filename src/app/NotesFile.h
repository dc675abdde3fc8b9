#pragma once

#include <QString>
#include <QStringList>

namespace orvanto {

struct ContestHeader;
class Dataset;

// The notes file of a contest: a heading and, for every QSO with a remark, its time, call and
// remark, in the log's current order. Dates use the short date format of the locale.
QStringList NotesLines(const ContestHeader& header, const QString& bandLabel, Dataset& log);

// Writes the lines like every exported file: single-byte Windows-1250 text, lines ended by
// CR LF. Empty when it worked, else a message naming the file.
QString WriteNotesFile(const QString& path, const QStringList& lines);

}  // namespace orvanto
