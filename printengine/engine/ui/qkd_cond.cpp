/*
 * Moves a print condition between the dialog's controls, the PrintCondition record and the
 * printer. Filling and reading are mirror images over two packed fields, headDpm and option, so a
 * bit changed in one has to change in the other. The load command opens the process-wide context,
 * converts the printer's record and refills the controls; the store command reads the controls,
 * converts them and sends the result. Both finish in the same closing routine, even when the open
 * failed. The shared state is uiState() and the default QkdContext.
 */
#include "qkd_cond.h"

#include "common/yvlib.h"
#include "platform/ui/dialog_items.h"
#include "qkd.h"
#include "ui_state.h"

#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace printengine {
namespace ui = platform::ui;
namespace proto = protocols::qkd;

namespace {

// The shared items of the condition dialog the group uses.
constexpr int kSpeed = 20701, kContrast = 20702, kCutNum = 20703, kBit2 = 20704, kCutItem = 20705, kPeel = 20706,
              kBit5 = 20707, kBit0Clear = 20709, kBit0Set = 20710, kBit1Clear = 20711, kBit1Set = 20712,
              kCutMark = 20713, kBit8 = 20717, kBit9 = 20718;

// Both ends belong to the range: a speed of 50 or 200 is accepted, 49 or 201 is refused.
struct Range {
    long low, high;
};
constexpr Range kSpeedRange{50, 200}, kContrastRange{0, 100}, kSlipRange{0, 99};

QWidget* w(void* dialog)
{
    return static_cast<QWidget*>(dialog);
}
bool isChecked(void* d, int id)
{
    return ui::itemChecked(w(d), id).value_or(false);
}
// Reads leading digits only, so "12x" gives 12. Text without a number gives -1, which lies below
// the low end of each range here, so a blank item fails its range check without a test of its own.
long numberOf(void* d, int id)
{
    const std::string t = ui::itemText(w(d), id).value_or("");
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    return end == t.c_str() ? -1 : v;
}
void setNumber(void* d, int id, long v)
{
    ui::setItemText(w(d), id, std::to_string(v));
}

// Returns false so that inRange can use it as the failing half of its condition.
bool refuse(void* dialog, const char* what)
{
    ErrorMessageBFnV(dialog, kMsgOutOfRange, YvText(what));
    return false;
}

bool inRange(void* dialog, int id, Range r, const char* what)
{
    const long v = numberOf(dialog, id);
    return (v >= r.low && v <= r.high) || refuse(dialog, what);
}

void showFailure(void* dialog, std::uint16_t message, const char* step)
{
    ErrorMessageBFnV(dialog, message, YvText(step));
}

// Opens the process-wide context for the condition's printer and tests it,
// saying which step failed.
bool openForCondition(void* dialog, QkdContext* c, const PrintCondition& condition)
{
    // The record counts printers from 1 and the context from 0: printerNo 1 opens index 0.
    if (QKD3000_OnInitEx(c, condition.type, static_cast<std::uint16_t>(condition.printerNo - 1), 0) != 0) {
        showFailure(dialog, QKD3000GetPrintErrorFnUW(c), "@OnInit");
        return false;
    }
    if (!QKD3000_IsPrintReady(c, 0)) {
        showFailure(dialog, qkd_msg::SystemError, "@IsReady");
        return false;
    }
    return true;
}

// Runs after a failed open as well, because the callers have already set the wait cursor and the
// context may hold a job buffer. Failures must be shown before this call, while the context still
// has their message.
void closeAfterCommand(QkdContext* c)
{
    if (c->jobBuffer != proto::kNoJobBuffer) QKD3K_JobBuffer(c, 1, &c->jobBuffer, 0);
    QKD3K_ClosePort(c);
    SetWaitCursorFnV(0);
}

void loadFromPrinter(void* dialog)
{
    QkdContext* c = QKD3K_GetDefaultContext();
    SetWaitCursorFnV(1);
    const PrintCondition current = uiState().condition;
    if (openForCondition(dialog, c, current)) {
        proto::QkdPrintCond q;
        if (QKD3000_LoadPrintCond(c, &q) != 0) {
            showFailure(dialog, QKD3000GetPrintErrorFnUW(c), "@LoadCond");
        } else {
            // Starts from a copy of the current condition, so whatever the conversion doesn't set
            // keeps its value. The result goes to the controls only; uiState().condition is not
            // written here.
            PrintCondition shown = current;
            proto::QKD3K_CondFromQkd(shown, q);
            QKD3000_SetCondDlgControls(dialog, shown);
        }
    }
    closeAfterCommand(c);
}

void storeInPrinter(void* dialog)
{
    QkdContext* c = QKD3K_GetDefaultContext();
    // Only type and printer number come from the current condition. The rest starts at zero, so
    // option holds just the bits the controls give.
    PrintCondition record{};
    record.type = uiState().condition.type;
    record.printerNo = uiState().condition.printerNo;
    // Both refusals, this one and the width check below, come before the wait cursor and the open,
    // so they can return without closeAfterCommand.
    if (!QKD3000_GetCondDlgControls(dialog, record)) return;
    proto::QkdPrintCond q;
    proto::QKD3000_CondConvFromMQL(q, record);
    const auto& header = uiState().format.file.header;
    // One unit of maximumWidth is ten of sheetWidth: a maximum of 104 admits sheets up to 1040. A
    // maximum of 0 switches the check off.
    if (c->maximumWidth && header.sheetWidth > c->maximumWidth * 10) {
        ErrorMessageBFnV(dialog, qkd_msg::TooWide, 0);
        return;
    }
    SetWaitCursorFnV(1);
    if (openForCondition(dialog, c, record)) {
        proto::QKD3K_SetCondLabelSize(q, header.sheetWidth, header.sheetHeight, c->dotsPerMm,
                                      c->printerType == 14 ? 4 : 1);
        if (QKD3000_SendPrintCond(c, q) != 0) showFailure(dialog, QKD3000GetPrintErrorFnUW(c), "@SaveCond");
    }
    closeAfterCommand(c);
}

class QkdConditionSteps final : public QkdSteps {
public:
    void showItems(void* dialog, bool show) override
    {
        for (int id = qkd_item::First; id <= qkd_item::Last; ++id) ui::showItem(w(dialog), id, show);
    }
    bool readControls(void* dialog, PrintCondition& condition) override
    {
        // After a refusal neither the caller's condition nor the default context's converted copy
        // has changed.
        if (!QKD3000_GetCondDlgControls(dialog, condition)) return false;
        proto::QKD3000_CondConvFromMQL(QKD3K_GetDefaultContext()->cond, condition);
        return true;
    }
};

}  // namespace

