/*
 * Runs three dialogs that edit format-level settings: the two counters and the print method of the
 * format header, and the grid with its move step. Each run function builds its controls from a
 * table of rows, gives buildDialog a handler for the buttons, fills the fields from the caller's
 * data and calls exec. That data is written in the OK branch of the handler, just before accept.
 * Control ids are computed, so the code that builds, fills and reads the controls must share the
 * same arithmetic.
 */
#include "format_dialogs.h"

#include "designer/settings.h"
#include "platform/ui/dialog_items.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr int kCountersHelp = 811, kMethodHelp = 819;

// Lays out both counters by one pattern, the second 110 units to the right and kCounterIdStride
// ids higher. An edit's id is kIdCounterValue + id + f, so kFields has to keep the order of the id
// enum: value, step, minimum, maximum. For c = 1 and f = 2 that is 21201 + 10 + 2 = 21213, the
// minimum of counter 2.
std::vector<ControlRow> counterRows()
{
    static const char* const kNames[] = {"カウンタ 1", "カウンタ 2"};
    static const char* const kFields[] = {"現在値", "増分", "最小値", "最大値"};
    std::vector<ControlRow> rows;
    for (int c = 0; c < 2; ++c) {
        const int x = 6 + 110 * c, id = c * kCounterIdStride;
        rows.push_back({0, Control::Group, kNames[c], {x, 4, 104, 92}});
        for (int f = 0; f < 4; ++f) {
            rows.push_back({0, Control::Label, kFields[f], {x + 6, 18 + 16 * f, 40, 10}});
            rows.push_back({kIdCounterValue + id + f, Control::Edit, "0", {x + 48, 16 + 16 * f, 50, 12}});
        }
        rows.push_back({kIdCounterOption + id, Control::Check, "オプション", {x + 6, 80, 90, 12}});
    }
    return rows;
}

constexpr ControlRow kGridRows[] = {
    {0, Control::Label, "グリッド横 (0.1mm)", {6, 8, 80, 10}},
    {kIdGridX, Control::Number, "10", {90, 6, 30, 12}},
    {0, Control::Label, "グリッド縦 (0.1mm)", {6, 24, 80, 10}},
    {kIdGridY, Control::Number, "10", {90, 22, 30, 12}},
    {0, Control::Label, "移動量 (0.1mm)", {6, 40, 80, 10}},
    {kIdGridMoveStep, Control::Number, "1", {90, 38, 30, 12}},
    {kIdGridShown, Control::Check, "グリッドを表示する", {6, 56, 110, 12}},
    {kIdGridSnapping, Control::Check, "グリッドに合わせる", {6, 70, 110, 12}},
};
constexpr DialogTemplate kGridTemplate{"DIALOG_GRID", "グリッド", {130, 106}, kGridRows, false};

// The captions of the print method's bits, in the order of their table:
// a box's caption, or a pair's two.
struct MethodCaption {
    const char* first;
    const char* second = nullptr;
};
// Matched by position with printMethodBits(): entry i captions bit i, so both tables must keep the
// same order and this one needs an entry for each bit there. A bit marked pair needs both
// captions, since second is otherwise null.
constexpr MethodCaption kMethodCaptions[] = {
    {"発行後に入力データ (モード0) を消去する"},
    {"発行後に入力データ (モード1) を消去し、検索をやり直す"},
    {"カウンタはジョブごと", "カウンタはラベルごと"},
    {"ジョブオプションあり", "ジョブオプションなし"},
    {"挿入ラベルオプションあり", "挿入ラベルオプションなし"},
    {"計量はラベルごと", "計量はジョブごと"},
    {"挿入ラベルを数える", "挿入ラベルを数えない"},
    {"日付をラベルごとに取る"},
    {"ジョブオプション"},
    {"挿入ラベルを印刷する"},
    {"挿入ラベルでカットする"},
};

