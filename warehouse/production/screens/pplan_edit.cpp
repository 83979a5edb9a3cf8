// The production order screen's cell editing: which cells open, the
// offered order number, the product code list, the checks of a typed
// value and the walk Enter takes from cell to cell.
#include "pplan_tables.h"
#include "platform/ui/type_ahead_combo.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/production/screens/frm_pplan.h"
#include "warehouse/production/produce.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/text.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace production {

namespace ui = platform::ui;
using namespace pplan;
using kit::EditorKind;
using kit::GridRowState;

namespace {

void setFigures(ui::FlexGrid& g, int row, const RowFigures& f)
{
    g.setTextMatrix(row, kWeight, f.weight);
    g.setTextMatrix(row, kQuantity, f.quantity);
    g.setTextMatrix(row, kBatches, f.batches);
    g.setTextMatrix(row, kExact, f.exact);
}

// The product codes from first on, as the code list offers them; none
// when the look-up found none.
std::optional<QStringList> codesFrom(Cls_produce& produce, const std::string& first)
{
    const std::int32_t n = produce.GetGoodsCode("", first);
    if (n <= 0) return std::nullopt;
    QStringList items;
    for (const kit::ResultRow line : kit::ResultRows(n)) items << QString::fromStdString(line.field(1));
    return items;
}

std::string configured(std::string_view text)
{
    return values::FormatQtyText(text, 1, values::kPartsQty);
}

// The room a line box keeps beside its text: its own margin on either side
// and the caret.
constexpr int kLineBoxInnerPixels = 2 * 2 + 1;

// The column widened, when it is narrower, to what the text editor laid
// over its cells needs to show its whole text.
void fitColumnToEditor(ui::FlexGrid& g, int col, const QLineEdit& box)
{
    const QMargins margins = box.textMargins();
    const int frame = box.hasFrame() ? 2 * box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) : 0;
    const int needed = box.fontMetrics().horizontalAdvance(box.text()) + margins.left() + margins.right() + frame +
                       kLineBoxInnerPixels;
    if (g.columnWidth(col) < needed) g.setColWidth(col, ui::twipsFromPixels(needed));
}

}  // namespace

std::string Frm_PPlan::OfferedOrderNo(int row)
{
    return produce_->OfferOrderNo(pickerDate(true), productKind_, values::ToLongOrZero(grid()->textMatrix(row, kGroup)),
                                  [] { QApplication::processEvents(); });
}

void Frm_PPlan::BeginCellEdit(int row, int col)
{
    ui::FlexGrid& g = *grid();
    if (row < 1 || row >= g.rows()) return;
    if (!CellOpens(row == g.rows() - 1, LeadingNumber(g.textMatrix(row, kStatus)), col)) return;
    g.setCurrentIndex(g.gridModel().index(row - 1, col));
    editors_->open(row, col);
    // An offered number counts as a change of the cell.
    if (col == kOrderNo && editors_->isOpen(EditorKind::Text))
        editors_->setChanged(editors_->text().text().toStdString() != g.textMatrix(row, col));
}

