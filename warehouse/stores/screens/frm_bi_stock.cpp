#include "warehouse/stores/screens/frm_bi_stock.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/stores/cell_generation.h"
#include "warehouse/stores/stock_entry.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/text.h"
#include "warehouse/values/warehouse_codes.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <memory>

namespace stores::screens {
namespace {

namespace ui = platform::ui;
namespace codes = values::warehouse;
using kit::ControlKind;
using kit::EditMode;
using platform::vb::Trim;

constexpr int kWidth = 9240, kHeight = 7680;
constexpr int kRowTop = 180, kRowHeight = 400, kLabelWidth = 1860, kBoxLeftGap = 1920;
constexpr int kLeftColumn = 120, kRightColumn = 4680;

enum class Keys { Any, Integer, Decimal };
using stores::Leave;

struct Box {
    const char* name;
    const char* label;
    int column;  // of the list row
    int limit;
    Keys keys;
    Leave leave;
    bool structure;   // locked once the warehouse exists
    bool blankToAdd;  // blank when the dialog opens to add
    bool required;
    bool right;  // the right column of the dialog
};

// The boxes in screen order; the start bank is kept but never shown.
constexpr std::array<Box, 11> kBoxes = {{
    {"edt_No", "倉庫番号：", 1, 2, Keys::Integer, Leave::Code, true, false, true, false},
    {"edt_Name", "倉庫名称：", 2, 20, Keys::Any, Leave::None, false, false, false, false},
    {"edt_MaxBank", "最大棚数：", 5, 2, Keys::Integer, Leave::PadThenCheck, true, true, true, false},
    {"edt_MaxLevel", "最大段数：", 7, 2, Keys::Integer, Leave::PadThenCheck, true, true, true, false},
    {"edt_MaxBay", "最大列数：", 6, 1, Keys::Integer, Leave::PadIfVertical, true, true, true, false},
    {"edt_MaxMix", "最大仕切数：", 8, 1, Keys::Integer, Leave::Check, true, true, true, false},
    {"edt_Length", "セル長さ：", 10, 8, Keys::Decimal, Leave::Check, true, true, false, true},
    {"edt_Height", "セル高さ：", 11, 8, Keys::Decimal, Leave::Check, true, true, false, true},
    {"edt_Width", "セル幅：", 12, 8, Keys::Decimal, Leave::Check, true, true, false, true},
    {"edt_MaxWeight", "セル最大支え重量：", 13, 8, Keys::Decimal, Leave::Check, true, true, false, true},
    {"edt_StartNo", "開始棚番号：", 4, 2, Keys::Integer, Leave::PadThenCheck, true, false, false, false},
}};
constexpr std::size_t kShownBoxes = 10;  // the start bank stays hidden
// The number boxes (by their row of kBoxes) and the record's members.
constexpr std::pair<std::size_t, std::int16_t Cls_Stock::*> kWholeBoxes[] = {
    {2, &Cls_Stock::MaxBank}, {3, &Cls_Stock::MaxLevel}, {4, &Cls_Stock::MaxBay}, {5, &Cls_Stock::Maxmix}};
constexpr std::pair<std::size_t, double Cls_Stock::*> kDecimalBoxes[] = {
    {6, &Cls_Stock::Length}, {7, &Cls_Stock::Height}, {8, &Cls_Stock::Width}, {9, &Cls_Stock::MaxWeight}};

// How a list's item is compared with the row for the change test.
enum class Compare { Code, Word, GoodsWord };

struct List {
    const char* name;
    const char* label;
    const char* items;  // null: the kinds of goods of the plant
    bool blankFirst;
    const char* colon;
    int codeColumn;  // loaded from (and written to) the row
    int wordColumn;  // written to, and the change test's column by word
    Compare compare;
    bool structure;
    bool right;
};

const std::array<List, 8> kLists = {{
    {"cmb_Type", "倉庫種類：", codes::kTypeItems, true, "：", 14, 3, Compare::Code, true, false},
    {"cmb_GoodsType", "管理対象：", nullptr, false, ":", -1, 30, Compare::GoodsWord, true, false},
    {"cmb_WeightUnit", "重量単位：", codes::kWeightUnitItems, true, "：", 15, 9, Compare::Code, true, false},
    {"cmb_FifoFlg", "出庫順：", codes::kPickingItems, false, ":", 28, 25, Compare::Word, false, true},
    {"cmb_MixFlg", "混載区分：", codes::kMixingItems, false, ":", 29, 26, Compare::Word, true, true},
    {"cmb_TanaFlg", "ﾛｹｰｼｮﾝ区分：", codes::kLocationItems, false, ":", 27, 24, Compare::Word, true, true},
    {"Cmb_InSet", "入庫作業方式：", codes::kHandlingUnitItems, true, "：", 22, 18, Compare::Word, false, true},
    {"Cmb_OutSet", "出庫作業方式：", codes::kHandlingUnitItems, true, "：", 23, 19, Compare::Word, false, true},
}};

const char* const kCallOptions[] = {"指示明細順", "部品コード順", "棚番号順", "PDA呼出順"};

std::vector<std::string> itemsOf(const List& l)
{
    return kit::FieldWalkDialog::listItems(l.items ? l.items : codes::GoodsKindItems());
}

// A list item's code: before a full-width colon, else its first character.
std::string listCode(const List& l, const std::string& item)
{
    return l.colon == std::string_view("：") ? kit::FieldWalkDialog::codeOf(item, l.colon) : item.substr(0, 1);
}

bool numeric(const std::string& text)
{
    return platform::vb::IsNumeric(text);
}

}  // namespace

// The dialog's controls, bound once when it is built: a name its table
// lacks fails there.
struct Frm_BI_Stock::Controls {
    explicit Controls(const kit::ControlMap& m);
    QLineEdit& box(const Box& b) const { return *boxes.at(static_cast<std::size_t>(&b - kBoxes.data())); }
    QComboBox& list(const List& l) const { return *lists.at(static_cast<std::size_t>(&l - kLists.data())); }

