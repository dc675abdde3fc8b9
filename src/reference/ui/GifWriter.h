#pragma once

#include <QImage>
#include <QRgb>
#include <QString>
#include <vector>

namespace orvanto {

// The fixed palette of saved pictures: the 6×6×6 colour cube (channels 0, 51, … 255), the eight
// colours of the classic 16-colour system palette the cube lacks (maroon, green, navy, olive,
// purple, teal, silver, grey) and 32 greys between them: 256 entries.
const std::vector<QRgb>& GifPalette();

// Writes the image as a GIF file on the fixed palette, dithered with Stucki error diffusion.
// The file appears whole or not at all (written beside it, then renamed). Returns an error text
// for the operator, empty on success.
QString WriteGif(const QImage& image, const QString& path);

// Writes a saved picture: PNG when the name ends in ".png" (any case), else GIF.
QString SavePicture(const QImage& image, const QString& path);

}  // namespace orvanto