int QKD3000_ShowCondDlgControls(void* dialog, std::uint16_t type, int)
{
    const bool qkd = type == 14 || type == 16;
    qkdConditionSteps().showItems(dialog, qkd);
    return qkd ? 1 : 0;
}

void QKD3000_SetCondDlgControls(void* dialog, const PrintCondition& c)
{
    // Bits 0-1 hold the peel choice, bit 2 inverted, bit 3 copies kept, bit 4 no mark and bit 5
    // fast status. For example 0x0D selects Inverted, CopiesKept and peel choice 1, which is item
    // 21105 and also checks kPeel.
    const std::uint8_t byte = c.headDpm;
    ui::checkRadio(w(dialog), qkd_item::Normal, qkd_item::Inverted,
                   (byte & 0x04) ? qkd_item::Inverted : qkd_item::Normal);
    ui::checkItem(w(dialog), qkd_item::CopiesKept, byte & 0x08);
    ui::checkItem(w(dialog), qkd_item::NoMark, byte & 0x10);
    ui::checkItem(w(dialog), qkd_item::FastStatus, byte & 0x20);
    const int peel = byte & 0x03;
    ui::checkRadio(w(dialog), qkd_item::PeelFirst, qkd_item::PeelLast, qkd_item::PeelFirst + peel);
    ui::checkItem(w(dialog), kPeel, peel == 1);
    ui::checkItem(w(dialog), kBit2, c.option & 0x04);
    ui::checkItem(w(dialog), kBit5, c.option & 0x20);
    ui::checkRadio(w(dialog), kBit1Clear, kBit1Set, (c.option & 0x02) ? kBit1Set : kBit1Clear);
    ui::checkRadio(w(dialog), kBit0Clear, kBit0Set, (c.option & 0x01) ? kBit0Set : kBit0Clear);
    setNumber(dialog, qkd_item::Slip, c.slip);
    setNumber(dialog, kSpeed, c.speed);
    setNumber(dialog, kContrast, c.contrast);
    setNumber(dialog, kCutNum, c.cutNum);
    const bool cut = c.option & 0x20;
    ui::enableItem(w(dialog), kCutNum, cut);
    ui::checkItem(w(dialog), kCutMark, cut);
    // The mark only mirrors the cut bit and is never enabled for the user; QKD3000_CondDlgCommand
    // keeps it in step with kBit5.
    ui::enableItem(w(dialog), kCutMark, false);
    for (int id : {kBit1Clear, kBit1Set, kCutItem}) ui::enableItem(w(dialog), id, c.option & 0x04);
}

