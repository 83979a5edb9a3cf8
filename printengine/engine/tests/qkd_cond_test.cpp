// The QKD group of the condition dialog on the offscreen platform: its
// range refusals, its items both ways, and its load and store commands
// against the test's printer over UDP.
#include "qkd_cond.h"
#include "qkd_fixture.h"

#include "platform/ui/dialog_items.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace printengine::testing {
namespace {

namespace proto = protocols::qkd;

// The group's items and the shared ones it uses, radio groups each in a
// box of their own so that they exclude only each other.
class GroupDialog {
public:
    GroupDialog() : dialog(std::make_unique<QDialog>())
    {
        auto* layout = new QVBoxLayout(dialog.get());
        for (int id : {20701, 20702, 20703, qkd_item::Slip}) add<QLineEdit>(layout, id);
        for (int id : {20704, 20705, 20706, 20707, 20713, 20717, 20718, qkd_item::CopiesKept, qkd_item::NoMark,
                       qkd_item::FastStatus})
            add<QCheckBox>(layout, id);
        radios(layout, {qkd_item::Normal, qkd_item::Inverted});
        radios(layout, {21104, 21105, 21106, 21107});
        radios(layout, {20709, 20710});
        radios(layout, {20711, 20712});
        for (int id : {qkd_item::Load, qkd_item::Store}) add<QPushButton>(layout, id);
        // This runs last because it looks for ids that have no item yet. Each gap from First to
        // Last gets a plain check box, so every id in the range exists and none is given to two
        // items.
        for (int id = qkd_item::First; id <= qkd_item::Last; ++id)
            if (!platform::ui::dialogItem(dialog.get(), id)) add<QCheckBox>(layout, id);
    }
    void* handle() { return dialog.get(); }
    void type(int id, const std::string& text) { platform::ui::setItemText(dialog.get(), id, text); }
    // An id without a text comes back as "?", so a comparison with an expected value fails instead
    // of reading it as empty.
    std::string text(int id) { return platform::ui::itemText(dialog.get(), id).value_or("?"); }
    std::unique_ptr<QDialog> dialog;

private:
    template <class W>
    void add(QLayout* layout, int id)
    {
        auto* item = new W(dialog.get());
        platform::ui::setControlId(item, id);
        layout->addWidget(item);
    }
    void radios(QLayout* layout, std::initializer_list<int> ids)
    {
        auto* box = new QGroupBox(dialog.get());
        auto* inner = new QVBoxLayout(box);
        for (int id : ids) {
            // Qt excludes radio buttons that share a parent, so the parent has to be the box. With
            // the dialog as parent, checking one in any row would clear the other rows.
            auto* r = new QRadioButton(box);
            platform::ui::setControlId(r, id);
            inner->addWidget(r);
        }
        layout->addWidget(box);
    }
};

// A condition the dialog accepts, with nonzero values in the fields that are compared later, so
// that a value never read back shows up against a zeroed PrintCondition.
PrintCondition qkdCondition()
{
    PrintCondition c{};
    c.type = 16;
    c.printerNo = 1;
    c.speed = 150;
    c.contrast = 7;
    c.cutNum = 3;
    c.headDpm = 0x3D;  // peel mode 1, inverted, copies kept, no mark, fast status
    c.slip = 9;
    // Bit 0x10 is left clear on purpose for the read-back test: 0x0027 goes in and 0x0037 is
    // expected out.
    c.option = 0x0027;
    return c;
}

// The dialog is a member, so its widgets are made before SetUp runs, and a QApplication must exist
// by then.
class QkdGroup : public QkdTest {
protected:
    GroupDialog d;
};

TEST_F(QkdGroup, ShowsItsItemsOnlyForTheQkdTypes)
{
    EXPECT_EQ(QKD3000_ShowCondDlgControls(d.handle(), 16), 1);
    EXPECT_TRUE(platform::ui::itemShown(d.dialog.get(), 21110).value_or(false));
    EXPECT_EQ(QKD3000_ShowCondDlgControls(d.handle(), 15), 0);
    // The fallback is the opposite of the expected answer, here and in the check for type 16, so
    // an item that cannot be found fails both.
    EXPECT_FALSE(platform::ui::itemShown(d.dialog.get(), 21110).value_or(true));
}

TEST_F(QkdGroup, ItemsReadBackAsSet)
{
    const PrintCondition set = qkdCondition();
    QKD3000_SetCondDlgControls(d.handle(), set);
    EXPECT_TRUE(platform::ui::itemChecked(d.dialog.get(), 20706).value_or(false));  // peel mode 1
    PrintCondition got{};
    ASSERT_EQ(QKD3000_GetCondDlgControls(d.handle(), got), 1);
    EXPECT_EQ(got.headDpm, set.headDpm);
    EXPECT_EQ(got.slip, set.slip);
    EXPECT_EQ(got.speed, set.speed);
    EXPECT_EQ(got.contrast, set.contrast);
    EXPECT_EQ(got.cutNum, set.cutNum);
    EXPECT_EQ(got.option, set.option | 0x10);  // the peel bit follows peel mode 1
    EXPECT_TRUE(boxes.shown().empty());
}

class QkdGroupRanges : public QkdGroup, public ::testing::WithParamInterface<QkdRangeCase> {};

TEST_P(QkdGroupRanges, RefuseWithTheValuesName)
{
    // All items start from accepted values, so the one typed next is the only cause of a refusal
    // and exactly one box may appear.
    QKD3000_SetCondDlgControls(d.handle(), qkdCondition());
    d.type(GetParam().item, GetParam().value);
    PrintCondition got{};
    EXPECT_EQ(QKD3000_GetCondDlgControls(d.handle(), got), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, kMsgOutOfRange)) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find(GetParam().named), std::string::npos) << boxes.shown()[0].text;
}

