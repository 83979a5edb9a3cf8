// A job on the network printer under the print window, on the offscreen
// platform: a printer error goes to the confirmation and its retry sends
// the label again; Cancel while the window waits for the printer's end
// sends the stop command.
#include "job_fixture.h"

#include "dispatch.h"
#include "link_clock_fixture.h"
#include "print_window.h"
#include "rz_lan.h"
#include "rz_lan_printer.h"

#include "platform/ui/dialog_items.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace printengine::testing {
namespace {

namespace ui = platform::ui;
using platform::ui::Button;

class RzLanWindowTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        RZL_ExitLan(RZL_GetDefaultLan());
        RZL_ForgetKeptImage();
        owner = std::make_unique<QWidget>();
        YvShowDialog(1, owner.get());
    }
    void TearDown() override
    {
        RZL_ExitLan(RZL_GetDefaultLan());
        RZL_ForgetKeptImage();
        owner.reset();
        JobTest::TearDown();
    }
    void loadOn(RzLanPrinter& printer, bool udp)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%02d%02d%05d%08X%03d%04d%02d", 1, 1, printer.port(), 0x7F000001u, 180, 20,
                      udp ? 1 : 0);
        ini(std::string("[RZ72Ze Info]\r\nRZLan01=") + text + "\r\n");
        load({input(4)}, -1, 15);
        RZL_LoadLinkSettings(1);
        ASSERT_EQ(RZL_OpenPrinterFnSW(RZL_GetDefaultLan()), 0);
    }
    std::unique_ptr<QWidget> owner;
    RecordingClock clock;
};

TEST_F(RzLanWindowTest, RetryAfterAPrinterErrorSendsTheLabelAgain)
{
    RzLanPrinter printer(false);
    loadOn(printer, false);
    // The label's condition (after the ready test's status) is refused
    // once: printer error 117, a message of its own.
    printer.script(printer.packets() + 2, {Fault::ReplyCode, 0, 0, 117});
    boxes.then(Button::Ok);  // go on
    EXPECT_EQ(YvPrintLabel(), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    ASSERT_EQ(printer.labels().size(), 1u);
    const auto c = printer.commands();
    EXPECT_EQ(std::count(c.begin(), c.end(), 4), 2) << "the condition again, then the image";
}

TEST_F(RzLanWindowTest, CancelDuringTheFinishWaitSendsStop)
{
    // On UDP the window keeps Cancel while the label goes.
    RzLanPrinter printer(true);
    printer.setQuietAfterPrint(true);  // the printer never says it is done
    loadOn(printer, true);
    boxes.then(Button::Yes);  // the stop question: yes, stop
    // Cancel, once the window has it enabled (not while the label is sent).
    QTimer presser;
    bool pressed = false;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        QWidget* shown = printWindowWidget();
        auto* cancel = shown ? qobject_cast<QAbstractButton*>(ui::dialogItem(shown, print_item::kCancel)) : nullptr;
        if (pressed || !cancel || !cancel->isEnabled() || printer.labels().empty()) return;
        pressed = true;
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    presser.start(100);
    // A job that outlives the test's patience is stopped.
    QTimer::singleShot(5000, [] {
        if (state().PrintingBL && !state().StopReqBL) {
            ADD_FAILURE() << "the job did not end";
            state().StopReqBL = 1;
        }
    });
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(printer.heard(27));
    EXPECT_EQ(printer.labels().size(), 1u);
}

}  // namespace
}  // namespace printengine::testing
