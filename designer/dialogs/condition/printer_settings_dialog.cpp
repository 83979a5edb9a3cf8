#include "printer_settings_dialog.h"

#include "dialog_table.h"

#include "common/yvlib.h"
#include "designer/printer_settings.h"
#include "labelformat/format_document.h"
#include "platform/ui/dialog_items.h"
#include "printengine/builtin.h"

#include <QComboBox>

#include <cstdio>
#include <cstring>

namespace designer::condition {

namespace {

namespace ui = platform::ui;
using app::Control;
using app::ControlRow;

constexpr std::uint16_t kMsgNoLabelSize = 40133;

constexpr ControlRow kScsiRows[] = {
    {0, Control::Label, "I/Oポート", {6, 8, 50, 10}},
    {kIdSettingsPort, Control::Edit, "", {60, 6, 40, 12}},
    {0, Control::Group, "接続", {6, 24, 150, 40}},
    {kIdSettingsCardRoad, Control::Radio, "SCSIボード", {12, 34, 70, 12}, 1},
    {kIdSettingsAspiRoad, Control::Radio, "ASPI", {12, 48, 70, 12}, 1},
    {0, Control::Label, "ターゲットID", {6, 72, 50, 10}},
    {kIdSettingsTarget, Control::DropList, "", {60, 70, 40, 60}},
    {kIdSettingsOption, Control::Check, "拡張", {110, 70, 60, 12}},
    {kIdSettingsMaintenance, Control::Button, "メンテナンス...", {110, 6, 64, 14}},
};
constexpr app::DialogTemplate kScsiTemplate{"DIALOG_SCSI", "プリンタの設定", {180, 110}, kScsiRows};

constexpr ControlRow kDumbRows[] = {
    {0, Control::Label, "I/Oポート", {6, 8, 50, 10}},
    {kIdSettingsPort, Control::Edit, "", {60, 6, 40, 12}},
    {0, Control::Label, "遅延カウント", {6, 24, 50, 10}},
    {kIdSettingsDelay, Control::Number, "", {60, 22, 40, 12}},
    {kIdSettingsMaintenance, Control::Button, "メンテナンス...", {110, 6, 64, 14}},
};
constexpr app::DialogTemplate kDumbTemplate{"DIALOG_DUMB", "プリンタの設定", {180, 64}, kDumbRows};

bool needsLabelSize(std::uint16_t type)
{
    return type >= 3 && type <= 16;
}

std::uint16_t portOf(QDialog& d)
{
    unsigned port = 0;
    const std::string text = ui::itemText(&d, kIdSettingsPort).value_or("");
    if (std::sscanf(text.c_str(), "%x", &port) != 1 || port > 0xFFFF) return 0;
    return static_cast<std::uint16_t>(port);
}

void showPort(QDialog& d, std::uint16_t port)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(port));
    ui::setItemText(&d, kIdSettingsPort, text);
}

}  // namespace

bool PrinterSettingsDialogFnBL(QWidget* owner, std::uint16_t type, const labelformat::FmtHeader& h,
                               SettingsSeams& seams)
{
    if (needsLabelSize(type) && (h.sheetWidth == 0 || h.sheetHeight == 0)) {
        seams.messages.error(kMsgNoLabelSize);
        return false;
    }
    const SettingsTemplate page = settingsTemplateOf(type);
    if (page.refusal) {
        seams.messages.error(page.refusal);
        return false;
    }
    if (!page.name) return true;
    const bool scsi = std::strcmp(page.name, kScsiTemplate.name) == 0;
    const bool dumb = std::strcmp(page.name, kDumbTemplate.name) == 0;
    if (!scsi && !dumb) {
        seams.messages.error(0, std::string("The settings page ") + page.name + " is not built yet.");
        return false;
    }
    PortRecord record = readPortRecord(type, seams.ini);
    QDialog dialog(owner);
    const auto portNeeded = [&] { return ui::itemEnabled(&dialog, kIdSettingsPort).value_or(false); };
    app::buildDialog(dialog, scsi ? kScsiTemplate : kDumbTemplate, [&](int id) {
        if (id == kIdSettingsCardRoad || id == kIdSettingsAspiRoad) {
            ui::enableItem(&dialog, kIdSettingsPort, id == kIdSettingsCardRoad);
            return;
        }
        if (id == app::kIdCancel) return dialog.reject();
        if (id == kIdSettingsMaintenance) {
            // The maintenance reads the type and the port from the settings file.
            WritePrivateProfileString("Print Condition", "PrinterType", std::to_string(type).c_str(),
                                      seams.ini.empty() ? MQLGetIniFileName() : seams.ini.c_str());
            PortRecord present = record;
            present.port = portOf(dialog);
            writePortRecord(type, present, seams.ini);
            MaintenanceSeams own{.messages = seams.messages};
            MaintenanceSeams& m = seams.maintenance ? *seams.maintenance : own;
            MaintenanceDialogFnV(&dialog, type, printengine::builtInState().condition.printerNo, m);
            return;
        }
        if (id != app::kIdOk) return;
        const std::uint16_t port = portOf(dialog);
        // A port the dialog keeps closed (the ASPI road) is not asked for.
        if (portNeeded()) {
            if (const std::uint16_t refusal = CheckPortFnST(type, port)) {
                seams.messages.error(refusal);
                ui::dialogItem(&dialog, kIdSettingsPort)->setFocus();
                return;
            }
        }
        PortRecord typed = record;
        typed.port = port;
        if (scsi) {
            typed.address = static_cast<std::uint8_t>(ui::comboSelection(&dialog, kIdSettingsTarget).value_or(0));
            typed.flags = static_cast<std::uint16_t>(
                (ui::itemChecked(&dialog, kIdSettingsCardRoad).value_or(false) ? 0 : kThroughAspi) |
                (ui::itemChecked(&dialog, kIdSettingsOption).value_or(false) ? kSettingsCheck : 0));
        } else {
            typed.address = static_cast<std::uint8_t>(static_cast<std::int8_t>(app::itemInt(&dialog, kIdSettingsDelay)));
            typed.flags = kThroughAspi;
        }
        record = typed;
        dialog.accept();
    });
    showPort(dialog, record.port);
    if (scsi) {
        auto* targets = qobject_cast<QComboBox*>(ui::dialogItem(&dialog, kIdSettingsTarget));
        for (int id = 0; id <= 7; ++id) targets->addItem(QString::number(id));
        targets->setCurrentIndex(record.address > 7 ? 5 : record.address);
        ui::checkItem(&dialog, kIdSettingsOption, record.flags & kSettingsCheck);
        ui::enableItem(&dialog, kIdSettingsOption, type != 0);
        // The card road is not possible here: the record goes over to ASPI.
        if (const std::uint16_t switched = keepScsiOnAspi(record)) seams.messages.error(switched);
        ui::checkRadio(&dialog, kIdSettingsCardRoad, kIdSettingsAspiRoad, kIdSettingsAspiRoad);
        ui::enableItem(&dialog, kIdSettingsCardRoad, false);
        ui::enableItem(&dialog, kIdSettingsPort, false);
    } else {
        app::setItemInt(&dialog, kIdSettingsDelay, static_cast<std::int8_t>(record.address));
    }
    const bool accepted = seams.exec(dialog) == QDialog::Accepted;
    // Cancel writes the record as it stands.
    writePortRecord(type, record, seams.ini);
    return accepted;
}

}  // namespace designer::condition
