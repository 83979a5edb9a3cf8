/*
 * Turns the codes for call order, handling unit and goods kind into words, and builds the choice
 * lists for two of them. Fixed words stand in the code; the plant's own are fetched through
 * MemoWord and UserFieldCaption at the moment of the call.
 */
#include "warehouse/values/warehouse_codes.h"

#include "warehouse/values/captions.h"

#include <array>

namespace values::warehouse {
namespace {

struct CodeWord {
    std::string_view code;
    const char* word;
};

// Code 2 is the plant's part-code word and is looked up when asked.
constexpr std::array<CodeWord, 4> kCallOrders = {
    {{"1", "指示明細順"}, {"2", nullptr}, {"3", "棚番号順"}, {"4", "PDA呼出順"}}};
constexpr std::array<CodeWord, 3> kHandlingUnits = {{{"0", "バラ"}, {"1", "ケースとバラ"}, {"2", "ケース"}}};

template <std::size_t N>
const CodeWord* find(const std::array<CodeWord, N>& table, std::string_view code)
{
    for (const CodeWord& c : table)
        if (c.code == code) return &c;
    return nullptr;
}

}  // namespace

std::string CallOrderList()
{
    return "1：指示明細順,2：" + MemoWord("ITEMCODE") + " 順,3：棚番号順,4：PDA呼出順";
}

std::string GoodsKindItems()
{
    return "0:" + MemoWord("ITEMNAME") + ",1:半製品,2:製品";
}

std::string CallOrderWord(std::string_view code)
{
    const CodeWord* c = find(kCallOrders, code);
    if (!c) return {};
    // A listed code without a word is code 2; an unknown code has already left with an empty text.
    return c->word ? c->word : UserFieldCaption("部品コード順");
}

std::string HandlingUnitWord(std::string_view code)
{
    const CodeWord* c = find(kHandlingUnits, code);
    return c ? c->word : std::string();
}

std::string GoodsKindWord(std::string_view code)
{
    if (code == "1") return "半製品";
    if (code == "2") return "製品";
    // Code 0, an empty code and an unlisted one all end here.
    return MemoWord("ITEMNAME");
}

}  // namespace values::warehouse