std::vector<ControlRow> methodRows()
{
    const std::span<const MethodBit> bits = printMethodBits();
    std::vector<ControlRow> rows;
    int y = 6;
    for (std::size_t i = 0; i < bits.size(); ++i, y += 14) {
        // Two ids are set aside for a bit even when it is a single box, so that the id follows
        // from the index alone. Index 2 gets 21405 for its first control and 21406 for its second.
        const int id = kIdMethodFirst + 2 * static_cast<int>(i);
        const MethodCaption& caption = kMethodCaptions[i];
        if (!bits[i].pair) {
            rows.push_back({id, Control::Check, caption.first, {6, y, 220, 12}});
            continue;
        }
        // A radio group per pair keeps a choice in one pair from clearing another; index 2 becomes
        // group 3.
        const int group = 1 + static_cast<int>(i);
        rows.push_back({id, Control::Radio, caption.first, {6, y, 110, 12}, group});
        rows.push_back({id + 1, Control::Radio, caption.second, {118, y, 110, 12}, group});
    }
    rows.push_back({0, Control::Label, "追加の印刷枚数", {6, y + 4, 80, 10}});
    rows.push_back({kIdMethodCopies, Control::Number, "0", {90, y + 2, 30, 12}});
    rows.push_back({0, Control::Label, "挿入ラベルの枚数", {6, y + 20, 80, 10}});
    rows.push_back({kIdMethodInserted, Control::Number, "0", {90, y + 18, 30, 12}});
    return rows;
}

bool checked(QWidget* dialog, int id)
{
    return ui::itemChecked(dialog, id).value_or(false);
}

}  // namespace

bool runCountersDialog(QWidget* owner, DialogRunner& runner, labelformat::FormatMessages& messages,
                       labelformat::FmtHeader& header)
{
    // Built once and kept for later runs; rows comes first because the template is made from it.
    static const std::vector<ControlRow> rows = counterRows();
    static const DialogTemplate t{"DIALOG_FMTCNT", "カウンタ", {226, 120}, rows};
    QDialog dialog(owner);
    const auto typed = [&dialog] {
        FormatCounters c;
        for (std::size_t i = 0; i < 2; ++i) {
            const int id = static_cast<int>(i) * kCounterIdStride;
            c.counters[i] = {.value = itemInt(&dialog, kIdCounterValue + id),
                             .step = itemInt(&dialog, kIdCounterStep + id),
                             .minimum = itemInt(&dialog, kIdCounterMinimum + id),
                             .maximum = itemInt(&dialog, kIdCounterMaximum + id)};
            c.options[i] = checked(&dialog, kIdCounterOption + id);
        }
        return c;
    };
    buildDialog(dialog, t, [&](int id) {
        if (id == kIdHelp) return runner.showHelp(readSystemSettings().helpFile, kCountersHelp);
        if (id == kIdCancel) return dialog.reject();
        if (id != kIdOk) return;
        const FormatCounters c = typed();
        // Both counters pass before either is stored.
        if (const CounterRefusal refusal = CheckCountersFnST(c); refusal.message != 0) {
            messages.error(refusal.message);
            // The refusal's counter is a zero-based index, so 1 leads to 21211, the value field of
            // counter 2. Returning without accept keeps the dialog open with what was typed, and
            // header is still unchanged.
            ui::dialogItem(&dialog, kIdCounterValue + refusal.counter * kCounterIdStride)->setFocus();
            return;
        }
        storeCounters(header, c);
        dialog.accept();
    });
    const FormatCounters shown = countersOf(header);
    for (std::size_t i = 0; i < 2; ++i) {
        const int id = static_cast<int>(i) * kCounterIdStride;
        const FormatCounter& c = shown.counters[i];
        setItemInt(&dialog, kIdCounterValue + id, c.value);
        setItemInt(&dialog, kIdCounterStep + id, c.step);
        setItemInt(&dialog, kIdCounterMinimum + id, c.minimum);
        setItemInt(&dialog, kIdCounterMaximum + id, c.maximum);
        ui::checkItem(&dialog, kIdCounterOption + id, shown.options[i]);
    }
    return runner.exec(dialog) == QDialog::Accepted;
}

