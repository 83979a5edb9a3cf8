#include "condition_dialog.h"

#include "common/yvlib.h"
#include "condition_lists.h"
#include "condition_rules.h"
#include "dialog_table.h"
#include "labelformat/format_document.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "print.h"
#include "printengine/builtin.h"
#include "printer_settings_dialog.h"

#include <QComboBox>

#include <array>
#include <cstring>
#include <string>

namespace designer::condition {
namespace pe = printengine;
namespace ui = platform::ui;
using app::Control;
using app::ControlRow;

namespace {

constexpr std::uint32_t kInitDialog = 0x110, kCommand = 0x111;
constexpr int kHelpContext = 825;
constexpr std::uint16_t kMsgFolderDone = 40420;
constexpr int kAnchor = 21122;

// The layout: the printer and its numbers on top, the option bits in the
// middle, and below the anchor the one item group the printer type shows
// (optional numbers, QKD items or the Windows printer), all three placed
// at the anchor so that showing one moves nothing.
constexpr ControlRow kRows[] = {
    {0, Control::Label, "プリンタ", {6, 8, 50, 10}},
    {kPrinter, Control::DropList, "", {60, 6, 200, 12}},
    {kSettings, Control::Button, "設定...", {266, 5, 68, 14}},
    {0, Control::Label, "プリンタ番号", {6, 24, 50, 10}},
    {kPrinterNo, Control::DropList, "", {60, 22, 40, 12}},
    {kApplyToFolder, Control::Button, "フォルダに適用...", {266, 21, 68, 14}},
    {0, Control::Label, "速度", {6, 42, 50, 10}},
    {kSpeed, Control::Edit, "", {60, 40, 40, 12}},
    {0, Control::Label, "濃度", {110, 42, 28, 10}},
    {kContrast, Control::Edit, "", {140, 40, 40, 12}},
    {0, Control::Label, "カット枚数", {190, 42, 40, 10}},
    {kCutNum, Control::Edit, "", {232, 40, 40, 12}},
    {0, Control::Group, "オプション", {6, 56, 328, 118}},
    {kBit2, Control::Check, "カットする", {12, 68, 100, 10}},
    {kBit3, Control::Check, "巻き戻し", {12, 82, 100, 10}},
    {kPeel, Control::Check, "剥離", {12, 96, 100, 10}},
    {kBit5, Control::Check, "毎ラベルカット", {12, 110, 100, 10}},
    {kBit6, Control::Check, "リボンセーブ", {12, 124, 100, 10}},
    {kBit7, Control::Check, "最終ラベルカット", {12, 138, 100, 10}},
    {kBit0Clear, Control::Radio, "バックフィードなし", {120, 68, 100, 10}, 1},
    {kBit0Set, Control::Radio, "バックフィードあり", {120, 82, 100, 10}, 1},
    {kBit1Clear, Control::Radio, "ギャップセンサー", {120, 100, 100, 10}, 2},
    {kBit1Set, Control::Radio, "マークセンサー", {120, 114, 100, 10}, 2},
    {kBits89None, Control::Radio, "指定なし", {230, 68, 100, 10}, 3},
    {kBit8, Control::Radio, "先頭で排出", {230, 82, 100, 10}, 3},
    {kBit9, Control::Radio, "最後で排出", {230, 96, 100, 10}, 3},
    {kBit10Clear, Control::Radio, "外部カッター", {230, 114, 100, 10}, 4},
    {kBit10Set, Control::Radio, "内部カッター", {230, 128, 100, 10}, 4},
    {kAnchor, Control::Label, "", {6, 180, 1, 1}},
    // Optional numbers A, B and C with their defaults.
    {20735, Control::Label, "カット位置", {6, 182, 70, 10}},
    {kOverride1, Control::Edit, "", {80, 180, 50, 12}},
    {20733, Control::Label, "既定値", {136, 182, 40, 10}},
    {kDefault1, Control::Label, "", {180, 182, 40, 10}},
    {20737, Control::Label, "(0.1 mm)", {226, 182, 50, 10}},
    {20736, Control::Label, "ギャップ位置", {6, 198, 70, 10}},
    {kOverride2, Control::Edit, "", {80, 196, 50, 12}},
    {20734, Control::Label, "既定値", {136, 198, 40, 10}},
    {kDefault2, Control::Label, "", {180, 198, 40, 10}},
    {kNumberBLabel, Control::Label, "マーク位置", {6, 214, 70, 10}},
    {kOverride3, Control::Edit, "", {80, 212, 50, 12}},
    {20740, Control::Label, "既定値", {136, 214, 40, 10}},
    {kDefault3, Control::Label, "", {180, 214, 40, 10}},
    // The QKD printers' items.
    {21101, Control::Group, "QKD", {6, 180, 328, 92}},
    {21102, Control::Radio, "標準", {12, 192, 60, 10}, 5},
    {21103, Control::Radio, "反転", {76, 192, 60, 10}, 5},
    {21104, Control::Radio, "剥離なし", {12, 206, 60, 10}, 6},
    {21105, Control::Radio, "剥離 1", {76, 206, 60, 10}, 6},
    {21106, Control::Radio, "剥離 2", {140, 206, 60, 10}, 6},
    {21107, Control::Radio, "剥離 3", {204, 206, 60, 10}, 6},
    {21112, Control::Label, "スリップ", {12, 222, 40, 10}},
    {21108, Control::Edit, "", {56, 220, 40, 12}},
    {21109, Control::Check, "部数を保持", {110, 222, 80, 10}},
    {21117, Control::Check, "マークなし", {196, 222, 70, 10}},
    {21118, Control::Check, "高速ステータス", {12, 238, 80, 10}},
    {21110, Control::Button, "読込", {196, 236, 60, 14}},
    {21111, Control::Button, "保存", {262, 236, 60, 14}},
    {21113, Control::Label, "", {12, 254, 1, 1}},
    {21114, Control::Label, "", {20, 254, 1, 1}},
    {21115, Control::Label, "", {28, 254, 1, 1}},
    {21116, Control::Label, "", {36, 254, 1, 1}},
    // The Windows printer of type 128.
    {21119, Control::Group, "Windows プリンタ", {6, 180, 328, 30}},
    {21120, Control::Label, "プリンタ名", {12, 194, 60, 10}},
    {kWinPrinter, Control::DropList, "", {76, 192, 250, 12}},
};
constexpr app::DialogTemplate kTemplate{"DIALOG_CONDITION", "印刷条件", {340, 300}, kRows};

pe::BuiltInState& engine()
{
    return print::builtInEngine();
}

PrintCondition& current()
{
    return engine().condition;
}

PrintCondition toEngine(const labelformat::PrintConditionBytes& c)
{
    PrintCondition e{};
    const std::string bytes = labelformat::encodeCondition(c);
    std::memcpy(static_cast<void*>(&e), bytes.data(), sizeof e);
    return e;
}

labelformat::PrintConditionBytes fromEngine(const PrintCondition& e)
{
    return labelformat::decodeCondition(std::string_view(reinterpret_cast<const char*>(&e), sizeof e));
}

class Dialog {
public:
    Dialog(QWidget* owner, ConditionSeams& seams) : dialog_(owner), seams_(seams)
    {
        app::buildDialog(dialog_, kTemplate, [this](int id) { command(id); });
        headerBytes_ = labelformat::encodeHeader(seams_.header);
    }