    QLineEdit &no, &name, &maxBank, &maxLevel, &maxBay, &maxMix, &length, &height, &width, &maxWeight, &startNo;
    QComboBox &type, &goodsType, &weightUnit, &fifo, &mix, &tana, &inSet, &outSet;
    QLabel& panMsg;
    QProgressBar& pb;
    QPushButton& confirm;
    std::array<QRadioButton*, 4> optIn{}, optOut{};
    // Per row of kBoxes and kLists.
    std::array<QLineEdit*, kBoxes.size()> boxes{};
    std::array<QComboBox*, kLists.size()> lists{};
    // The boxes of a failed dimension check, by its field.
    std::array<QLineEdit*, 5> dimensions() const { return {&maxBank, &maxBay, &maxLevel, &maxMix, &maxWeight}; }
};

Frm_BI_Stock::Controls::Controls(const kit::ControlMap& m)
    : no(m.get<QLineEdit>("edt_No")), name(m.get<QLineEdit>("edt_Name")), maxBank(m.get<QLineEdit>("edt_MaxBank")),
      maxLevel(m.get<QLineEdit>("edt_MaxLevel")), maxBay(m.get<QLineEdit>("edt_MaxBay")),
      maxMix(m.get<QLineEdit>("edt_MaxMix")), length(m.get<QLineEdit>("edt_Length")),
      height(m.get<QLineEdit>("edt_Height")), width(m.get<QLineEdit>("edt_Width")),
      maxWeight(m.get<QLineEdit>("edt_MaxWeight")), startNo(m.get<QLineEdit>("edt_StartNo")),
      type(m.get<QComboBox>("cmb_Type")), goodsType(m.get<QComboBox>("cmb_GoodsType")),
      weightUnit(m.get<QComboBox>("cmb_WeightUnit")), fifo(m.get<QComboBox>("cmb_FifoFlg")),
      mix(m.get<QComboBox>("cmb_MixFlg")), tana(m.get<QComboBox>("cmb_TanaFlg")), inSet(m.get<QComboBox>("Cmb_InSet")),
      outSet(m.get<QComboBox>("Cmb_OutSet")), panMsg(m.get<QLabel>("Pan_Msg")), pb(m.get<QProgressBar>("pb")),
      confirm(m.get<QPushButton>("SCmd_Confirm"))
{
    for (int i = 0; i < 4; ++i) {
        optIn.at(i) = &m.get<QRadioButton>("Opt_In" + std::to_string(i));
        optOut.at(i) = &m.get<QRadioButton>("Opt_Out" + std::to_string(i));
    }
    for (const Box& b : kBoxes) boxes.at(static_cast<std::size_t>(&b - kBoxes.data())) = &m.get<QLineEdit>(b.name);
    for (const List& l : kLists) lists.at(static_cast<std::size_t>(&l - kLists.data())) = &m.get<QComboBox>(l.name);
}

Frm_BI_Stock::Frm_BI_Stock(kit::MasterListScreen& list, EditMode mode)
    : FieldWalkDialog(list, list.vsFG(), mode, {"Frm_BI_Stock", "【倉庫】登録・修正", kWidth, kHeight}), list_(list)
{
    buildControls();
    new ui::FocusHighlight(this);
    kit::FormLayout(*this);

    ui::FlexGrid& g = list_.vsFG();
    nextButton().setEnabled(current() < g.rows() - 1);
    beforeButton().setEnabled(g.rows() > 1);
    fillFromRow();
    c().confirm.setEnabled(false);
    SetStructureFieldsEnabled(Trim(c().no.text().toStdString()).empty());
    kit::SwitchTimer(false);
}

Frm_BI_Stock::~Frm_BI_Stock() = default;

void Frm_BI_Stock::buildControls()
{
    int top[2] = {kRowTop, kRowTop};
    const auto label = [&](const char* name, const char* caption, bool right, bool required) {
        const int left = right ? kRightColumn : kLeftColumn;
        const int y = top[right ? 1 : 0];
        addCaption(name, caption, {left, y + 30, kLabelWidth, 300}, required, "lblRequired_",
                   {left - 120, y + 30, 120, 300});
        return kit::TwipsRect{left + kBoxLeftGap, y, 2500, 330};
    };
    const auto place = [&](const char* name, bool right) {
        for (std::size_t i = 0; i < kShownBoxes; ++i) {
            const Box& b = kBoxes[i];
            if (name != std::string_view(b.name)) continue;
            kit::TwipsRect r = label(b.name, b.label, b.right, b.required);
            r.width = b.limit * 120 + 240;
            rows_.push_back({.kind = ControlKind::TextBox, .name = b.name, .rect = r, .limit = b.limit});
        }
        for (const List& l : kLists)
            if (name == std::string_view(l.name))
                rows_.push_back({.kind = ControlKind::ListCombo,
                                 .name = l.name,
                                 .rect = label(l.name, l.label, l.right, !l.blankFirst || l.structure)});
        top[right ? 1 : 0] += kRowHeight;
    };
    for (const char* name : {"edt_No", "edt_Name", "cmb_Type", "cmb_GoodsType", "edt_MaxBank", "edt_MaxLevel",
                             "edt_MaxBay", "edt_MaxMix", "cmb_WeightUnit"})
        place(name, false);
    for (const char* name : {"cmb_FifoFlg", "cmb_MixFlg", "cmb_TanaFlg", "edt_Length", "edt_Height", "edt_Width",
                             "edt_MaxWeight", "Cmb_InSet", "Cmb_OutSet"})
        place(name, true);
    const Box& start = kBoxes.back();
    rows_.push_back({.kind = ControlKind::TextBox,
                     .name = start.name,
                     .rect = {0, 0, 600, 330},
                     .limit = start.limit,
                     .start = kit::StartState::Hidden});

    int frameTop = std::max(top[0], top[1]) + 120;
    for (const auto& [frame, caption, prefix, left] :
         {std::tuple{"Fra_In", "入庫指示呼出順序：", "Opt_In", kLeftColumn},
          std::tuple{"Fra_Out", "出庫指示呼出順序：", "Opt_Out", kRightColumn}}) {
        rows_.push_back({.kind = ControlKind::Label,
                         .name = keep(std::string("lbl_") + frame),
                         .caption = caption,
                         .rect = {left, frameTop, 3000, 300}});
        rows_.push_back({.kind = ControlKind::Panel, .name = frame, .rect = {left, frameTop + 300, 4300, 780}});
        for (int i = 0; i < 4; ++i)
            rows_.push_back({.kind = ControlKind::Option,
                             .name = keep(std::string(prefix) + std::to_string(i)),
                             .caption = kCallOptions[i],
                             .rect = {60 + (i % 2) * 2100, 60 + (i / 2) * 340, 2040, 300},
                             .parent = frame});
    }
    frameTop += 1200;
    rows_.push_back({.kind = ControlKind::Label,
                     .name = "Pan_Msg",
                     .caption = "棚データ生成中．．．",
                     .rect = {kLeftColumn, frameTop, 3000, 300},
                     .start = kit::StartState::Hidden});
    rows_.push_back({.kind = ControlKind::Progress,
                     .name = "pb",
                     .rect = {kLeftColumn + 3000, frameTop, 5600, 300},
                     .start = kit::StartState::Hidden});
    buildRows();
    ui_ = std::make_unique<Controls>(controls_);

    for (const Box& b : kBoxes) {
        QLineEdit& box = c().box(b);
        // Every point passes; a second one is caught when the box is left.
        if (b.keys != Keys::Any) numberKeys(box, b.keys == Keys::Decimal, b.keys == Keys::Integer);
        if (b.leave != Leave::None) box.installEventFilter(this);
        connect(&box, &QLineEdit::textChanged, this, [this] { RefreshConfirmButton(); });
    }
    for (const List& l : kLists) {
        QComboBox& combo = c().list(l);
        if (l.blankFirst) combo.addItem(QString());
        for (const std::string& item : itemsOf(l)) combo.addItem(kit::qs(item));
        connect(&combo, &QComboBox::currentIndexChanged, this, [this, &l] {
            RefreshConfirmButton();
            if (&l == &kLists[0] && !filling_ && mode_ == EditMode::Add) applyTypeRule();
        });
    }
    for (const auto* options : {&c().optIn, &c().optOut}) {
        options->front()->setChecked(true);
        for (QRadioButton* option : *options)
            connect(option, &QRadioButton::toggled, this, [this] { RefreshConfirmButton(); });
    }
}

std::string Frm_BI_Stock::typeCode() const
{
    return codeOf(c().type.currentText().toStdString(), "：");
}

void Frm_BI_Stock::fillFromRow()
{
    filling_ = true;
    for (const Box& b : kBoxes) {
        const bool blank = b.blankToAdd && mode_ == EditMode::Add;
        c().box(b).setText(blank ? QString() : kit::qs(rowText(b.column)));
    }
    for (const List& l : kLists) {
        QComboBox& combo = c().list(l);
        if (l.compare == Compare::GoodsWord) {
            // By its word; a row of another word keeps the list unchosen.
            const std::string word = rowText(l.wordColumn);
            const std::vector<std::string> items = itemsOf(l);
            combo.setCurrentIndex(-1);
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i].substr(2) == word) combo.setCurrentIndex(static_cast<int>(i));
            continue;
        }
        kit::FindComboItem(combo, rowText(l.codeColumn), true);
    }
    ShowCallOut(rowText(20), rowText(21));
    filling_ = false;
    if (mode_ == EditMode::Add) applyTypeRule();
    RefreshConfirmButton();
}

