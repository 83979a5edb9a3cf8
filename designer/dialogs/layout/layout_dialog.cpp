#include "layout_dialog.h"

#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "printengine/builtin.h"

#include <QComboBox>
#include <QDialog>

namespace designer::dialogs {

namespace {

namespace ui = platform::ui;
using app::Control;
using app::ControlRow;

// clang-format off
constexpr ControlRow kLayoutRows[] = {
    {0, Control::Group, "ラベル", {4, 2, 150, 86}},
    {0, Control::Label, "幅 (mm)", {10, 14, 60, 10}},
    {kIdLayoutWidth, Control::Edit, "", {80, 12, 60, 12}},
    {0, Control::Label, "長さ (mm)", {10, 30, 60, 10}},
    {kIdLayoutHeight, Control::Edit, "", {80, 28, 60, 12}},
    {0, Control::Label, "ギャップ (mm)", {10, 46, 60, 10}},
    {kIdLayoutGap, Control::Edit, "", {80, 44, 60, 12}},
    {0, Control::Label, "用紙", {10, 64, 30, 10}},
    {kIdLayoutPaper, Control::DropList, "", {40, 62, 108, 14}},
    {0, Control::Group, "マージン (mm)", {158, 2, 150, 86}},
    {0, Control::Label, "上", {164, 14, 40, 10}},
    {kIdLayoutTop, Control::Edit, "", {234, 12, 60, 12}},
    {0, Control::Label, "下", {164, 30, 40, 10}},
    {kIdLayoutBottom, Control::Edit, "", {234, 28, 60, 12}},
    {0, Control::Label, "左", {164, 46, 40, 10}},
    {kIdLayoutLeft, Control::Edit, "", {234, 44, 60, 12}},
    {0, Control::Label, "右", {164, 62, 40, 10}},
    {kIdLayoutRight, Control::Edit, "", {234, 60, 60, 12}},
    {0, Control::Group, "面付け", {4, 92, 150, 86}},
    {0, Control::Label, "縦の枚数", {10, 104, 60, 10}},
    {kIdLayoutRows, Control::Edit, "", {80, 102, 60, 12}},
    {0, Control::Label, "横の枚数", {10, 120, 60, 10}},
    {kIdLayoutColumns, Control::Edit, "", {80, 118, 60, 12}},
    {0, Control::Label, "縦の間隔 (mm)", {10, 136, 60, 10}},
    {kIdLayoutRowGap, Control::Edit, "", {80, 134, 60, 12}},
    {0, Control::Label, "横の間隔 (mm)", {10, 152, 60, 10}},
    {kIdLayoutColumnGap, Control::Edit, "", {80, 150, 60, 12}},
    {0, Control::Label, "送り長 (mm)", {10, 166, 60, 10}},
    {kIdLayoutFurther, Control::Edit, "", {80, 164, 60, 12}},
    {0, Control::Group, "並び順", {158, 92, 150, 56}},
    {kIdLayoutOrderFirst, Control::Radio, "左上から", {164, 104, 70, 10}, 1},
    {kIdLayoutOrderFirst + 1, Control::Radio, "右上から", {236, 104, 70, 10}, 1},
    {kIdLayoutOrderFirst + 2, Control::Radio, "左下から", {164, 120, 70, 10}, 1},
    {kIdLayoutOrderFirst + 3, Control::Radio, "右下から", {236, 120, 70, 10}, 1},
    {0, Control::Group, "印刷の向き", {158, 150, 150, 28}},
    {kIdLayoutPortrait, Control::Radio, "縦", {164, 162, 60, 10}, 2},
    {kIdLayoutLandscape, Control::Radio, "横", {236, 162, 60, 10}, 2},
};
// clang-format on
constexpr app::DialogTemplate kLayoutTemplate{"DIALOG_LAYOUT", "ラベルレイアウト", {312, 204}, kLayoutRows, false};

// The fields OK checks, in its order of LayoutField.
constexpr int kCheckedIds[] = {kIdLayoutWidth,  kIdLayoutHeight, kIdLayoutGap,  kIdLayoutTop,
                               kIdLayoutBottom, kIdLayoutLeft,   kIdLayoutRight};

struct TextField {
    int id;
    std::string LayoutEntry::*text;
};
constexpr TextField kTextFields[] = {
    {kIdLayoutWidth, &LayoutEntry::width},
    {kIdLayoutHeight, &LayoutEntry::height},
    {kIdLayoutGap, &LayoutEntry::gap},
    {kIdLayoutTop, &LayoutEntry::top},
    {kIdLayoutBottom, &LayoutEntry::bottom},
    {kIdLayoutLeft, &LayoutEntry::left},
    {kIdLayoutRight, &LayoutEntry::right},
    {kIdLayoutRows, &LayoutEntry::rows},
    {kIdLayoutColumns, &LayoutEntry::columns},
    {kIdLayoutRowGap, &LayoutEntry::rowGap},
    {kIdLayoutColumnGap, &LayoutEntry::columnGap},
    {kIdLayoutFurther, &LayoutEntry::furtherLength},
};

QComboBox* paperBox(QDialog& d)
{
    return qobject_cast<QComboBox*>(ui::dialogItem(&d, kIdLayoutPaper));
}

// A standard paper shows its size; only the user size may be typed.
void showPaper(QDialog& d, int index)
{
    const auto size = paperSize(index);
    if (size) {
        ui::setItemText(&d, kIdLayoutWidth, std::to_string(size->width) + ".0");
        ui::setItemText(&d, kIdLayoutHeight, std::to_string(size->height) + ".0");
    }
    ui::enableItem(&d, kIdLayoutWidth, !size);
    ui::enableItem(&d, kIdLayoutHeight, !size);
}

void fill(QDialog& d, const LayoutEntry& e, labelformat::FormatMessages& messages)
{
    for (const TextField& f : kTextFields) ui::setItemText(&d, f.id, e.*f.text);
    ui::checkItem(&d, kIdLayoutOrderFirst + e.order, true);
    ui::checkItem(&d, e.landscape ? kIdLayoutLandscape : kIdLayoutPortrait, true);
    QComboBox* box = paperBox(d);
    const QSignalBlocker quiet(box);
    for (int i = 0; i < kPaperCount; ++i)
        box->addItem(QString::fromStdString(
            platform::text::utf8(messages.text(static_cast<std::uint16_t>(kPaperTextFirst + i)))));
    box->setCurrentIndex(e.paper);
    if (e.paper > 0) showPaper(d, e.paper);
}

LayoutEntry typed(QDialog& d)
{
    LayoutEntry e;
    for (const TextField& f : kTextFields) e.*f.text = ui::itemText(&d, f.id).value_or("");
    e.order = app::checkedIndex(&d, kIdLayoutOrderFirst, kIdLayoutOrderFirst + 3);
    e.landscape = ui::itemChecked(&d, kIdLayoutLandscape).value_or(false);
    e.paper = paperBox(d)->currentIndex();
    return e;
}

}  // namespace

LayoutLimits printerLayoutLimits(const labelformat::PrintConditionBytes& condition)
{
    const std::uint16_t type = condition.printerType;
    if (type < 256) return layoutLimits(type, {});
    printengine::PrinterPlugIn plugIn;
    if (printengine::FindPrinterPlugInFnBL(type, &plugIn) != 1) return layoutLimits(type, {});
    IoControl io;
    if (plugIn.entries.YvPrIoControl)
        io = [&](std::uint32_t code, void* buffer) {
            return plugIn.entries.YvPrIoControl(condition.printerNumber, code, buffer, nullptr);
        };
    const LayoutLimits limits = layoutLimits(type, io);
    printengine::FreePrinterPlugInFnBL(&plugIn);
    return limits;
}

bool runLayoutDialog(QWidget* owner, app::DialogRunner& runner, labelformat::FormatMessages& messages,
                     labelformat::FmtHeader& header, const LayoutLimits& limits)
{
    QDialog dialog(owner);
    app::buildDialog(dialog, kLayoutTemplate, [&](int id) {
        if (id == kIdLayoutPaper) return showPaper(dialog, paperBox(dialog)->currentIndex());
        if (id == app::kIdCancel) return dialog.reject();
        if (id != app::kIdOk) return;
        labelformat::FmtHeader changed = header;
        if (const auto refusal = acceptLayout(typed(dialog), limits, changed)) {
            const std::uint16_t number = refusal->limit.message;
            if (refusal->limit.formatted)
                messages.error(0, refusalText(*refusal, messages.text(number)));
            else
                messages.error(number);
            ui::dialogItem(&dialog, kCheckedIds[static_cast<int>(refusal->field)])->setFocus();
            return;
        }
        header = changed;
        dialog.accept();
    });
    fill(dialog, layoutEntryOf(header), messages);
    return runner.exec(dialog) == QDialog::Accepted;
}

}  // namespace designer::dialogs
