// The warehouse dialog's two call orders, of goods-in and of goods-out
// instructions: each a frame of four options under its caption, read as
// one digit "1" to "4" each.
#pragma once

#include "warehouse/kit/controls.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QObject;
class QRadioButton;

namespace stores::screens {

class CallOrderOptions {
public:
    // The two frames side by side at top, their captions at lefts.
    static void addRows(std::vector<kit::ControlSpec>& rows, std::deque<std::string>& names, int top,
                        std::array<int, 2> lefts);
    // The first option of each frame chosen; a change calls changed.
    void bind(const kit::ControlMap& controls, QObject& context, const std::function<void()>& changed);
    // The chosen orders: the goods-in digit, then the goods-out one.
    std::string code() const;
    // Each order's digit chosen; an empty one chooses the first, anything
    // but "1" to "4" leaves the frame as it is.
    void show(const std::string& in, const std::string& out) const;

private:
    std::array<std::array<QRadioButton*, 4>, 2> options_{};
};

}  // namespace stores::screens
