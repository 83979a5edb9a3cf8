// The print window on the offscreen platform: what it shows while the test
// plug-in reports "printing", Cancel stopping the job, a printer error
// going to the confirmation, and the caller's own window as the print
// window.
#include "job_fixture.h"

#include "dispatch.h"
#include "print_window.h"

#include "platform/test_cases.h"
#include "platform/ui/dialog_items.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace printengine::testing {
namespace {

namespace ui = platform::ui;
using namespace print_item;
using platform::ui::Button;

class PrintWindowTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        load({input(4)});
        owner = std::make_unique<QWidget>();
        // Mode 1 lets the engine open its own print window over the owner; later tests use 2 for
        // the caller's window and 0 for a hidden one.
        YvShowDialog(1, owner.get());
    }
    void TearDown() override
    {
        owner.reset();
        JobTest::TearDown();
    }
    // Runs steps once the job's loop is polling: the plug-in says printing
    // until a stop. A job that outlives the test's patience is stopped.
    int printWhile(const std::function<void()>& steps)
    {
        // YvPrintLabel blocks until the job ends, so the steps must be queued before the call. The
        // timer then fires inside the job's own event loop, 250 ms in, and the steps run in the
        // middle of the job.
        QTimer::singleShot(250, [&] {
            steps();
            QTimer::singleShot(2000, [] {
                // Two seconds after the steps, a job still printing with no stop requested counts
                // as hung. It is failed and stopped, so YvPrintLabel returns and the test run goes
                // on.
                if (state().PrintingBL && !state().StopReqBL) {
                    ADD_FAILURE() << "the job did not end";
                    state().StopReqBL = 1;
                    StopPrintFnSW();
                }
            });
        });
        return YvPrintLabel();
    }
    // The fallback text differs from an empty one, so expecting "" for an item also proves that
    // the item exists.
    static std::string text(QWidget* window, int id) { return ui::itemText(window, id).value_or("(no item)"); }
    static void press(QWidget* window, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(ui::dialogItem(window, id));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<QWidget> owner;
};

