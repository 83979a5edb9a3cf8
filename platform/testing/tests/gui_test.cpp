/*
 * Checks that a Qt widget takes typed keys with no display.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

TEST(GuiFixture, RunsWidgetsOffscreen)
{
    // Stops here on null, since constructing a widget without an application aborts the process.
    ASSERT_NE(qApp, nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    QLineEdit edit;
    edit.show();
    QTest::keyClicks(&edit, "abc");
    EXPECT_EQ(edit.text(), "abc");
}
