#include "printengine/builtin.h"
// The print-condition dialog's rules apart from its widgets: which
// controls a printer type's class enables, and how the option controls
// depend on each other, as functions of the controls' states. The dialog
// reads its controls into ControlStates, applies a rule and writes them
// back; the tests apply the rules alone.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>

namespace designer::condition {

// The controls by id: the ones the engine's condition routines use, and
// the dialog's own.
using namespace printengine::cond_item;
inline constexpr int kSettings = 20715, kApplyToFolder = 20738, kNumberBLabel = 20739;

struct ControlState {
    bool enabled = true;
    bool checked = false;
    bool operator==(const ControlState&) const = default;
};

class ControlStates {
public:
    ControlState& operator[](int id) { return states_[id]; }
    bool enabled(int id) const { return find(id).enabled; }
    bool checked(int id) const { return find(id).checked; }
    void enable(std::initializer_list<int> ids, bool on);
    void check(std::initializer_list<int> ids, bool on);
    const std::map<int, ControlState>& all() const { return states_; }

private:
    ControlState find(int id) const
    {
        const auto it = states_.find(id);
        return it == states_.end() ? ControlState{} : it->second;
    }
    std::map<int, ControlState> states_;
};

// What the printer type offers beside its class: optional number A (item
// 21), numbers B and C (item 22).
struct Offers {
    bool numberA = false, numbersBC = false;
};

bool isWindowsDriverType(std::uint16_t type);
bool isQkdType(std::uint16_t type);
// Card types whose radio 20716 governs 20713.
bool isCutCardType(std::uint16_t type);

// The table of type classes: what each class enables and disables.
void enableByClass(ControlStates& s, std::uint16_t type);
// The couplings of the dialog's start, once the option bits are shown.
void startCouplings(ControlStates& s, std::uint16_t type, Offers offers);
// The forced states after a change of printer (the defaults are shown).
void changeOfPrinter(ControlStates& s, std::uint16_t type);
// A click of one of the coupled option controls (20704, 20706, 20707,
// 20709, 20710); other ids change nothing.
void optionCommand(ControlStates& s, int id, std::uint16_t type, Offers offers);
// Whether a command of the control is followed by UpdateCondOptionsFnV.
bool updatesOptions(int id);
// The option dependencies after those commands (types 0 to 255).
void UpdateCondOptionsFnV(ControlStates& s, std::uint16_t type, Offers offers);

}  // namespace designer::condition
