/*
 * Encodes export lines as Windows-1250 bytes, each followed by CR LF, and writes them to a file in
 * one atomic step.
 */
#include "formats/ExportText.h"

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <QDir>

namespace orvanto {

QByteArray ExportBytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += EncodeWindows1250(line);
        // The last line also gets CR LF, so an empty list gives no bytes at all.
        bytes += "\r\n";
    }
    return bytes;
}

QString WriteExportFile(const QString& path, const QStringList& lines) {
    if (WriteFileAtomically(path, ExportBytes(lines))) {
        return {};
    }
    return QStringLiteral("Cannot write file %1").arg(QDir::toNativeSeparators(path));
}

}  // namespace orvanto
