/*
 * Gives object dialogs their data source controls and their shared button handling.
 * withSourceGroup adds the group's rows to a template, and SourceControls reads and writes the
 * source bits of the session's edit record as those controls are used. ObjectDialog::command deals
 * with position, help, OK and Cancel, and hands other ids to the derived dialog's ownCommand.
 */
#include "source_controls.h"

#include "designer/settings.h"
#include "designer/text_object.h"
#include "platform/ui/dialog_items.h"

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kMsgNoData = 50016;
constexpr int kYes = 6;
constexpr const char* kSourceCaptions[] = {"固定データ", "入力データ", "参照データ", "連結データ"};
constexpr int kSourceStep = 14;

}  // namespace

// Each row is 14 units below the one before it and the frame grows with the count: 12 + 14 * 4 =
// 68 units with combine, 54 without. The id kIdSourceFirst + i ties row i to the source value i *
// kSourceInput in SourceControls::command.
std::vector<ControlRow> withSourceGroup(std::span<const ControlRow> rows, const SourceGroup& group)
{
    std::vector<ControlRow> out(rows.begin(), rows.end());
    const int count = group.withCombine ? 4 : 3;
    const int x = group.origin.x(), y = group.origin.y();
    out.push_back({0, Control::Group, "データ", {x, y, 168, 12 + kSourceStep * count}});
    for (int i = 0; i < count; ++i) {
        const int top = y + 10 + kSourceStep * i;
        out.push_back({kIdSourceFirst + i, Control::Radio, kSourceCaptions[i], {x + 6, top, 70, 12}, group.radioGroup});
        out.push_back({group.settings[static_cast<std::size_t>(i)], Control::Button, "設定...", {x + 94, top, 60, 12}});
    }
    return out;
}

SourceControls::SourceControls(QDialog& dialog, EditSession& s, const SourceGroup& group, Hooks hooks)
    : dialog_(dialog), s_(s), group_(group), hooks_(std::move(hooks))
{
}

std::uint16_t SourceControls::source() const
{
    return s_.edit.kindSource & kSourceMask;
}

void SourceControls::show()
{
    const int last = kIdSourceFirst + (group_.withCombine ? 3 : 2);
    ui::checkRadio(&dialog_, kIdSourceFirst, last, kIdSourceFirst + std::min(source() / kSourceInput, last));
}

// Replaces the source bits and keeps the rest of kindSource. The hook runs last, so it already
// finds the new source in the record.
void SourceControls::select(std::uint16_t src)
{
    s_.edit.kindSource = static_cast<std::uint16_t>((s_.edit.kindSource & ~kSourceMask) | src);
    show();
    if (hooks_.changed) hooks_.changed();
}

bool SourceControls::command(int id)
{
    const int count = group_.withCombine ? 4 : 3;
    for (int i = 0; i < count; ++i) {
        const auto src = static_cast<std::uint16_t>(i * kSourceInput);
        if (id == kIdSourceFirst + i) {
            select(src);
            return true;
        }
        if (id != group_.settings[static_cast<std::size_t>(i)]) continue;
        // A sub-dialog can write into the edit record before its OK, so the whole record is copied
        // first and put back on false. An empty hook is treated like a cancelled one: the id is
        // handled and the source stays.
        const ObjectEditRec kept = s_.edit;
        const Open& open = hooks_.open[static_cast<std::size_t>(i)];
        if (!open || !open()) {
            s_.edit = kept;
            return true;
        }
        select(src);
        return true;
    }
    return false;
}

SourceControls::Hooks textSourceHooks(QDialog& dialog, SubDialogs& sub, EditSession& s)
{
    // The lambdas refer to the dialog, sub and s, so all three must outlive the hooks.
    QDialog* d = &dialog;
    return {.open = {[&sub, &s, d] { return sub.fixedText(d, s); }, [&sub, &s, d] { return sub.input(d, s); },
                     [&sub, &s, d] { return sub.refer(d, s); }, [&sub, &s, d] { return sub.combine(d, s); }}};
}

void ObjectDialog::command(int id)
{
    // Tested ahead of the switch because positionId_ is a variable and cannot be a case label.
    if (id == positionId_) {
        sub_.position(&dialog_, s_);
        return;
    }
    switch (id) {
        case kIdHelp:
            // The help file is the one the settings name at this moment.
            return runner_.showHelp(readSystemSettings().helpFile, helpContext_);
        case kIdOk:
            return accept();
        case kIdCancel:
            return dialog_.reject();
        default:
            return ownCommand(id);
    }
}

void ObjectDialog::takePrinted(int id)
{
    // No answer from the check box counts as not printed, so the bit is cleared.
    const bool printed = ui::itemChecked(&dialog_, id).value_or(false);
    s_.edit.flags = static_cast<std::uint16_t>((s_.edit.flags & ~kEntryPrinted) | (printed ? kEntryPrinted : 0));
}

bool ObjectDialog::dataLengthAccepted(std::uint16_t length)
{
    return length != 0 || messages_.confirm(kMsgNoData, {}, 0) == kYes;
}

}  // namespace designer::app