// Slip 100 is one past the 99 its own message names. Speed is refused on both sides, at 49 and
// 201, and an empty speed gets the same range message as a wrong number.
INSTANTIATE_TEST_SUITE_P(Cases, QkdGroupRanges,
                         ::testing::Values(QkdRangeCase{"SlowSpeed", 20701, "49", "Speed"},
                                           QkdRangeCase{"FastSpeed", 20701, "201", "Speed"},
                                           QkdRangeCase{"Contrast", 20702, "101", "Contrast"},
                                           QkdRangeCase{"Slip", qkd_item::Slip, "100", "Slip(0 -- 99)"},
                                           QkdRangeCase{"NoSpeed", 20701, "", "Speed"}),
                         platform::testing::CaseName{});

TEST_F(QkdGroup, StoreSendsTheGroupsConditionAndLoadShowsThePrinters)
{
    if (!startPrinter(kQkdTypes[1])) GTEST_SKIP() << qkdFarSide().why();
    ini(udpSettings(kQkdTypes[1]));
    lt::Spec spec;
    spec.sheetWidth = 1000;
    spec.sheetHeight = 500;
    spec.printerType = 16;
    load({textObject(kKeyedIn, 80, 60, 12, "LOT")}, spec);
    state().condition = qkdCondition();
    QKD3000_SetCondDlgControls(d.handle(), qkdCondition());
    ASSERT_EQ(QKD3000_CondDlgCommand(d.handle(), qkd_item::Store), 1);
    // Google Test evaluates the streamed text only when the check fails, so indexing the first box
    // is never reached while the list is empty.
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
    const proto::QkdPrintCond sent = proto::conditionFromBytes(printer->condition());
    EXPECT_EQ(sent.speed, 150);
    EXPECT_EQ(sent.contrast, 7);
    EXPECT_EQ(sent.slip, 9);
    EXPECT_EQ(sent.peelMode, 1);
    // The label's size comes from the loaded layout, not from an item of the group: sheetWidth
    // 1000 and sheetHeight 500 arrive unchanged.
    EXPECT_EQ(sent.labelWidth, 1000);
    EXPECT_EQ(sent.labelLength, 500);

    // The printer's own condition, shown by the load.
    proto::QkdPrintCond held = sent;
    // Each of the three values differs from what the dialog still shows (150, 9 and peel mode 1),
    // so the checks after the load cannot pass on leftovers of the store.
    held.speed = 75;
    held.slip = 42;
    held.peelMode = 2;
    printer->setCondition(proto::conditionBytes(held));
    ASSERT_EQ(QKD3000_CondDlgCommand(d.handle(), qkd_item::Load), 1);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
    EXPECT_EQ(d.text(20701), "75");
    EXPECT_EQ(d.text(qkd_item::Slip), "42");
    // Peel mode 2 is the third of the four radio buttons 21104 to 21107.
    EXPECT_TRUE(platform::ui::itemChecked(d.dialog.get(), 21106).value_or(false));
    // The command must leave the default context closed once it has finished.
    EXPECT_FALSE(QKD3K_GetDefaultContext()->flags & qkd_flag::Open);
}

TEST_F(QkdGroup, AStoreToAnUnreachablePrinterNamesTheStep)
{
    // The section has the PROTO key but neither UDP1 nor UDP2. No printer is started, so this test
    // also runs where network namespaces cannot be made.
    ini("[Printer Data]\r\nQKD3100_00_PROTO=0\r\n");  // no address
    lt::Spec spec;
    spec.printerType = 16;
    load({textObject(kKeyedIn, 80, 60, 12, "LOT")}, spec);
    state().condition = qkdCondition();
    QKD3000_SetCondDlgControls(d.handle(), qkdCondition());
    // The result is 1 although the store fails: it does not report success, and the failure is
    // seen only in the message box.
    ASSERT_EQ(QKD3000_CondDlgCommand(d.handle(), qkd_item::Store), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, 40334)) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find("@OnInit"), std::string::npos) << boxes.shown()[0].text;
}

}  // namespace
}  // namespace printengine::testing
