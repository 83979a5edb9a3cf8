// The printer error confirmation on the offscreen platform: Qt Test presses
// resend, feed, OK and Cancel on the real dialog; without anyone at the
// screen the question goes to the responder or the unattended log; and the
// transports' short wait sleeps instead of spinning.
#include "error_confirm.h"
#include "dispatch.h"
#include "engine_fixture.h"
#include "plugin_fixture.h"

#include "platform/ui/dialog_items.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

#include <chrono>
#include <ctime>
#include <functional>

namespace printengine::testing {
namespace {

namespace ui = platform::ui;
using namespace confirm_item;

// Runs the dialog; steps act on it while it is open. A dialog the steps
// leave open is closed, so a failing test ends rather than waits.
int runDialog(ConfirmRecord& record, const std::function<void(QDialog&)>& steps)
{
    return RunPrtConfirmDialogFnSW(record, [&](QDialog& dialog) {
        steps(dialog);
        if (dialog.isVisible()) {
            // ADD_FAILURE records the failure without returning, so the done() below is still
            // reached and the call to runDialog comes back.
            ADD_FAILURE() << "the dialog stayed open";
            dialog.done(-1);
        }
    });
}

void press(QDialog& dialog, int id)
{
    // The cast gives null for an item that is not a button as well as for a missing one. ASSERT_NE
    // then leaves only this helper; the steps that called it go on with their later checks.
    auto* button = qobject_cast<QAbstractButton*>(ui::dialogItem(&dialog, id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

std::string shownText(QDialog& dialog)
{
    // A missing text item becomes readable text, so a comparison fails with a message instead of
    // reading an empty optional.
    return ui::itemText(&dialog, kText).value_or("(no item)");
}

bool says(QDialog& dialog, std::uint16_t number)
{
    // Messages are recognised by their number, not their wording. The closing bracket is part of
    // the search, so number 12 does not match "[No.123]".
    return shownText(dialog).find("[No." + std::to_string(number) + "]") != std::string::npos;
}

class ConfirmDialog : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The base SetUp has just replaced state() with an empty one, so the printer type can be
        // set only after it, in both the print data and the condition.
        state().printData.type = state().condition.type = kRasterType;
        setRecordText("用紙がありません");
    }
    void setRecordText(const std::string& utf8)
    {
        // The record holds CP932 bytes, cut to the array and terminated by snprintf; the dialog is
        // expected to show them as Unicode again.
        std::snprintf(record.text, sizeof record.text, "%s", platform::text::cp932(utf8).c_str());
    }
    ConfirmRecord record;
};

TEST_F(ConfirmDialog, TheReadyCheckNeverOffersResendNotEvenAfterAFeed)
{
    record.noResend = 1;
    const int result = runDialog(record, [&](QDialog& d) {
        EXPECT_EQ(shownText(d), "用紙がありません");
        EXPECT_EQ(ui::itemEnabled(&d, kResend), false);
        EXPECT_EQ(ui::itemEnabled(&d, kFeed), true);
        press(d, kFeed);
        EXPECT_TRUE(says(d, kMsgFed)) << shownText(d);
        // noResend has to hold after a feed that worked, not only when the dialog opens. Without
        // the flag, as in the next test, resend is enabled from the start.
        EXPECT_EQ(ui::itemEnabled(&d, kResend), false);
        EXPECT_EQ(ui::itemEnabled(&d, kOk), true);
        press(d, kOk);
    });
    EXPECT_EQ(result, 1);
}

TEST_F(ConfirmDialog, ResendThenCancelStopsAndEmptiesTheText)
{
    const int result = runDialog(record, [&](QDialog& d) {
        EXPECT_EQ(ui::itemEnabled(&d, kResend), true);
        press(d, kResend);
        EXPECT_TRUE(says(d, kMsgResent)) << shownText(d);
        EXPECT_EQ(ui::itemEnabled(&d, kCancel), true);
        press(d, kCancel);
    });
    EXPECT_EQ(result, 0);
    // SetUp filled the text, so an empty one here was cleared by the dialog on its way out with 0.
    EXPECT_STREQ(record.text, "");
}

TEST_F(ConfirmDialog, ItIsCentredOverTheRememberedArea)
{
    // The four numbers are left, top, width and height. A dialog 300 wide and 200 high lands at x
    // = 100 + 150 = 250 and y = 50 + 100 = 150.
    ini("[Window Size]\r\nDezWin=100#50#600#400\r\n");
    runDialog(record, [&](QDialog& d) {
        EXPECT_EQ(d.x(), 100 + (600 - d.width()) / 2);
        EXPECT_EQ(d.y(), 50 + (400 - d.height()) / 2);
        EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
        press(d, kOk);
    });
}

class ConfirmPlugIn : public BoundPlugIn {};

TEST_F(ConfirmPlugIn, AFailedFeedShowsThePlugInsTextAndAResendWaitsForThePrinter)
{
    script("1 feed 60400\n");
    ConfirmRecord record;
    const int result = runDialog(record, [&](QDialog& d) {
        press(d, kFeed);
        EXPECT_EQ(shownText(d), "IP address is not set");
        // With the script emptied no call is set to fail, so the resend gets through and its
        // message replaces the plug-in's text.
        script("");
        press(d, kResend);
        EXPECT_TRUE(says(d, kMsgResent)) << shownText(d);
        press(d, kOk);
    });
    EXPECT_EQ(result, 1);
    // The failed feed is listed too: the list holds the calls made, not those that worked. The
    // finish after the send is the wait for the printer.
    EXPECT_EQ(calls(), "259 feed 1\n259 send 1\n259 finish 1\n");
}

TEST_F(ConfirmPlugIn, NobodyAtTheScreenStopsWithALogLine)
{
    std::vector<std::string> logged;
    ui::setUnattendedLog([&](const ui::MessageRequest& r, ui::Button) { logged.push_back(r.text); });
    ui::MessageResponder* scripted = ui::setResponder(nullptr);
    EXPECT_EQ(ConfirmPrintErrorFnSW(60400), 0);
    // Responder and log are put back before the ASSERT below, which may leave the test early. The
    // log function refers to the local vector and must not outlive it.
    ui::setResponder(scripted);
    ui::setUnattendedLog([](const ui::MessageRequest&, ui::Button) {});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "ERROR:300");  // the port's last error: none yet
    EXPECT_TRUE(traced("without the dialog: stop"));
}

TEST_F(ConfirmPlugIn, TheRespondersOkGoesOn)
{
    boxes.then(ui::Button::Ok);
    EXPECT_EQ(ConfirmPrintErrorExFnSW(60400, 1), 1);
    SetErrorModeFnV(0);
    EXPECT_EQ(ConfirmPrintErrorExFnSW(60400, 1), 0) << "error display off";
    // The count stays at 1: with error display off the second call stops without asking the
    // responder.
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST(WaitMilliSec, SleepsOnTheSteadyClockWithoutSpinning)
{
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    WaitMilliSecFnV(60);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(60));
    // A loop that polls the clock would use about 0.06 s of processor time for this 60 ms wait;
    // half of that is the limit.
    EXPECT_LT(double(std::clock() - cpu) / CLOCKS_PER_SEC, 0.03) << "the wait used the processor";
}

}  // namespace
}  // namespace printengine::testing
