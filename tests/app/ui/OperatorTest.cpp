/*
 * Tests the operator dialog's static Ask, driving the modal dialog with a zero-delay timer. Return
 * accepts the typed call, upper-cased, while Escape returns false and leaves the caller's call
 * unchanged.
 */
#include "app/ui/Operator.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "TestApp.h"

namespace orvanto {
namespace {

TEST(OperatorTest, TypedCallIsUpperCaseAndEnterTakesIt) {
    EnsureApp();
    QString call = "S59ABC";
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<T_Operator*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Set operator");
        EXPECT_EQ(d->OperatorField()->objectName(), "Operator");
        EXPECT_EQ(d->Operator(), "S59ABC");
        EXPECT_EQ(d->focusWidget(), d->OperatorField());
        d->OperatorField()->clear();
        // Operator() already reads "S57/P" before Return, so upper-casing happens as the call is
        // typed.
        QTest::keyClicks(d->OperatorField(), "s57/p");
        EXPECT_EQ(d->Operator(), "S57/P");
        QTest::keyClick(d->OperatorField(), Qt::Key_Return);
    });
    EXPECT_TRUE(T_Operator::Ask(call));
    EXPECT_EQ(call, "S57/P");
}

TEST(OperatorTest, EscapeKeepsTheOperator) {
    EnsureApp();
    QString call = "S59ABC";
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<T_Operator*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Even a changed field is discarded by Escape.
        QTest::keyClicks(d->OperatorField(), "x");
        QTest::keyClick(d->OperatorField(), Qt::Key_Escape);
    });
    EXPECT_FALSE(T_Operator::Ask(call));
    EXPECT_EQ(call, "S59ABC");
}

}  // namespace
}  // namespace orvanto
