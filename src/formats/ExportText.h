#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvanto {

// The bytes of a file sent to a contest organiser or another logger: Windows-1250, each line
// ended by CR LF, characters with no Windows-1250 byte written as "?".
QByteArray ExportBytes(const QStringList& lines);

// Writes the lines as above, atomically; an empty text when it worked, else a message naming
// the file.
QString WriteExportFile(const QString& path, const QStringList& lines);

}  // namespace orvanto
