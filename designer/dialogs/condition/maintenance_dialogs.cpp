#include "maintenance_dialogs.h"

#include "dialog_table.h"

#include "common/yvlib.h"
#include "designer/maintenance_params.h"
#include "labelformat/format_document.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "printengine/builtin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

// The settings file refused what a dialog wrote: what, where, and what to
// check (in the system code page, as the boxes take it).
std::string notWritten(const std::string& what)
{
    return platform::text::cp932(what + "を " + MQLGetIniFileName() +
                                 " に書き込めませんでした。ファイルに書き込めるか確認してください。");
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
    return maintenanceParamsOf(type, number);
}

void applyToEngine(const MaintenanceParams& p)
{
    applyMaintenanceParams(p);
}

}  // namespace

MaintenanceParams maintenanceParamsOf(std::uint16_t type, std::uint16_t number)
{
    const pe::PortPrinterParams& engine = pe::builtInState().portParams;
    MaintenanceParams p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint32_t>(engine.at(static_cast<int>(i + 1)));
    return storedPosition93(type, number, p);
}

void applyMaintenanceParams(const MaintenanceParams& p)
{
    pe::PortPrinterParams& engine = pe::builtInState().portParams;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (i + 1 != kHeadResistancePosition) engine.at(static_cast<int>(i + 1)) = static_cast<std::int32_t>(p[i]);
}

namespace {

// One walk of maintenance dialogs over one set: the session the dialogs
// below the maintenance dialog share.
struct Session {
    QWidget* owner;
    std::uint16_t type, number;
    MaintenanceSeams& seams;
    MaintenanceParams p;
};

// --- Tables of parameter rows as dialogs -----------------------------------

// A field's caption, hidden with it.
constexpr int kCaptionIdOffset = 100000;
void showField(QDialog& d, int id, bool shown)
{
    ui::showItem(&d, id, shown);
    ui::showItem(&d, id + kCaptionIdOffset, shown);
}

// A dialog made of its own controls and a grid of the rows' fields, each
// captioned with what it sets. A column is as wide as its longest caption
// as the dialog's font draws it, and the dialog as wide as its columns, so
// that every caption shows whole; the tooltips give the position.
class ParamPage {
public:
    ParamPage(const char* name, const char* caption, std::span<const ControlRow> own, int top,
              std::span<const ParamRow> params)
        : params_(params)
    {
        constexpr std::size_t kMostPerColumn = 16;
        constexpr int kCellHeight = 14, kLeft = 6, kGap = 4, kFieldWidth = 48, kColumnGap = 8, kLeastWidth = 200;
        // A cell per row, but the two fields of one position (one shown
        // per type) share theirs.
        std::vector<std::span<const ParamRow>> cells;
        for (std::size_t i = 0; i < params.size();) {
            std::size_t n = 1;
            while (i + n < params.size() && params[i + n].position == params[i].position &&
                   params[i].field != ParamField::Flag && params[i + n].field != ParamField::Flag)
                ++n;
            cells.push_back(params.subspan(i, n));
            i += n;
        }
        const std::size_t columns = (cells.size() + kMostPerColumn - 1) / kMostPerColumn;
        const std::size_t perColumn = columns ? (cells.size() + columns - 1) / columns : 0;
        captions_.reserve(params.size());
        rows_.assign(own.begin(), own.end());
        int bottom = top, x = kLeft;
        for (std::size_t first = 0; first < cells.size(); first += perColumn) {
            const std::span<const std::span<const ParamRow>> column(cells.data() + first,
                                                                    std::min(perColumn, cells.size() - first));
            int labelWidth = 0, checkWidth = 0;
            for (const auto& cell : column) {
                const ParamRow& r = cell.front();
                const QString text = QString::fromStdString(paramCaption(r));
                if (r.field == ParamField::Flag)
                    checkWidth = std::max(checkWidth, unitsFor(QCheckBox(text).sizeHint()));
                else
                    labelWidth = std::max(labelWidth, unitsFor(QLabel(text).sizeHint()));
            }
            const int width = std::max(labelWidth + kGap + kFieldWidth, checkWidth);
            int y = top;
            for (const auto& cell : column) {
                for (const ParamRow& r : cell) {
                    captions_.push_back(paramCaption(r));
                    if (r.field == ParamField::Flag) {
                        rows_.push_back({r.id, Control::Check, captions_.back().c_str(), {x, y, width, 12}});
                        continue;
                    }
                    rows_.push_back({r.id + kCaptionIdOffset,
                                     Control::Label,
                                     captions_.back().c_str(),
                                     {x, y + 2, labelWidth, 10}});
                    rows_.push_back({r.id, Control::Number, "", {x + labelWidth + kGap, y, kFieldWidth, 12}});
                }
                y += kCellHeight;
            }
            bottom = std::max(bottom, y);
            x += width + kColumnGap;
        }
        int width = std::max(x - kColumnGap + kLeft, kLeastWidth);
        for (const ControlRow& r : own) width = std::max(width, r.place.right() + 1 + kLeft);
        template_ = {name, caption, {width, bottom + 26}, rows_};
    }

