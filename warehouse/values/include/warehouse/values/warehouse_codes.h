// The code tables of the warehouse columns (t_stock): the item lists of
// the warehouse dialog, the code lists the warehouse list shows its codes
// through, and the words of the call orders and handling units, so that
// the list, the dialog and whatever prints them say the same.
#pragma once

#include <string>
#include <string_view>

namespace values::warehouse {

// The list texts, "code：word" items joined by commas.
inline constexpr const char* kTypeList = "0：QM-740水平倉庫,1：QM-740垂直倉庫,2：普通棚,9：QM-740平置棚";
inline constexpr const char* kWeightUnitList = "1：g,2：kg,3：mg";
// Code 9 (not set) reads as empty.
inline constexpr const char* kHandlingUnitList = "0：バラ,1：ケースとバラ,2：ケース,9：";
inline constexpr const char* kLocationList = "0：固定,1：フリー";
inline constexpr const char* kPickingList = "0：先入先出,1：先入後出,2：棚番順";
inline constexpr const char* kMixingList = "0：しない,1：する,2：する(ﾛｯﾄ)";
// The call orders as the list shows them: code 2 reads as the plant's
// part-code word, a blank and "順".
std::string CallOrderList();

// The dialog's items. Type, weight unit and handling units separate code
// and word with "：", the three rule lists with ":".
inline constexpr const char* kTypeItems = kTypeList;
inline constexpr const char* kWeightUnitItems = kWeightUnitList;
inline constexpr const char* kHandlingUnitItems = "0：バラ,1：ケースとバラ,2：ケース";
inline constexpr const char* kLocationItems = "0:固定,1:フリー";
inline constexpr const char* kPickingItems = "0:先入先出,1:先入後出,2:棚番順";
inline constexpr const char* kMixingItems = "0:しない,1:する,2:する(ﾛｯﾄ)";
// "0:" and the plant's parts word, "1:半製品", "2:製品".
std::string GoodsKindItems();

// The stored handling unit of a dialog left on its blank item.
inline constexpr const char* kHandlingUnitNotSet = "9";

// The word of a call-order code: "1" to "4"; empty for any other code.
std::string CallOrderWord(std::string_view code);
// The word of a handling-unit code: "0" to "2"; empty for any other code.
std::string HandlingUnitWord(std::string_view code);
// The word of a goods kind as the list shows it: "半製品", "製品", and
// the plant's parts word for anything else.
std::string GoodsKindWord(std::string_view code);

}  // namespace values::warehouse
