// The host's print-condition dialog on the Windows printer: the options of
// the label printers do not apply and stay disabled, showing the job's
// values; the printer list chooses the queue, kept in the format.
#include "conditions.h"
#include "page_setup.h"

#include "common/yvlib.h"
#include "platform/spool/spool.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "printengine/records.h"

#include <QComboBox>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace wincmn {
namespace {

namespace ui = platform::ui;

// The host's record: u32 phase, u32 result, format header, condition.
struct HostRecord {
    std::uint32_t phase;  // 0 before the host handles the message, 1 after
    std::uint32_t result;
    std::uint8_t* fmtHeader;
    PrintCondition* condition;
};

constexpr std::uint32_t kOpening = 0x110, kCommand = 0x111;
constexpr std::uint32_t kSelectionChanged = 1;
constexpr int kOk = 1;

// The order of some numbers matters: disableOptions runs from kSpeed to kBit7 without a gap, and
// the radio groups are given by their first and last item.
enum : int {
    kPrinterNumbers = 20505,
    kSpeed = 20701,
    kContrast = 20702,
    kCutCount = 20703,
    kBit2 = 20704,
    kBit3 = 20705,
    kBit4 = 20706,
    kBit5 = 20707,
    kBit6 = 20708,
    kBit0Clear = 20709,
    kBit0Set = 20710,
    kBit1Clear = 20711,
    kBit1Set = 20712,
    kBit7 = 20713,
    kPrinterChoice = 20714,
    kOptionsButton = 20715,
    kBits89None = 20716,
    kBit8 = 20717,
    kBit9 = 20718,
    kPrinterList = 20719,
    kPrinterListLabel = 21120,
    kBit10Clear = 20525,
    kBit10Set = 20526,
    kCutPosition = 20107,  // condition +12, less one
    kGapValue = 20118,     // +16, less one
    kMarkValue = 20117,    // +18, less one
    kShownCut = 20731,
    kShownGap = 20732,
    kShown39 = 20739,
};

constexpr std::uint16_t kTextDefaultPrinter = 4476, kMsgNoPrinterList = 40272;
constexpr int kDefaultEntryBytes = 32;

bool bit(std::uint16_t v, int n)
{
    return (v >> n) & 1u;
}

void enable(QWidget* d, std::initializer_list<int> ids, bool on)
{
    for (int id : ids) ui::enableItem(d, id, on);
}

void disableOptions(QWidget* d)
{
    // Covers 20701 to 20713, so an item numbered within that range is disabled too, while
    // kPrinterChoice (20714) is left alone.
    for (int id = kSpeed; id <= kBit7; ++id) ui::enableItem(d, id, false);
}

QComboBox* printerList(QWidget* d)
{
    // Null when the item is not a combo box, so callers check before use.
    return qobject_cast<QComboBox*>(ui::dialogItem(d, kPrinterList));
}

// The queue of the chosen entry: empty for the default-printer entry and
// for no choice at all.
std::string chosenQueue(QWidget* d)
{
    const QComboBox* list = printerList(d);
    if (!list || list->currentIndex() < 0) return {};
    // The entry's data is read, not its text: the default-printer entry shows a caption but
    // carries an empty string.
    return list->currentData().toString().toStdString();
}

// The condition's values, shown disabled; a kept value is value + 1, and 0
// means the model's default.
void showCondition(QWidget* d, const PrintCondition& c)
{
    const auto show = [d](int id, long v) { ui::setItemText(d, id, std::to_string(v)); };
    // The offset lets a kept zero differ from no value: 1 shows 0, 601 shows 600, and 0 shows the
    // fallback.
    const auto kept = [](std::uint16_t v, long fallback) { return v ? long{v} - 1 : fallback; };
    show(kSpeed, c.speed);
    show(kContrast, c.contrast);
    show(kCutCount, c.cutNum);
    const std::uint16_t o = c.option;
    ui::checkItem(d, kBit2, bit(o, 2));
    ui::checkItem(d, kBit3, bit(o, 3));
    // Bit 4 counts only together with bit 2. Option 0x1C checks kBit4 and clears kBit3 again
    // although bit 3 is set, and leaves kBit5 untouched; 0x10 alone leaves kBit4 unchecked.
    const bool peel = bit(o, 4) && bit(o, 2);
    ui::checkItem(d, kBit4, peel);
    if (peel)
        ui::checkItem(d, kBit3, false);
    else
        ui::checkItem(d, kBit5, bit(o, 5));
    ui::checkItem(d, kBit6, bit(o, 6));
    ui::checkItem(d, kBit7, bit(o, 7));
    ui::checkRadio(d, kBit10Clear, kBit10Set, bit(o, 10) ? kBit10Set : kBit10Clear);
    // Bit 8 wins when both bits are set: 0x300 selects kBit8, 0x200 selects kBit9, and neither bit
    // selects kBits89None.
    ui::checkRadio(d, kBits89None, kBit9, bit(o, 8) ? kBit8 : bit(o, 9) ? kBit9 : kBits89None);
    ui::checkRadio(d, kBit0Clear, kBit0Set, bit(o, 0) ? kBit0Set : kBit0Clear);
    ui::checkRadio(d, kBit1Clear, kBit1Set, bit(o, 1) ? kBit1Set : kBit1Clear);
    show(kShownCut, 600);
    ui::setItemText(d, kShownGap, "");
    show(kCutPosition, kept(c.override1, 600));
    show(kGapValue, kept(c.override2, 312));
    show(kMarkValue, kept(c.override3, 312));
}

void fillNumbers(QWidget* d, PrintCondition& c)
{
    // Corrects the host's record itself, not only the display: 0 or 9 becomes 1. The index below
    // relies on this range, as number 1 is entry 0.
    if (c.printerNo < 1 || c.printerNo > 8) c.printerNo = 1;
    if (auto* numbers = qobject_cast<QComboBox*>(ui::dialogItem(d, kPrinterNumbers))) {
        numbers->clear();
        for (int n = 1; n <= 8; ++n) numbers->addItem(QString::number(n));
        numbers->setCurrentIndex(c.printerNo - 1);
    }
}

// The entry of the format's queue chosen; the default-printer entry for a
// format that names none.
void chooseFormatsQueue(QWidget* d, const std::string& queue)
{
    QComboBox* list = printerList(d);
    if (!list || list->count() == 0) return;
    // Entry 0 is the default-printer entry and is no candidate. An empty name skips the loop and
    // falls through to it, as does a queue that is no longer listed.
    for (int i = 1; i < list->count() && !queue.empty(); ++i)
        if (list->itemText(i).startsWith(QString::fromStdString(queue))) {
            list->setCurrentIndex(i);
            return;
        }
    list->setCurrentIndex(0);
}

// Runs once the host has set up its dialog, and then overrides the state of the items that matter
// here.
std::int32_t opening(QWidget* d, HostRecord& r)
{
    ui::enableItem(d, kPrinterList, true);
    fillPrinterList(d);
    // Must follow the filling, which rebuilds the list and selects entry 0.
    chooseFormatsQueue(d, formatFields(r.fmtHeader).printerName);
    fillNumbers(d, *r.condition);
    r.result = 1;
    ui::enableItem(d, kPrinterNumbers, false);
    disableOptions(d);
    enable(d, {kCutPosition, kGapValue, kShown39, kBit10Clear, kBit10Set}, false);
    ui::enableItem(d, kOptionsButton, true);
    showCondition(d, *r.condition);
    return 1;
}

// Puts the dialog into the same restricted state when the host's printer choice changes. The list
// is rebuilt, so a queue chosen before is dropped in favour of the default-printer entry.
std::int32_t printerChosen(QWidget* d)
{
    ui::enableItem(d, kPrinterNumbers, false);
    disableOptions(d);
    enable(d, {kCutPosition, kMarkValue, kGapValue}, false);
    for (int id : {kPrinterList, kPrinterListLabel}) {
        ui::showItem(d, id, true);
        ui::enableItem(d, id, true);
    }
    ui::enableItem(d, kOptionsButton, true);
    fillPrinterList(d);
    if (QComboBox* list = printerList(d); list && list->count() > 0) list->setCurrentIndex(0);
    return 1;
}

// The queue the chosen entry prints on: the default one for the
// default-printer entry.
std::string queueOfChoice(QWidget* d)
{
    // The default queue is looked up at the moment of use, so the choice follows a change of the
    // system's default. The result is empty when there is no default queue either.
    const std::string chosen = chosenQueue(d);
    if (!chosen.empty()) return chosen;
    const auto queue = platform::spool::defaultQueue();
    return queue ? queue->name : std::string();
}

}  // namespace

