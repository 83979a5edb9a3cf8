#include "structure_dialogs.h"

#include "source_controls.h"

#include "common/yvlib.h"
#include "designer/frame.h"
#include "designer/structure_objects.h"
#include "designer/text_object.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <vector>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kTextFormatFilter = 38004, kMsgNoSubFormat = 40101, kMsgNoObject = 50017;
constexpr int kYes = 6;

// One of the designer's own refusal texts with its value put in by hand,
// so that no typed text can act as a format; CP932 as the message box
// takes it.
std::string ownRefusal(int text, const std::string& marker, const std::string& value)
{
    std::string out = uiText(text, interfaceLanguage());
    if (const std::size_t at = out.find(marker); at != std::string::npos) out.replace(at, marker.size(), value);
    return platform::text::cp932(out);
}

constexpr ControlRow kRepeatRows[] = {
    {0, Control::Group, "方向", {6, 4, 100, 62}},
    {kIdRepeatDirectionFirst, Control::Radio, "右へ", {12, 14, 80, 12}, 1},
    {kIdRepeatDirectionFirst + 1, Control::Radio, "下へ", {12, 26, 80, 12}, 1},
    {kIdRepeatDirectionFirst + 2, Control::Radio, "左へ", {12, 38, 80, 12}, 1},
    {kIdRepeatDirectionLast, Control::Radio, "上へ", {12, 50, 80, 12}, 1},
    {0, Control::Label, "先頭オブジェクト", {112, 8, 60, 10}},
    {kIdRepeatFirst, Control::Number, "", {174, 6, 30, 12}},
    {0, Control::Label, "最終オブジェクト", {112, 24, 60, 10}},
    {kIdRepeatLast, Control::Number, "", {174, 22, 30, 12}},
    {kIdRepeatPick, Control::Button, "...", {206, 22, 14, 12}},
    {0, Control::Label, "ピッチ (mm)", {112, 40, 60, 10}},
    {kIdRepeatPitch, Control::Number, "", {174, 38, 30, 12}},
    {0, Control::Label, "回数", {112, 56, 60, 10}},
    {kIdRepeatCount, Control::Number, "", {174, 54, 30, 12}},
};
constexpr DialogTemplate kRepeatTemplate{"DIALOG_REPTIM", "繰り返し", {226, 96}, kRepeatRows};

constexpr ControlRow kInsertedRows[] = {
    {0, Control::Label, "ファイル", {6, 8, 30, 10}},
    {kIdInsertedPath, Control::Edit, "", {38, 6, 160, 12}},
    {kIdInsertedBrowse, Control::Button, "参照...", {200, 6, 36, 12}},
    {0, Control::Label, "枚数オブジェクト", {6, 24, 60, 10}},
    {kIdInsertedCounter, Control::Label, "0", {70, 24, 30, 10}},
    {kIdInsertedPick, Control::Button, "...", {104, 22, 14, 12}},
    // The insert modes 0-3 as the print job places the inserted label:
    // before and after the job; also after every unit; after every unit
    // with the remainder joining the last one; never.
    {0, Control::Group, "挿入方法", {6, 40, 230, 40}},
    {kIdInsertedModeFirst, Control::Radio, "ジョブの前後に挿入", {12, 50, 110, 12}, 1},
    {kIdInsertedModeFirst + 1, Control::Radio, "入数ごとにも挿入", {124, 50, 110, 12}, 1},
    {kIdInsertedModeFirst + 2, Control::Radio, "入数ごと (端数は最後に)", {12, 64, 110, 12}, 1},
    {kIdInsertedModeLast, Control::Radio, "挿入しない", {124, 64, 110, 12}, 1},
};
constexpr DialogTemplate kInsertedTemplate{"DIALOG_INSERTLABEL", "挿入ラベル", {242, 106}, kInsertedRows};

