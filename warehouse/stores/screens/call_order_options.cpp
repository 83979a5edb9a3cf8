/*
 * Describes, binds, reads and sets two groups of four radio buttons. addRows only lists the
 * controls; bind later finds the built buttons by the same prefix and index, so the two must agree
 * on names. bind must run before code or show, which follow the pointers it stores.
 */
#include "call_order_options.h"

#include "platform/vb.h"

#include <QRadioButton>

namespace stores::screens {
namespace {

struct Frame {
    const char* name;
    const char* caption;
    const char* prefix;  // of its options' names
};
constexpr Frame kFrames[] = {{"Fra_In", "入庫指示呼出順序：", "Opt_In"}, {"Fra_Out", "出庫指示呼出順序：", "Opt_Out"}};
const char* const kCallOptions[] = {"指示明細順", "部品コード順", "棚番号順", "PDA呼出順"};

}  // namespace

// The rows point into the strings held by names, so names must outlive them; a deque leaves
// earlier strings in place as more are added.
void CallOrderOptions::addRows(std::vector<kit::ControlSpec>& rows, std::deque<std::string>& names, int top,
                               std::array<int, 2> lefts)
{
    for (std::size_t f = 0; f < 2; ++f) {
        const Frame& frame = kFrames[f];
        rows.push_back({.kind = kit::ControlKind::Label,
                        .name = names.emplace_back(std::string("lbl_") + frame.name).c_str(),
                        .caption = frame.caption,
                        .rect = {lefts[f], top, 3000, 300}});
        rows.push_back({.kind = kit::ControlKind::Panel, .name = frame.name, .rect = {lefts[f], top + 300, 4300, 780}});
        // Two columns by two rows inside the frame: option 3 lands at 60 + 2100 = 2160 across and
        // 60 + 340 = 400 down.
        for (int i = 0; i < 4; ++i)
            rows.push_back({.kind = kit::ControlKind::Option,
                            .name = names.emplace_back(frame.prefix + std::to_string(i)).c_str(),
                            .caption = kCallOptions[i],
                            .rect = {60 + (i % 2) * 2100, 60 + (i / 2) * 340, 2040, 300},
                            .parent = frame.name});
    }
}

void CallOrderOptions::bind(const kit::ControlMap& controls, QObject& context, const std::function<void()>& changed)
{
    for (std::size_t f = 0; f < 2; ++f) {
        for (int i = 0; i < 4; ++i)
            options_[f].at(i) = &controls.get<QRadioButton>(kFrames[f].prefix + std::to_string(i));
        // Checked before this frame's connections are made, so the initial choice does not call
        // changed.
        options_[f].front()->setChecked(true);
        for (QRadioButton* option : options_[f]) QObject::connect(option, &QRadioButton::toggled, &context, changed);
    }
}

// The third goods-in option with the first goods-out option gives "31".
std::string CallOrderOptions::code() const
{
    std::string code;
    for (const auto& options : options_)
        for (int i = 0; i < 4; ++i)
            if (options[i]->isChecked()) code += char('1' + i);
    return code;
}

void CallOrderOptions::show(const std::string& in, const std::string& out) const
{
    for (const auto& [options, code] : {std::pair{&options_[0], &in}, std::pair{&options_[1], &out}}) {
        const std::string given = platform::vb::Trim(*code);
        // The option's index: blank gives 0, "3" gives 2, and "5" or "12" give -1, which checks
        // nothing.
        const int option = given.empty()                                               ? 0
                           : (given.size() == 1 && given[0] >= '1' && given[0] <= '4') ? given[0] - '1'
                                                                                       : -1;
        if (option >= 0) options->at(option)->setChecked(true);
    }
}

}  // namespace stores::screens
