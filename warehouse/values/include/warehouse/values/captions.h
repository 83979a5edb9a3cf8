// The plant's own field words ([MEMOSET]) in place of the standard ones.
#pragma once

#include <string>
#include <string_view>

namespace values {

// The [MEMOSET] word stored under the key ("ITEMNAME", "TXT_DEST").
std::string MemoWord(const char* key);

// A numbered memo word of [MEMOSET] ("INPUTMEMO", 1: the caption of goods-in
// memo 1).
std::string NumberedMemoWord(const char* base, int n);

// The caption with its first standard field word replaced by the
// configured one.
std::string UserFieldCaption(std::string_view caption);

}  // namespace values