std::vector<ControlRow> subLabelRows()
{
    std::vector<ControlRow> rows{
        {kIdSubPrinted, Control::Check, "印刷する", {6, 6, 60, 12}},
        {0, Control::Label, "ファイル", {6, 24, 30, 10}},
        {kIdSubPath, Control::Edit, "", {38, 22, 170, 12}},
        {kIdSubBrowse, Control::Button, "参照...", {210, 22, 36, 12}},
        {0, Control::Label, "幅 (mm)", {6, 40, 30, 10}},
        {kIdSubWidth, Control::Number, "", {38, 38, 40, 12}},
        {0, Control::Label, "高さ (mm)", {84, 40, 36, 10}},
        {kIdSubHeight, Control::Number, "", {122, 38, 40, 12}},
        {0, Control::Group, "向き", {6, 54, 240, 26}},
        {kIdSubTurnFirst, Control::Radio, "0°", {12, 64, 50, 12}, 1},
        {kIdSubTurnFirst + 1, Control::Radio, "90°", {66, 64, 50, 12}, 1},
        {kIdSubTurnFirst + 2, Control::Radio, "180°", {120, 64, 50, 12}, 1},
        {kIdSubTurnLast, Control::Radio, "270°", {174, 64, 50, 12}, 1},
        {kIdSubPosition, Control::Button, "位置...", {196, 4, 50, 12}},
    };
    for (int i = 0; i < static_cast<int>(kSubMostInputs); ++i) {
        const int y = 86 + 14 * i;
        rows.push_back({kIdSubPromptFirst + i, Control::Label, "", {6, y + 2, 150, 10}});
        rows.push_back({kIdSubObjectFirst + i, Control::Number, "", {160, y, 30, 12}});
        rows.push_back({kIdSubPickFirst + i, Control::Button, "...", {192, y, 14, 12}});
    }
    return rows;
}
const DialogTemplate& subLabelTemplate()
{
    static const std::vector<ControlRow> rows = subLabelRows();
    static const DialogTemplate t{"DIALOG_SUBLABEL", "サブラベル", {252, 86 + 14 * 10 + 26}, rows};
    return t;
}

class RepeatDialog : public ObjectDialog {
public:
    RepeatDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                 labelformat::FormatMessages& messages)
        : ObjectDialog(owner, runner, sub, w, s, messages)
    {
        helpContext_ = 301;
        positionId_ = -1;
        buildDialog(
            dialog_, kRepeatTemplate, [this](int id) { command(id); }, [this](int) { enableOk(); });
        for (const auto& [id, most] :
             {std::pair{kIdRepeatFirst, 5}, {kIdRepeatLast, 5}, {kIdRepeatPitch, 5}, {kIdRepeatCount, 2}})
            limitItemLength(&dialog_, id, most);
        const std::string& rec = s_.working;
        const int direction = std::min<int>(static_cast<std::uint8_t>(rec[kRepeatDirection]), 3);
        ui::checkRadio(&dialog_, kIdRepeatDirectionFirst, kIdRepeatDirectionLast, kIdRepeatDirectionFirst + direction);
        setItemInt(&dialog_, kIdRepeatFirst, textU16(rec, kRepeatFirst));
        setItemInt(&dialog_, kIdRepeatLast, textU16(rec, kRepeatLast));
        setItemMm(&dialog_, kIdRepeatPitch, textU16(rec, kRepeatPitch));
        setItemInt(&dialog_, kIdRepeatCount, textU16(rec, kRepeatCount));
        enableOk();
    }

private:
    int pitch() { return itemMm(&dialog_, kIdRepeatPitch, 0, kRepeatMostPitch); }
    int count() { return std::clamp(itemInt(&dialog_, kIdRepeatCount), 0, kRepeatMostCount); }
    int number(int id) { return std::clamp(itemInt(&dialog_, id), 0, 0xFFFF); }
    // OK only while there is a pitch and a count.
    void enableOk() { ui::enableItem(&dialog_, kIdOk, pitch() > 0 && count() > 0); }
    void ownCommand(int id) override
    {
        if (id != kIdRepeatPick) return;
        auto object = static_cast<std::uint16_t>(number(kIdRepeatLast));
        if (sub_.referNumber(&dialog_, s_, object)) setItemInt(&dialog_, kIdRepeatLast, object);
    }
    void accept() override
    {
        // A new range counts itself among the objects it may name.
        const int objects = static_cast<int>(w_.doc.count()) + (s_.isNew ? 1 : 0);
        const RepeatRefusal r =
            CheckRepeatFnST(number(kIdRepeatFirst), number(kIdRepeatLast), pitch(), count(), objects);
        if (r.refused()) {
            if (r.message != 0)
                messages_.error(r.message);
            else
                messages_.error(0, ownRefusal(kTextRepeatPastTable, "%d", std::to_string(objects)));
            constexpr int kFieldIds[] = {0, kIdRepeatFirst, kIdRepeatLast, kIdRepeatPitch, kIdRepeatCount};
            if (QWidget* field = ui::dialogItem(&dialog_, kFieldIds[static_cast<int>(r.field)])) field->setFocus();
            return;
        }
        std::string& rec = s_.working;
        setTextU8(rec, kRepeatDirection,
                  static_cast<std::uint8_t>(checkedIndex(&dialog_, kIdRepeatDirectionFirst, kIdRepeatDirectionLast)));
        setTextU16(rec, kRepeatFirst, static_cast<std::uint16_t>(number(kIdRepeatFirst)));
        setTextU16(rec, kRepeatLast, static_cast<std::uint16_t>(number(kIdRepeatLast)));
        setTextU16(rec, kRepeatPitch, static_cast<std::uint16_t>(pitch()));
        setTextU16(rec, kRepeatCount, static_cast<std::uint16_t>(count()));
        dialog_.accept();
    }
};

