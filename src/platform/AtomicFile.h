#pragma once

#include <QByteArray>
#include <QString>

namespace orvanto {

// Writes the bytes to a temporary file beside the target and renames it over the target, so
// readers see either the old or the new contents, never a part. False when it failed; the
// old file is then untouched.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace orvanto

namespace orvanto {

// Renames from over to, replacing it in one step; false when it failed.
bool ReplaceFile(const QString& from, const QString& to);

}  // namespace orvanto