bool runGridDialog(QWidget* owner, DialogRunner& runner, GridSettings& grid, int& moveStep)
{
    QDialog dialog(owner);
    buildDialog(dialog, kGridTemplate, [&](int id) {
        if (id == kIdCancel) return dialog.reject();
        if (id != kIdOk) return;
        grid = acceptGrid(grid, {.pitchX = itemInt(&dialog, kIdGridX),
                                 .pitchY = itemInt(&dialog, kIdGridY),
                                 .moveStep = itemInt(&dialog, kIdGridMoveStep),
                                 .shown = checked(&dialog, kIdGridShown),
                                 .snapping = checked(&dialog, kIdGridSnapping)});
        // The move step is judged apart from the grid. A step that is not accepted leaves moveStep
        // as it was, while the grid is still taken and the dialog closes with OK.
        if (const int step = itemInt(&dialog, kIdGridMoveStep); moveStepAccepted(step)) moveStep = step;
        dialog.accept();
    });
    setItemInt(&dialog, kIdGridX, grid.pitchX);
    setItemInt(&dialog, kIdGridY, grid.pitchY);
    setItemInt(&dialog, kIdGridMoveStep, moveStep);
    ui::checkItem(&dialog, kIdGridShown, grid.flags & kGridShown);
    ui::checkItem(&dialog, kIdGridSnapping, grid.flags & kGridSnapping);
    return runner.exec(dialog) == QDialog::Accepted;
}

bool runPrintMethodDialog(QWidget* owner, DialogRunner& runner, labelformat::FmtHeader& header)
{
    static const std::vector<ControlRow> rows = methodRows();
    // The height counts on eleven method rows of 14 units: they end at y = 6 + 154 = 160, and the
    // number fields below reach 160 + 18 + 12 = 190 of the 224. A further bit needs a greater
    // height.
    static const DialogTemplate t{"DIALOG_FMT_METHOD", "発行方法", {236, 14 * 11 + 70}, rows};
    const std::span<const MethodBit> bits = printMethodBits();
    QDialog dialog(owner);
    buildDialog(dialog, t, [&](int id) {
        if (id == kIdHelp) return runner.showHelp(readSystemSettings().helpFile, kMethodHelp);
        if (id == kIdCancel) return dialog.reject();
        if (id != kIdOk) return;
        // One state per bit in table order, with room for 32. For a pair the id read is that of
        // its first radio, so false there means the second radio, the clear choice.
        std::array<bool, 32> set{};
        for (std::size_t i = 0; i < bits.size(); ++i)
            set[i] = checked(&dialog, kIdMethodFirst + 2 * static_cast<int>(i));
        header.printMethodFlags = methodFlags(header.printMethodFlags, std::span<const bool>(set.data(), bits.size()));
        header.printMethodNumber1 = static_cast<std::uint16_t>(itemInt(&dialog, kIdMethodCopies));
        header.printMethodNumber2 = static_cast<std::uint16_t>(itemInt(&dialog, kIdMethodInserted));
        dialog.accept();
    });
    for (std::size_t i = 0; i < bits.size(); ++i) {
        const int id = kIdMethodFirst + 2 * static_cast<int>(i);
        const bool on = (header.printMethodFlags & bits[i].bit) != 0;
        // A pair shows a clear bit as its second radio checked, not as nothing checked.
        if (bits[i].pair)
            ui::checkRadio(&dialog, id, id + 1, on ? id : id + 1);
        else
            ui::checkItem(&dialog, id, on);
    }
    setItemInt(&dialog, kIdMethodCopies, header.printMethodNumber1);
    setItemInt(&dialog, kIdMethodInserted, header.printMethodNumber2);
    return runner.exec(dialog) == QDialog::Accepted;
}

}  // namespace designer::app