class InsertedLabelDialog : public ObjectDialog {
public:
    InsertedLabelDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                        labelformat::FormatMessages& messages)
        : ObjectDialog(owner, runner, sub, w, s, messages)
    {
        helpContext_ = 317;
        positionId_ = -1;
        buildDialog(dialog_, kInsertedTemplate, [this](int id) { command(id); });
        limitItemLength(&dialog_, kIdInsertedPath, static_cast<int>(kInsertedPathMost));
        const std::string& rec = s_.working;
        counter_ = textU16(rec, kInsertedCounter);
        if (counter_ > w_.doc.count()) counter_ = 0;
        setItemInt(&dialog_, kIdInsertedCounter, counter_);
        const std::string path = rec.size() > kInsertedPath ? rec.substr(kInsertedPath) : std::string();
        ui::setItemText(&dialog_, kIdInsertedPath, platform::text::utf8(path.substr(0, path.find('\0'))));
        ui::checkRadio(&dialog_, kIdInsertedModeFirst, kIdInsertedModeLast,
                       kIdInsertedModeFirst + std::min<int>(s_.entryOption, 3));
    }

private:
    void ownCommand(int id) override
    {
        if (id == kIdInsertedPick) {
            std::uint16_t object = counter_;
            if (sub_.referNumber(&dialog_, s_, object)) setItemInt(&dialog_, kIdInsertedCounter, counter_ = object);
        } else if (id == kIdInsertedBrowse) {
            char filter[512] = {};
            LoadStringFnI(kTextFormatFilter, filter, sizeof filter);
            const std::string chosen = runner_.askOpenFile(&dialog_, platform::text::utf8(filter));
            if (!chosen.empty()) ui::setItemText(&dialog_, kIdInsertedPath, chosen);
        }
    }
    void accept() override
    {
        const std::string path =
            cutCp932(platform::text::cp932(ui::itemText(&dialog_, kIdInsertedPath).value_or("")), kInsertedPathMost);
        std::string rec(kInsertedPath, '\0');
        setTextU16(rec, kInsertedCounter, counter_);
        s_.working = rec + path + '\0';
        s_.entryOption = static_cast<std::uint8_t>(checkedIndex(&dialog_, kIdInsertedModeFirst, kIdInsertedModeLast));
        dialog_.accept();
    }

    std::uint16_t counter_ = 0;
};

class SubLabelDialog : public ObjectDialog {
public:
    SubLabelDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                   labelformat::FormatMessages& messages)
        : ObjectDialog(owner, runner, sub, w, s, messages)
    {
        helpContext_ = 324;
        positionId_ = kIdSubPosition;
        buildDialog(dialog_, subLabelTemplate(), [this](int id) { command(id); });
        limitItemLength(&dialog_, kIdSubPath, static_cast<int>(kSubPathMost));
        const std::string& rec = s_.working;
        ui::checkItem(&dialog_, kIdSubPrinted, s_.edit.flags & kEntryPrinted);
        const int turn = std::min<int>(textU16(rec, kSubTurn), 3);
        ui::checkRadio(&dialog_, kIdSubTurnFirst, kIdSubTurnLast, kIdSubTurnFirst + turn);
        setItemMm(&dialog_, kIdSubWidth, textU16(rec, kSubWidth));
        setItemMm(&dialog_, kIdSubHeight, textU16(rec, kSubHeight));
        const std::string path = rec.substr(kSubPath, kSubPathArea);
        ui::setItemText(&dialog_, kIdSubPath, platform::text::utf8(path.substr(0, path.find('\0'))));
        listed_ = 0;
        if (!path.empty() && path[0] != '\0' && load(path.substr(0, path.find('\0')))) {
            for (std::size_t i = 0; i < listed_; ++i)
                setItemInt(&dialog_, kIdSubObjectFirst + static_cast<int>(i), textU16(rec, kSubInputs + 2 * i));
            const labelformat::FmtHeader& h = w_.doc.subFormat().header;
            // The sub-format's size and inputs rule: a stored one that
            // differs marks the format changed.
            if (textU16(rec, kSubWidth) != h.sheetWidth || textU16(rec, kSubHeight) != h.sheetHeight ||
                textU16(rec, kSubInputCount) != listed_) {
                setTextU16(s_.working, kSubInputCount, static_cast<std::uint16_t>(listed_));
                w_.doc.SetChangedFnV(true);
            }
        } else {
            list({});
        }
        ui::enableItem(&dialog_, kIdOk, loaded_);
    }

