/*
 * Saves pictures as PNG or as 256-colour GIF through giflib. WriteGif converts the image to RGB32,
 * dithers it into indices on the fixed palette, then streams the screen descriptor, image
 * descriptor and one line per row into a QSaveFile through the WriteToFile callback. The target is
 * replaced only by a commit after a clean close; any failure cancels the write. SavePicture picks
 * the format from the file name, and both return an error text, empty on success.
 */
#include "reference/ui/GifWriter.h"

#include <QSaveFile>
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace orvanto {

namespace {

// Six levels per channel give the 216 cube entries at indices 0..215, ordered so that index = (r ×
// 6 + g) × 6 + b, which Nearest relies on.
constexpr int kCubeSteps = 6;
constexpr int kCubeSize = kCubeSteps * kCubeSteps * kCubeSteps;
constexpr int kPaletteSize = 256;

std::vector<QRgb> MakePalette() {
    std::vector<QRgb> palette;
    palette.reserve(kPaletteSize);
    for (int r = 0; r < kCubeSteps; ++r) {
        for (int g = 0; g < kCubeSteps; ++g) {
            for (int b = 0; b < kCubeSteps; ++b) {
                // 51 × 5 = 255, so the levels are 0, 51, 102, 153, 204, 255.
                palette.push_back(qRgb(r * 51, g * 51, b * 51));
            }
        }
    }
    // These take indices 216..223.
    for (QRgb system : {qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 128), qRgb(128, 128, 0),
                        qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                        qRgb(128, 128, 128)}) {
        palette.push_back(system);
    }
    // 32 greys evenly between black and white, none of them in the cube or the system colours.
    for (int k = 1; k <= 32; ++k) {
        // Integer rounding of k × 255 / 33: k = 1 gives 543 / 66 = 8 (7.73 rounded), k = 32 gives
        // 247.
        const int level = (k * 255 * 2 + 33) / 66;  // k × 255 / 33, rounded
        palette.push_back(qRgb(level, level, level));
    }
    return palette;
}

int Square(int v) {
    return v * v;
}

int Distance(QRgb colour, int r, int g, int b) {
    return Square(qRed(colour) - r) + Square(qGreen(colour) - g) + Square(qBlue(colour) - b);
}

// The nearest palette entry: the cube's nearest by rounding each channel, then the few entries
// outside the cube.
int Nearest(const std::vector<QRgb>& palette, int r, int g, int b) {
    // Rounds a channel to its nearest cube level: 128 → 153 / 51 = 3, i.e. 153, which is 25 away
    // against 26 for 102.
    const auto step = [](int v) { return std::clamp((v + 25) / 51, 0, kCubeSteps - 1); };
    int best = (step(r) * kCubeSteps + step(g)) * kCubeSteps + step(b);
    int bestDistance = Distance(palette[static_cast<size_t>(best)], r, g, b);
    // Squared distance splits by channel, so the rounded cube entry is the cube's nearest; only
    // entries 216..255 need scanning, and an exact match ends the scan.
    for (int i = kCubeSize; i < kPaletteSize && bestDistance > 0; ++i) {
        const int d = Distance(palette[static_cast<size_t>(i)], r, g, b);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Stucki error diffusion onto the palette: indices, row by row.
std::vector<GifByteType> Dither(const QImage& image, const std::vector<QRgb>& palette) {
    const int width = image.width();
    const int height = image.height();
    std::vector<GifByteType> indices(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Errors of the current row and the two below, per channel; two columns of margin each side.
    const int stride = width + 4;
    std::array<std::vector<int>, 3> errors;
    for (auto& row : errors) {
        row.assign(static_cast<size_t>(stride) * 3, 0);
    }
    // The weights sum to 12 + 20 + 10 = 42; errors are accumulated already multiplied by their
    // weight and divided by 42 only when read.
    constexpr int kWeights[3][5] = {{0, 0, 0, 8, 4}, {2, 4, 8, 4, 2}, {1, 2, 4, 2, 1}};
    for (int y = 0; y < height; ++y) {
        // Reading pixels as QRgb holds because the caller converted the image to RGB32.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(x + 2) * 3;
            int wanted[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            for (int c = 0; c < 3; ++c) {
                // Integer division truncates towards zero, so small leftover errors are dropped.
                wanted[c] = std::clamp(wanted[c] + errors[0][at + static_cast<size_t>(c)] / 42, 0, 255);
            }
            const int index = Nearest(palette, wanted[0], wanted[1], wanted[2]);
            indices[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<GifByteType>(index);
            const QRgb got = palette[static_cast<size_t>(index)];
            // Measured from the clamped wanted value, so clamping never feeds back as extra error.
            const int error[3] = {wanted[0] - qRed(got), wanted[1] - qGreen(got),
                                  wanted[2] - qBlue(got)};
            for (int dy = 0; dy < 3; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    const int weight = kWeights[dy][dx + 2];
                    if (weight == 0) {
                        continue;
                    }
                    const size_t to = static_cast<size_t>(x + 2 + dx) * 3;
                    for (int c = 0; c < 3; ++c) {
                        errors[static_cast<size_t>(dy)][to + static_cast<size_t>(c)] +=
                            error[c] * weight;
                    }
                }
            }
        }
        // The next row's errors become current and the used row moves to the last slot, which is
        // zeroed for the row two below.
        std::rotate(errors.begin(), errors.begin() + 1, errors.end());
        std::fill(errors[2].begin(), errors[2].end(), 0);
    }
    return indices;
}

int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
    // UserData is the QSaveFile passed to EGifOpen; the byte count written, or -1 on failure, is
    // returned to giflib.
    auto* file = static_cast<QSaveFile*>(gif->UserData);
    return static_cast<int>(file->write(reinterpret_cast<const char*>(bytes), length));
}

struct GifCloser {
    // Lets early returns close the GIF; the close error is ignored on those paths.
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

QString GifError(int code) {
    const char* text = GifErrorString(code);
    // GifErrorString gives null for codes it does not know.
    return QString::fromLatin1(text != nullptr ? text : "unknown GIF error");
}

}  // namespace

const std::vector<QRgb>& GifPalette() {
    // Built once on first use; C++ guarantees the static is initialised only once even across
    // threads.
    static const std::vector<QRgb> palette = MakePalette();
    return palette;
}

QString WriteGif(const QImage& image, const QString& path) {
    // GIF stores width and height in 16 bits.
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF) {
        return QStringLiteral("No picture to save");
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const std::vector<QRgb>& palette = GifPalette();
    const std::vector<GifByteType> indices = Dither(rgb, palette);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    }
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&file, &WriteToFile, &error));
    if (!gif) {
        file.cancelWriting();
        return QStringLiteral("Cannot write %1: %2").arg(path, GifError(error));
    }
    std::array<GifColorType, kPaletteSize> colours{};
    for (size_t i = 0; i < colours.size(); ++i) {
        colours[i] = {static_cast<GifByteType>(qRed(palette[i])),
                      static_cast<GifByteType>(qGreen(palette[i])),
                      static_cast<GifByteType>(qBlue(palette[i]))};
    }
    ColorMapObject* map = GifMakeMapObject(kPaletteSize, colours.data());
    // Colour resolution 8 and background index 0; the image is not interlaced and has no local
    // colour map, so the global palette applies.
    bool ok = map != nullptr &&
              EGifPutScreenDesc(gif.get(), rgb.width(), rgb.height(), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif.get(), 0, 0, rgb.width(), rgb.height(), false, nullptr) ==
                  GIF_OK;
    for (int y = 0; ok && y < rgb.height(); ++y) {
        // EGifPutLine takes a non-const pointer, though the line is only read.
        auto* line = const_cast<GifByteType*>(indices.data() + static_cast<size_t>(y) *
                                                                   static_cast<size_t>(rgb.width()));
        ok = EGifPutLine(gif.get(), line, rgb.width()) == GIF_OK;
    }
    // Read before closing, because the close frees the structure; release() passes ownership to
    // EGifCloseFile so GifCloser does not close it again.
    const int failure = gif->Error;
    error = 0;
    const int closed = EGifCloseFile(gif.release(), &error);
    // Freed only after the close, which still uses the colour map through the screen descriptor.
    GifFreeMapObject(map);
    if (!ok || closed != GIF_OK) {
        file.cancelWriting();
        // When every line went out, the close's error is the one to report; otherwise the error
        // giflib recorded while writing.
        return QStringLiteral("Cannot write %1: %2").arg(path, GifError(ok ? error : failure));
    }
    // The commit renames the finished temporary file over the target.
    if (!file.commit()) {
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    }
    return {};
}

QString SavePicture(const QImage& image, const QString& path) {
    // Any other name, one without an extension included, is written as GIF.
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        return WriteGif(image, path);
    }
    if (image.isNull()) {
        return QStringLiteral("No picture to save");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    }
    return {};
}

}  // namespace orvanto