    int run()
    {
        start();
        return seams_.exec(dialog_) == QDialog::Accepted ? 1 : 0;
    }

private:
    QWidget* w() { return &dialog_; }

    const pe::PrinterPlugIn* selectedPlugIn()
    {
        const int line = ui::comboSelection(w(), kPrinter).value_or(-1);
        if (line < 0 || line >= static_cast<int>(lines_.size()) || lines_[line].plugIn < 0) return nullptr;
        return &list_.plugIns()[static_cast<std::size_t>(lines_[line].plugIn)];
    }
    const pe::PrinterPlugIn* plugInOfType(std::uint16_t type)
    {
        for (const pe::PrinterPlugIn& p : list_.plugIns())
            if (p.bound() && p.servesType(type)) return &p;
        return nullptr;
    }
    Offers offers(std::uint16_t type)
    {
        const pe::PrinterPlugIn* p = selectedPlugIn();
        return {pe::QueryCondItem21FnBL(type, p) != 0, pe::QueryCondItem22FnBL(type, p) != 0};
    }

    ControlStates read()
    {
        ControlStates s;
        for (const ControlRow& row : kRows)
            if (row.id)
                s[row.id] = {ui::itemEnabled(w(), row.id).value_or(true), ui::itemChecked(w(), row.id).value_or(false)};
        return s;
    }
    void write(const ControlStates& s)
    {
        for (const auto& [id, state] : s.all()) {
            ui::enableItem(w(), id, state.enabled);
            if (ui::itemChecked(w(), id).has_value()) ui::checkItem(w(), id, state.checked);
        }
    }
    template <typename Rule>
    void applyRule(Rule rule)
    {
        ControlStates s = read();
        rule(s);
        write(s);
    }