private:
    // Reads the sub-format and lists its inputs; false when the loader
    // refused it (its message shown).
    bool load(const std::string& pathCp932)
    {
        const QCursor wait(Qt::WaitCursor);
        QGuiApplication::setOverrideCursor(wait);
        loaded_ = w_.doc.LoadSubFormatFnSW(pathCp932) == 0;
        QGuiApplication::restoreOverrideCursor();
        if (!loaded_) return false;
        const labelformat::FmtHeader& h = w_.doc.subFormat().header;
        setItemMm(&dialog_, kIdSubWidth, h.sheetWidth);
        setItemMm(&dialog_, kIdSubHeight, h.sheetHeight);
        list(subLabelInputs(w_.doc.subFormat()));
        return true;
    }
    void list(const std::vector<std::string>& prompts)
    {
        listed_ = prompts.size();
        for (std::size_t i = 0; i < kSubMostInputs; ++i) {
            const int row = static_cast<int>(i);
            const bool on = i < prompts.size();
            ui::setItemText(&dialog_, kIdSubPromptFirst + row, on ? platform::text::utf8(prompts[i]) : "");
            ui::setItemText(&dialog_, kIdSubObjectFirst + row, "");
            ui::enableItem(&dialog_, kIdSubObjectFirst + row, on);
            ui::enableItem(&dialog_, kIdSubPickFirst + row, on);
        }
    }
    void ownCommand(int id) override
    {
        if (id == kIdSubBrowse) {
            char filter[512] = {};
            LoadStringFnI(kTextFormatFilter, filter, sizeof filter);
            const std::string chosen = runner_.askOpenFile(&dialog_, platform::text::utf8(filter));
            if (chosen.empty()) return;
            ui::setItemText(&dialog_, kIdSubPath, chosen);
            load(platform::text::cp932(chosen));
            ui::enableItem(&dialog_, kIdOk, loaded_);
            return;
        }
        if (id >= kIdSubPickFirst && id < kIdSubPickFirst + static_cast<int>(kSubMostInputs)) {
            const int field = kIdSubObjectFirst + (id - kIdSubPickFirst);
            auto object = static_cast<std::uint16_t>(std::clamp(itemInt(&dialog_, field), 0, 0xFFFF));
            if (sub_.referNumber(&dialog_, s_, object)) setItemInt(&dialog_, field, object);
        }
    }
    void accept() override
    {
        const std::string path =
            cutCp932(platform::text::cp932(ui::itemText(&dialog_, kIdSubPath).value_or("")), kSubPathMost);
        if (path.empty()) return messages_.error(kMsgNoSubFormat);
        if (const std::optional<std::string> cycle = subLabelCycleFnST(w_.doc.path(), path))
            return messages_.error(0, ownRefusal(kTextSubLabelCycle, "%s", *cycle));
        std::array<std::uint16_t, kSubMostInputs> objects{};
        bool missing = false;
        for (std::size_t i = 0; i < kSubMostInputs; ++i) {
            objects[i] = static_cast<std::uint16_t>(
                std::clamp(itemInt(&dialog_, kIdSubObjectFirst + static_cast<int>(i)), 0, 0xFFFF));
            if (i < listed_ && objects[i] == 0) missing = true;
        }
        if (missing && messages_.confirm(kMsgNoObject, {}, 0) != kYes) return;
        std::string rec = s_.working;
        rec.resize(kSubRecord, '\0');
        for (std::size_t i = 0; i < kSubMostInputs; ++i) setTextU16(rec, kSubInputs + 2 * i, objects[i]);
        setTextU16(rec, kSubInputCount, static_cast<std::uint16_t>(listed_));
        setTextU16(rec, kSubWidth, static_cast<std::uint16_t>(itemMm(&dialog_, kIdSubWidth, 0, 9999)));
        setTextU16(rec, kSubHeight, static_cast<std::uint16_t>(itemMm(&dialog_, kIdSubHeight, 0, 9999)));
        std::fill(rec.begin() + kSubPath, rec.end(), '\0');
        std::copy(path.begin(), path.end(), rec.begin() + kSubPath);
        setTextU16(rec, kSubTurn, static_cast<std::uint16_t>(checkedIndex(&dialog_, kIdSubTurnFirst, kIdSubTurnLast)));
        takePrinted(kIdSubPrinted);
        s_.working = rec;
        dialog_.accept();
    }

    std::size_t listed_ = 0;
    bool loaded_ = false;
};

}  // namespace

DialogResult runSubLabelDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                               EditSession& s, labelformat::FormatMessages& messages)
{
    return runObjectDialog<SubLabelDialog>(runner, owner, runner, sub, w, s, messages);
}

DialogResult runRepeatDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages)
{
    return runObjectDialog<RepeatDialog>(runner, owner, runner, sub, w, s, messages);
}

DialogResult runInsertedLabelDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                                    EditSession& s, labelformat::FormatMessages& messages)
{
    return runObjectDialog<InsertedLabelDialog>(runner, owner, runner, sub, w, s, messages);
}

}  // namespace designer::app
