// Texts of the screens: completing typed dates, and the plant's own field
// words in captions ([MEMOSET]).
#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace kit {

// Completes a typed date to "yyyy/mm/dd" (a missing year and month are
// today's). True for a valid or empty date; an invalid one is emptied,
// with the warning when warn is set. Today comes from the program's clock.
bool NormalizeDateText(std::string& text, bool warn);

// A numbered memo word of [MEMOSET] ("INPUTMEMO", 1: the caption of goods-in
// memo 1).
std::string NumberedMemoWord(const char* base, int n);

// The caption with its first standard field word replaced by the
// configured one.
std::string UserFieldCaption(std::string_view caption);

// At a window's load: captions of labels, check boxes, option buttons and
// panels through UserFieldCaption, the menu entries retitled, the button
// bar and search panels stretched, then the window's own caption.
void FormLayout(QWidget& window);

}  // namespace kit
