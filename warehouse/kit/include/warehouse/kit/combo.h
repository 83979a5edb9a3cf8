// Combo boxes of the screens: items "code：name" (a full-width colon),
// filled from the query result file, found by exact code first, then by
// the beginning of the text.
#pragma once

#include "warehouse/values/code_table.h"

#include <QObject>
#include <functional>
#include <string>
#include <string_view>

class QComboBox;

namespace kit {

// The index found (selected when select is true), or -1 with item 0
// selected. An item whose code is exactly the text wins over an earlier
// item that only begins with it ("1" finds "1：…", not "10：…").
int FindComboItem(QComboBox& combo, std::string_view text, bool select);
// The first item whose text begins with the typed text, -1 for none
// (the type-ahead of a combo while its code is typed).
int ComboPrefixIndex(const QComboBox& combo, std::string_view typed);

// Items from the query result file; returns the number added from it.
int FillComboFromResult(QComboBox& combo, int rowCount, bool codeAndName, bool addDashItem, int dashWidth,
                        int limit = 32767);

// The items of a list whose first entry is blank (no choice): the
// result file's count rows as "code：name" below an empty item.
void FillComboBlankFirst(QComboBox& combo, int rowCount);
// A last item that says something of the list and is no choice: greyed,
// passed over by the keys and the mouse. An empty note adds nothing.
void AddComboNote(QComboBox& combo, const std::string& note);
// The item of the text chosen when the combo has one (as FindComboItem
// finds it), else the item at otherwise (-1: none).
void ChooseComboItem(QComboBox& combo, std::string_view text, int otherwise);
// The combo filled again as FillComboFromResult fills it, on the index it
// stood on (the last when the list got shorter), with no signal of the
// refill.
void RefillComboKeepingIndex(QComboBox& combo, int rowCount, bool codeAndName, bool addDashItem, int dashWidth);
// The entry whose whole text is the text, or whose code is the text's
// code; empty for none, and for a text without a code.
std::string ListedEntry(const QComboBox& combo, const std::string& text);
// The warehouses as the order and result screens' filter lists them
// ("code：name"), below the dash entry that means all.
void FillWarehouseFilter(QComboBox& combo);
// The code of a filter's entry text, empty for the dash entry (all).
std::string FilterCode(const std::string& entry);

// Runs run when the user chooses an entry other than the one chosen last
// (last: the entry that counts as chosen before the first choice), as a
// filter list does that drops the rows it no longer matches.
void OnNewChoice(QComboBox& box, int last, std::function<void()> run);

// Selects items as the user types their code (type-ahead by prefix).
void EnableComboTypeAhead(QComboBox& combo);

// The selected item's code ("" for the dash item that means all).
std::string SelectedComboCode(const QComboBox& combo);

// Runs run before the combo's list drops down: a press on its arrow, or F4
// or Alt+Down/Up in it (the order boxes refill their list then). Owned by
// the combo.
class BeforeDropDown : public QObject {
public:
    BeforeDropDown(QComboBox& box, std::function<void()> run);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> run_;
};

}  // namespace kit
