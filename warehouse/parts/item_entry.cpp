/*
 * Checks, tidies and saves one part held in a Cls_Item, and words the messages for a refused
 * insert. CheckItemEntry tests the fields in a fixed order and returns the first refusal, or
 * nullopt when none applies, trimming two fields of the item on the way. NormaliseItemEntry
 * rewrites text and numbers into one uniform format. SaveItemEntry runs neither of them, so the
 * order check, normalise, save is up to the caller.
 */
#include "warehouse/parts/item_entry.h"

#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/lookups.h"
#include "warehouse/values/messages.h"
#include "warehouse/values/text.h"

namespace parts {
namespace {

using platform::vb::Trim;

using values::kDigitsOnly;
using values::kRecordGone;
using values::kRequired;

bool numeric(const std::string& text)
{
    return platform::vb::IsNumeric(text);
}

}  // namespace

std::string AddRefusedMessage(const Cls_Item& item, Cls_Item::AddRefusal why)
{
    using R = Cls_Item::AddRefusal;
    const std::string part = "部品（コード「" + item.Code + "」型式「" + item.itemtype + "」）";
    // None and Failed say nothing specific, so they leave the switch for the general message
    // below. CodeUsedElsewhere returns a fixed text without the part's code and type.
    switch (why) {
        case R::PartExists:
            return part + "が既に存在しています。";
        case R::UnknownWarehouse:
            return part + "の倉庫「" + item.StockNo + "」が登録されていません。倉庫を選び直してください。";
        case R::CodeUsedElsewhere:
            return kCodeInMasters;
        case R::NotANumber:
            return part + "の数値項目に数値でない値があります。入力を確かめてください。";
        case R::TooWide:
            return part + "の入力が項目の長さを超えています。短くしてください。";
        case R::None:
        case R::Failed:
            break;
    }
    return part + "を登録できませんでした。ログを確かめてから、もう一度保存してください。";
}

std::optional<ItemRefusal> CheckItemEntry(Cls_Item& item, const ItemEntry& entry)
{
    using I = Cls_Item;
    if (Trim(item.Code).empty()) return ItemRefusal{&I::Code, kRequired, true};
    if (!values::IsSingleByte(item.Code)) return ItemRefusal{&I::Code, kDigitsOnly};
    // Trimmed in the item itself before the comparison below, so added spaces do not count as a
    // new number: " 0012 " against a stored "0012" is unchanged.
    item.QM740 = Trim(item.QM740);
    if (item.QM740.empty()) return ItemRefusal{&I::QM740, kRequired, true};
    // An existing part that keeps its number skips ChkQm740; a new part always goes through it.
    const bool deviceTested = entry.adding || item.QM740 != entry.storedDeviceNo;
    if (deviceTested && item.ChkQm740() < 0) return ItemRefusal{&I::QM740, values::UserFieldCaption(kDeviceNoUsed)};
    if (item.CheckFlag.empty()) return ItemRefusal{&I::CheckFlag, kRequired};
    if (item.TrackFlag.empty()) return ItemRefusal{&I::TrackFlag, kRequired, true};
    // Member pointers let one loop test all five fields and hand the failing one to the refusal.
    // Emptiness is tested first, so a blank field is reported as required, not as non-numeric.
    for (std::string I::*number : {&I::Period, &I::Price, &I::Weight, &I::Tare, &I::Scaleno}) {
        if ((item.*number).empty()) return ItemRefusal{number, kRequired};
        if (!numeric(item.*number)) return ItemRefusal{number, kDigitsOnly};
    }
    // Runs after the loop, so Scaleno is known to be numeric here. Both ends are allowed: 0 and 9
    // pass, -1 and 9.5 are refused.
    if (const double v = platform::vb::Val(item.Scaleno); v < 0 || v > 9) return ItemRefusal{&I::Scaleno, kScaleRange};
    // The sizes are optional: a blank one passes, and only a filled one must be numeric.
    for (std::string I::*size : {&I::Length, &I::Height, &I::Width, &I::baseLine})
        if (!(item.*size).empty() && !numeric(item.*size)) return ItemRefusal{size, kDigitsOnly};
    if (item.Name.find("\r\n") != std::string::npos) return ItemRefusal{&I::Name, kNoLineBreaks};
    if (entry.located && Trim(item.StockNo).empty()) return ItemRefusal{&I::StockNo, kRequired};
    // The cell may stay blank only when IsFreeLocation gives -1 for the chosen warehouse, whose
    // number is known not to be blank by now.
    if (entry.located) {
        stores::Cls_Stock stock;
        stock.StockNo = item.StockNo;
        if (stock.IsFreeLocation() != -1 && Trim(item.CellNo).empty()) return ItemRefusal{&I::CellNo, kRequired};
    }
    // A standby location needs a main one. The fault lies between two settings, so the refusal
    // points to no field.
    if (entry.standbyLocated && !entry.located) return ItemRefusal{nullptr, kRequired};
    item.itemtype = Trim(item.itemtype);
    // A new part has its cell tested only when it is located; an existing one only when the cell
    // differs from the stored one, whatever located says.
    const bool cellTested = entry.adding ? entry.located : item.CellNo != entry.storedCell;
    if (cellTested && item.CheckCellNo() != 1) return ItemRefusal{&I::CellNo, kCellUnusable};
    // 32767 passes and 32768 is refused. A conversion that throws becomes a refusal on the same
    // field, so that VbError does not reach the caller.
    try {
        if (values::ToLongOrZero(item.Content) > 32767) return ItemRefusal{&I::Content, kContentTooLarge};
    } catch (const platform::vb::VbError&) {
        return ItemRefusal{&I::Content, kNotAWholeNumber};
    }
    return std::nullopt;
}

void NormaliseItemEntry(Cls_Item& item)
{
    for (std::string* trimmed : {&item.itemtype, &item.Name, &item.QM740, &item.CellNo}) *trimmed = Trim(*trimmed);
    // Blank content counts as zero. Weight has no such fallback because CheckItemEntry already
    // refuses a blank one.
    item.Content = values::FormatQtyText(item.Content.empty() ? "0" : item.Content, 1, values::kPartsQty);
    item.Weight = values::FormatQtyText(item.Weight, 1, values::kPartsQty);
    for (std::string* number : {&item.baseLine, &item.Length, &item.Height, &item.Width})
        *number = platform::vb::Format(values::BlankOrDouble(*number), "");
}

std::string NextDeviceNo(Cls_Item& item)
{
    // Pads to at least four digits: 57 gives "0057", while 12345 keeps its five.
    return platform::vb::Format(static_cast<double>(item.GetMaxQM740No()), "0000");
}

std::string FlagMark(const std::string& flag)
{
    if (flag == "0") return "×";
    if (flag == "1") return "●";
    return "";
}

ItemLocations LocationsOf(Cls_Item& item)
{
    // The answer holds stock and cell separated by a tab: S1, tab, C3 gives S1 as the standby
    // stock and C3 as its cell.
    const std::string standby = item.GetStandbyStockAndCellNo(2);
    return {.storedStock = frame::NthField(item.GetStandbyStockAndCellNo(1), 1, "\t"),
            .standbyStock = frame::NthField(standby, 1, "\t"),
            .standbyCell = frame::NthField(standby, 2, "\t")};
}

bool SaveItemEntry(Cls_Item& item, bool adding, bool located)
{
    if (adding) {
        if (values::CodeInItemMasters(item.Code)) {
            frame::ErrorBox(kCodeInMasters);
            return false;
        }
        // Set before AddNew for a new part. For an existing part it is refreshed only after the
        // update succeeds, so a failed update leaves the item's MixNo as it was.
        item.MixNo = item.GetMixNo(true);
        if (item.AddNew(true, located) < 1) {
            frame::ErrorBox(AddRefusedMessage(item, item.lastAddRefusal()));
            return false;
        }
        return true;
    }
    // A failed statement the database layer has reported; a part deleted
    // meanwhile is said here.
    if (item.updateAsGiven() < 1) {
        if (item.IsItemExist() == 0) frame::ErrorBox(kRecordGone);
        return false;
    }
    item.MixNo = item.GetMixNo(false);
    return true;
}

}  // namespace parts
