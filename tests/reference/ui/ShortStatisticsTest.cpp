#include "reference/ui/ShortStatistics.h"

#include "TestApp.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

using namespace orvanto;

TEST(ShortStatisticsTest, ShowsTheReverseBearingOfTheLocatorBeingTyped) {
    EnsureApp();
    T_ShortStatistics window;
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    // Two labels: the caption comes first, then the bearing label.
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Reverse QTF:"));
    EXPECT_EQ(window.LblReverseQTF()->objectName(), QStringLiteral("LblReverseQTF"));
    EXPECT_EQ(window.LblReverseQTF()->text(), QStringLiteral("???"));

    // The first argument is the locator being typed. The second is the station's own locator.
    window.ShowLocator(QStringLiteral("KN23AA"), QStringLiteral("JN68PA"));
    EXPECT_EQ(window.LblReverseQTF()->text(), QStringLiteral("307°"));
    // Typing a new locator over it: the old bearing does not stay.
    window.ShowLocator(QStringLiteral("KN2"), QStringLiteral("JN68PA"));
    EXPECT_EQ(window.LblReverseQTF()->text(), QStringLiteral("???"));

    // On screen: the label's own pixels change with it.
    window.resize(220, 60);
    QTemporaryDir dir;
    // Saves each grab to a file and reloads it as RGB32, so both pictures share a format before
    // regions are compared.
    const auto grab = [&](const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(window.grab().save(path));
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    };
    const QImage unknown = grab("unknown.png");
    window.ShowLocator(QStringLiteral("JO60AA"), QStringLiteral("JN68PA"));
    EXPECT_EQ(window.LblReverseQTF()->text(), QStringLiteral("157°"));
    const QImage known = grab("known.png");
    const QRect label = window.LblReverseQTF()->geometry();
    ASSERT_FALSE(label.isEmpty());
    EXPECT_NE(unknown.copy(label), known.copy(label));
    const QRect caption = window.findChildren<QLabel*>().front()->geometry();
    // The caption's region must stay identical between the two grabs.
    EXPECT_EQ(unknown.copy(caption), known.copy(caption));
}