    // The dialog of the template, the position of each field in its tooltip.
    void build(QDialog& d, std::function<void(int)> command) const
    {
        app::buildDialog(d, template_, std::move(command));
        for (const ParamRow& r : params_) {
            const QString tip = QString::fromStdString(paramTip(r));
            for (const int id : {r.id, r.id + kCaptionIdOffset})
                if (QWidget* w = ui::dialogItem(&d, id)) w->setToolTip(tip);
        }
    }

private:
    static int unitsFor(const QSize& pixels) { return (pixels.width() + app::kDialogUnit - 1) / app::kDialogUnit; }
    std::span<const ParamRow> params_;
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
    messages.error(
        0, platform::text::cp932("「" + paramCaption(*row) + "」の値が整数ではないか、範囲外です。" +
                                 (row->field == ParamField::Signed ? "整数" : "0以上の整数") + "を入力してください。"));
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
        QString::fromUtf8("暗証番号（%1桁）を入力してください").arg(accessDigits(which)), QLineEdit::Password, {}, &ok);
    if (!ok) return std::nullopt;
    return typed.toStdString();
}

bool passAccess(QWidget* owner, AccessCode which, MaintenanceSeams& seams)
{
    AccessGate& gate = gateFor(which);
    // The boxes take their extra text in the system code page.
    const auto refuse = [&](const std::string& utf8) { seams.messages.error(0, platform::text::cp932(utf8)); };
    const auto waitText = [&] {
        return "次の入力まで " + std::to_string(gate.waitLeft(seams.now()).count()) + " 秒お待ちください。";
    };
    if (!accessCodeSet(which)) {
        refuse(std::string("この画面の暗証番号が設定されていません。プログラム YvAccessCode で [") + kAccessSection +
               "] の " + accessKey(which) + " を設定してから、もう一度開いてください。");
        return false;
    }
    if (gate.waitLeft(seams.now()).count() > 0) {
        refuse("前回入力した暗証番号が違っていました。" + waitText());
        return false;
    }
    const std::optional<std::string> typed =
        seams.askCode ? seams.askCode(owner, which) : askCodeByDialog(owner, which);
    if (!typed) return false;
    switch (gate.tryCode(*typed, seams.now())) {
        case AccessAnswer::Open:
            return true;
        case AccessAnswer::Wrong:
            refuse("暗証番号が違います。" + waitText());
            return false;
        case AccessAnswer::Wait:
            refuse("前回入力した暗証番号が違っていました。" + waitText());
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
        s.seams.messages.error(0, platform::text::cp932("印字枚数は 1 から " + std::to_string(kMostCopies) +
                                                        " の範囲で入力してください。"));
        return;
    }
    withTestFlag(s, [&] { s.seams.print(copies); });
}

// --- The torque dialog ------------------------------------------------------

constexpr int kIdTorquePosition19 = 20247, kIdTorquePosition19OfType9 = 20249;

