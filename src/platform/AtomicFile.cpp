/*
 * Writes a file through QSaveFile, which puts the new contents in place only on commit;
 * ReplaceFile renames with std::rename.
 */
#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace orvanto {

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // On a short write the temporary file is discarded, and the target keeps its old contents.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace orvanto

#include <QFile>
#include <cstdio>

namespace orvanto {

bool ReplaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace orvanto