    void loadPrinterData(std::uint16_t type, const pe::PrinterPlugIn* p)
    {
        YvPrPrintData& d = engine().printData;
        d.type = type;
        d.printerNo = current().printerNo;
        if (p && p->entries.YvPrGetPrintData) {
            p->entries.YvPrGetPrintData(d.printerNo, &d);
        } else if (type < 256) {
            pe::LoadPrinterDataFnV(&d);
            pe::LoadMaintenanceParamFnV(type, d.printerNo);
        }
    }

    void fillWinPrinters()
    {
        if (winPrintersFilled_) return;
        winPrintersFilled_ = true;
        pe::FillWinPrinterListFnSL(w());
    }

    void selectWinPrinter()
    {
        auto* combo = qobject_cast<QComboBox*>(ui::dialogItem(w(), kWinPrinter));
        if (!combo) return;
        const std::string kept(seams_.header.printerName,
                               strnlen(seams_.header.printerName, sizeof seams_.header.printerName));
        int line = 0;
        for (int i = 0; i < combo->count() && !kept.empty(); ++i)
            if (combo->itemText(i).toStdString().rfind(platform::text::utf8(kept), 0) == 0) {
                line = i;
                break;
            }
        if (combo->count()) combo->setCurrentIndex(line);
    }

    void showNumbers(std::uint16_t type)
    {
        const Offers o = offers(type);
        const pe::PortPrinterParams& m = engine().portParams;
        const auto show = [&](int id, bool offered, int position) {
            ui::setItemText(w(), id, offered ? std::to_string(m.at(position)) : "");
        };
        show(kDefault1, o.numberA, pe::kParamPosition9);
        show(kDefault2, o.numbersBC, pe::kParamPosition5);
        show(kDefault3, o.numbersBC, pe::kParamPosition6);
    }

