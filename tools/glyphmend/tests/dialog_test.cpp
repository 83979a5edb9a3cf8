// Dialog 102 driven as a user would: a file chosen, converted, and the
// result box; the limits refused with the failure box.
#include "glyphmend/dialog.h"

#include "platform/testing.h"

#include <platform/ui/dialog_items.h>
#include <platform/ui/message.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace glyphmend {
namespace {

using namespace platform::testing;

// The field boxes start with 49 and 56, the values that the large-file test below relies on
// without setting them.
TEST(ConverterDialog, StartsWithItsControlsAndFirstValues)
{
    ConverterDialog d;
    EXPECT_EQ(d.windowTitle(), "JISコードコンバータツール");
    EXPECT_EQ(platform::ui::itemText(&d, kIdStart), "49");
    EXPECT_EQ(platform::ui::itemText(&d, kIdCount), "56");
    EXPECT_EQ(platform::ui::itemText(&d, kIdConvert), "コンバータ");
    EXPECT_EQ(platform::ui::itemText(&d, kIdClose), "終了");
    EXPECT_EQ(platform::ui::itemText(&d, kIdBrowse), "...");
    EXPECT_TRUE(d.convertButton->isDefault());
    // The 4 is accepted behind the existing 49 and the x is refused, which leaves 494.
    QTest::keyClicks(d.start, "4x");
    EXPECT_EQ(d.start->text(), "494") << "numbers only";
}

TEST(ConverterDialog, BrowsePutsTheChosenPathIntoTheBox)
{
    ConverterDialog d;
    // Replacing askFile avoids the real file dialog, which would wait for a user.
    d.askFile = [](QWidget*) { return QString("/data/host.txt"); };
    QTest::mouseClick(d.browse, Qt::LeftButton);
    EXPECT_EQ(d.path->text(), "/data/host.txt");
}

struct Run {
    const char* name;
    const char* start;
    const char* message;
    platform::ui::Icon icon;
    std::string after;
};

class Runs : public ::testing::TestWithParam<Run> {};

// Success and refusal take the same path: one box, one converted signal, and a dialog that stays
// open and ready for another run.
TEST_P(Runs, ConvertAndSayHowItWent)
{
    TempDir dir;
    const auto file = dir / "host.txt";
    writeFile(file, "ab0!\r\n");
    // Stands in for the message boxes and records them; a real box would block the test.
    platform::ui::ScriptedResponder boxes;
    ConverterDialog d;
    d.show();
    d.path->setText(QString::fromStdString(file.string()));
    d.start->setText(GetParam().start);
    d.count->setText("2");
    // The spy is connected before the click so that a result given during the click is counted.
    QSignalSpy done(&d, &ConverterDialog::converted);
    QTest::mouseClick(d.convertButton, Qt::LeftButton);
    // wait() sees only signals sent after it starts, so a result that has already arrived is
    // checked by its count first; waiting for it would run into the timeout.
    ASSERT_TRUE(done.count() == 1 || done.wait(10000));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, GetParam().message);
    EXPECT_EQ(boxes.shown()[0].icon, GetParam().icon);
    EXPECT_EQ(readFile(file), GetParam().after);
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    EXPECT_TRUE(d.convertButton->isEnabled());
}

// An empty start box counts as 0, which is below the smallest start of 1, so it ends in the same
// failure box and unchanged file as a typed 0.
INSTANTIATE_TEST_SUITE_P(ConverterDialog, Runs,
                         ::testing::Values(Run{"converted", "3", "コンバータが成功しました！",
                                               platform::ui::Icon::Information, "ab\x88\x9F\r\n"},
                                           Run{"start_zero_refused", "0", "コンバータが失敗しました！",
                                               platform::ui::Icon::Critical, "ab0!\r\n"},
                                           Run{"empty_start_reads_as_zero", "", "コンバータが失敗しました！",
                                               platform::ui::Icon::Critical, "ab0!\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A large file: the bar moves and the window answers while it runs.
TEST(ConverterDialog, ShowsProgressOnALargeFile)
{
    TempDir dir;
    const auto file = dir / "large.txt";
    // A line is 48 + 8 + 44 + 2 = 102 bytes, so 80 000 of them make about 8 MB, enough for several
    // progress reports. The default field, columns 49 to 104, reaches past the 100 bytes of text,
    // so the short-line rule applies as well.
    std::string line = std::string(48, 'a') + "0!0!0!0!" + std::string(44, 'z') + "\r\n";
    std::string text;
    text.reserve(line.size() * 80000);
    for (int i = 0; i < 80000; ++i) text += line;
    writeFile(file, text);
    platform::ui::ScriptedResponder boxes;
    ConverterDialog d;
    d.show();
    d.path->setText(QString::fromStdString(file.string()));
    QSignalSpy done(&d, &ConverterDialog::converted);
    QSignalSpy moved(d.progress, &QProgressBar::valueChanged);
    d.convert();
    // Checked before the test returns to the event loop, while the conversion is still marked as
    // running.
    EXPECT_TRUE(d.busy());
    EXPECT_FALSE(d.closeButton->isEnabled()) << "no second run and no close while the file is written";
    // Waiting runs the event loop, which the window needs to show progress and to receive the
    // result.
    ASSERT_TRUE(done.wait(30000));
    EXPECT_EQ(done.at(0).at(0).toInt(), 0);
    // A bar that only jumped from start to end would change once; a second change proves a step
    // between.
    EXPECT_GE(moved.count(), 2);
    EXPECT_EQ(d.progress->value(), d.progress->maximum());
}

}  // namespace
}  // namespace glyphmend
