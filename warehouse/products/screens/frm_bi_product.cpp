// The product dialog: one product of the product list's current row at a
// time, its fields checked and saved through the product record and
// written back into the row, Before and Next walking the list's rows (Next
// past the last row starts a new product), a save on the new row preparing
// the next one with the class, unit, scale mode, place and quantities kept.
#include "warehouse/products/screens/product_screens.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/products/product_save.h"
#include "warehouse/records/record.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/lookups.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <array>
#include <cctype>

namespace products::screens {
namespace {

namespace ui = platform::ui;
using kit::ControlKind;
using kit::EditMode;
using platform::vb::Trim;

// Sizes here are in twips; they reach Qt through pixelsFromTwips or the TwipsRect of a control
// row.
constexpr int kDialogWidth = 9600, kDialogHeight = 5400;
// A field's row number times kRowHeight, added to kRowTop, gives its top: row 4 lies at 240 + 4 *
// 420 = 1920. Boxes are 330 high, so 90 twips stay free between two rows.
constexpr int kRowTop = 240, kRowHeight = 420, kLabelWidth = 1500, kBoxWidth = 2700;
constexpr const char* kDashes = "----------";
// The digit before the full-width colon is what copyToRecord cuts out and stores as Scale_Mode, so
// digit and colon must survive any change of the wording.
constexpr const char* kScaleModes[] = {"0：配合優先/個別計量", "1：配合優先/積増計量"};

// Chooses the control built for a field: text box, list combo or editable combo. Cell is the
// editable one and needs extra wiring for its typed text.
enum class Kind { Text, List, Cell };
// Chooses the key filter of a text box; None attaches no filter. Decimal also right-aligns the
// box.
enum class Keys { None, Code, Decimal };

// One entry of the field table. buildControls walks the table twice, first to lay out caption and
// control, then to wire them. A new field that is to be saved also needs a reference in Controls
// and its place in showRow, IsRowChanged, copyToRecord and writeRow.
struct ProductField {
    const char* name;
    const char* caption;      // finished products
    const char* semiCaption;  // semi-finished products (null: the same)
    Kind kind;
    const char* column;  // of the product table, for the box's byte limit
    int limit;           // when no column gives it
    Keys keys;
    bool marked;  // a red "*" before the caption
    // left is a shift in twips, row a line count: cmb_Stock with 4500 and 4 starts at 120 + 4500 =
    // 4620 across and 1920 down.
    int left, row;
};

// The fields in tab order.
// clang-format off
const std::array<ProductField, 11> kFields = {{
    {"edt_Code", "製品コード：", "半製品コード：", Kind::Text, "code", 0, Keys::Code, true, 0, 0},
    {"edt_symbol", "製品型式：", "半製品型式：", Kind::Text, "symbol", 0, Keys::None, false, 0, 1},
    {"edt_UnitName", "製品名称：", "半製品名称：", Kind::Text, "name", 0, Keys::None, false, 0, 2},
    {"cmb_product_class", "製品分類：", "半製品分類：", Kind::List, nullptr, 0, Keys::None, false, 0, 3},
    {"edt_Std_Value", "基準量：", nullptr, Kind::Text, nullptr, 8, Keys::Decimal, false, 0, 4},
    {"edt_Tare", "風袋量：", nullptr, Kind::Text, nullptr, 8, Keys::Decimal, false, 0, 5},
    {"Cmb_Unit", "単位：", nullptr, Kind::List, nullptr, 0, Keys::None, false, 0, 6},
    {"Cmb_ScaleMode", "計量方法：", nullptr, Kind::List, nullptr, 0, Keys::None, false, 0, 7},
    {"cmb_Stock", "倉庫：", nullptr, Kind::List, nullptr, 0, Keys::None, false, 4500, 4},
    {"cmb_Cell", "棚番：", nullptr, Kind::Cell, nullptr, 6, Keys::None, false, 4500, 5},
    {"edt_memo1", "備考：", nullptr, Kind::Text, "memo1", 0, Keys::None, false, 4500, 6},
}};
// clang-format on

std::string text(const QLineEdit& box)
{
    return box.text().toStdString();
}

std::string comboText(const QComboBox& combo)
{
    return combo.currentText().toStdString();
}

// The code of a "code：name" item; the dash item gives none.
std::string itemCode(const QComboBox& combo)
{
    // "12：Bolts" gives "12"; a first field made of dashes gives the empty code, which is then
    // saved as no class or no unit.
    const std::string code = Trim(frame::NthField(comboText(combo), 1, "："));
    return code.find('-') != std::string::npos ? std::string() : code;
}

// The name of the combo's item whose code is code; empty for none.
std::string nameOfCode(QComboBox& combo, const std::string& code)
{
    if (code.empty()) return {};
    // The search below may move the selection, so the index is remembered and put back, and the
    // blocker keeps those moves from reaching RefreshConfirmButton.
    const QSignalBlocker quiet(combo);
    const int at = combo.currentIndex();
    // The colon closes the code: "1：" is not the start of an item such as "10：Bolts".
    const int found = kit::FindComboItem(combo, code + "：", false);
    combo.setCurrentIndex(at);
    return found < 0 ? std::string() : Trim(values::ComboName(combo.itemText(found).toStdString()));
}

// Accepts letters, digits, hyphen and dot. An empty code passes, so write tests for that first.
// The loop variable is unsigned because std::isalnum is undefined for negative char values.
bool codeCharacters(const std::string& code)
{
    for (unsigned char ch : code)
        if (!std::isalnum(ch) && ch != '-' && ch != '.') return false;
    return true;
}

// A remark is one line: each CR a blank, each LF gone.
std::string oneLine(std::string memo)
{
    // For example "a\r\nb" comes out as "a b": the CR leaves the blank and the LF adds nothing.
    std::string out;
    for (char ch : memo)
        if (ch == '\r')
            out += ' ';
        else if (ch != '\n')
            out += ch;
    return out;
}

}  // namespace

// The dialog's controls, bound once when it is built.
struct Frm_BI_Product::Controls {
    // Looks the widgets up by name, so the map must already hold every control named here, the
    // command buttons included.
    explicit Controls(const kit::ControlMap& m)
        : code(m.get<QLineEdit>("edt_Code")),
          symbol(m.get<QLineEdit>("edt_symbol")),
          name(m.get<QLineEdit>("edt_UnitName")),
          stdValue(m.get<QLineEdit>("edt_Std_Value")),
          tare(m.get<QLineEdit>("edt_Tare")),
          memo(m.get<QLineEdit>("edt_memo1")),
          klass(m.get<QComboBox>("cmb_product_class")),
          unit(m.get<QComboBox>("Cmb_Unit")),
          scale(m.get<QComboBox>("Cmb_ScaleMode")),
          stock(m.get<QComboBox>("cmb_Stock")),
          cell(m.get<QComboBox>("cmb_Cell")),
          before(m.get<QPushButton>("SCmd_Before")),
          next(m.get<QPushButton>("SCmd_Next")),
          confirm(m.get<QPushButton>("SCmd_Confirm")),
          panel(m.get<QLabel>("Sspanel_image(0)")),
          image(m.get<QLabel>("Item_Image(0)")),
          imageName(m.get<QLineEdit>("edt_ImageName(0)"))
    {
    }
    // The members are references, so even a const Controls& lets showRow and write change the
    // widgets behind them.
    QLineEdit &code, &symbol, &name, &stdValue, &tare, &memo;
    QComboBox &klass, &unit, &scale, &stock, &cell;
    QPushButton &before, &next, &confirm;
    QLabel &panel, &image;
    QLineEdit& imageName;
};

Frm_BI_Product::Frm_BI_Product(kit::MasterListScreen& list, EditMode mode, std::int16_t kind)
    : RecordWalkDialog(list, list.vsFG(), mode), list_(list), kind_(kind)
{
    setObjectName("Frm_BI_Product");
    setWindowTitle(kit::qs(kind_ == 1 ? "【製品】登録・修正" : "【半製品】登録・修正"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(kit::qs(kit::face::kGothic));
    font.setPointSizeF(9);
    setFont(font);
    setFixedSize(ui::pixelsFromTwips(kDialogWidth), ui::pixelsFromTwips(kDialogHeight));
    // buildControls asks for the column widths of this table and fillCombos queries through the
    // same record, so the name has to be set before either runs.
    record_.TableName = kind_ == 1 ? "t_goods" : "t_semigoods";
    ui::WaitCursor wait;
    buildControls();
    new ui::FocusHighlight(this);
    fillCombos();
    ui::FlexGrid& g = grid();
    // rows() - 1 is the index of the last row: with 5 rows, Next is open on row 3 and closed on
    // row 4.
    nextButton().setEnabled(current() < g.rows() - 1);
    beforeButton().setEnabled(g.rows() > 1);
    keyFields(mode_ == EditMode::Add);
    showRow(mode_ == EditMode::Add);
    // showRow loads the boxes with filling_ set, so the change handlers have left the button
    // alone; it starts disabled and the first edit evaluates it.
    c().confirm.setEnabled(false);
    kit::SwitchTimer(false);
    // Takes code and model from the boxes, so it must come after showRow.
    LoadProductPicture();
}

Frm_BI_Product::~Frm_BI_Product()
{
    // Starts the timer that the constructor stopped, except when closing() already holds.
    if (!closing()) kit::SwitchTimer(true);
}

// The product list's editor hook takes the address of this button and of Next right after
// construction, so both must be bound by the end of the constructor.
QPushButton& Frm_BI_Product::beforeButton() const
{
    return c().before;
}

QPushButton& Frm_BI_Product::nextButton() const
{
    return c().next;
}

QPushButton& Frm_BI_Product::confirmButton() const
{
    return c().confirm;
}

// Describes all controls in rows_, has them built in one go, binds Controls to the result and only
// then connects signals and event filters.
void Frm_BI_Product::buildControls()
{
    // Stores a composed string in texts_ and hands out its c_str(). Such a pointer holds only
    // while the stored string is neither moved, changed nor destroyed, so texts_ must keep its
    // elements in place.
    const auto keep = [this](std::string s) { return texts_.emplace_back(std::move(s)).c_str(); };
    for (const ProductField& f : kFields) {
        const int left = 120 + f.left;
        const int top = kRowTop + f.row * kRowHeight;
        if (f.marked)
            rows_.push_back({.kind = ControlKind::Label,
                             .name = keep(std::string("lblMark_") + f.name),
                             .caption = "*",
                             .rect = {left, top + 30, 120, 300},
                             .style = "color: red"});
        rows_.push_back({.kind = ControlKind::Label,
                         .name = keep(std::string("lbl_") + f.name),
                         .caption = kind_ == 2 && f.semiCaption ? f.semiCaption : f.caption,
                         .rect = {left + 120, top + 30, kLabelWidth, 300},
                         .align = Qt::AlignRight | Qt::AlignVCenter});
        // A table column's byte width takes the place of the fixed limit. The control row below
        // passes the limit on for text boxes only; the cell combo gets its own through its line
        // edit further down.
        const int limit = f.column ? static_cast<int>(records::ColumnBytes(record_.TableName, f.column)) : f.limit;
        rows_.push_back({.kind = f.kind == Kind::Text   ? ControlKind::TextBox
                                 : f.kind == Kind::List ? ControlKind::ListCombo
                                                        : ControlKind::EditCombo,
                         .name = f.name,
                         .rect = {left + 120 + kLabelWidth, top, kBoxWidth, 330},
                         .limit = f.kind == Kind::Text ? limit : 0,
                         .align = f.keys == Keys::Decimal ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment{}});
    }
    // The picture panel at the right of the upper fields, its name below.
    const kit::TwipsRect picture = {kDialogWidth - 1560 - 360, kRowTop, 1560, 1560};
    rows_.push_back({.kind = ControlKind::Label,
                     .name = "Sspanel_image(0)",
                     .caption = kNoPicture,
                     .rect = picture,
                     .align = Qt::AlignCenter,
                     .style = "border: 2px inset gray"});
    // Shares the rectangle of the panel: this label carries the pixmap and takes the click, the
    // panel carries the border and the "no picture" text, and showPicture empties one when it
    // fills the other.
    rows_.push_back({.kind = ControlKind::Label, .name = "Item_Image(0)", .rect = picture, .align = Qt::AlignCenter});
    rows_.push_back({.kind = ControlKind::TextBox,
                     .name = "edt_ImageName(0)",
                     .rect = {picture.left, picture.top + picture.height + 60, picture.width, 270},
                     .limit = 32,
                     .align = Qt::AlignCenter,
                     .start = kit::StartState::Disabled,
                     .style = "background-color: #E0E0E0; border: none"});
    // The SCmd_ buttons that Controls looks up are not among the rows pushed above, so the command
    // rows must be in rows_ before BuildControls runs.
    addCommandRows(rows_, texts_, kDialogWidth, kDialogHeight);
    controls_ = kit::BuildControls(*this, rows_);
    ui_ = std::make_unique<Controls>(controls_);
    bindWalk(c().before, c().next, c().confirm);
    bindCommands(
        controls_, [this] { SCmd_Before_Click(); }, [this] { SCmd_Next_Click(); }, [this] { SCmd_Confirm_Click(); });

    for (const ProductField& f : kFields) {
        if (f.kind == Kind::Text) {
            // The byte limit is read from maxLength once, here; a later widening of maxLength in
            // showRow does not change the validator.
            auto& box = controls_.get<QLineEdit>(f.name);
            // Texts are held to their column's CP932 bytes.
            if (f.column) box.setValidator(new kit::ByteLimit(static_cast<std::size_t>(box.maxLength()), &box));
            if (f.keys == Keys::Code) kit::AttachKeyFilter(box, [](int ch) { return kit::CodeKeyFilterEx(ch, true); });
            if (f.keys == Keys::Decimal)
                kit::AttachKeyFilter(box, [](int ch) { return kit::NumericKeyFilter(ch, true, true, "", ""); });
            // textChanged also fires for setText and clear, which is why the loading code sets
            // filling_ around them.
            connect(&box, &QLineEdit::textChanged, this, [this] { RefreshConfirmButton(); });
            continue;
        }
        auto& combo = controls_.get<QComboBox>(f.name);
        if (f.kind == Kind::Cell) {
            // lineEdit() is null for a combo that is not editable, so this belongs in the Cell
            // branch only.
            combo.lineEdit()->setMaxLength(f.limit);
            combo.installEventFilter(this);
            // Typing into an editable combo need not change its index, so the text signal is
            // watched besides the index signal.
            connect(&combo, &QComboBox::editTextChanged, this, [this] { RefreshConfirmButton(); });
        }
        connect(&combo, &QComboBox::currentIndexChanged, this, [this] { RefreshConfirmButton(); });
    }
    // eventFilter handles focus loss for code and remark and the mouse click on the picture; the
    // cell combo got its filter in the loop above.
    c().code.installEventFilter(this);
    c().memo.installEventFilter(this);
    c().image.installEventFilter(this);
}

void Frm_BI_Product::fillCombos()
{
    // Adding items moves a combo's index and so fires the signals connected in buildControls;
    // filling_ makes RefreshConfirmButton ignore them.
    filling_ = true;
    kit::FillComboFromResult(c().klass, record_.InitCBData(0), true, true, 10);
    kit::FillComboFromResult(c().unit, record_.InitCBData(1), true, true, 10);
    for (const char* item : kScaleModes) c().scale.addItem(kit::qs(item));
    c().scale.setCurrentIndex(0);
    filling_ = false;
}

// Reads from the list's current row, trimmed, so the dialog compares and shows values without the
// grid's padding.
std::string Frm_BI_Product::cell(int column) const
{
    return Trim(grid().textMatrix(current(), column));
}

// The current row into the fields; a new row takes the warehouse's first
// offered cell.
void Frm_BI_Product::showRow(bool newRow)
{
    filling_ = true;
    const Controls& u = c();
    for (const auto& [box, column] : {std::pair{&u.code, kCode},
                                      {&u.symbol, kSymbol},
                                      {&u.name, kName},
                                      {&u.memo, kMemo},
                                      {&u.stdValue, kStdValue},
                                      {&u.tare, kTare}}) {
        // A number the list formatted may be longer than the typing limit.
        const QString value = kit::qs(cell(column));
        // QLineEdit cuts text to maxLength. With a limit of 8, "12345.6789" would lose its last
        // two characters and IsRowChanged would report a change nobody made. The box stays widened
        // for the rows shown after it.
        if (box->maxLength() < value.size()) box->setMaxLength(static_cast<int>(value.size()));
        box->setText(value);
    }
    // Class and unit items read "code：name", so the item is rebuilt from two columns of the row,
    // one of them the code column that the list hides.
    kit::FindComboItem(u.klass, cell(kClassCode) + "：" + cell(kClassName), true);
    kit::FindComboItem(u.unit, cell(kUnitCode) + "：" + cell(kUnitName), true);
    kit::FindComboItem(u.scale, cell(kScaleMode), true);
    u.stock.clear();
    // The offered warehouses depend on the product kind: result 4 for finished products, result 3
    // for semi-finished ones.
    kit::FillComboFromResult(u.stock, record_.InitCBData(kind_ == 1 ? 4 : 3), true, false, 0);
    // With no warehouse in the row, the combo keeps the selection that filling gave it, and the
    // cell list follows that one.
    if (!cell(kStockNo).empty()) kit::FindComboItem(u.stock, cell(kStockNo), true);
    fillCellCombo(values::ComboCode(comboText(u.stock)), false);
    if (newRow) {
        if (!Trim(comboText(u.stock)).empty()) {
            // GetFirstRow takes no argument, so the warehouse it is to answer for goes into the
            // record first.
            record_.StockNo = values::ComboCode(comboText(u.stock));
            u.cell.setEditText(kit::qs(record_.GetFirstRow()));
        }
    } else {
        // Set as edit text, not by index, so a stored cell shows even when it is not among the
        // offered ones.
        u.cell.setEditText(kit::qs(cell(kCellNo)));
    }
    filling_ = false;
}

// Refills the cell combo for one warehouse with signals blocked. clear() also empties the edit
// text, so a caller that wants to keep the typed cell must save it first. An empty warehouse, or a
// result not above 0, leaves the list empty.
void Frm_BI_Product::fillCellCombo(const std::string& warehouse, bool setCode)
{
    QComboBox& box = c().cell;
    const QSignalBlocker quiet(box);
    box.clear();
    if (warehouse.empty()) return;
    record_.StockNo = warehouse;
    // The product code goes into the record only on request; showRow does without it, cellDropDown
    // asks for it in Modify mode.
    if (setCode) record_.Code = text(c().code);
    const std::int32_t n = record_.GetStockInfo();
    if (n > 0) kit::FillComboFromResult(box, n, false, false, 0);
}

// The cells offered, asked afresh each time the list opens.
void Frm_BI_Product::cellDropDown()
{
    // Taken before the refill, which empties the edit text.
    const std::string typed = comboText(c().cell);
    if (Trim(comboText(c().stock)).empty()) return;
    ui::WaitCursor wait;
    fillCellCombo(values::ComboCode(comboText(c().stock)), mode_ == EditMode::Modify);
    // The refill ran silently, so when the box ends up empty the Confirm button has to be
    // refreshed by hand.
    if (c().cell.currentText().isEmpty()) {
        RefreshConfirmButton();
        return;
    }
    const QSignalBlocker quiet(c().cell);
    kit::FindComboItem(c().cell, typed, true);
}

// Compares the controls with the current list row, not with the database, and stops at the first
// difference. The result decides whether Confirm is enabled.
bool Frm_BI_Product::IsRowChanged() const
{
    const Controls& u = c();
    for (const auto& [box, column] : {std::pair{&u.code, kCode},
                                      {&u.name, kName},
                                      {&u.symbol, kSymbol},
                                      {&u.memo, kMemo},
                                      {&u.stdValue, kStdValue},
                                      {&u.tare, kTare}})
        if (text(*box) != cell(column)) return true;
    // savedName_ is renewed after loading and after a successful save, so a picture counts as a
    // change only in between.
    if (shown_.name != savedName_) return true;
    // A new row is filled with combo defaults that its empty cells cannot match, so in Add mode
    // only texts and picture count.
    if (mode_ == EditMode::Add) return false;
    for (const auto& [combo, column] : {std::pair{&u.klass, kClassName}, {&u.unit, kUnitName}})
        if ((!cell(column).empty() || combo->currentIndex() != 0) &&
            Trim(frame::NthField(comboText(*combo), 2, "：")) != cell(column))
            return true;
    if (Trim(frame::NthField(comboText(u.scale), 1, "：")) != cell(kScaleMode)) return true;
    return values::ComboCode(comboText(u.cell)) != cell(kCellNo);
}

void Frm_BI_Product::RefreshConfirmButton()
{
    // Signals raised while boxes are loaded are ignored, and ui_ stays null until buildControls
    // has bound the controls.
    if (filling_ || !ui_) return;
    c().confirm.setEnabled(IsRowChanged());
}

// The code can be typed when a product is added and is locked when one is modified. refuse,
// clearForNext and focusAfterMove therefore test isEnabled before they give it the focus.
void Frm_BI_Product::keyFields(bool open)
{
    c().code.setEnabled(open);
}

// Common exit for a failed field check: shows the message, puts the focus on the field and sets
// checkFailed_. A refusal by the record returns RecordRefused and leaves that flag unset.
Frm_BI_Product::SaveOutcome Frm_BI_Product::refuse(QWidget& field, const std::string& message)
{
    frame::ErrorBox(message);
    if (field.isEnabled()) field.setFocus();
    checkFailed_ = true;
    return SaveOutcome::FieldRefused;
}

// The checked fields into the record.
void Frm_BI_Product::copyToRecord()
{
    const Controls& u = c();
    record_.StockNo = values::ComboCode(comboText(u.stock));
    record_.CellNo = comboText(u.cell);
    // Needs no Trim: write has already refused a code with blanks through codeCharacters.
    record_.Code = text(u.code);
    record_.Name = Trim(text(u.name));
    record_.symbol = Trim(text(u.symbol));
    // Trimmed after the line breaks are replaced, since a trailing CR has become a blank by then:
    // "x\r\n" turns into "x ", then "x".
    record_.memo1 = Trim(oneLine(text(u.memo)));
    record_.Clscode = itemCode(u.klass);
    record_.UnitCode = itemCode(u.unit);
    record_.Scale_Mode = Trim(frame::NthField(comboText(u.scale), 1, "："));
    // A blank box takes the given default, a typed number is rounded to the parts quantity. A
    // blank standard amount is thus saved as 1 and a blank tare as 0, while a typed 0 stays 0.
    const auto quantity = [](const QLineEdit& box, double empty) {
        const std::string t = text(box);
        return Trim(t).empty() ? empty : values::RoundQty(values::ToDoubleOrZero(t), values::kPartsQty);
    };
    record_.Std_Value = quantity(u.stdValue, 1);
    record_.Tare_Value = quantity(u.tare, 0);
}

// Checks the fields, fills the record, saves it and only then touches the list row, so a refusal
// at any step leaves the row as it was.
Frm_BI_Product::SaveOutcome Frm_BI_Product::write()
{
    checkFailed_ = false;
    const Controls& u = c();
    const std::string code = text(u.code);
    if (Trim(code).empty()) return refuse(u.code, kit::kRequired);
    if (!values::IsSingleByte(code)) return refuse(u.code, kSingleByteOnly);
    if (!codeCharacters(code)) return refuse(u.code, kSymbolsInCode);
    // Blank quantities pass here because copyToRecord gives them defaults.
    for (QLineEdit* box : {&u.stdValue, &u.tare})
        if (!Trim(text(*box)).empty() && !platform::vb::IsNumeric(text(*box))) return refuse(*box, kNotANumber);
    copyToRecord();
    const bool adding = mode_ == EditMode::Add;
    // Tested for new products only; one being modified keeps the code it already has.
    if (adding && values::CodeInItemMasters(code)) {
        frame::ErrorBox(kCodeTaken);
        return SaveOutcome::RecordRefused;
    }
    // Passes the model still standing in the list row, which may differ from the new one in
    // record_, so this must run before writeRow overwrites that cell. A result below 1 is a
    // refusal and keeps the picked picture for another try.
    if (ProductSave().Save(record_, adding, cell(kSymbol), pick_) < 1) return SaveOutcome::RecordRefused;
    // From here on the shown picture is the saved one: it no longer counts as a change, and the
    // dropped pick is not passed to the next save.
    savedName_ = shown_.name;
    pick_.reset();
    list_.renumber();
    writeRow();
    // Must follow writeRow, because clearForNext moves the grid to an appended row.
    if (!u.next.isEnabled()) clearForNext();
    if (current() > 2) u.before.setEnabled(true);
    if (current() > 1) list_.setRowCommands();
    u.confirm.setEnabled(false);
    return SaveOutcome::Saved;
}

// The saved values into the list's row; the class and unit columns hold
// the codes that were saved, so that showing the row again finds them.
void Frm_BI_Product::writeRow()
{
    ui::FlexGrid& g = grid();
    const int r = current();
    const Controls& u = c();
    const auto qty = [](double v) { return values::FormatQty(v, 1, values::kPartsQty); };
    // The cells take the record's values, not the boxes' text, so the list shows them trimmed, on
    // one line and with defaults applied: a blank standard amount appears as 1.
    g.setTextMatrix(r, kCode, record_.Code);
    g.setTextMatrix(r, kSymbol, record_.symbol);
    g.setTextMatrix(r, kName, record_.Name);
    g.setTextMatrix(r, kClassCode, record_.Clscode);
    g.setTextMatrix(r, kClassName, nameOfCode(u.klass, record_.Clscode));
    g.setTextMatrix(r, kUnitCode, record_.UnitCode);
    g.setTextMatrix(r, kUnitName, nameOfCode(u.unit, record_.UnitCode));
    g.setTextMatrix(r, kMemo, record_.memo1);
    g.setTextMatrix(r, kStdValue, qty(record_.Std_Value));
    g.setTextMatrix(r, kTare, qty(record_.Tare_Value));
    g.setTextMatrix(r, kScaleMode, record_.Scale_Mode);
    g.setTextMatrix(r, kStockNo, record_.StockNo);
    g.setTextMatrix(r, kCellNo, record_.CellNo);
}

// A new row for the next product: code, name, model and remark emptied;
// class, unit, scale mode, place and quantities kept.
void Frm_BI_Product::clearForNext()
{
    ui::FlexGrid& g = grid();
    // Rows count from 0, so after the append rows() - 1 is the new, empty row.
    g.setRows(g.rows() + 1);
    g.setRow(g.rows() - 1);
    filling_ = true;
    for (QLineEdit* box : {&c().code, &c().name, &c().symbol, &c().memo}) box->clear();
    filling_ = false;
    // The code box is empty by now, so this only drops the last product's picture and pick.
    LoadProductPicture();
    if (c().code.isEnabled()) c().code.setFocus();
}

// The stored picture of the row's code and model; a pick of another row
// is dropped.
void Frm_BI_Product::LoadProductPicture()
{
    // Cleared before the lookup, so a blank code, for which nothing is loaded, ends with no
    // picture instead of the previous row's.
    shown_ = {};
    pick_.reset();
    const std::string code = text(c().code);
    if (!Trim(code).empty()) parts::ItemPictures().LoadItemPicture(code, text(c().symbol), 0, shown_);
    savedName_ = shown_.name;
    showPicture();
}

void Frm_BI_Product::showPicture()
{
    c().image.setPixmap(shown_.hasPicture() ? QPixmap::fromImage(shown_.image) : QPixmap());
    c().panel.setText(shown_.hasPicture() ? QString() : kit::qs(kNoPicture));
    const QSignalBlocker quiet(c().imageName);
    c().imageName.setText(kit::qs(shown_.name));
}

void Frm_BI_Product::ChoosePicture()
{
    using namespace std::string_literals;
    // The filter string has embedded NULs. The s suffix keeps its full length, where a conversion
    // from a plain char pointer would stop after the first description.
    const std::string path = kit::ChooseOpenFile(
        this, "", "BMP File (*.BMP)\0*.BMP\0PNG File (*.PNG)\0*.PNG\0JPG File (*.JPG)\0*.jpg\0"s, "Open Image");
    if (path.empty()) return;
    std::string error;
    std::optional<parts::ItemPicture> chosen = parts::ChooseItemPicture(path, error);
    // A refused file leaves the shown picture and any earlier pick untouched.
    if (!chosen) {
        frame::ErrorBox(kPictureRefused, error);
        return;
    }
    // Copied before the move below, which leaves the content of chosen unspecified. The picture is
    // stored only when write passes pick_ to Save.
    shown_ = *chosen;
    pick_ = std::move(chosen);
    showPicture();
    RefreshConfirmButton();
}

// The picture is looked up by the code and model that showRow has just put into the boxes, so the
// order matters.
void Frm_BI_Product::fill(bool appending)
{
    showRow(appending);
    LoadProductPicture();
}

// A row with a code puts the cursor on the name, a blank one on the code if that is open. The
// final refresh is needed because the row was loaded with filling_ set.
void Frm_BI_Product::focusAfterMove()
{
    QLineEdit& name = c().name;
    QLineEdit& code = c().code;
    if (!Trim(text(code)).empty()) {
        name.setFocus();
        kit::HighlightText(name);
    } else if (code.isEnabled()) {
        code.setFocus();
    }
    RefreshConfirmButton();
}

bool Frm_BI_Product::eventFilter(QObject* watched, QEvent* event)
{
    // Runs before the combo handles the press and does not consume it, so the popup opens on the
    // refreshed list.
    if (watched == &c().cell && event->type() == QEvent::MouseButtonPress) cellDropDown();
    if (watched == &c().image && event->type() == QEvent::MouseButtonRelease) {
        ChoosePicture();
        return true;
    }
    // leaving_ is set while the warning below is open, since the message box and the returning
    // focus cause more focus events that would raise it again.
    if (event->type() == QEvent::FocusOut && !closing() && !leaving_) {
        const auto why = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup does not count as leaving the code box,
        // so neither brings up the warning.
        const bool left = why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
        if (watched == &c().memo) {
            const std::string memo = text(c().memo);
            // Set only when it differs, because setText moves the cursor and fires textChanged.
            if (oneLine(memo) != memo) c().memo.setText(kit::qs(oneLine(memo)));
        }
        if (watched == &c().code && left) {
            const std::string code = text(c().code);
            // An empty code is let through here, so the user can leave the box; write refuses it
            // on saving.
            if (!code.empty() && !values::IsSingleByte(code)) {
                leaving_ = true;
                frame::WarningBox(kSingleByteOnly);
                if (c().code.isEnabled()) c().code.setFocus();
                leaving_ = false;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace products::screens