    void start()
    {
        filling_ = true;
        list_.scan(conditionPlugInFolder());
        std::uint16_t offered[pe::kMostOfferedTypes];
        const std::uint16_t count = pe::LoadPrinterTypeListFnSW(offered);
        lines_ = printerLines(offeredTypes(std::vector<std::uint16_t>(offered, offered + count), list_.types()), list_);
        auto* printers = qobject_cast<QComboBox*>(ui::dialogItem(w(), kPrinter));
        for (const PrinterLine& l : lines_) printers->addItem(QString::fromStdString(l.text));
        PrintCondition& c = current();
        int line = lineOfType(lines_, c.type);
        if (line < 0 && !lines_.empty()) {
            // The format's type is offered by nobody here: the first
            // plug-in model, else the first listed type, with its defaults.
            const bool anyModel = list_.modelCount() > 0;
            line = 0;
            if (anyModel) {
                for (std::size_t i = 0; i < lines_.size(); ++i)
                    if (lines_[i].plugIn >= 0) {
                        line = static_cast<int>(i);
                        break;
                    }
            }
            c.type = lines_[static_cast<std::size_t>(line)].type;
            if (c.printerNo < 1 || c.printerNo > 8) c.printerNo = 1;
            printers->setCurrentIndex(line);
            loadPrinterData(c.type, selectedPlugIn());
            pe::GetDefaultCondFnSL(c.type, c.printerNo, selectedPlugIn(), &c);
        }
        printers->setCurrentIndex(line);
        if (c.printerNo < 1 || c.printerNo > 8) c.printerNo = 1;
        auto* numbers = qobject_cast<QComboBox*>(ui::dialogItem(w(), kPrinterNo));
        for (int n = 1; n <= 8; ++n) numbers->addItem(QString::number(n));
        numbers->setCurrentIndex(c.printerNo - 1);
        if (c.type == 128) {
            fillWinPrinters();
            selectWinPrinter();
        }
        ui::enableItem(w(), kWinPrinter, c.type == 128);
        applyRule([&](ControlStates& s) { enableByClass(s, c.type); });
        pe::SetCondDialogOptionsFnV(w(), &c, selectedPlugIn());
        showNumbers(c.type);
        applyRule([&](ControlStates& s) {
            startCouplings(s, c.type, offers(c.type));
            UpdateCondOptionsFnV(s, c.type, offers(c.type));
        });
        if (isQkdType(c.type)) pe::QKD3000_SetCondDlgControls(w(), c);
        pe::LayoutCondDialogFnSL(w(), c.type, &c, selectedPlugIn());
        filling_ = false;
        callBack(1, kInitDialog, 0);
    }

    void changeOfPrinterLine()
    {
        const int line = ui::comboSelection(w(), kPrinter).value_or(-1);
        if (line < 0 || line >= static_cast<int>(lines_.size())) return;
        PrintCondition& c = current();
        const std::uint16_t type = lines_[static_cast<std::size_t>(line)].type;
        if (type == c.type) return;
        const pe::PrinterPlugIn* p = selectedPlugIn();
        pe::LayoutCondDialogFnSL(w(), type, &c, p);
        ui::showItem(w(), kBit6, true);
        c.type = type;
        loadPrinterData(type, p);
        pe::GetDefaultCondFnSL(type, c.printerNo, p, &c);
        pe::SetCondDialogOptionsFnV(w(), &c, p);
        applyRule([&](ControlStates& s) { changeOfPrinter(s, type); });
        if (isWindowsDriverType(type)) c.override1 = c.override2 = 0;
        const Offers o = offers(type);
        const pe::PortPrinterParams& m = engine().portParams;
        const auto number = [&](int id, bool offered, std::uint16_t& field, int position) {
            field = offered ? static_cast<std::uint16_t>(m.at(position) + 1) : 0;
            ui::setItemText(w(), id, offered ? std::to_string(m.at(position)) : "");
        };
        number(kOverride1, o.numberA, c.override1, pe::kParamPosition9);
        number(kOverride2, o.numbersBC, c.override2, pe::kParamPosition5);
        number(kOverride3, o.numbersBC, c.override3, pe::kParamPosition6);
        showNumbers(type);
        if (type == 128) {
            fillWinPrinters();
            selectWinPrinter();
        }
        ui::enableItem(w(), kWinPrinter, type == 128);
        if (type == 128) ui::enableItem(w(), kSettings, true);
    }

