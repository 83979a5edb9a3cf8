// The engine's side of the print-condition dialog: which item group a
// printer type shows, putting a condition into the controls, and reading it
// back with the range checks of the current printer.
#include "common/yvlib.h"
#include "conditions.h"
#include "driver_print.h"
#include "dispatch.h"
#include "platform/spool/spool.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "port_roads.h"
#include "printer_types.h"
#include "qkd_cond.h"
#include "ui_state.h"

#include <QComboBox>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace printengine {
namespace {

using namespace cond_item;
namespace ui = platform::ui;

QWidget* widget(void* dialog)
{
    return static_cast<QWidget*>(dialog);
}

// The item groups, shown one at a time below the anchor.
const std::array<std::vector<int>, 3>& itemGroups()
{
    static const std::array<std::vector<int>, 3> groups = [] {
        std::array<std::vector<int>, 3> g;
        g[0] = {20735, 20737, 20107, 20733, 20731, 20736, 20118, 20734, 20732, 20739, 20117, 20740, 20741};
        for (int id = 21101; id <= 21118; ++id) g[1].push_back(id);
        g[2] = {21119, 21120, 20719};
        return g;
    }();
    return groups;
}

bool isOneOf(std::uint16_t type, std::initializer_list<std::uint16_t> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool isQkd(std::uint16_t type)
{
    return type == 14 || type == 16;
}

bool hasIoControl(const PrinterPlugIn* p)
{
    return p && p->bound() && p->entries.YvPrIoControl;
}

// The built-in types of the combo and their keys.
struct BuiltInKey {
    std::uint16_t type, key;
};
std::vector<BuiltInKey>& builtInKeys()
{
    static std::vector<BuiltInKey> keys;
    return keys;
}

void setNumber(void* dialog, int id, long value)
{
    ui::setItemText(widget(dialog), id, std::to_string(value));
}

void check(void* dialog, int id, bool on)
{
    ui::checkItem(widget(dialog), id, on);
}

bool checked(void* dialog, int id)
{
    return ui::itemChecked(widget(dialog), id).value_or(false);
}

void enable(void* dialog, int id, bool on)
{
    ui::enableItem(widget(dialog), id, on);
}

std::string text(void* dialog, int id)
{
    return ui::itemText(widget(dialog), id).value_or("");
}

// A whole number of the item's text; nothing when it holds none.
std::optional<long> wholeNumber(const std::string& t)
{
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    char* end = nullptr;
    const long v = std::strtol(t.c_str() + first, &end, 10);
    while (*end == ' ') ++end;
    if (end == t.c_str() + first || *end) return std::nullopt;
    return v;
}

long number(void* dialog, int id)
{
    return wholeNumber(text(dialog, id)).value_or(0);
}

std::uint16_t bit(std::uint16_t option, int n)
{
    return (option >> n) & 1;
}

void setBit(std::uint16_t& option, int n, bool on)
{
    option = static_cast<std::uint16_t>(on ? (option | (1u << n)) : (option & ~(1u << n)));
}

void readBits89(void* dialog, std::uint16_t& option)
{
    option &= static_cast<std::uint16_t>(~0x300u);
    if (checked(dialog, kBit8)) option |= 0x100;
    if (checked(dialog, kBit9)) option |= 0x200;
}

bool refuse(std::uint16_t message)
{
    ErrorMessageBFnV(uiState().hParentWnd, message, 0);
    return false;
}

// The radio pair 20716-20718 and check box 20713 of the card printers.
bool isCardType(std::uint16_t type)
{
    return isOneOf(type, {4, 7, 8, 10, 12, 13});
}

std::uint16_t printerTypeOf(void* dialog, std::int32_t item, std::int32_t count, const PrinterPlugIn* plugIns,
                            const PrinterPlugIn** chosen)
{
    *chosen = nullptr;
    const std::optional<int> selection = ui::comboSelection(widget(dialog), kPrinter);
    std::uint16_t offered[kMostOfferedTypes];
    const std::uint16_t offeredCount = LoadPrinterTypeListFnSW(offered);
    const std::uint16_t firstOffered = offeredCount ? offered[0] : 0;
    if (selection && *selection >= 0) item = *selection;
    const std::int32_t r = FindPlugInByItemFnSL(item, count, plugIns);
    if (r >= 0) {
        *chosen = &plugIns[r];
        return static_cast<std::uint16_t>(plugIns[r].models[FindModelByItemFnSL(item, count, plugIns)].typeId);
    }
    if (!selection || *selection < 0) return firstOffered;
    for (const BuiltInKey& k : builtInKeys())
        if (k.key == item + 1) return k.type;
    // A key nobody holds: the first type offered.
    return firstOffered;
}

// Speed within the current printer's limits.
bool checkSpeed(void* dialog, PrintCondition& c)
{
    const YvPrPrintData& d = uiState().printData;
    c.speed = static_cast<std::uint16_t>(number(dialog, kSpeed));
    if (c.speed < d.lowestSpeed) return refuse(kMsgSpeedTooLow);
    std::uint16_t highest = d.highestSpeed;
    if (c.type == 3) highest = std::min<std::uint16_t>(highest, 150);
    // The RZ53R's head takes 120 mm/s with option bit 0 and 150 without,
    // whatever faster speed its printer data name.
    if (c.type == 9 && highest > 120) highest = bit(c.option, 0) ? 120 : 150;
    if (c.speed > highest) return refuse(kMsgSpeedTooHigh);
    if (isOneOf(c.type, {0, 1, 2, 15}) && c.speed >= 101 && checked(dialog, kPeel)) return refuse(kMsgSpeedTooHigh);
    return true;
}

// An override item: empty is 0 (the model's default), else value + 1.
bool readOverride(void* dialog, int id, long low, long high, std::uint16_t message, std::uint16_t& field)
{
    const std::string t = text(dialog, id);
    if (t.find_first_not_of(' ') == std::string::npos) {
        field = 0;
        return true;
    }
    const std::optional<long> v = wholeNumber(t);
    const bool zeroAllowed = low > 0;  // overrides 2 and 3 take 0 besides their range
    if (!v || !((*v >= low && *v <= high) || (zeroAllowed && *v == 0))) return refuse(message);
    field = static_cast<std::uint16_t>(*v + 1);
    return true;
}

bool readOverrides(void* dialog, PrintCondition& c, const PrinterPlugIn* plugIn)
{
    const bool fine = uiState().printData.density == 240;
    c.override1 = 0;
    if (QueryCondItem21FnBL(c.type, plugIn) &&
        !readOverride(dialog, kOverride1, 0, fine ? 2400 : 1200, fine ? kMsgOverride1At24 : kMsgOverride1, c.override1))
        return false;
    c.override2 = c.override3 = 0;
    if (!QueryCondItem22FnBL(c.type, plugIn)) return true;
    const long low = fine ? 800 : 400, high = fine ? 3200 : 1600;
    return readOverride(dialog, kOverride2, low, high, fine ? kMsgOverride2At24 : kMsgOverride2, c.override2) &&
           readOverride(dialog, kOverride3, low, high, fine ? kMsgOverride3At24 : kMsgOverride3, c.override3);
}

void cardTypeRadios(void* dialog, std::uint16_t type)
{
    if (!isCardType(type)) return;
    const bool both = checked(dialog, kBit5) && checked(dialog, kBit7);
    if (both) ui::checkRadio(widget(dialog), kBits89None, kBit9, kBits89None);
    enable(dialog, kBit8, !both);
    enable(dialog, kBit9, !both);
    const bool none = checked(dialog, kBits89None);
    if (!none) enable(dialog, kBit7, false);
    if (none && checked(dialog, kBit5)) enable(dialog, kBit7, true);
}

void preparePrinter(void* dialog, const PrintCondition& c, std::int32_t item, std::int32_t count,
                    PrinterPlugIn* plugIns)
{
    if (c.type < 256) {
        preparedDevice().InitPrintDeviceFnSW(uiState().printData);
        return;
    }
    const std::int32_t r = FindPlugInByItemFnSL(item, count, plugIns);
    if (r < 0 || !plugIns[r].bound() || !plugIns[r].entries.YvPrInitPrinter) return;
    PrinterPlugIn& p = plugIns[r];
    YvPrJobInfo job{};
    InitPrintJobInfoFnV(&job);
    job.errorBoxFlag = 1;
    const std::uint32_t number = uiState().printData.printerNo;
    std::uintptr_t previous = 0;
    if (p.entries.YvPrIoControl) previous = p.entries.YvPrIoControl(number, YVPR_IO_USER_WINDOW, dialog, nullptr);
    p.entries.YvPrInitPrinter(number, &job);
    if (p.entries.YvPrIoControl)
        p.entries.YvPrIoControl(number, YVPR_IO_USER_WINDOW, reinterpret_cast<void*>(previous), nullptr);
}

bool checkContrast(const PrintCondition& c, std::int32_t item, std::int32_t count, PrinterPlugIn* plugIns)
{
    if (isOneOf(c.type, {0, 1, 2, 12, 13, 15})) return true;
    std::optional<std::uint16_t> highest;
    if (c.type < 256) {
        highest = contrastLimit().highest(c.type, c.speed, c.option);
    } else {
        const std::int32_t r = FindPlugInByItemFnSL(item, count, plugIns);
        if (r < 0 || !hasIoControl(&plugIns[r])) return true;
        std::uint8_t request[8] = {};
        std::memcpy(request, &c.speed, 2);
        const std::uint32_t option0 = c.option & 1u;
        std::memcpy(request + 4, &option0, 4);
        std::uint32_t length = sizeof request;
        plugIns[r].entries.YvPrIoControl(c.printerNo, YVPR_IO_CONTRAST_LIMIT, request, &length);
        std::uint16_t answer;
        std::memcpy(&answer, request + 2, 2);
        highest = answer;
    }
    // A model whose limit cannot be told yet is left to the printer.
    if (highest && c.contrast > *highest) return refuse(kMsgContrastTooHigh);
    return true;
}

}  // namespace

void SetBuiltInTypeKeyFnV(std::uint16_t type, std::uint16_t key)
{
    auto& keys = builtInKeys();
    for (BuiltInKey& k : keys)
        if (k.type == type) {
            k.key = key;
            return;
        }
    if (keys.size() < static_cast<std::size_t>(kMostOfferedTypes)) keys.push_back({type, key});
}

int IsCondOptionBit10FnBL()
{
    return bit(uiState().condition.option, 10);
}

void** GetCondPointersFnPV(void** slotList)
{
    if (!slotList) return slotList;
    slotList[2] = uiState().fmtHeader.data();
    slotList[3] = &uiState().condition;
    return slotList;
}

void WarnOptionConflictFnV(void* window, std::uint16_t type)
{
    const std::uint16_t o = uiState().condition.option;
    if (isOneOf(type, {1, 4, 7, 8, 10, 12, 13, 15}) && bit(o, 3) && bit(o, 10))
        ErrorMessageBFnV(window, kMsgOptionConflict, 0);
}

int ShowWinPrinterItemsFnBL(void* dialog, std::uint16_t type)
{
    const bool show = type == 128;
    ui::showItem(widget(dialog), kWinPrinterLabel, show);
    ui::showItem(widget(dialog), kWinPrinter, show);
    return show ? 1 : 0;
}

namespace {

constexpr std::uint16_t kTextDefaultPrinter = 4476, kMsgNoPrinterList = 40272;
constexpr int kDefaultPrinterTextBytes = 32;

QComboBox* winPrinterCombo(void* dialog)
{
    return qobject_cast<QComboBox*>(ui::dialogItem(widget(dialog), kWinPrinter));
}

// The queue an entry stands for; the default-printer entry stands for no
// name, which prints on the default queue.
std::string chosenWinPrinter(void* dialog)
{
    const QComboBox* combo = winPrinterCombo(dialog);
    if (!combo || combo->currentIndex() < 0) return {};
    const QVariant queue = combo->currentData();
    return queue.isValid() ? queue.toString().toStdString() : combo->currentText().toStdString();
}

}  // namespace

std::int32_t FillWinPrinterListFnSL(void* dialog)
{
    QComboBox* combo = winPrinterCombo(dialog);
    if (!combo) return -1;
    combo->clear();
    std::vector<platform::spool::Queue> queues = platform::spool::listQueues();
    if (queues.empty()) {
        // No server answers, or it has no queue: nothing to choose from.
        ErrorMessageBFnV(dialog, kMsgNoPrinterList, 0);
        return -1;
    }
    std::stable_partition(queues.begin(), queues.end(), [](const auto& q) { return q.isDefault; });
    char caption[kDefaultPrinterTextBytes + 1] = "";
    if (LoadStringFnI(kTextDefaultPrinter, caption, sizeof caption) > 0)
        combo->addItem(QString::fromStdString(platform::text::utf8(caption)), QString());
    for (const auto& q : queues) combo->addItem(QString::fromStdString(q.name), QString::fromStdString(q.name));
    combo->setCurrentIndex(0);
    return -1;
}

std::int32_t LayoutCondDialogFnSL(void* dialog, std::uint16_t type, const PrintCondition* condition,
                                  const PrinterPlugIn* plugIn)
{
    qkdConditionSteps().showItems(dialog, isQkd(type));
    ShowWinPrinterItemsFnBL(dialog, type);
    int group = -1;
    if (isOneOf(type, {1, 4, 7, 8, 10, 12, 13, 15}))
        group = 0;
    else if (isQkd(type))
        group = 1;
    else if (type >= 128 && type <= 255)
        group = 2;
    else if (type >= 256 && hasIoControl(plugIn)) {
        std::uint32_t answer = 0;
        plugIn->entries.YvPrIoControl(condition ? condition->printerNo : 0, YVPR_IO_ITEM_GROUP, &answer, nullptr);
        group = static_cast<int>(answer);
    }
    return ShowCondItemGroupFnBL(dialog, group);
}

int ShowCondItemGroupFnBL(void* dialog, int group)
{
    QWidget* d = widget(dialog);
    const std::optional<QRect> anchor = ui::itemRect(d, kGroupAnchor);
    if (!anchor) return 0;
    std::optional<QRect> first;
    for (int g = 0; g < static_cast<int>(itemGroups().size()); ++g) {
        const std::vector<int>& ids = itemGroups()[static_cast<std::size_t>(g)];
        if (g != group) {
            for (int id : ids) ui::showItem(d, id, false);
            continue;
        }
        const std::optional<QRect> top = ui::itemRect(d, ids.front());
        if (!top) continue;
        const int shift = top->top() - anchor->top();
        for (int id : ids) {
            if (const auto r = ui::itemRect(d, id); r && shift) ui::moveItem(d, id, r->translated(0, -shift));
            ui::showItem(d, id, true);
        }
        first = ui::itemRect(d, ids.front());
    }
    const int bottom = first ? first->bottom() + 1 + 30 : anchor->top();
    if (d->height() != bottom) d->resize(d->width(), bottom);
    return 1;
}

void SetCondDialogOptionsFnV(void* dialog, const PrintCondition* condition, const PrinterPlugIn* plugIn)
{
    if (!condition) return;
    const PrintCondition& c = *condition;
    // The QKD group first: the shared items below are then set as for
    // every type.
    if (isQkd(c.type)) QKD3000_SetCondDlgControls(dialog, c);
    const PortPrinterParams& params = uiState().portParams;
    setNumber(dialog, kSpeed, c.speed);
    setNumber(dialog, kContrast, c.contrast);
    setNumber(dialog, kCutNum, c.cutNum);
    check(dialog, kBit2, bit(c.option, 2));
    check(dialog, kBit3, bit(c.option, 3));
    ui::checkRadio(widget(dialog), kBit10Clear, kBit10Set, bit(c.option, 10) ? kBit10Set : kBit10Clear);

    const bool builtInPeel = c.type < 128 && !isQkd(c.type);
    if (checked(dialog, kBit2)) {
        check(dialog, kPeel, bit(c.option, 4));
        enable(dialog, kPeel, !checked(dialog, kBit5) && builtInPeel);
    } else {
        check(dialog, kPeel, false);
        enable(dialog, kPeel, false);
    }
    if (checked(dialog, kPeel)) {
        enable(dialog, kBit5, false);
        enable(dialog, kBit3, false);
        check(dialog, kBit3, false);
    } else {
        check(dialog, kBit5, bit(c.option, 5));
    }
    if (checked(dialog, kBit5)) enable(dialog, kPeel, false);

    check(dialog, kBit6, bit(c.option, 6));
    check(dialog, kBit7, bit(c.option, 7));
    ui::checkRadio(widget(dialog), kBits89None, kBit9,
                   bit(c.option, 8)   ? kBit8
                   : bit(c.option, 9) ? kBit9
                                      : kBits89None);
    ui::checkRadio(widget(dialog), kBit0Clear, kBit0Set, bit(c.option, 0) ? kBit0Set : kBit0Clear);
    ui::checkRadio(widget(dialog), kBit1Clear, kBit1Set, bit(c.option, 1) ? kBit1Set : kBit1Clear);

    if (!checked(dialog, kBit5))
        for (int id : {kBit7, kCutNum, kOverride1}) enable(dialog, id, false);
    if (!checked(dialog, kBit2)) {
        for (int id : {kBit1Clear, kBit1Set, kOverride2, kOverride3}) enable(dialog, id, false);
        if (builtInPeel) {
            enable(dialog, kPeel, false);
            check(dialog, kPeel, false);
        }
    }

    if (QueryCondItem21FnBL(c.type, plugIn)) {
        setNumber(dialog, kDefault1, params.at(kParamPosition9));
    } else {
        ui::setItemText(widget(dialog), kDefault1, "");
        enable(dialog, kOverride1, false);
    }
    if (QueryCondItem22FnBL(c.type, plugIn)) {
        setNumber(dialog, kDefault2, params.at(kParamPosition5));
        setNumber(dialog, kDefault3, params.at(kParamPosition6));
    } else {
        ui::setItemText(widget(dialog), kDefault2, "");
        ui::setItemText(widget(dialog), kDefault3, "");
        enable(dialog, kOverride2, false);
        enable(dialog, kOverride3, false);
    }
    if (checked(dialog, kBit0Clear)) enable(dialog, kBit6, false);

    setNumber(dialog, kOverride1, c.override1 ? c.override1 - 1 : params.at(kParamPosition9));
    setNumber(dialog, kOverride2, c.override2 ? c.override2 - 1 : params.at(kParamPosition5));
    setNumber(dialog, kOverride3, c.override2 ? c.override3 - 1 : params.at(kParamPosition6));

    if (isCardType(c.type)) {
        if (!checked(dialog, kBits89None))
            enable(dialog, kBit7, false);
        else if (checked(dialog, kBit5))
            enable(dialog, kBit7, true);
    }
}

std::int16_t ReadCondDialogFnSW(void* dialog, PrintCondition* condition, char* printerName, int keep,
                                std::int32_t plugInCount, std::int32_t item, PrinterPlugIn* plugIns)
{
    if (!condition) return 0;
    PrintCondition& c = *condition;
    const PrinterPlugIn* chosen = nullptr;
    c.type = printerTypeOf(dialog, item, plugInCount, plugIns, &chosen);
    if (const auto selection = ui::comboSelection(widget(dialog), kPrinter); selection && *selection >= 0)
        item = *selection;

    if (c.type >= 128 && c.type <= 255) {
        readBits89(dialog, c.option);
        if (c.type >= 130 && c.type <= 169) {
            setBit(c.option, 5, checked(dialog, kBit5));
            setBit(c.option, 1, checked(dialog, kBit1Set));
            setBit(c.option, 2, checked(dialog, kBit2));
            c.cutNum = static_cast<std::uint16_t>(number(dialog, kCutNum));
        }
        if (c.type == 128 && printerName) {
            std::memset(printerName, 0, 64);
            if (ui::comboSelection(widget(dialog), kWinPrinter).value_or(-1) >= 0) {
                // Cut to 63 bytes without splitting a character.
                const std::string name = platform::text::cp932(chosenWinPrinter(dialog));
                const std::string_view fit = platform::text::cutBytes(name, 63);
                std::memcpy(printerName, fit.data(), fit.size());
            }
        }
        return 1;
    }

    if (const auto n = ui::comboSelection(widget(dialog), kPrinterNo); n && *n >= 0)
        c.printerNo = static_cast<std::uint8_t>(
            (isOneOf(c.type, {4, 5, 7, 8, 10, 11, 12, 13, 14, 15, 16}) || c.type >= 256) ? *n + 1 : 1);

    setBit(c.option, 4, checked(dialog, kPeel));
    if (!checkSpeed(dialog, c)) return 0;

    const long contrast = number(dialog, kContrast);
    const long most = (c.type == 17 || c.type == 18) ? 15 : 100;
    c.contrast = static_cast<std::uint16_t>(std::clamp(contrast, 0L, most));
    c.cutNum = static_cast<std::uint16_t>(number(dialog, kCutNum));
    setBit(c.option, 2, checked(dialog, kBit2));
    setBit(c.option, 3, checked(dialog, kBit3));
    setBit(c.option, 5, checked(dialog, kBit5));
    setBit(c.option, 7, checked(dialog, kBit7));
    readBits89(dialog, c.option);
    setBit(c.option, 0, checked(dialog, kBit0Set));
    setBit(c.option, 1, checked(dialog, kBit1Set));
    setBit(c.option, 10, checked(dialog, kBit10Set));

    if (!readOverrides(dialog, c, chosen)) return 0;
    cardTypeRadios(dialog, c.type);
    if (isQkd(c.type) && !qkdConditionSteps().readControls(dialog, c)) return 0;
    if (!keep) preparePrinter(dialog, c, item, plugInCount, plugIns);
    if (!checkContrast(c, item, plugInCount, plugIns)) return 0;
    return 1;
}

int FitDialogToItemFnBL(void* dialog, int item, int edge, int horizontal, int farSide)
{
    QWidget* d = widget(dialog);
    const std::optional<QRect> r = ui::itemRect(d, item);
    if (!d || !r) return 0;
    QRect g = d->geometry();
    if (!horizontal && !farSide) g.setHeight(edge ? r->bottom() + 1 : r->top());
    if (!horizontal && farSide) g.setTop(g.top() + (edge ? r->top() : r->bottom() + 1));
    if (horizontal && !farSide) g.setWidth(edge ? r->right() + 1 : r->left());
    if (horizontal && farSide) g.setLeft(g.left() + (edge ? r->left() : r->right() + 1));
    d->setGeometry(g);
    d->update();
    return 1;
}

}  // namespace printengine
