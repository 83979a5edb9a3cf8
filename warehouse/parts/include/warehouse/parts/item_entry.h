// The part dialog's entry as the parts record takes it: the typed values
// checked in their order, put in the plant's form, and saved as a new
// part or a change; the message of each refused add.
#pragma once

#include "warehouse/parts/item.h"

#include <optional>
#include <string>

namespace parts {

inline constexpr const char* kCodeInMasters = "入力されたコードは既に存在しています！";
inline constexpr const char* kDeviceNoUsed = "QM-740部品コードはすでに存在しました！";
inline constexpr const char* kScaleRange = "入力データが範囲0-9を超えました！";
inline constexpr const char* kNoLineBreaks = "改行を入力しないてください。";
inline constexpr const char* kCellUnusable = "設定した棚番を利用できません。";
inline constexpr const char* kContentTooLarge = "ケース入数が大きすぎます!";
inline constexpr const char* kNotAWholeNumber = "数値が大きすぎるか、数値ではありません。";

// The message for an add the record refused, one per cause.
std::string AddRefusedMessage(const Cls_Item& item, Cls_Item::AddRefusal why);

// What the checks know beyond the typed values.
struct ItemEntry {
    bool adding = false;
    bool located = false;         // the part keeps a default location
    bool standbyLocated = false;  // and a standby one
    std::string storedDeviceNo;   // the row's, for a change
    std::string storedCell;
};

// A refused value: the field that takes the focus (null: none) and the
// message; onlyIfEnabled: the focus goes there only while it is open.
struct ItemRefusal {
    std::string Cls_Item::*field;
    std::string message;
    bool onlyIfEnabled = false;
};

// The values as typed (a list's code, the cell as shown), in the dialog's
// order of checks: the first that fails. The device number and the type
// are left trimmed.
std::optional<ItemRefusal> CheckItemEntry(Cls_Item& item, const ItemEntry& entry);
// The texts trimmed, the quantities in the plant's decimals, the sizes as
// plain numbers.
void NormaliseItemEntry(Cls_Item& item);
// The next storage-device number proposed, four digits at least.
std::string NextDeviceNo(Cls_Item& item);
// A flag as the list marks it: "0" a cross, "1" a dot, else nothing.
std::string FlagMark(const std::string& flag);
// Where the part is kept: its stored default warehouse (empty: none) and
// its standby warehouse and cell.
struct ItemLocations {
    std::string storedStock, standbyStock, standbyCell;
};
ItemLocations LocationsOf(Cls_Item& item);

// A new part (located: with its default location) or the change as given,
// the mixing number taken; false with the box shown.
bool SaveItemEntry(Cls_Item& item, bool adding, bool located);

}  // namespace parts
