/*
 * Checks the date and time dialog through its static Ask call and directly. Ask opens the dialog
 * modally, so Answer queues a zero-delay timer that fires inside that modal loop, finds the active
 * modal widget and acts on it. Ask's return value and the date and time it writes back show what
 * was taken.
 */
#include "app/ui/SetDateTime.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <functional>

#include "TestApp.h"

namespace orvanto {
namespace {

// Runs `answer` on the dialog once Ask has opened it.
void Answer(std::function<void(T_SetDateTime&)> answer) {
    // A zero delay fires on the next pass of the event loop, which is the modal loop Ask is
    // running by then.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* dialog = qobject_cast<T_SetDateTime*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
        if (dialog->isVisible()) {
            dialog->reject();  // never leave the test hanging
            ADD_FAILURE() << "the dialog did not close";
        }
    });
}

TEST(SetDateTimeTest, EnterInEitherFieldTakesTheEditedValues) {
    EnsureApp();
    // Enter is pressed first in the date field, then in the time field; both must accept the
    // edited values.
    for (const bool inTimeField : {false, true}) {
        QDate date(2007, 11, 15);
        QTime time(7, 30);
        Answer([inTimeField](T_SetDateTime& d) {
            EXPECT_EQ(d.Date(), QDate(2007, 11, 15));
            EXPECT_EQ(d.Time(), QTime(7, 30));
            EXPECT_TRUE(d.windowTitle().isEmpty());
            EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            d.DateField()->setDate(QDate(2008, 1, 2));
            d.TimeField()->setTime(QTime(23, 59));
            QTest::keyClick(inTimeField ? static_cast<QWidget*>(d.TimeField()) : d.DateField(),
                            Qt::Key_Return);
        });
        // Ask takes date and time by reference and writes the edited values back when the dialog
        // is accepted.
        EXPECT_TRUE(T_SetDateTime::Ask(date, time));
        EXPECT_EQ(date, QDate(2008, 1, 2));
        EXPECT_EQ(time, QTime(23, 59));
    }
}

TEST(SetDateTimeTest, EscapeLeavesTheValuesAlone) {
    EnsureApp();
    QDate date(2007, 11, 15);
    QTime time(7, 30);
    Answer([](T_SetDateTime& d) {
        d.TimeField()->setTime(QTime(1, 1));
        QTest::keyClick(d.TimeField(), Qt::Key_Escape);
    });
    // Escape rejects: Ask returns false and both variables keep their values even though the time
    // field was edited.
    EXPECT_FALSE(T_SetDateTime::Ask(date, time));
    EXPECT_EQ(date, QDate(2007, 11, 15));
    EXPECT_EQ(time, QTime(7, 30));
}

// Used without Ask: SetValues fills the dialog, and Enter in the time field accepts it.
TEST(SetDateTimeTest, TypedTimeIsTakenOnEnter) {
    EnsureApp();
    T_SetDateTime dialog;
    dialog.SetValues(QDate(2007, 11, 15), QTime(7, 30));
    dialog.show();
    dialog.TimeField()->setFocus();
    // Selecting the hour section makes the typed digits replace the hour, so 07 becomes 09.
    dialog.TimeField()->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(dialog.TimeField(), "09");
    QTest::keyClick(dialog.TimeField(), Qt::Key_Enter);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Time().hour(), 9);
}

}  // namespace
}  // namespace orvanto