    void printerNumber()
    {
        const int n = ui::comboSelection(w(), kPrinterNo).value_or(-1) + 1;
        PrintCondition& c = current();
        if (n < 1 || n == c.printerNo) return;
        c.printerNo = static_cast<std::uint8_t>(n);
        loadPrinterData(c.type, selectedPlugIn());
    }

    void settings()
    {
        const PrintCondition& c = current();
        if (const pe::PrinterPlugIn* p = selectedPlugIn(); p && p->entries.YvPrPrinterSetup) {
            void* bitmap = seams_.labelBitmap ? seams_.labelBitmap() : nullptr;
            YvPrJobInfo job{};
            pe::InitPrintJobInfoFnV(&job);
            job.labelBitmap = bitmap;
            p->entries.YvPrPrinterSetup(w(), c.printerNo, &job);
            if (bitmap && seams_.releaseBitmap) seams_.releaseBitmap(bitmap);
            return;
        }
        const std::uint16_t numberB = c.override2;
        if (seams_.printerSettings) {
            seams_.printerSettings(w(), c.type);
        } else {
            SettingsSeams settings{.messages = seams_.messages, .exec = seams_.exec};
            PrinterSettingsDialogFnBL(w(), c.type, seams_.header, settings);
        }
        // The maintenance may have tuned the defaults, and number B
        // follows them: OK reads the fields again.
        showNumbers(current().type);
        if (current().override2 != numberB && current().override2 != 0)
            ui::setItemText(w(), kOverride2, std::to_string(current().override2 - 1));
    }

    pe::PrinterPlugIn* plugInArray() { return list_.plugIns().empty() ? nullptr : list_.plugIns().data(); }
    std::int32_t plugInCount() { return static_cast<std::int32_t>(list_.plugIns().size()); }
    std::int32_t item() { return ui::comboSelection(w(), kPrinter).value_or(-1); }

    void applyToFolder()
    {
        if (!seams_.askFolder) return;
        const std::optional<std::filesystem::path> folder = seams_.askFolder();
        if (!folder) return;
        PrintCondition copy = current();
        char name[labelformat::kPrinterNameField] = {};
        std::memcpy(name, seams_.header.printerName, sizeof name);
        if (!pe::ReadCondDialogFnSW(w(), &copy, name, 1, plugInCount(), item(), plugInArray())) return;
        const int changed = applyConditionToFolder(*folder, fromEngine(copy), name, seams_.messages);
        seams_.messages.confirm(kMsgFolderDone, std::to_string(changed), 0);
    }

    void ok()
    {
        PrintCondition chosen = current();
        char name[labelformat::kPrinterNameField] = {};
        std::memcpy(name, seams_.header.printerName, sizeof name);
        if (!pe::ReadCondDialogFnSW(w(), &chosen, name, 0, plugInCount(), item(), plugInArray())) return;
        pe::PrinterPlugIn& bound = engine().plugIn;
        const int line = item();
        const PrinterLine* l = line >= 0 && line < static_cast<int>(lines_.size()) ? &lines_[line] : nullptr;
        if (!l || l->plugIn < 0) {
            pe::FreePrinterPlugInFnBL(&bound);
            bound = pe::PrinterPlugIn{};
        } else {
            const std::size_t model = static_cast<std::size_t>(l->model);
            const bool keep = bound.bound() && model < bound.models.size() && bound.models[model].typeId == l->type;
            if (!keep) {
                pe::FreePrinterPlugInFnBL(&bound);
                bound = list_.take(static_cast<std::size_t>(l->plugIn));
                if (bound.entries.YvPrGetPrintData)
                    bound.entries.YvPrGetPrintData(chosen.printerNo, &engine().printData);
            }
        }
        current() = chosen;
        if (chosen.type == 128) std::memcpy(seams_.header.printerName, name, sizeof name);
        dialog_.accept();
    }