EditorKind Frm_PPlan::fillEditor(int row, int col)
{
    ui::FlexGrid& g = *grid();
    EditRow = row;
    EditCol = col;
    const std::string cell = g.textMatrix(row, col);
    const PPlanStep* step = StepOf(col);
    if (!step) return EditorKind::None;
    switch (step->editor) {
        case EditorKind::Text: {
            QLineEdit& text = editors_->text();
            if (col == kOrderNo) {
                produce_->OrderNo = cell;
                // A stored order keeps its number.
                if (!cell.empty() && produce_->GetLotD() > 0) return EditorKind::None;
                text.setText(QString::fromStdString(OfferedOrderNo(row)));
                fitColumnToEditor(g, col, text);
            } else {
                text.setText(QString::fromStdString(cell));
            }
            return EditorKind::Text;
        }
        case EditorKind::CodeList: {
            auto& codes = static_cast<ui::TypeAheadCombo&>(editors_->list(EditorKind::CodeList));
            LastCodeText = std::string(1, '\x01');
            const QStringList items = codesFrom(*produce_, cell).value_or(QStringList{});
            codes.clear();
            codes.addItems(items);
            codes.setEditText(QString::fromStdString(cell));
            LastCodeText = cell;
            return EditorKind::CodeList;
        }
        case EditorKind::List: {
            QComboBox& users = editors_->list(EditorKind::List);
            users.clear();
            kit::FillComboFromResult(users, produce_->GetUserInfo(), true, false, 0);
            users.insertItem(0, "");
            const std::string current =
                g.textMatrix(row, kUserId).empty() ? std::string() : g.textMatrix(row, kUserId) + "：" + cell;
            const int at = users.findText(QString::fromStdString(current));
            users.setCurrentIndex(at >= 0 ? at : 0);
            return EditorKind::List;
        }
        case EditorKind::Status: {
            QComboBox& status = editors_->list(EditorKind::Status);
            status.clear();
            for (const char* item : kStatusItems) status.addItem(item);
            status.setCurrentIndex(0);
            return EditorKind::Status;
        }
        default:
            return EditorKind::None;
    }
}

// The product codes from the typed text on, while the code list is open.
void Frm_PPlan::refillCodeList(const QString&)
{
    if (!editors_->isOpen(EditorKind::CodeList) || EditCol != kCode) return;
    auto& codes = static_cast<ui::TypeAheadCombo&>(editors_->list(EditorKind::CodeList));
    const std::string t = codes.typedText().toStdString();
    if (t == LastCodeText) return;
    const std::optional<QStringList> items = codesFrom(*produce_, t);
    if (!items) return;
    LastCodeText = t;
    codes.replaceItems(*items);
}

kit::TextCheck Frm_PPlan::checkEdit(const kit::CellEdit& edit)
{
    // Every checked edit marks its row, whether the value is taken or not.
    c_.confirm.setEnabled(true);
    lines_->MarkRowChanged(edit.row);
    if (edit.kind != EditorKind::Text) return {.value = edit.text};
    const std::string& t = edit.text;
    switch (edit.col) {
        case kOrderNo:
            if (!values::IsSingleByte(t)) return {.refused = true, .reopen = false};
            produce_->OrderNo = t;
            if (produce_->IsOrderNoExist()) {
                frame::ErrorBox(kOrderTaken);
                return {.refused = true};
            }
            return {.value = t};
        case kLot:
            if (!values::IsSingleByte(t)) return {.refused = true, .reopen = false};
            return {.value = t};
        case kWeight:
        case kQuantity:
        case kBatches: {
            if (edit.col == kBatches && LeadingNumber(t) != LeadingNumber(grid()->textMatrix(edit.row, kBatches)) &&
                !recipeWeighs(edit.row)) {
                frame::WarningBox(kNoBatchFigures);
                return {.refused = true, .reopen = false};
            }
            const FigureEdit e =
                EditFigure(edit.col, t, LineOf(*grid(), edit.row), context().editionKey == "HX7000");
            if (e.refused) {
                if (e.box == FigureBox::Warning) frame::WarningBox(e.message);
                if (e.box == FigureBox::Error) frame::ErrorBox(e.message);
                return {.refused = true, .reopen = false};
            }
            return {.value = t};
        }
        default:
            return {.value = t};
    }
}

