#pragma once

#include <QByteArray>
#include <QString>

namespace orvanto {

// Files exchanged with other loggers are single-byte Windows-1250 text; files this program
// writes for itself are UTF-8. Readers accept both.

// UTF-8 when the bytes are valid UTF-8, else Windows-1250.
QString DecodeText(const QByteArray& bytes);
QString DecodeWindows1250(const QByteArray& bytes);
// Characters with no Windows-1250 byte become "?".
QByteArray EncodeWindows1250(QStringView text);

}  // namespace orvanto