// A dialog of parameter fields alone: OK stores them (a bad one keeps it
// open), Cancel keeps the set as it was. layout disables by type.
void fieldsDialog(Session& s, QWidget* parent, const char* name, const char* caption, std::span<const ParamRow> rows,
                  const std::function<void(QDialog&)>& layout = {})
{
    const ParamPage page(name, caption, {}, 6, rows);
    QDialog d(parent);
    page.build(d, [&](int id) {
        if (id == app::kIdCancel) return d.reject();
        if (id != app::kIdOk) return;
        if (!storeFields(d, rows, s.p, s.seams.messages)) return;
        applyToEngine(s.p);
        d.accept();
    });
    showParams(d, rows, s.p);
    if (layout) layout(d);
    s.seams.exec(d);
}

void torqueDialog(Session& s, QWidget* parent)
{
    fieldsDialog(s, parent, "DIALOG_TORQUE", "トルク設定", torqueRows(), [&](QDialog& d) {
        if (s.type == 9) {
            disableRange(d, 20201, 20237);
            disable(d, {20239, kIdTorquePosition19});
            disableRange(d, 20244, 20248);
        } else {
            disable(d, {kIdTorquePosition19OfType9});
        }
        // Position 19 has a field of each kind of type: only the one the
        // type edits shows, so that its caption stands once.
        showField(d, kIdTorquePosition19, s.type != 9);
        showField(d, kIdTorquePosition19OfType9, s.type == 9);
        if (s.type != 9) {
            if (!cardWithOffset(s.type)) disableRange(d, 20245, 20248);
        }
    });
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
    page.build(d, [&](int id) {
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
    fieldsDialog(s, parent, "DIALOG_RZ53RS", "RZ53RS設定", rz53RsRows());
}

// --- The maintenance dialog -------------------------------------------------

constexpr ControlRow kMaintenanceOwn[] = {
    {0, Control::Label, "印字枚数", {6, 8, 40, 10}},
    {kIdMaintCopies, Control::Number, "", {48, 6, 30, 12}},
    {kIdMaintTestPrint, Control::Button, "テスト印字", {84, 6, 50, 14}},
    {kIdMaintFeed, Control::Button, "紙送り", {138, 6, 40, 14}},
    {kIdMaintDefaults, Control::Button, "機種の初期値", {182, 6, 60, 14}},
    {0, Control::Label, "ヘッド抵抗値", {6, 26, 50, 10}},
    {kIdMaintHeadResistance, Control::Combo, "", {58, 24, 60, 12}},
    {0, Control::Label, "印字位置補正", {124, 26, 50, 10}},
    {kIdMaintOffset, Control::DropList, "", {176, 24, 40, 12}},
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
    showField(d, 21014, rz53);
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

// A number B the print condition sets follows the sensor position of its
// channel: position 6 with option bit 1, else position 5 (kept + 1, as the
// condition keeps its numbers).
void numberBFollows(const MaintenanceParams& p)
{
    constexpr std::uint16_t kOptionBit1 = 0x2;
    constexpr std::size_t kChannelAPosition = 5, kChannelBPosition = 6;
    PrintCondition& c = pe::builtInState().condition;
    if (c.override2 == 0) return;
    const std::size_t position = c.option & kOptionBit1 ? kChannelBPosition : kChannelAPosition;
    c.override2 = static_cast<std::uint16_t>(p[position - 1] + 1);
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
            s.seams.messages.error(
                0, platform::text::cp932("ヘッド抵抗値は 0 から 65535 の整数 (Ω) で入力してください。"));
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
    numberBFollows(s.p);
    return true;
}

bool maintenanceDialog(Session& s)
{
    const ParamPage page("DIALOG_MAINTENANCE", "メンテナンス", kMaintenanceOwn, 62, maintenanceRows());
    QDialog d(s.owner);
    page.build(d, [&](int id) {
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
                if (s.seams.printer.open(s.type, s.number)) DisplayDialogFnV(&d, s.type, s.seams);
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

// --- The display dialog ------------------------------------------------------

constexpr int kTickMs = 500, kSwitchOffWaitMs = 100, kSensorWaitMs = 10;
constexpr int kIdDisplayPercent3 = 20101, kIdDisplayPercent2 = 20102, kIdDisplayPercent0 = 20103,
              kIdDisplayPercent1 = 20104;
constexpr std::uint16_t kTextBit1Set = 30195, kTextBit1Clear = 30196;

struct Output {
    int id;
    std::uint8_t bit, on, off;
};
constexpr Output kOutputs[] = {
    {20017, 1, 81, 113}, {20018, 2, 82, 114}, {20019, 4, 77, 109}, {20020, 8, 78, 110}, {20021, 16, 69, 101},
};
struct SingleCommand {
    int id;
    std::uint8_t command;
};
constexpr SingleCommand kSingleCommands[] = {{20022, 72}, {20023, 76}, {20025, 65}};

// The head-resistance ranges the printer reports by word 5.
constexpr int kRz53Ranges[] = {704, 729, 753, 777, 801, 825, 849, 873, 897};
constexpr int kCardRanges[] = {1320, 1366, 1411, 1456, 1501, 1546, 1591, 1636, 1681};

std::string percentOf(std::int16_t word)
{
    return std::to_string(static_cast<int>(word) * 100 / 256);
}

std::string tenths(long v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v) / 10.0);
    return text;
}

constexpr ControlRow kDisplayRows[] = {
    {0, Control::Label, "センサー1 (%)", {6, 8, 60, 10}},
    {kIdDisplayPercent0, Control::Edit, "", {70, 6, 40, 12}},
    {0, Control::Label, "センサー2 (%)", {6, 22, 60, 10}},
    {kIdDisplayPercent1, Control::Edit, "", {70, 20, 40, 12}},
    {0, Control::Label, "センサー3 (%)", {6, 36, 60, 10}},
    {kIdDisplayPercent2, Control::Edit, "", {70, 34, 40, 12}},
    {0, Control::Label, "センサー4 (%)", {6, 50, 60, 10}},
    {kIdDisplayPercent3, Control::Edit, "", {70, 48, 40, 12}},
    {0, Control::Label, "ヘッド", {6, 64, 60, 10}},
    {kIdDisplayHead, Control::Edit, "", {70, 62, 40, 12}},
    {0, Control::Label, "状態", {6, 78, 60, 10}},
    {kIdDisplayBit1, Control::Edit, "", {70, 76, 40, 12}},
    {0, Control::Label, "ヘッド抵抗値", {120, 8, 60, 10}},
    {kIdDisplayResistance, Control::Edit, "", {184, 6, 60, 12}},
    {0, Control::Label, "温度 (℃)", {120, 22, 60, 10}},
    {kIdDisplayTemperature, Control::Edit, "", {184, 20, 60, 12}},
    {0, Control::Label, "バージョン", {120, 36, 60, 10}},
    {kIdDisplayVersion, Control::Edit, "", {184, 34, 60, 12}},
    {0, Control::Label, "走行距離 (km)", {120, 50, 60, 10}},
    {kIdDisplayDistance, Control::Edit, "", {184, 48, 60, 12}},
    {0, Control::Label, "ヘッド温度 (℃)", {120, 64, 60, 10}},
    {kIdDisplayHeadTemperature, Control::Edit, "", {184, 62, 60, 12}},
    {20017, Control::Button, "出力1", {6, 96, 40, 14}},
    {20018, Control::Button, "出力2", {50, 96, 40, 14}},
    {20019, Control::Button, "出力3", {94, 96, 40, 14}},
    {20020, Control::Button, "出力4", {138, 96, 40, 14}},
    {20021, Control::Button, "出力5", {182, 96, 40, 14}},
    {20022, Control::Button, "コマンド1", {6, 114, 50, 14}},
    {20023, Control::Button, "コマンド2", {60, 114, 50, 14}},
    {20025, Control::Button, "コマンド3", {114, 114, 50, 14}},
};
constexpr app::DialogTemplate kDisplayTemplate{"DIALOG_DISPLAY", "プリンタの状態", {250, 152}, kDisplayRows};

class DisplayDialog final : public QDialog {
public:
    DisplayDialog(QWidget* owner, std::uint16_t type, MaintenanceSeams& seams)
        : QDialog(owner), type_(type), seams_(seams), timer_(this)
    {
        app::buildDialog(*this, kDisplayTemplate, [this](int id) { command(id); });
        for (const int id :
             std::initializer_list<int>{kIdDisplayPercent0, kIdDisplayPercent1, kIdDisplayPercent2, kIdDisplayPercent3,
                                        kIdDisplayHead, kIdDisplayBit1, kIdDisplayResistance, kIdDisplayTemperature,
                                        kIdDisplayVersion, kIdDisplayDistance, kIdDisplayHeadTemperature})
            qobject_cast<QLineEdit*>(ui::dialogItem(this, id))->setReadOnly(true);
        if (type_ == 9) disable(*this, {20017, 20018, 20021, 20022, 20023});
        if (type_ == 3) ui::enableItem(this, kIdDisplayPercent3, false);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(kTickMs);
    }

    bool tick()
    {
        PrinterProbe& pr = seams_.printer;
        const auto words = pr.statusWords();
        if (!words) {
            finish();
            return false;
        }
        const auto& w = *words;
        ui::setItemText(this, kIdDisplayPercent0, percentOf(w[0]));
        ui::setItemText(this, kIdDisplayPercent1, percentOf(w[1]));
        ui::setItemText(this, kIdDisplayPercent2, percentOf(w[2]));
        if (type_ != 3) ui::setItemText(this, kIdDisplayPercent3, percentOf(w[3]));
        ui::setItemText(this, kIdDisplayHead, w[4] & 1 ? "上" : "下");
        if (type_ != 3 && type_ != 9) ui::setItemText(this, kIdDisplayBit1, bit1Text(w[4] & 2));
        ui::setItemText(this, kIdDisplayResistance, resistanceText(w[5]));
        ui::setItemText(this, kIdDisplayTemperature, tenths(w[6]));
        char version[16];
        std::snprintf(version, sizeof version, "%d.%d", (w[7] >> 4) & 0xF, w[7] & 0xF);
        ui::setItemText(this, kIdDisplayVersion, version);
        if (const auto distance = pr.distance()) {
            char text[32];
            std::snprintf(text, sizeof text, "%.6f", static_cast<double>(*distance) / 1'000'000.0);
            ui::setItemText(this, kIdDisplayDistance, text);
        }
        if (type_ != 3 && type_ != 9) {
            if (const auto t = pr.temperature())
                ui::setItemText(this, kIdDisplayHeadTemperature, tenths(*t));
            else if (oneOf(type_, {8, 10, 11}))
                pr.open(type_, pe::builtInState().printData.printerNo);
        }
        return true;
    }

    // Closing: the timer stops, the dialog ends, then every output goes off.
    void finish()
    {
        timer_.stop();
        done(QDialog::Rejected);
        for (const Output& o : kOutputs) {
            seams_.printer.command(o.off);
            seams_.printer.wait(kSwitchOffWaitMs);
        }
        outputs_ = 0;
    }

private:
    void command(int id)
    {
        if (id == app::kIdCancel || id == app::kIdOk) return finish();
        for (const SingleCommand& c : kSingleCommands)
            if (c.id == id) seams_.printer.command(c.command);
        const auto output =
            std::find_if(std::begin(kOutputs), std::end(kOutputs), [id](const Output& o) { return o.id == id; });
        if (output == std::end(kOutputs)) return;
        if (seams_.printer.sendParams() != 0) return;
        outputs_ ^= output->bit;
        seams_.printer.command(outputs_ & output->bit ? output->on : output->off);
    }

    std::string bit1Text(bool set) const
    {
        const std::string text = seams_.messages.text(set ? kTextBit1Set : kTextBit1Clear);
        return text.empty() ? (set ? "ON" : "OFF") : text;
    }

    std::string resistanceText(std::int16_t word) const
    {
        const std::uint32_t stored = static_cast<std::uint32_t>(pe::builtInState().portParams.at(93));
        if (sixHundred(type_)) return kSixHundredRanges[std::min<std::uint32_t>(stored, 7)];
        if (type_ == 5 || type_ == 11) return kResistanceRanges[std::min<std::uint32_t>(stored, 7)];
        const int i = std::clamp<int>(word, 0, 7);
        const int* table = type_ == 3 || type_ == 9 ? kRz53Ranges : kCardRanges;
        return std::to_string(table[i]) + "-" + std::to_string(table[i + 1]);
    }

    std::uint16_t type_;
    MaintenanceSeams& seams_;
    QTimer timer_;
    std::uint8_t outputs_ = 0;  // the outputs switched on, one bit each
};

// --- The sensor dialog -------------------------------------------------------

constexpr std::uint32_t kChannelABit = 0x4, kChannelBBit = 0x8;
constexpr std::uint16_t kOptionChannelB = 0x2;
struct Channel {
    int first;  // four controls: two commands, the on and off switches
    std::uint32_t bit;
    int gainShownIn;
};
constexpr Channel kChannels[] = {{19801, kChannelABit, 19810}, {19806, kChannelBBit, 19805}};
constexpr std::uint8_t kCmdSensorFirst = 71, kCmdSensorSecond = 103;

constexpr ControlRow kSensorRows[] = {
    {0, Control::Group, "チャンネルA", {6, 4, 120, 78}},
    {19801, Control::Button, "調整1", {12, 16, 50, 14}},
    {19802, Control::Button, "調整2", {66, 16, 50, 14}},
    {19803, Control::Radio, "使用する", {12, 34, 50, 12}, 1},
    {19804, Control::Radio, "使用しない", {66, 34, 54, 12}, 1},
    {0, Control::Label, "感度", {12, 52, 30, 10}},
    {19810, Control::Edit, "", {46, 50, 40, 12}},
    {0, Control::Group, "チャンネルB", {132, 4, 120, 78}},
    {19806, Control::Button, "調整1", {138, 16, 50, 14}},
    {19807, Control::Button, "調整2", {192, 16, 50, 14}},
    {19808, Control::Radio, "使用する", {138, 34, 50, 12}, 2},
    {19809, Control::Radio, "使用しない", {192, 34, 54, 12}, 2},
    {0, Control::Label, "感度", {138, 52, 30, 10}},
    {19805, Control::Edit, "", {172, 50, 40, 12}},
    {0, Control::Label, "センサー1 (%)", {6, 88, 60, 10}},
    {kIdDisplayPercent0, Control::Edit, "", {70, 86, 40, 12}},
    {0, Control::Label, "センサー2 (%)", {132, 88, 60, 10}},
    {kIdDisplayPercent1, Control::Edit, "", {196, 86, 40, 12}},
    {kIdSensorFeed, Control::Button, "紙送り", {6, 106, 50, 14}},
};
constexpr app::DialogTemplate kSensorTemplate{"DIALOG_SENSOR", "センサーの調整", {258, 144}, kSensorRows};

class SensorDialog final : public QDialog {
public:
    SensorDialog(QWidget* owner, std::uint16_t type, std::uint16_t number, MaintenanceSeams& seams)
        : QDialog(owner), type_(type), number_(number), seams_(seams), timer_(this)
    {
        app::buildDialog(*this, kSensorTemplate, [this](int id) { command(id); });
        PrinterProbe& pr = seams_.printer;
        pr.sendParams();
        pr.wait(kSensorWaitMs);
        for (const Channel& c : kChannels)
            ui::checkRadio(this, c.first + 2, c.first + 3, flags() & c.bit ? c.first + 2 : c.first + 3);
        if (showWords()) {
            pr.wait(kSensorWaitMs);
            const bool channelB = pe::builtInState().condition.option & kOptionChannelB;
            const Channel& unused = channelB ? kChannels[0] : kChannels[1];
            disableRange(*this, unused.first, unused.first + 3);
            showGain(channelB ? kChannels[1] : kChannels[0]);
        }
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(kTickMs);
    }

    bool tick()
    {
        if (showWords()) return true;
        finish();
        return false;
    }

private:
    std::int32_t& flags() { return pe::builtInState().portParams.at(static_cast<int>(kMaintenanceFlagsPosition)); }

    bool showWords()
    {
        const auto words = seams_.printer.statusWords();
        if (!words) return false;
        ui::setItemText(this, kIdDisplayPercent0, percentOf((*words)[0]));
        ui::setItemText(this, kIdDisplayPercent1, percentOf((*words)[1]));
        return true;
    }

    void showGain(const Channel& c)
    {
        if (const auto gain = seams_.printer.sensorGain()) ui::setItemText(this, c.gainShownIn, std::to_string(*gain));
    }

    void command(int id)
    {
        if (id == app::kIdCancel || id == app::kIdOk) return finish();
        if (id == kIdSensorFeed) {
            seams_.feed ? seams_.feed() : pe::FeedLabelFnV();
            return;
        }
        for (const Channel& c : kChannels) {
            if (id < c.first || id > c.first + 3) continue;
            PrinterProbe& pr = seams_.printer;
            if (id == c.first) pr.command(kCmdSensorFirst);
            if (id == c.first + 1 && (flags() & c.bit)) pr.command(kCmdSensorSecond);
            if (id == c.first + 2 || id == c.first + 3) {
                flags() = id == c.first + 2 ? flags() | static_cast<std::int32_t>(c.bit)
                                            : flags() & ~static_cast<std::int32_t>(c.bit);
                pr.sendParams();
            }
            pr.wait(kSensorWaitMs);
            showGain(c);
        }
    }

    // Closing writes the parameters.
    void finish()
    {
        timer_.stop();
        if (!SaveMaintenanceParamFnV(maintenanceParamsOf(type_, number_), type_, number_))
            seams_.messages.error(0, notWritten("センサーの設定"));
        done(QDialog::Rejected);
    }

    std::uint16_t type_, number_;
    MaintenanceSeams& seams_;
    QTimer timer_;
};

}  // namespace

bool PrinterProbe::openEnginePrinter(std::uint16_t type, std::uint16_t number)
{
    YvPrPrintData& data = pe::builtInState().printData;
    data.type = type;
    data.printerNo = number;
    pe::LoadPrinterDataFnV(&data);
    return pe::InitPrintDeviceFnSW(data) == 0;
}

void DisplayDialogFnV(QWidget* owner, std::uint16_t type, MaintenanceSeams& seams)
{
    DisplayDialog d(owner, type, seams);
    if (d.tick()) seams.exec(d);
}

bool displayTick(QDialog& display)
{
    auto* d = dynamic_cast<DisplayDialog*>(&display);
    return d && d->tick();
}

void SensorDialogFnV(QWidget* owner, std::uint16_t type, std::uint16_t number, MaintenanceSeams& seams)
{
    SensorDialog d(owner, type, number, seams);
    seams.exec(d);
}

bool sensorTick(QDialog& sensor)
{
    auto* d = dynamic_cast<SensorDialog*>(&sensor);
    return d && d->tick();
}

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

bool MaintenanceDialogFnV(QWidget* owner, std::uint16_t type, std::uint16_t number, MaintenanceSeams& seams,
                          pe::QkdContext* qkdLink)
{
    const AccessCode code = qkd(type) ? AccessCode::Qkd : AccessCode::Maintenance;
    if (!passAccess(owner, code, seams)) return false;
    if (qkd(type) && !qkdLink) {
        seams.messages.error(0, platform::text::cp932("QKDプリンタの設定には設定ページの接続が必要です。"
                                                      "プリンタの設定の「メンテナンス...」ボタンから開いてください。"));
        return false;
    }
    if (qkd(type)) return seams.qkdConfig(owner, qkdLink) == 1;
    if (maintenanceKey(type, number).empty()) {
        seams.messages.error(0, platform::text::cp932("プリンタの種類 " + std::to_string(type) +
                                                      " にはメンテナンスの設定項目がありません。"));
        return false;
    }
    Session s{.owner = owner, .type = type, .number = number, .seams = seams, .p = loadedParams(type, number)};
    const std::uint16_t numberB = pe::builtInState().condition.override2;
    if (!maintenanceDialog(s)) {
        // Cancel drops what every dialog below changed, and what a test
        // print's storing gave number B.
        pe::LoadMaintenanceParamFnV(type, number);
        pe::builtInState().condition.override2 = numberB;
        return false;
    }
    if (!SaveMaintenanceParamFnV(s.p, type, number)) {
        seams.messages.error(0, notWritten("メンテナンスの設定値"));
        return false;
    }
    return true;
}

}  // namespace designer::condition