void Frm_BI_Stock::clearFields()
{
    filling_ = true;
    for (QLineEdit* box : c().boxes) box->clear();
    for (const List& l : kLists)
        if (l.compare != Compare::GoodsWord) c().list(l).setCurrentIndex(0);
    ShowCallOut("1", "1");
    filling_ = false;
    applyTypeRule();
}

void Frm_BI_Stock::applyTypeRule()
{
    const TypeRule* rule = TypeRuleOf(typeCode());
    if (!rule) return;
    const bool wasFilling = filling_;
    filling_ = true;
    const std::pair<QLineEdit*, const RackDimension*> dims[] = {{&c().maxBank, &rule->bank},
                                                                {&c().maxBay, &rule->bay},
                                                                {&c().maxLevel, &rule->level},
                                                                {&c().maxMix, &rule->mix}};
    for (const auto& [box, d] : dims) {
        box->setText(d->value ? kit::qs(d->value) : QString());
        box->setEnabled(!d->locked);
    }
    c().maxBay.setMaxLength(rule->bayDigits);
    auto& start = c().startNo;
    start.setEnabled(!rule->startLocked);
    if (rule->startWhenBlank && Trim(start.text().toStdString()).empty()) start.setText(kit::qs(rule->startWhenBlank));
    filling_ = wasFilling;
    RefreshConfirmButton();
}