void Frm_PPlan::commitEdit(const kit::CellEdit& edit, const kit::TextCheck& check)
{
    ui::FlexGrid& g = *grid();
    const int row = edit.row;
    switch (edit.kind) {
        case EditorKind::Text:
            if (edit.col == kWeight || edit.col == kQuantity || edit.col == kBatches) {
                const FigureEdit e =
                    EditFigure(edit.col, check.value, LineOf(g, row), context().editionKey == "HX7000");
                if (e.written) setFigures(g, row, e.cells);
                return;
            }
            g.setTextMatrix(row, edit.col, check.value);
            if (edit.col == kOrderNo) {
                if (row == g.rows() - 1) AppendInputRow();
                g.setTextMatrix(row, kNo,
                                row < 2 ? "1" : std::to_string(static_cast<long long>(
                                                    LeadingNumber(g.textMatrix(row - 1, kNo)) + 1)));
            }
            return;
        case EditorKind::Status:
            kit::SetCodeAndName(g, row, kStatus, kStatusWord, edit.text);
            return;
        default:
            CommitComboEdit(row, edit.col, edit.text);
            return;
    }
}

bool Frm_PPlan::recipeWeighs(int row)
{
    const std::string kept = produce_->Item_Code;
    produce_->Item_Code = grid()->textMatrix(row, kCode);
    const std::string info = produce_->GetGoodsInfo();
    produce_->Item_Code = kept;
    if (info.empty()) return true;
    const kit::ResultRow f(info);
    return FullNumber(f.field(5)) != 0 && FullNumber(f.field(6)) != 0;
}

void Frm_PPlan::CommitComboEdit(int row, int col, const std::string& text)
{
    ui::FlexGrid& g = *grid();
    if (col == kUser) return kit::SetCodeAndName(g, row, kUserId, kUser, text);
    if (col != kCode || text.empty()) return;
    g.setTextMatrix(row, kCode, text);
    produce_->Item_Code = text;
    const std::string info = produce_->GetGoodsInfo();
    if (info.empty()) return;
    const kit::ResultRow f(info);
    for (const auto& [col, field] : {std::pair{kClassName, 1}, {kSymbol, 2}, {kName, 3}, {kUnit, 4}})
        g.setTextMatrix(row, col, f.field(field));
    g.setTextMatrix(row, kStandard, configured(f.field(5)));
    g.setTextMatrix(row, kBatches, context().editionKey == "HX7000" ? std::string("1") : configured("1"));
    g.setTextMatrix(row, kExact, configured("1"));
    g.setTextMatrix(row, kQuantity, g.textMatrix(row, kStandard));
    g.setTextMatrix(row, kRecipe, configured(f.field(6)));
    g.setTextMatrix(row, kWeight, values::FormatQty(FullNumber(g.textMatrix(row, kRecipe)) / 1000, 1,
                                                    values::kPartsQty));
}

// Closing the code list (Esc aside) starts the row at one batch again,
// whether or not the code changed, or at none without a code. The reset
// is only shown: it marks nothing, and the stored quantity stays.
void Frm_PPlan::editEnded(const kit::CellEdit& edit)
{
    EditRow = EditCol = 0;
    if (edit.kind != EditorKind::CodeList || edit.col != kCode || edit.how == ui::EditEnd::Escape) return;
    ui::FlexGrid& g = *grid();
    if (edit.row < 1 || edit.row >= g.rows()) return;
    const bool coded = !g.textMatrix(edit.row, kCode).empty();
    const bool whole = context().editionKey == "HX7000";
    g.setTextMatrix(edit.row, kBatches, coded ? (whole ? std::string("1") : configured("1")) : std::string("0"));
    g.setTextMatrix(edit.row, kExact, coded ? "1.0" : "0.0");
}

std::optional<kit::GridCell> Frm_PPlan::NextEditCell(int row, int col)
{
    const PPlanStep* step = StepOf(col);
    if (!step) return std::nullopt;
    ui::FlexGrid& g = *grid();
    int next = row;
    if (col == kStatusWord) {
        if (row == g.rows() - 2) AppendInputRow();
        ++next;
    }
    // The input row opens only through its order number, by a key.
    if (next >= g.rows() - 1) return std::nullopt;
    BeginCellEdit(next, step->next);
    return std::nullopt;
}

}  // namespace production