TEST_F(PrintWindowTest, ShowsWhatRemainsAndCancelStopsThePrinter)
{
    // With CopyNumUW at 3 the job line reads one set of 4 labels.
    state().CopyNumUW = 3;
    script("1 finish 0 4\n");  // printing, 4 labels to go
    boxes.then(Button::Yes);   // the stop question: yes, stop
    QWidget* shown = nullptr;
    const int result = printWhile([&] {
        shown = printWindowWidget();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(text(shown, kRemaining), "残り 4 枚");
        EXPECT_EQ(text(shown, kJob), "残り 1 組 (1組 4 枚)");
        EXPECT_EQ(text(shown, kBatchRecord), "");
        // A nested call is refused at once with -1 and leaves the running job alone, as the checks
        // after it show.
        EXPECT_EQ(YvPrintLabel(), -1) << "a call from the caller's windows during the job";
        // The press runs the whole chain: Cancel raises the stop question, the queued Yes confirms
        // it, the plug-in gets its stop call and the outer YvPrintLabel returns -1.
        press(shown, kCancel);
    });
    EXPECT_EQ(result, -1);
    EXPECT_NE(calls().find("259 stop 1"), std::string::npos) << calls();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("残り 4 枚"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_EQ(printWindowWidget(), nullptr) << "the window goes with the job";
    EXPECT_EQ(state().hPrtWnd, nullptr);
    EXPECT_EQ(state().PrintingBL, 0u);
}

TEST_F(PrintWindowTest, ALabelByLabelJobShowsTheSetsLeftAndTheirCopies)
{
    // Labels that differ from one another cannot be left to the printer as copies of one, so the
    // remaining line counts sets and puts the copies in brackets.
    lt::Object counter = object(7, 0x80, 2);  // global counter 1: a new value on every label
    counter.flags = 0x80;
    load({counter});
    state().CopyNumUW = 1;
    script("1 finish 0 2\n");
    boxes.then(Button::Yes);
    const int result = printWhile([&] {
        EXPECT_EQ(text(printWindowWidget(), kRemaining), "残り 1 組 (1組 2 枚)");
        press(printWindowWidget(), kCancel);
    });
    EXPECT_EQ(result, -1);
}

// On a multi-up sheet the printer counts sheets; the window counts labels,
// the partial sheet's correction included.
TEST_F(PrintWindowTest, ASheetsRemainingCountIsInLabels)
{
    EngineState& s = state();
    s.SheetSizeUW = 4;
    OpenPrintWindowFnV();
    QWidget* shown = printWindowWidget();
    ASSERT_NE(shown, nullptr);
    // The rest is a negative correction in labels: 3 sheets of 4 less 2 is 10.
    s.SheetRestSW = -2;
    bprd_ShowRemainNum(3, true);
    EXPECT_EQ(text(shown, kRemaining), "残り 10 枚") << "3 sheets of 4, the last holding 2";
    // RemainNumUW keeps the printer's own count, 3 sheets, while only the text is converted to
    // labels.
    EXPECT_EQ(s.RemainNumUW, 3);
    // With no whole sheet left the partial one still counts: 4 less 2 is 2. Without a correction,
    // 2 sheets are simply 8 labels.
    bprd_ShowRemainNum(0, false);
    EXPECT_EQ(text(shown, kRemaining), "残り 2 枚") << "the partial sheet alone";
    s.SheetRestSW = 0;
    bprd_ShowRemainNum(2, false);
    EXPECT_EQ(text(shown, kRemaining), "残り 8 枚");
    ClosePrintWindowFnV();
    // Back at 1, sheets and labels count alike.
    s.SheetSizeUW = 1;
}

TEST_F(PrintWindowTest, AStopNotConfirmedGoesOnPrinting)
{
    script("1 finish 0 1\n");
    boxes.then(Button::No);
    const int result = printWhile([&] {
        // The press returns only after the stop question is answered, so the script changes after
        // the restart. Left at "1 finish 0 1", the plug-in would report printing until the guard
        // in printWhile stopped the job.
        press(printWindowWidget(), kCancel);
        // The plug-in was stopped and restarted: from now on it is done.
        script("");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(sentCopies(), (std::vector<int>{1, 1})) << "the rest was sent again";
}

struct ErrorCase {
    const char* name;
    Button answer;
    int result;
};
WMS_CASE_PRINTS_NAME(ErrorCase)

class PrinterError : public PrintWindowTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(PrinterError, WhilePollingGoesToTheConfirmation)
{
    // A remaining count of -1 stands for an error. No steps are needed here, because the queued
    // answer alone decides how the job ends: Ok lets it finish with 0, Cancel makes it -1.
    script("1 finish -1\n");  // the printer reports an error
    boxes.then(GetParam().answer);
    EXPECT_EQ(YvPrintLabel(), GetParam().result);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("Cannot connect"), std::string::npos) << boxes.shown()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Job, PrinterError,
                         ::testing::Values(ErrorCase{"ok_goes_on", Button::Ok, 0},
                                           ErrorCase{"cancel_stops_the_job", Button::Cancel, -1}));

TEST_F(PrintWindowTest, TheCallersOwnWindowShowsTheJobAndItsCancelStops)
{
    // The window is a child of owner but lives on the stack. It is destroyed when the test body
    // ends, before TearDown drops owner, so it is not deleted twice.
    QWidget caller(owner.get());
    // The engine finds the items of a caller's window by control id, so each label needs its id
    // before the job starts. The labels belong to the window and go with it.
    for (int id : {kRemaining, kJob, kBatchRecord, kStatus, kExtra}) ui::setControlId(new QLabel(&caller), id);
    auto* cancel = new QPushButton(&caller);
    ui::setControlId(cancel, kCancel);
    caller.show();
    YvShowDialog(2, &caller);
    script("1 finish 0 1\n");
    boxes.then(Button::Yes);
    const int result = printWhile([&] {
        EXPECT_EQ(printWindowWidget(), &caller);
        EXPECT_EQ(text(&caller, kRemaining), "残り 1 枚");
        press(&caller, kCancel);
    });
    EXPECT_EQ(result, -1);
    // In mode 1 this pointer is null after the job; here it must stay, since the engine did not
    // create the window.
    EXPECT_EQ(state().hPrtWnd, &caller) << "the caller's window stays the caller's";
    cancel->click();
    EXPECT_EQ(state().StopReqBL, 1u);
    // The search starts just past the first stop call, so npos means the later click sent no
    // second one.
    EXPECT_EQ(calls().find("259 stop 1", calls().find("259 stop 1") + 1), std::string::npos)
        << "after the job its Cancel is the caller's own";
}

TEST_F(PrintWindowTest, TheHiddenWindowLivesAsLongAsTheJob)
{
    YvShowDialog(0, owner.get());
    script("1 finish 0 1\n");
    const int result = printWhile([&] {
        // The hidden window is reachable only through hPrtWnd, as printWindowWidget() gives null
        // for it. With no Cancel to press, the emptied script ends the job.
        auto* hidden = static_cast<QWidget*>(state().hPrtWnd);
        ASSERT_NE(hidden, nullptr);
        EXPECT_FALSE(hidden->isVisible());
        EXPECT_EQ(printWindowWidget(), nullptr) << "nothing to show the job in";
        script("");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(state().hPrtWnd, nullptr);
}

}  // namespace
}  // namespace printengine::testing