bool Frm_BI_Stock::IsModified() const
{
    // The shown boxes by their text; the lists by their code or word.
    for (std::size_t i = 0; i < kShownBoxes; ++i)
        if (c().boxes[i]->text().toStdString() != rowText(kBoxes[i].column)) return true;
    for (const List& l : kLists) {
        if (l.compare == Compare::GoodsWord) continue;
        const std::string item = c().list(l).currentText().toStdString();
        const bool byCode = l.compare == Compare::Code;
        if ((byCode ? codeOf(item, l.colon) : wordOf(item, l.colon)) != rowText(byCode ? l.codeColumn : l.wordColumn))
            return true;
    }
    if (mode_ != EditMode::Modify) return false;
    const std::string callOut = BuildCallOut();
    if (callOut.substr(0, 1) != rowText(20) || callOut.substr(1, 1) != rowText(21)) return true;
    const std::string goods = c().goodsType.currentText().toStdString();
    return (goods.size() > 2 ? goods.substr(2) : std::string()) != rowText(30);
}

void Frm_BI_Stock::RefreshConfirmButton()
{
    if (filling_) return;
    c().confirm.setEnabled(IsModified());
}

void Frm_BI_Stock::SetStructureFieldsEnabled(bool enabled)
{
    for (const Box& b : kBoxes)
        if (b.structure) c().box(b).setEnabled(enabled);
    for (const List& l : kLists)
        if (l.structure) c().list(l).setEnabled(enabled);
}