void fillPrinterList(QWidget* d)
{
    QComboBox* list = printerList(d);
    if (!list) return;
    // Cleared before the queues are asked for, so with none the list stays empty after the
    // message, without even the default-printer entry; the functions that read the list allow for
    // that.
    list->clear();
    std::vector<platform::spool::Queue> queues = platform::spool::listQueues();
    if (queues.empty()) {
        ErrorMessageNFnV(d, kMsgNoPrinterList, 0);
        return;
    }
    // Brings the default queue to the front and keeps the others in their order: A, B, C with B as
    // default becomes B, A, C.
    std::stable_partition(queues.begin(), queues.end(), [](const auto& q) { return q.isDefault; });
    char caption[kDefaultEntryBytes + 1] = "";
    LoadStringFnI(kTextDefaultPrinter, caption, sizeof caption);
    // The empty data marks this entry as the default printer; chosenQueue returns it as an empty
    // name, which is also what the format then keeps.
    list->addItem(QString::fromStdString(platform::text::utf8(caption)), QString());
    for (const auto& q : queues) list->addItem(QString::fromStdString(q.name), QString::fromStdString(q.name));
    list->setCurrentIndex(0);
}

// The host calls this before and after its own handling of a message, told apart by phase. The
// opening is handled after the host, OK before it, and the choice of printer and the options
// button after it. The result is 1 when the opening or a printer choice was handled, otherwise 0.
std::int32_t conditionDialog(QWidget* d, std::uint32_t message, std::uint32_t command, void* record)
{
    auto* r = static_cast<HostRecord*>(record);
    if (!d || !r || !r->condition || !r->fmtHeader) return 0;
    // The low half is the item and the high half its notification: 0x150EA is item 20714 with
    // notification 1, a changed selection in kPrinterChoice.
    const int id = static_cast<int>(command & 0xFFFF);
    const std::uint32_t notification = command >> 16;
    if (message == kOpening) return r->phase == 1 ? opening(d, *r) : 0;
    if (message != kCommand) return 0;
    // The list must be read while the dialog still exists. Other commands in this phase are left
    // to the host, so none is acted on twice.
    if (r->phase == 0) {
        // OK: the chosen queue into the format; the host closes the dialog.
        if (id == kOk) setPrinterName(r->fmtHeader, chosenQueue(d));
        return 0;
    }
    if (id == kPrinterChoice && notification == kSelectionChanged) return printerChosen(d);
    if (id == kOptionsButton) {
        // The button needs a real queue, so the default-printer entry is resolved to a name here,
        // whereas OK stores it as empty.
        const std::string queue = queueOfChoice(d);
        if (queue.empty())
            ErrorMessageNFnV(d, kMsgNoPrinterList, 0);
        else
            editQueueOptions(d, queue);
    }
    return 0;
}

}  // namespace wincmn
