#include "maintenance_dialogs.h"

#include "dialog_table.h"

#include "common/yvlib.h"
#include "designer/maintenance_params.h"
#include "labelformat/format_document.h"
#include "platform/ui/dialog_items.h"
#include "printengine/builtin.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

namespace designer::condition {

namespace {

namespace ui = platform::ui;
namespace pe = printengine;
using app::Control;
using app::ControlRow;

constexpr std::uint16_t kMsgModelDefaults = 50023, kMsgSpecialWritten = 40417;
constexpr int kAnswerYes = 6;
constexpr std::uint32_t kTestPrintFlag = 0x2;
constexpr int kOffsetLeast = -8, kOffsetMost = 8, kMostCopies = 9999;

// The head-resistance ranges the list of 20121 offers, by type.
constexpr const char* kResistanceRanges[] = {"1080-1130", "1130-1180", "1180-1230", "1230-1280",
                                             "1280-1330", "1330-1380", "1380-1430", "1430-1480"};
constexpr const char* kSixHundredRanges[] = {"3080-3185", "3186-3290", "3291-3395", "3396-3500",
                                             "3501-3605", "3606-3710", "3711-3815", "3816-3920"};
constexpr int kShownResistance = 1100;  // types 7 and 10 below 8

bool oneOf(std::uint16_t type, std::initializer_list<std::uint16_t> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool cardWithOffset(std::uint16_t type)
{
    return oneOf(type, {4, 7, 8, 10, 12, 13});
}

bool sixHundred(std::uint16_t type)
{
    return type == 12 || type == 13;
}

bool typedResistance(std::uint16_t type)
{
    return type == 7 || type == 10;
}

bool qkd(std::uint16_t type)
{
    return type == 14 || type == 16;
}

// --- The parameter set -----------------------------------------------------

// The engine's set as the dialogs edit it. Position 93 is the engine's
// only for the RZ8 types; the dialogs keep the stored value.
MaintenanceParams storedPosition93(std::uint16_t type, std::uint16_t number, MaintenanceParams p)
{
    char text[2048] = {};
    GetPrivateProfileString("Maintenance", maintenanceKey(type, number).c_str(), "", text, sizeof text,
                            MQLGetIniFileName());
    std::istringstream in(text);
    long long v = 0;
    std::size_t read = 0;
    while (read < kHeadResistancePosition && in >> v) ++read;
    if (read == kHeadResistancePosition) p[kHeadResistancePosition - 1] = static_cast<std::uint32_t>(v);
    return p;
}

MaintenanceParams loadedParams(std::uint16_t type, std::uint16_t number)
{
    pe::LoadMaintenanceParamFnV(type, number);
    const pe::PortPrinterParams& engine = pe::builtInState().portParams;
    MaintenanceParams p{};
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<std::uint32_t>(engine.at(static_cast<int>(i + 1)));
    return storedPosition93(type, number, p);
}

void applyToEngine(const MaintenanceParams& p)
{
    pe::PortPrinterParams& engine = pe::builtInState().portParams;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (i + 1 != kHeadResistancePosition) engine.at(static_cast<int>(i + 1)) = static_cast<std::int32_t>(p[i]);
}

// One walk of maintenance dialogs over one set: the session the dialogs
// below the maintenance dialog share.
struct Session {
    QWidget* owner;
    std::uint16_t type, number;
    MaintenanceSeams& seams;
    MaintenanceParams p;
};

// --- Tables of parameter rows as dialogs -----------------------------------

// A dialog made of its own controls and a grid of the rows' fields, each
// captioned with its position.
class ParamPage {
public:
    ParamPage(const char* name, const char* caption, std::span<const ControlRow> own, int top,
              std::span<const ParamRow> params)
    {
        constexpr int kPerColumn = 12, kCellWidth = 92, kCellHeight = 14, kLeft = 6;
        captions_.reserve(params.size());
        rows_.assign(own.begin(), own.end());
        int bottom = top;
        for (std::size_t i = 0; i < params.size(); ++i) {
            const ParamRow& r = params[i];
            const int x = kLeft + static_cast<int>(i / kPerColumn) * kCellWidth;
            const int y = top + static_cast<int>(i % kPerColumn) * kCellHeight;
            char text[32];
            if (r.field == ParamField::Flag)
                std::snprintf(text, sizeof text, "No.%zu bit %d", r.position, bitIndex(r.bit));
            else
                std::snprintf(text, sizeof text, "No.%zu", r.position);
            captions_.emplace_back(text);
            if (r.field == ParamField::Flag) {
                rows_.push_back({r.id, Control::Check, captions_.back().c_str(), {x, y, 86, 12}});
            } else {
                rows_.push_back({0, Control::Label, captions_.back().c_str(), {x, y + 2, 34, 10}});
                rows_.push_back({r.id, Control::Number, "", {x + 36, y, 48, 12}});
            }
            bottom = std::max(bottom, y + kCellHeight);
        }
        const int columns = static_cast<int>((params.size() + kPerColumn - 1) / kPerColumn);
        int width = std::max(kLeft * 2 + columns * kCellWidth, 200);
        for (const ControlRow& r : own) width = std::max(width, r.place.right() + 1 + kLeft);
        template_ = {name, caption, {width, bottom + 26}, rows_};
    }
    const app::DialogTemplate& dialogTemplate() const { return template_; }

private:
    static int bitIndex(std::uint32_t bit)
    {
        int n = 0;
        while (bit > 1) bit >>= 1, ++n;
        return n;
    }
    std::vector<std::string> captions_;  // reserved: the rows point into it
    std::vector<ControlRow> rows_;
    app::DialogTemplate template_{};
};

void showParams(QDialog& d, std::span<const ParamRow> rows, const MaintenanceParams& p)
{
    const ParamTexts shown = shownParams(rows, p);
    for (const ParamRow& r : rows) {
        const std::string& text = shown.at(r.id);
        if (r.field == ParamField::Flag)
            ui::checkItem(&d, r.id, text == "1");
        else
            ui::setItemText(&d, r.id, text);
    }
}

// The fields of the enabled controls into p; a text that is no number of
// its field is refused with the field focused, and nothing is stored.
bool storeFields(QDialog& d, std::span<const ParamRow> rows, MaintenanceParams& p,
                 labelformat::FormatMessages& messages)
{
    ParamTexts typed;
    for (const ParamRow& r : rows) {
        if (!ui::itemEnabled(&d, r.id).value_or(false)) continue;
        if (r.field == ParamField::Flag)
            typed[r.id] = ui::itemChecked(&d, r.id).value_or(false) ? "1" : "0";
        else
            typed[r.id] = ui::itemText(&d, r.id).value_or("");
    }
    const int bad = storeParams(rows, typed, p);
    if (bad == 0) return true;
    const auto row = std::find_if(rows.begin(), rows.end(), [bad](const ParamRow& r) { return r.id == bad; });
    messages.error(0, "Parameter No." + std::to_string(row->position) +
                          " is no whole number of its range: type a number (" +
                          (row->field == ParamField::Signed ? "negative allowed" : "0 or more") + ").");
    if (QWidget* field = ui::dialogItem(&d, bad)) field->setFocus();
    return false;
}

void disable(QDialog& d, std::initializer_list<int> ids)
{
    for (const int id : ids) ui::enableItem(&d, id, false);
}

void disableRange(QDialog& d, int first, int last)
{
    for (int id = first; id <= last; ++id) ui::enableItem(&d, id, false);
}

// --- The access codes -------------------------------------------------------

// The tries at each code last while the program runs, per settings file.
AccessGate& gateFor(AccessCode which)
{
    static std::map<std::pair<AccessCode, std::string>, std::unique_ptr<AccessGate>> gates;
    auto& gate = gates[{which, MQLGetIniFileName()}];
    if (!gate) gate = std::make_unique<AccessGate>(which);
    return *gate;
}

std::optional<std::string> askCodeByDialog(QWidget* owner, AccessCode which)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(
        owner, QString::fromUtf8("暗証番号"),
        QString::fromUtf8("暗証番号（%1桁）を入力してください").arg(accessDigits(which)), QLineEdit::Password,
        {}, &ok);
    if (!ok) return std::nullopt;
    return typed.toStdString();
}

bool passAccess(QWidget* owner, AccessCode which, MaintenanceSeams& seams)
{
    AccessGate& gate = gateFor(which);
    const auto waitText = [&] {
        return "Wait " + std::to_string(gate.waitLeft(seams.now()).count()) +
               " s before the next try.";
    };
    if (!accessCodeSet(which)) {
        seams.messages.error(0, std::string("No access code is set for this dialog: set key \"") + accessKey(which) +
                                    "\" of section \"" + kAccessSection +
                                    "\" with the program YvAccessCode, then try again.");
        return false;
    }
    if (gate.waitLeft(seams.now()).count() > 0) {
        seams.messages.error(0, "The last access code was wrong. " + waitText());
        return false;
    }
    const std::optional<std::string> typed =
        seams.askCode ? seams.askCode(owner, which) : askCodeByDialog(owner, which);
    if (!typed) return false;
    switch (gate.tryCode(*typed, seams.now())) {
        case AccessAnswer::Open:
            return true;
        case AccessAnswer::Wrong:
            seams.messages.error(0, "The access code is wrong. " + waitText());
            return false;
        case AccessAnswer::Wait:
            seams.messages.error(0, "The last access code was wrong. " + waitText());
            return false;
        case AccessAnswer::NotSet:
            return false;
    }
    return false;
}

// --- Test print and feed ----------------------------------------------------

// Around a test print or feed the maintenance flag word says so.
void withTestFlag(Session& s, const std::function<void()>& work)
{
    std::uint32_t& flags = s.p[kMaintenanceFlagsPosition - 1];
    const std::uint32_t kept = flags;
    flags |= kTestPrintFlag;
    applyToEngine(s.p);
    work();
    flags = kept;
    applyToEngine(s.p);
}

void printOrFeed(Session& s, QDialog& d, int id)
{
    if (id == kIdMaintFeed) {
        withTestFlag(s, [&] { s.seams.feed ? s.seams.feed() : pe::FeedLabelFnV(); });
        return;
    }
    const int copies = app::itemInt(&d, kIdMaintCopies);
    if (copies < 1 || copies > kMostCopies) {
        s.seams.messages.error(0, "The number of copies must be 1 to 9999.");
        return;
    }
    withTestFlag(s, [&] { s.seams.print(copies); });
}

// --- The torque dialog ------------------------------------------------------

constexpr int kIdTorquePosition19 = 20247, kIdTorquePosition19OfType9 = 20249;

void torqueDialog(Session& s, QWidget* parent)
{
    const ParamPage page("DIALOG_TORQUE", "トルク設定", {}, 6, torqueRows());
    QDialog d(parent);
    app::buildDialog(d, page.dialogTemplate(), [&](int id) {
        if (id == app::kIdCancel) return d.reject();
        if (id != app::kIdOk) return;
        if (!storeFields(d, torqueRows(), s.p, s.seams.messages)) return;
        applyToEngine(s.p);
        d.accept();
    });
    showParams(d, torqueRows(), s.p);
    if (s.type == 9) {
        disableRange(d, 20201, 20237);
        disable(d, {20239, kIdTorquePosition19});
        disableRange(d, 20244, 20248);
    } else {
        disable(d, {kIdTorquePosition19OfType9});
        if (!cardWithOffset(s.type)) disableRange(d, 20245, 20248);
    }
    s.seams.exec(d);
}

// --- The high-level dialog --------------------------------------------------

constexpr ControlRow kHighLevelOwn[] = {
    {0, Control::Label, "印字枚数", {6, 8, 40, 10}},
    {kIdMaintCopies, Control::Number, "", {48, 6, 30, 12}},
    {kIdMaintTestPrint, Control::Button, "テスト印字", {84, 6, 50, 14}},
    {kIdMaintFeed, Control::Button, "紙送り", {138, 6, 40, 14}},
    {kIdMaintHighLevel, Control::Button, "トルク設定...", {182, 6, 60, 14}},
};

void highLevelDialog(Session& s, QWidget* parent)
{
    const ParamPage page("DIALOG_HIGHLEVEL", "上級設定", kHighLevelOwn, 26, highLevelRows());
    QDialog d(parent);
    const auto store = [&] {
        if (!storeFields(d, highLevelRows(), s.p, s.seams.messages)) return false;
        applyToEngine(s.p);
        return true;
    };
    app::buildDialog(d, page.dialogTemplate(), [&](int id) {
        switch (id) {
            case app::kIdCancel:
                return d.reject();
            case app::kIdOk:
                if (store()) d.accept();
                return;
            case kIdMaintTestPrint:
            case kIdMaintFeed:
                if (store()) printOrFeed(s, d, id);
                return;
            case kIdMaintHighLevel:
                torqueDialog(s, &d);
                showParams(d, highLevelRows(), s.p);
                return;
        }
    });
    showParams(d, highLevelRows(), s.p);
    app::setItemInt(&d, kIdMaintCopies, 1);
    if (s.type == 9) {
        disable(d, {20402, 20404, 20405, 20428, 20430, 20120});
        disableRange(d, 20412, 20417);
        for (const int id : {20429, 20431}) {
            ui::checkItem(&d, id, false);
            ui::enableItem(&d, id, false);
        }
    }
    s.seams.exec(d);
}

// --- The RZ53RS dialog ------------------------------------------------------

void rz53RsDialog(Session& s, QWidget* parent)
{
    const ParamPage page("DIALOG_RZ53RS", "RZ53RS設定", {}, 6, rz53RsRows());
    QDialog d(parent);
    app::buildDialog(d, page.dialogTemplate(), [&](int id) {
        if (id == app::kIdCancel) return d.reject();
        if (id != app::kIdOk) return;
        if (!storeFields(d, rz53RsRows(), s.p, s.seams.messages)) return;
        applyToEngine(s.p);
        d.accept();
    });
    showParams(d, rz53RsRows(), s.p);
    s.seams.exec(d);
}

// --- The maintenance dialog -------------------------------------------------

constexpr ControlRow kMaintenanceOwn[] = {
    {0, Control::Label, "印字枚数", {6, 8, 40, 10}},
    {kIdMaintCopies, Control::Number, "", {48, 6, 30, 12}},
    {kIdMaintTestPrint, Control::Button, "テスト印字", {84, 6, 50, 14}},
    {kIdMaintFeed, Control::Button, "紙送り", {138, 6, 40, 14}},
    {kIdMaintDefaults, Control::Button, "機種の初期値", {182, 6, 60, 14}},
    {0, Control::Label, "ヘッド抵抗値", {6, 26, 50, 10}},
    {kIdMaintHeadResistance, Control::Combo, "", {58, 24, 60, 80}},
    {0, Control::Label, "印字位置補正", {124, 26, 50, 10}},
    {kIdMaintOffset, Control::DropList, "", {176, 24, 40, 80}},
    {kIdMaintDisplay, Control::Button, "表示...", {6, 42, 50, 14}},
    {kIdMaintRz53Rs, Control::Button, "RZ53RS...", {60, 42, 50, 14}},
    {kIdMaintSpecial, Control::Button, "特殊設定...", {114, 42, 50, 14}},
    {kIdMaintHighLevel, Control::Button, "上級設定...", {168, 42, 50, 14}},
};

void showMaintenance(Session& s, QDialog& d)
{
    showParams(d, maintenanceRows(), s.p);
    auto* resistance = qobject_cast<QComboBox*>(ui::dialogItem(&d, kIdMaintHeadResistance));
    resistance->blockSignals(true);
    resistance->clear();
    const std::uint32_t value = s.p[kHeadResistancePosition - 1];
    if (typedResistance(s.type)) {
        resistance->setEditable(true);
        resistance->setEditText(QString::number(value < 8 ? kShownResistance : value));
    } else {
        resistance->setEditable(false);
        for (const char* range : sixHundred(s.type) ? kSixHundredRanges : kResistanceRanges)
            resistance->addItem(QString::fromLatin1(range));
        resistance->setCurrentIndex(value < 8 ? static_cast<int>(value) : -1);
        resistance->setEnabled(false);
    }
    resistance->blockSignals(false);
    auto* offset = qobject_cast<QComboBox*>(ui::dialogItem(&d, kIdMaintOffset));
    offset->blockSignals(true);
    offset->clear();
    for (int v = kOffsetLeast; v <= kOffsetMost; ++v) offset->addItem(QString::number(v));
    const int shift = static_cast<std::int32_t>(s.p[kPositionOffsetPosition - 1]);
    offset->setCurrentIndex(shift < kOffsetLeast || shift > kOffsetMost ? -1 : shift - kOffsetLeast);
    offset->blockSignals(false);
}

// Which controls a type shows and may change.
void layoutMaintenance(Session& s, QDialog& d)
{
    const bool rz53 = s.type == 3 || s.type == 9;
    ui::showItem(&d, 21014, rz53);
    if (rz53) disable(d, {20115, 20107});
    if (s.type == 9) {
        ui::checkItem(&d, 20108, false);
        disable(d, {20408, 20108});
        disableRange(d, 20109, 20113);
    } else {
        disable(d, {kIdMaintRz53Rs});
    }
    const bool sixHundredHead = sixHundred(s.type);
    ui::enableItem(&d, 20156, sixHundredHead);
    ui::enableItem(&d, 20157, sixHundredHead);
    if (sixHundredHead) disableRange(d, 20108, 20113);
    if (cardWithOffset(s.type)) disable(d, {kIdMaintOffset});
}

bool storeMaintenance(Session& s, QDialog& d)
{
    MaintenanceParams next = s.p;
    if (!storeFields(d, maintenanceRows(), next, s.seams.messages)) return false;
    if (typedResistance(s.type)) {
        const std::string text = ui::itemText(&d, kIdMaintHeadResistance).value_or("");
        char* end = nullptr;
        const long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end || v < 0 || v > 65535) {
            s.seams.messages.error(0, "The head resistance must be a whole number of ohms (0 to 65535).");
            ui::dialogItem(&d, kIdMaintHeadResistance)->setFocus();
            return false;
        }
        next[kHeadResistancePosition - 1] = static_cast<std::uint32_t>(v);
    } else if (const int index = ui::comboSelection(&d, kIdMaintHeadResistance).value_or(-1); index >= 0) {
        next[kHeadResistancePosition - 1] = static_cast<std::uint32_t>(index);
    }
    if (const int index = ui::comboSelection(&d, kIdMaintOffset).value_or(-1);
        index >= 0 && ui::itemEnabled(&d, kIdMaintOffset).value_or(false))
        next[kPositionOffsetPosition - 1] = static_cast<std::uint32_t>(index + kOffsetLeast);
    s.p = next;
    applyToEngine(s.p);
    return true;
}

bool maintenanceDialog(Session& s)
{
    const ParamPage page("DIALOG_MAINTENANCE", "メンテナンス", kMaintenanceOwn, 62, maintenanceRows());
    QDialog d(s.owner);
    app::buildDialog(d, page.dialogTemplate(), [&](int id) {
        switch (id) {
            case app::kIdCancel:
                return d.reject();
            case app::kIdOk:
                if (storeMaintenance(s, d)) d.accept();
                return;
            case kIdMaintTestPrint:
            case kIdMaintFeed:
                if (storeMaintenance(s, d)) printOrFeed(s, d, id);
                return;
            case kIdMaintDefaults:
                if (s.seams.messages.confirm(kMsgModelDefaults, {}) != kAnswerYes) return;
                pe::SetPrinterTypeParamFnV(s.type);
                for (std::size_t i = 0; i < s.p.size(); ++i)
                    s.p[i] = static_cast<std::uint32_t>(pe::builtInState().portParams.at(static_cast<int>(i + 1)));
                showMaintenance(s, d);
                return;
            case kIdMaintDisplay:
                s.seams.messages.error(0, "The printer's live display is not built yet.");
                return;
            case kIdMaintRz53Rs:
                rz53RsDialog(s, &d);
                showMaintenance(s, d);
                return;
            case kIdMaintSpecial:
                SpecialDialogFnV(&d, s.seams);
                return;
            case kIdMaintHighLevel:
                if (!passAccess(&d, AccessCode::HighLevel, s.seams)) return;
                highLevelDialog(s, &d);
                showMaintenance(s, d);
                return;
        }
    });
    showMaintenance(s, d);
    app::setItemInt(&d, kIdMaintCopies, 1);
    layoutMaintenance(s, d);
    return s.seams.exec(d) == QDialog::Accepted;
}

// --- The special dialog ------------------------------------------------------

struct Switch {
    int id;
    const char* section;
    const char* key;
    int fallback;
    bool checkedWhenZero;
};
constexpr Switch kSwitches[] = {
    {kIdSpecialShowError, "BackPrinting", "ShowError", 1, false},
    {kIdSpecialResume, "BackPrinting", "ResumePrint", 0, false},
    {kIdSpecialStopPerPiece, "Print Condition", "StopPerPiece", 0, false},
    {kIdSpecialDoReturn, "System Data", "DORETURN", 1, true},
};
constexpr ControlRow kSpecialRows[] = {
    {kIdSpecialShowError, Control::Check, "バック印刷のエラーを表示する", {6, 6, 160, 12}},
    {kIdSpecialResume, Control::Check, "バック印刷を再開する", {6, 20, 160, 12}},
    {kIdSpecialStopPerPiece, Control::Check, "1枚ごとに停止する", {6, 34, 160, 12}},
    {kIdSpecialDoReturn, Control::Check, "印字後に戻さない", {6, 48, 160, 12}},
};
constexpr app::DialogTemplate kSpecialTemplate{"DIALOG_SPECIAL", "特殊設定", {180, 88}, kSpecialRows};

}  // namespace