    // The plug-in's part: phase 0 before a command is handled (true: it
    // handled it), phase 1 after every message.
    bool callBack(std::uint32_t phase, std::uint32_t message, int id)
    {
        const pe::PrinterPlugIn* p = phase == 0 ? selectedPlugIn() : plugInOfType(current().type);
        if (!p || !p->entries.YvPrCondDlgCB) return false;
        struct Record {
            std::uint32_t phase, result;
            const void* header;
            PrintCondition* condition;
        } record{phase, 0, headerBytes_.data(), &current()};
        return p->entries.YvPrCondDlgCB(w(), message, static_cast<std::uint32_t>(id), 0, &record) != 0;
    }

    void command(int id)
    {
        if (filling_) return;
        if (id == kPrinter) {
            changeOfPrinterLine();
            afterOptions(id);
            callBack(1, kCommand, id);
            return;
        }
        if (callBack(0, kCommand, id)) return;
        const PrintCondition& c = current();
        if (!(isQkdType(c.type) && pe::QKD3000_CondDlgCommand(w(), id))) handle(id);
        if (id != app::kIdOk && id != app::kIdCancel) callBack(1, kCommand, id);
    }

    void handle(int id)
    {
        const std::uint16_t type = current().type;
        switch (id) {
            case kPrinterNo:
                printerNumber();
                break;
            case kBit0Clear:
            case kBit0Set:
            case kBit2:
            case kPeel:
            case kBit5:
                applyRule([&](ControlStates& s) { optionCommand(s, id, type, offers(type)); });
                break;
            case kSettings:
                settings();
                break;
            case kApplyToFolder:
                applyToFolder();
                break;
            case app::kIdHelp:
                if (seams_.showHelp) seams_.showHelp(kHelpContext);
                break;
            case app::kIdOk:
                ok();
                break;
            case app::kIdCancel:
                dialog_.reject();
                break;
            default:
                break;
        }
        afterOptions(id);
    }

    void afterOptions(int id)
    {
        if (!updatesOptions(id)) return;
        const std::uint16_t type = current().type;
        applyRule([&](ControlStates& s) { UpdateCondOptionsFnV(s, type, offers(type)); });
    }

    QDialog dialog_;
    ConditionSeams& seams_;
    PlugInList list_;
    std::vector<PrinterLine> lines_;
    std::string headerBytes_;
    bool filling_ = false, winPrintersFilled_ = false;
};

void openPrinter(ConditionSeams& seams, std::uint16_t type, bool accepted)
{
    if (seams.openPrinter) return seams.openPrinter(type, accepted);
    pe::InitPrintDeviceFnSW(engine().printData);
}

}  // namespace

std::filesystem::path conditionPlugInFolder()
{
    return pe::plugInFolder();
}

std::int32_t CondDialogFnSL(QWidget* owner, labelformat::PrintConditionBytes& condition, ConditionSeams& seams)
{
    const PrintCondition saved = current();
    current() = toEngine(condition);
    int result = 0;
    {
        Dialog dialog(owner, seams);
        result = dialog.run();
    }
    if (result != 0 && seams.colourOutput) seams.colourOutput(pe::IsColorOutputFnB(current().type) != 0);
    if (result == 1) {
        engine().printData.type = current().type;
        engine().printData.printerNo = current().printerNo;
        pe::SavePrintCondFnV(&current());
        condition = fromEngine(current());
        openPrinter(seams, current().type, true);
        return 1;
    }
    current() = saved;
    pe::PrinterPlugIn& bound = engine().plugIn;
    if (bound.bound() && !bound.servesType(saved.type)) {
        pe::FreePrinterPlugInFnBL(&bound);
        bound = pe::PrinterPlugIn{};
        pe::FindPrinterPlugInFnBL(saved.type, &bound);
    }
    engine().printData.type = saved.type;
    engine().printData.printerNo = saved.printerNo;
    // Nothing was chosen: the printer is not opened again, so that a
    // printer missing here says nothing until the user prints on it.
    return 0;
}

}  // namespace designer::condition