std::string Frm_BI_Stock::BuildCallOut() const
{
    std::string code;
    for (const auto* options : {&c().optIn, &c().optOut})
        for (int i = 0; i < 4; ++i)
            if (options->at(i)->isChecked()) code += char('1' + i);
    return code;
}

void Frm_BI_Stock::ShowCallOut(const std::string& in, const std::string& out)
{
    for (const auto& [options, code] : {std::pair{&c().optIn, &in}, std::pair{&c().optOut, &out}}) {
        const std::string given = Trim(*code);
        const int option = given.empty()                                                   ? 0
                           : (given.size() == 1 && given[0] >= '1' && given[0] <= '4') ? given[0] - '1'
                                                                                           : -1;
        if (option >= 0) options->at(option)->setChecked(true);
    }
}

bool Frm_BI_Stock::checkFields()
{
    const auto chosen = [this](const QComboBox& combo) {
        const List& l = kLists.at(static_cast<std::size_t>(
            std::find(c().lists.begin(), c().lists.end(), &combo) - c().lists.begin()));
        const std::string item = combo.currentText().toStdString();
        return combo.currentIndex() < 0 || item.empty() ? std::string() : listCode(l, item);
    };
    const Controls& u = c();
    if (Trim(text(u.no)).empty()) return refuse(&u.no, kit::kRequired);
    if (!numeric(text(u.no))) return refuse(&u.no, kit::kDigitsOnly, true, true);
    for (QComboBox* list : {&u.type, &u.goodsType, &u.tana, &u.fifo, &u.mix})
        if (chosen(*list).empty()) return refuse(list, kit::kRequired);
    const std::string type = typeCode();
    const DimensionTexts dims{text(u.maxBank), text(u.maxBay), text(u.maxLevel), text(u.maxMix)};
    const std::array<QLineEdit*, 5> dimensionBoxes = u.dimensions();
    if (const auto failed = CheckDimensions(type, dims))
        return refuse(dimensionBoxes.at(static_cast<std::size_t>(failed->field)), failed->message, true,
                      failed->box == CheckBox::Warning);
    if (chosen(u.weightUnit).empty()) return refuse(&u.weightUnit, kit::kRequired);
    for (QLineEdit* size : {&u.length, &u.height, &u.width, &u.maxWeight})
        if (!text(*size).empty() && !numeric(text(*size))) return refuse(size, kit::kDigitsOnly);
    // Only a new warehouse gets cells from its dimensions.
    if (c().maxWeight.isEnabled())
        if (const auto failed = CheckCellCount(type, dims))
            return refuse(dimensionBoxes.at(static_cast<std::size_t>(failed->field)), failed->message);
    return true;
}

void Frm_BI_Stock::copyToRecord()
{
    const auto item = [](const QComboBox& combo) { return combo.currentText().toStdString(); };
    stock_.StockNo = text(c().no);
    stock_.Name = Trim(text(c().name));
    stock_.StockType = typeCode();
    stock_.flag1 = std::to_string(std::max(0, c().goodsType.currentIndex()));
    for (const auto& [list, flag] : {std::pair{&c().tana, &Cls_Stock::CellFlag},
                                     {&c().fifo, &Cls_Stock::FIFOFlag},
                                     {&c().mix, &Cls_Stock::MixFlag}})
        stock_.*flag = static_cast<std::int16_t>(item(*list)[0] - '0');
    stock_.StartNo = NumberOf(text(c().startNo));
    for (const auto& [i, whole] : kWholeBoxes) stock_.*whole = WholeOf(text(*c().boxes[i]));
    for (const auto& [i, number] : kDecimalBoxes) stock_.*number = NumberOf(text(*c().boxes[i]));
    stock_.WeightUnit = codeOf(item(c().weightUnit), "：");
    const std::string in = codeOf(item(c().inSet), "："), out = codeOf(item(c().outSet), "：");
    stock_.InMode = in.empty() ? codes::kHandlingUnitNotSet : in;
    stock_.OutMode = out.empty() ? codes::kHandlingUnitNotSet : out;
    stock_.CallOut = BuildCallOut();
}

