/*
 * Writes and reads the text catalogue of a table's index definitions: a header line, then one
 * tab-separated line per index, with the file replaced atomically on write.
 */
#include "db/Catalogue.h"

#include "platform/AtomicFile.h"

#include <QFile>

namespace orvanto {

namespace {
const QLatin1String kHeader("ORVANTO-INDEX-CATALOGUE 1");
}

QString SqliteIndexName(const IndexDef& index) {
    // An unnamed index is the primary key; others get an "ix_" prefix, so index "Call" becomes
    // "ix_Call".
    return index.name.isEmpty() ? QStringLiteral("primary_key") : QLatin1String("ix_") + index.name;
}

bool WriteCatalogue(const QString& path, const IndexDefs& indexes) {
    QString text = kHeader + u'\n';
    for (const IndexDef& index : indexes) {
        text +=
            index.name + u'\t' +
            (index.kind == IndexKind::Primary ? QLatin1String("primary") : QLatin1String("plain")) +
            u'\t' + index.fields + u'\n';
    }
    return WriteFileAtomically(path, text.toUtf8());
}

std::optional<IndexDefs> ReadCatalogue(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Empty lines are skipped, so a trailing newline adds no entry.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.front().trimmed() != kHeader) {
        return std::nullopt;
    }
    IndexDefs indexes;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Carriage returns are removed, so a file with CRLF line endings still reads.
        const QStringList parts = QString(lines[i]).remove(u'\r').split(u'\t');
        // One malformed line rejects the whole catalogue; an empty name column is accepted.
        if (parts.size() != 3 || parts[2].isEmpty()) {
            return std::nullopt;
        }
        // Any kind text other than "primary" reads as plain.
        const IndexKind kind =
            parts[1] == QLatin1String("primary") ? IndexKind::Primary : IndexKind::Plain;
        indexes.push_back(IndexDef{parts[0], parts[2], kind});
    }
    return indexes;
}

}  // namespace orvanto
