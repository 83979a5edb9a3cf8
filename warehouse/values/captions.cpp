#include "warehouse/values/captions.h"

#include "warehouse/frame/program.h"
#include "warehouse/values/text.h"

#include <array>

namespace values {

std::string MemoWord(const char* key)
{
    return frame::program().settings.text("MEMOSET", key);
}

// Under whichever form of the key start-up loaded ("ITEMMEMO1" or
// "1ITEMMEMO").
std::string NumberedMemoWord(const char* base, int n)
{
    const auto& s = frame::program().settings;
    const std::string after = base + std::to_string(n);
    return s.text("MEMOSET", s.has("MEMOSET", after) ? after : std::to_string(n) + base);
}

namespace {

struct FieldWord {
    const char* standard;
    std::string (*configured)();
};

// The standard words in the order they are tried; the first one found in
// a caption is the only one replaced.
const std::array<FieldWord, 24> kFieldWords = {{
    {"部品コード", [] { return MemoWord("ITEMCODE"); }},
    {"部品型式", [] { return MemoWord("ITEMTYPE"); }},
    {"部品名称", [] { return MemoWord("ITEMNAME") + "名称"; }},
    {"【部品】管理", [] { return "【" + MemoWord("ITEMNAME") + "】管理"; }},
    {"部品名", [] { return MemoWord("ITEMNAME") + "名"; }},
    {"グループ番号", [] { return MemoWord("GROUPNO"); }},
    {"伝票番号", [] { return MemoWord("ORDERNO"); }},
    {"有効期限", [] { return MemoWord("PERIOD"); }},
    {"出庫先", [] { return MemoWord("TXT_DEST"); }},
    {"仕入先", [] { return MemoWord("TXT_SUP"); }},
    {"ロットNo", [] { return MemoWord("TXT_LOTNO"); }},
    {"入庫指示備考1", [] { return NumberedMemoWord("INPUTMEMO", 1); }},
    {"入庫指示備考2", [] { return NumberedMemoWord("INPUTMEMO", 2); }},
    {"入庫指示備考3", [] { return NumberedMemoWord("INPUTMEMO", 3); }},
    {"入庫指示備考4", [] { return NumberedMemoWord("INPUTMEMO", 4); }},
    {"出庫指示備考1", [] { return NumberedMemoWord("OUTPUTMEMO", 1); }},
    {"出庫指示備考2", [] { return NumberedMemoWord("OUTPUTMEMO", 2); }},
    {"出庫指示備考3", [] { return NumberedMemoWord("OUTPUTMEMO", 3); }},
    {"出庫指示備考4", [] { return NumberedMemoWord("OUTPUTMEMO", 4); }},
    {"部品備考1", [] { return NumberedMemoWord("ITEMMEMO", 1); }},
    {"部品備考2", [] { return NumberedMemoWord("ITEMMEMO", 2); }},
    {"部品備考3", [] { return NumberedMemoWord("ITEMMEMO", 3); }},
    {"部品備考4", [] { return NumberedMemoWord("ITEMMEMO", 4); }},
    {"部品備考5", [] { return NumberedMemoWord("ITEMMEMO", 5); }},
}};

}  // namespace

std::string UserFieldCaption(std::string_view caption)
{
    std::string text(caption);
    for (const FieldWord& w : kFieldWords) {
        if (text.find(w.standard) == std::string::npos) continue;
        ReplaceText(text, w.standard, w.configured());
        break;
    }
    return text;
}

}  // namespace values