int QKD3000_GetCondDlgControls(void* dialog, PrintCondition& c)
{
    char slip[32];
    std::snprintf(slip, sizeof slip, "Slip(%i -- %i)", int(kSlipRange.low), int(kSlipRange.high));
    // All range checks run before the first assignment to c, so a refusal leaves it untouched. The
    // chain stops at the first bad value, giving one message at a time.
    if (!inRange(dialog, kSpeed, kSpeedRange, "Speed") || !inRange(dialog, kContrast, kContrastRange, "Contrast") ||
        !inRange(dialog, qkd_item::Slip, kSlipRange, slip))
        return 0;
    std::uint8_t byte = 0;
    if (!isChecked(dialog, qkd_item::Normal)) byte |= 0x04;
    if (isChecked(dialog, qkd_item::CopiesKept)) byte |= 0x08;
    if (isChecked(dialog, qkd_item::NoMark)) byte |= 0x10;
    if (isChecked(dialog, qkd_item::FastStatus)) byte |= 0x20;
    // The last choice is the fallback: 3 is stored when its own button is checked and also when
    // none is.
    int peel = 3;
    for (int p = 0; p < 3; ++p)
        if (isChecked(dialog, qkd_item::PeelFirst + p)) {
            peel = p;
            break;
        }
    c.headDpm = static_cast<std::uint8_t>(byte | peel);
    c.slip = static_cast<std::uint8_t>(numberOf(dialog, qkd_item::Slip));
    c.speed = static_cast<std::uint16_t>(numberOf(dialog, kSpeed));
    c.contrast = static_cast<std::uint16_t>(numberOf(dialog, kContrast));
    // The cut number has no range message; a blank item reads as -1 and is stored as 0.
    c.cutNum = static_cast<std::uint16_t>(std::max(0L, numberOf(dialog, kCutNum)));
    struct Bit {
        int item;
        std::uint16_t bit;
    };
    // Each listed bit is set or cleared by its item, and the other bits of c.option survive. With
    // only kBit5 checked, 0x0124 becomes 0x0120.
    for (const Bit b : {Bit{kBit2, 0x04}, Bit{kPeel, 0x10}, Bit{kBit5, 0x20}, Bit{kBit0Set, 0x01}, Bit{kBit1Set, 0x02}})
        c.option = static_cast<std::uint16_t>(isChecked(dialog, b.item) ? c.option | b.bit : c.option & ~b.bit);
    // These two bits go to the shared condition, not to c, unless the caller passed that same
    // object. At most one of them is set, with kBit8 taking precedence.
    std::uint16_t& current = uiState().condition.option;
    current &= static_cast<std::uint16_t>(~0x0300);
    if (isChecked(dialog, kBit8))
        current |= 0x0100;
    else if (isChecked(dialog, kBit9))
        current |= 0x0200;
    return 1;
}

// Returns 1 for an item handled here and 0 for the others. The peel cases keep kPeel matching the
// radio choice, since the reader stores kPeel as option bit 0x10 separately from the peel bits in
// headDpm.
int QKD3000_CondDlgCommand(void* dialog, int item)
{
    switch (item) {
        case kBit5:
            ui::enableItem(w(dialog), kCutNum, isChecked(dialog, kBit5));
            ui::checkItem(w(dialog), kCutMark, isChecked(dialog, kBit5));
            return 1;
        case qkd_item::PeelFirst + 1:
            ui::checkItem(w(dialog), kPeel, true);
            return 1;
        case qkd_item::PeelFirst:
        case qkd_item::PeelFirst + 2:
        case qkd_item::PeelLast:
            ui::checkItem(w(dialog), kPeel, false);
            return 1;
        case qkd_item::Load:
            loadFromPrinter(dialog);
            return 1;
        case qkd_item::Store:
            storeInPrinter(dialog);
            return 1;
        default:
            return 0;
    }
}

QkdSteps& qkdConditionSteps()
{
    // Built on the first call and kept until the program ends; it has no data of its own, so
    // callers can share it.
    static QkdConditionSteps steps;
    return steps;
}

}  // namespace printengine
