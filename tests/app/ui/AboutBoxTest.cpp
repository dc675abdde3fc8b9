/*
 * Drives the about box: its version label, its three link labels and its close button. OpenUrl is
 * overridden so a clicked link is recorded instead of handed to the system. A left click on the
 * mail or web label opens a URL, a right click opens nothing, and the box stays open until its
 * button accepts it.
 */
#include "app/ui/AboutBox.h"

#include "app/ProgramIdentification.h"

#include <gtest/gtest.h>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "TestApp.h"

namespace orvanto {
namespace {

// The box with the system's URL handler replaced by a record.
class RecordingAboutBox : public T_AboutBox {
public:
    using T_AboutBox::T_AboutBox;
    QList<QUrl> opened;

protected:
    // Each call appends, so opened keeps the clicks in order.
    void OpenUrl(const QUrl& url) override { opened << url; }
};

TEST(AboutBoxTest, ShowsTheVersionLabel) {
    EnsureApp();
    EXPECT_EQ(T_AboutBox().Version()->text(), VersionLabelText());
    EXPECT_EQ(VersionLabelText(), "Test version 1.0 build 44 on 15.11.2007");
    const T_AboutBox box("Test version 9.9");
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_EQ(box.Version()->text(), "Test version 9.9");
}

TEST(AboutBoxTest, LinksOpenWithTheSystemHandler) {
    EnsureApp();
    RecordingAboutBox box;
    box.show();
    QTest::mouseClick(box.EmailLink(), Qt::LeftButton);
    QTest::mouseClick(box.WebLink(), Qt::LeftButton);
    // A right click must not open anything, hence exactly two URLs below.
    QTest::mouseClick(box.MailingListLink(), Qt::RightButton);
    ASSERT_EQ(box.opened.size(), 2);
    EXPECT_EQ(box.opened[0].toString(),
              "mailto:" + box.EmailLink()->text() + "?subject=Orvanto&Body=");
    EXPECT_EQ(box.opened[1], QUrl(box.WebLink()->text()));
    EXPECT_TRUE(box.isVisible()) << "a link does not close the box";
    QTest::mouseClick(box.findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(AboutBoxTest, LinkIsUnderlinedWhileTheMouseIsOverIt) {
    EnsureApp();
    T_AboutBox box;
    QLabel* link = box.WebLink();
    EXPECT_FALSE(link->font().underline());
    // A synthetic enter event sets the underline and a leave event clears it, with no real mouse
    // involved.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(link, &enter);
    EXPECT_TRUE(link->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->font().underline());
}

}  // namespace
}  // namespace orvanto