bool SpecialDialogFnV(QWidget* owner, MaintenanceSeams& seams)
{
    const char* ini = MQLGetIniFileName();
    QDialog d(owner);
    app::buildDialog(d, kSpecialTemplate, [&](int id) {
        if (id == app::kIdCancel) return d.reject();
        if (id != app::kIdOk) return;
        for (const Switch& sw : kSwitches) {
            const bool checked = ui::itemChecked(&d, sw.id).value_or(false);
            WritePrivateProfileString(sw.section, sw.key, checked != sw.checkedWhenZero ? "1" : "0", ini);
        }
        seams.messages.error(kMsgSpecialWritten);
        d.accept();
    });
    for (const Switch& sw : kSwitches) {
        const bool set = GetPrivateProfileInt(sw.section, sw.key, sw.fallback, ini) != 0;
        ui::checkItem(&d, sw.id, set != sw.checkedWhenZero);
    }
    return seams.exec(d) == QDialog::Accepted;
}

bool MaintenanceDialogFnV(QWidget* owner, std::uint16_t type, std::uint16_t number, MaintenanceSeams& seams)
{
    const AccessCode code = qkd(type) ? AccessCode::Qkd : AccessCode::Maintenance;
    if (!passAccess(owner, code, seams)) return false;
    if (qkd(type)) {
        seams.messages.error(0, "The QKD printers' configuration is not reachable from here yet.");
        return false;
    }
    if (maintenanceKey(type, number).empty()) {
        seams.messages.error(0, "Printer type " + std::to_string(type) + " keeps no maintenance parameters.");
        return false;
    }
    Session s{.owner = owner, .type = type, .number = number, .seams = seams, .p = loadedParams(type, number)};
    if (!maintenanceDialog(s)) {
        // Cancel drops what every dialog below changed.
        pe::LoadMaintenanceParamFnV(type, number);
        return false;
    }
    if (!SaveMaintenanceParamFnV(s.p, type, number)) {
        seams.messages.error(0, std::string("The maintenance parameters could not be written to ") +
                                    MQLGetIniFileName() + ": check that the file may be written.");
        return false;
    }
    return true;
}

}  // namespace designer::condition
