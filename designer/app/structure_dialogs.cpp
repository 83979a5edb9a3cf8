#include "structure_dialogs.h"

#include "source_controls.h"

#include "common/yvlib.h"
#include "designer/structure_objects.h"
#include "designer/text_object.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <QLineEdit>

#include <algorithm>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kTextFormatFilter = 38004;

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
    {0, Control::Group, "挿入方法", {6, 40, 230, 38}},
    {kIdInsertedModeFirst, Control::Radio, "モード 0", {12, 50, 50, 12}, 1},
    {kIdInsertedModeFirst + 1, Control::Radio, "モード 1", {66, 50, 50, 12}, 1},
    {kIdInsertedModeFirst + 2, Control::Radio, "モード 2", {120, 50, 50, 12}, 1},
    {kIdInsertedModeLast, Control::Radio, "モード 3", {174, 50, 50, 12}, 1},
};
constexpr DialogTemplate kInsertedTemplate{"DIALOG_INSERTLABEL", "挿入ラベル", {242, 104}, kInsertedRows};

void limitLength(QWidget* dialog, int id, int most)
{
    if (auto* e = qobject_cast<QLineEdit*>(ui::dialogItem(dialog, id))) e->setMaxLength(most);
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
        for (const auto& [id, most] : {std::pair{kIdRepeatFirst, 5}, {kIdRepeatLast, 5}, {kIdRepeatPitch, 5},
                                       {kIdRepeatCount, 2}})
            limitLength(&dialog_, id, most);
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
        const RepeatRefusal r = CheckRepeatFnST(number(kIdRepeatFirst), number(kIdRepeatLast), pitch(), count());
        if (r.message != 0) {
            messages_.error(r.message);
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
        limitLength(&dialog_, kIdInsertedPath, static_cast<int>(kInsertedPathMost));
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
        s_.entryOption =
            static_cast<std::uint8_t>(checkedIndex(&dialog_, kIdInsertedModeFirst, kIdInsertedModeLast));
        dialog_.accept();
    }

    std::uint16_t counter_ = 0;
};

}  // namespace

DialogResult runRepeatDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                             EditSession& s, labelformat::FormatMessages& messages)
{
    return runObjectDialog<RepeatDialog>(runner, owner, runner, sub, w, s, messages);
}

DialogResult runInsertedLabelDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                                    EditSession& s, labelformat::FormatMessages& messages)
{
    return runObjectDialog<InsertedLabelDialog>(runner, owner, runner, sub, w, s, messages);
}

}  // namespace designer::app
