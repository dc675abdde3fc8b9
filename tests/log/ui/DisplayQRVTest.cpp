#include "log/ui/DisplayQRV.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "TestApp.h"

namespace orvanto {
namespace {

// The strip's pieces as "text/colour name" strings, easy to compare and to read in a failure.
std::vector<std::string> Shown(const TDisplayQRV& strip) {
    std::vector<std::string> shown;
    for (const TDisplayQRV::Item& item : strip.Items()) {
        shown.push_back((item.text + u'/' + item.color.name()).toStdString());
    }
    return shown;
}

struct StripCase {
    const char* library;
    const char* log;
    std::vector<std::string> expected;
};

TEST(DisplayQRV, ShowsFlaggedBandsInBandOrder) {
    EnsureApp();
    const std::string lib = "/#0000ff";
    const std::string log = "/#ff0000";
    const StripCase cases[] = {
        {"110000000000000", "001000000000000", {" 6m" + lib, " 4m" + lib, " 2m" + log}},
        // The log wins over the library on the same band.
        {"100100000000000", "100000000000000", {" 6m" + log, " 70cm" + lib}},
        // The names of the first and the last band and of those written with a point.
        {"000000110000001",
         "100000000000000",
         {" 6m" + log, " 3.4GHz" + lib, " 5.7GHz" + lib, " 248GHz" + lib}},
        {"000000001111110",
         "000000000000000",
         {" 3cm" + lib, " 24GHz" + lib, " 47GHz" + lib, " 76GHz" + lib, " 120GHz" + lib,
          " 144GHz" + lib}},
        {"000000000000000", "000011000000000", {" 23cm" + log, " 13cm" + log}},
        // Only "1" flags a band.
        {"2x0 00000000000", "0Y0000000000000", {}},
        // Either text of another length clears the strip.
        {"11000000000000", "001000000000000", {}},
        {"110000000000000", "0010000000000000", {}},
        {"", "", {}},
    };
    for (const StripCase& c : cases) {
        TDisplayQRV strip;
        strip.SetInLibColor(QColor(0, 0, 255));
        strip.SetFlags(QString::fromLatin1(c.library), QString::fromLatin1(c.log));
        EXPECT_EQ(Shown(strip), c.expected) << "library " << c.library << ", log " << c.log;
    }
}

TEST(DisplayQRV, InLogColorIsRedUnlessSet) {
    EnsureApp();
    TDisplayQRV strip;
    EXPECT_EQ(strip.InLogColor(), QColor(Qt::red));
    strip.SetInLogColor(QColor(0, 128, 0));
    strip.SetFlags(QStringLiteral("000000000000000"), QStringLiteral("001000000000000"));
    EXPECT_EQ(Shown(strip), std::vector<std::string>{" 2m/#008000"});
}

// Counts the pixels that are clearly of one colour channel: red, or dark.
struct Ink {
    int red = 0;
    int dark = 0;
};

Ink InkOf(TDisplayQRV& strip) {
    QImage image(strip.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    strip.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90) {
                ++ink.red;
            } else if (pixel.red() < 90 && pixel.green() < 90 && pixel.blue() < 90) {
                ++ink.dark;
            }
        }
    }
    return ink;
}

TEST(DisplayQRV, PaintsInTheColourOfEachBand) {
    EnsureApp();
    TDisplayQRV strip;
    strip.resize(600, 16);
    strip.SetInLibColor(Qt::black);

    strip.SetFlags(QStringLiteral("110000000000000"), QStringLiteral("001000000000000"));
    const Ink both = InkOf(strip);
    EXPECT_GT(both.red, 0);
    EXPECT_GT(both.dark, 0);

    strip.SetFlags(QStringLiteral("111111111111111"), QStringLiteral("000000000000000"));
    const Ink library = InkOf(strip);
    EXPECT_EQ(library.red, 0);
    EXPECT_GT(library.dark, both.dark);

    strip.SetFlags(QString(), QString());
    const Ink cleared = InkOf(strip);
    EXPECT_EQ(cleared.red, 0);
    EXPECT_EQ(cleared.dark, 0);
}

}  // namespace
}  // namespace orvanto
