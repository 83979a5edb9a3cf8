/*
 * Shared behaviour of the dialogs that edit rows of a list: a byte limit for input, a bar of four
 * command buttons, and one common way out. The Cancel button, reject() and the window's close
 * event all lead to SCmd_Cancel_Click, and endAsCancel does the actual closing.
 */
#include "warehouse/kit/list_edit_dialog.h"

#include "platform/ui/flex_grid.h"
#include "warehouse/kit/input.h"

#include "platform/text.h"

#include <QCloseEvent>
#include <QPushButton>
#include <tuple>

namespace kit {

QValidator::State ByteLimit::validate(QString& input, int&) const
{
    // Invalid, not Intermediate, makes the input field refuse the keystroke that would exceed the
    // limit.
    return platform::text::byteWidth(input.toStdString()) <= bytes_ ? Acceptable : Invalid;
}

void ListEditDialog::addCommandRows(std::vector<ControlSpec>& rows, std::deque<std::string>& texts, int widthTwips,
                                    int heightTwips)
{
    const int panelTop = heightTwips - 900 - 480;
    rows.push_back(
        {.kind = ControlKind::Panel, .name = "Panel_Commands", .rect = {60, panelTop, widthTwips - 180, 900}});
    int left = 120;
    // A width of 9600 gives a step of 2280: buttons start at 120, 2400, 4680 and 6960, each 2220
    // wide.
    const int buttonWidth = (widthTwips - 480) / 4;
    for (const auto& [name, tip, keyLabel] :
         {std::tuple{"SCmd_Before", "前へ", "(F1)"}, std::tuple{"SCmd_Next", "次へ", "(F2)"},
          std::tuple{"SCmd_Confirm", "確認", "(F5)"}, std::tuple{"SCmd_Cancel", "キャンセル", "(ESC)"}}) {
        // A deque does not move its elements when it grows at the end, so the caption pointers
        // taken earlier stay valid as long as texts lives.
        rows.push_back({.kind = ControlKind::Button,
                        .name = name,
                        .caption = texts.emplace_back(std::string(tip) + "\n" + keyLabel).c_str(),
                        .rect = {left, 60, buttonWidth - 60, 780},
                        .parent = "Panel_Commands"});
        left += buttonWidth;
    }
}

void ListEditDialog::bindCommands(const ControlMap& controls, std::function<void()> before, std::function<void()> next,
                                  std::function<void()> confirm)
{
    for (const char* name : {"SCmd_Before", "SCmd_Next", "SCmd_Confirm", "SCmd_Cancel"}) {
        auto& button = controls.get<QPushButton>(name);
        // The tip is the caption's first line, without the key label on the second.
        button.setToolTip(button.text().section('\n', 0, 0));
    }
    ConnectClick(controls, "SCmd_Before", *this, std::move(before));
    ConnectClick(controls, "SCmd_Next", *this, std::move(next));
    ConnectClick(controls, "SCmd_Confirm", *this, std::move(confirm));
    ConnectClick(controls, "SCmd_Cancel", *this, [this] { SCmd_Cancel_Click(); });
}

void ListEditDialog::reject()
{
    SCmd_Cancel_Click();
}

void ListEditDialog::closeEvent(QCloseEvent* event)
{
    // Until closing_ is set the event is ignored, so the window stays open unless the cancel
    // command itself ends the dialog.
    if (!closing_) {
        event->ignore();
        SCmd_Cancel_Click();
        return;
    }
    QDialog::closeEvent(event);
}

void ListEditDialog::endAsCancel(platform::ui::FlexGrid& list, int dropRow)
{
    if (closing_ || busy_) return;
    // Set before QDialog::reject(), so that closeEvent lets the window go and a second call does
    // nothing. A dropRow of 0 or less removes no row, which also protects the title row.
    closing_ = true;
    if (dropRow > 0 && dropRow < list.rows()) {
        list.removeItem(dropRow);
        if (list.rows() > 1) list.setRow(list.rows() - 1);
    }
    SwitchTimer(true);
    QDialog::reject();
}

}  // namespace kit