Frm_BI_Stock::SaveOutcome Frm_BI_Stock::write()
{
    if (!checkFields()) return SaveOutcome::FieldRefused;
    copyToRecord();
    std::int32_t rc = 0;
    if (mode_ == EditMode::Add) {
        c().panMsg.show();
        auto& bar = c().pb;
        bar.show();
        // The window's events run between the cells.
        runHeld([&] {
            kit::ProgressRun run(this);
            int shown = -1;
            rc = AddStockWithCells(stock_, [&](int percent) {
                if (percent == shown) return;
                shown = percent;
                bar.setValue(percent);
                run.step(percent, 100);
            });
        });
        bar.hide();
        c().panMsg.hide();
    } else {
        rc = stock_.Update();
    }
    // The record has shown why; the input stays for correction.
    if (rc < 1) return SaveOutcome::RecordRefused;
    list_.renumber();
    writeRow();
    ui::FlexGrid& g = list_.vsFG();
    if (mode_ == EditMode::Add) {
        g.setRows(g.rows() + 1);
        g.setRow(g.rows() - 1);
        clearFields();
        c().no.setFocus();
    }
    beforeButton().setEnabled(current() > 1);
    list_.setRowCommands();
    c().confirm.setEnabled(false);
    return SaveOutcome::Saved;
}

void Frm_BI_Stock::writeRow()
{
    ui::FlexGrid& g = list_.vsFG();
    const int r = current();
    const auto set = [&](int column, const std::string& text) { g.setCell(r, column, text); };
    set(1, stock_.StockNo);
    set(2, stock_.Name);
    set(4, std::to_string(static_cast<int>(stock_.StartNo)));
    for (const auto& [i, whole] : kWholeBoxes) set(kBoxes[i].column, std::to_string(stock_.*whole));
    for (const auto& [i, number] : kDecimalBoxes) set(kBoxes[i].column, NumberShown(stock_.*number));
    set(16, codes::CallOrderWord(stock_.CallOut.substr(0, 1)));
    set(17, codes::CallOrderWord(stock_.CallOut.substr(1, 1)));
    set(20, stock_.CallOut.substr(0, 1));
    set(21, stock_.CallOut.substr(1, 1));
    for (const List& l : kLists) {
        const std::string item = c().list(l).currentText().toStdString();
        if (l.compare == Compare::GoodsWord) {
            set(l.wordColumn, item.size() > 2 ? item.substr(2) : std::string());
            continue;
        }
        set(l.wordColumn, wordOf(item, l.colon));
        set(l.codeColumn, listCode(l, item));
    }
    set(18, codes::HandlingUnitWord(stock_.InMode));
    set(19, codes::HandlingUnitWord(stock_.OutMode));
    set(22, stock_.InMode);
    set(23, stock_.OutMode);
}

// Moving loads the record and leaves it at that: writing the list row's
// values back on every load would overwrite newer changes of other users.
// A new row's structure fields stay open whatever its type's rule locked.
void Frm_BI_Stock::fill(bool appending)
{
    fillFromRow();
    if (appending) SetStructureFieldsEnabled(true);
}

void Frm_BI_Stock::focusAfterMove()
{
    QLineEdit& name = c().name;
    if (Trim(c().no.text().toStdString()).empty()) {
        c().no.setFocus();
    } else {
        kit::HighlightText(name);
        name.setFocus();
    }
    c().confirm.setEnabled(false);
}

void Frm_BI_Stock::saveRefusedOnMove()
{
    if (mode_ == EditMode::Modify) c().name.setFocus();
}

// The test a box makes when it is left; false when it took the focus back.
bool Frm_BI_Stock::leaveCheck(QObject* watched)
{
    for (const Box& b : kBoxes) {
        QLineEdit& box = c().box(b);
        if (watched != &box) continue;
        const LeftBox left = LeaveBox(b.leave, box.text().toStdString(), typeCode() == "1");
        if (left.shown) box.setText(kit::qs(*left.shown));
        if (left.stands) return true;
        frame::WarningBox(kit::kDigitsOnly);
        box.setFocus();
        return false;
    }
    return true;
}

bool Frm_BI_Stock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !closing() && !leaving_) {
        leaving_ = true;
        leaveCheck(watched);
        leaving_ = false;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace stores::screens
