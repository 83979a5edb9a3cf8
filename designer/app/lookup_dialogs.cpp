#include "lookup_dialogs.h"

#include "source_controls.h"

#include "common/yvlib.h"
#include "designer/history_object.h"
#include "designer/structure_objects.h"
#include "designer/text_object.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <algorithm>
#include <string>

namespace designer::app {

namespace {

namespace ui = platform::ui;
namespace lf = labelformat;

constexpr std::uint16_t kMsgBlank = 50015, kMsgNoObject = 50017;
constexpr int kYes = 6;
constexpr int kHelpHistory = 314;

constexpr ControlRow kHistoryRows[] = {
    {0, Control::Label, "オブジェクト", {6, 8, 50, 10}},
    {kIdHistObject, Control::Number, "0", {60, 6, 30, 12}},
    {kIdHistPick, Control::Button, "...", {94, 6, 16, 12}},
    {0, Control::Label, "名前", {6, 26, 50, 10}},
    {kIdHistName, Control::Edit, "", {60, 24, 120, 12}},
    {kIdHistHistory, Control::Radio, "履歴", {6, 44, 60, 12}, 1},
    {kIdHistReturn, Control::Radio, "戻り値", {70, 44, 60, 12}, 1},
};
constexpr DialogTemplate kHistoryTemplate{"DIALOG_HISTORY", "履歴・戻り値", {190, 84}, kHistoryRows};

bool confirmed(lf::FormatMessages& messages, std::uint16_t number)
{
    return messages.confirm(number, {}, 0) == kYes;
}

// The entry of object number n (1-based), when the table has it.
const lf::FmtObjectEntry* entryOf(const lf::FormatDocument& doc, int n)
{
    return n >= 1 && static_cast<std::size_t>(n) <= doc.count() ? &doc.entries()[static_cast<std::size_t>(n - 1)]
                                                                 : nullptr;
}

class HistoryDialog : public ObjectDialog {
public:
    HistoryDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                  labelformat::FormatMessages& messages)
        : ObjectDialog(owner, runner, sub, w, s, messages)
    {
        helpContext_ = kHelpHistory;
        buildDialog(dialog_, kHistoryTemplate, [this](int id) { command(id); });
        setItemInt(&dialog_, kIdHistObject, textU16(s_.working, kHistObject));
        limitItemLength(&dialog_, kIdHistName, static_cast<int>(kHistNameMost));
        ui::setItemText(&dialog_, kIdHistName, platform::text::utf8(historyName(s_.working)));
        ui::checkRadio(&dialog_, kIdHistHistory, kIdHistReturn,
                       s_.kind == lf::kKindReturnData ? kIdHistReturn : kIdHistHistory);
    }

private:
    int objectIn() { return std::clamp(itemInt(&dialog_, kIdHistObject), 0, 0xFFFF); }
    void ownCommand(int id) override
    {
        if (id != kIdHistPick) return;
        auto object = static_cast<std::uint16_t>(objectIn());
        if (!sub_.referNumber(&dialog_, s_, object)) return;
        setItemInt(&dialog_, kIdHistObject, object);
        // An input object names the value by its prompt.
        if (const lf::FmtObjectEntry* e = entryOf(w_.doc, object); e && e->source() == lf::kSourceInput)
            ui::setItemText(&dialog_, kIdHistName,
                            platform::text::utf8(inputPrompt(*e, w_.doc.record(object - 1u).bytes())));
    }
    void accept() override
    {
        const int object = objectIn();
        if (object == 0 && !confirmed(messages_, kMsgNoObject)) return;
        const std::string name =
            cutCp932(platform::text::cp932(ui::itemText(&dialog_, kIdHistName).value_or("")), kHistNameMost);
        if (IsEmptyStrFnB(name.c_str(), -1) && !confirmed(messages_, kMsgBlank)) return;
        const bool returnData = ui::itemChecked(&dialog_, kIdHistReturn).value_or(false);
        std::string rec;
        setHistory(rec, static_cast<std::uint16_t>(object), name);
        const lf::FmtObjectEntry* e = entryOf(w_.doc, object);
        setHistoryEntry(s_.edit, returnData, e ? e->flags : 0, e ? e->dataLength : 0);
        s_.working = std::move(rec);
        dialog_.accept();
    }
};

}  // namespace

DialogResult runHistoryDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                              EditSession& s, labelformat::FormatMessages& messages)
{
    return runObjectDialog<HistoryDialog>(runner, owner, runner, sub, w, s, messages);
}

}  // namespace designer::app
