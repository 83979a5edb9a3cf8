// The stock inquiry's writes and print: corrections saved through the
// stock class (an item's lots stand or fall together, and a lot that
// changed since it was read is refused, never overwritten), deletion
// marks, the clean-up of empty rows, and the stock list print.
#include "instock_columns.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/inquiry_screen.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/stock/frm_instock.h"
#include "warehouse/stock/total.h"
#include "warehouse/values/files.h"
#include "warehouse/values/text.h"

#include <QLabel>
#include <QPushButton>

namespace stock {
namespace {

namespace ui = platform::ui;

constexpr int kBlackRow = 6;
constexpr int kOrangeRow = 7;

// The printed fields of a row, in record order; the quantity is printed
// plain, the others as shown.
constexpr int kPrintColumns[] = {kStockNo, kStockName, kCell,     kCode,   kType,     kName,
                                 kQty,     kMonthIn,   kMonthOut, kInDate, kOutDate,  kCheckDate,
                                 kLot,     kExpiry,    kPrice,    kAmount, kSupplier, kMemo1};
constexpr int kTotalBlankFields = 14;

std::string plainQuantity(const std::string& shown)
{
    const double q = values::ToDoubleOrZero(values::FormatQtyText(shown, 1, values::kPartsQty));
    return instock::PlainNumberText(values::RoundQty(q, values::kPartsQty));
}

// A lot is written when what would be written differs from the exact
// quantity read at expansion.
bool sameQuantity(double a, const std::string& read)
{
    return std::abs(values::RoundQty(a, values::kPartsQty) - values::ToDoubleOrZero(read)) < 5e-4;
}

std::string lotName(const std::string& code, const LotRecord& r)
{
    return "「" + code + "」ロット「" + r.Lot + "」（倉庫" + r.WarehouseNo + " 棚番" + r.Cell + "）";
}

// A zero-stock booking as typed: the part, where and how much.
std::string zeroRowName(const Cls_Total& t)
{
    return "「" + t.MatCode + "」（倉庫" + t.Stock_No + " 棚番" + t.CellNo + " ロット" + t.LotNo + " 数量" + t.RealNum +
           "）";
}

}  // namespace

// A refused row is named and the others still go.
bool Frm_InStock::Scmd_Save_Click()
{
    return saveCorrections({.markCol = kDelFlag, .qtyCol = kQty, .plainColour = kBlackRow},
                           [this, zero = zeroStockMode()](int row, std::string& m) {
                               if (zero) {
                                   saveZeroRow(row, m);
                               } else if (IsGroupHead(row)) {
                                   saveStockGroup(row, m);
                               }
                           });
}

void Frm_InStock::saveStockGroup(int head, std::string& message)
{
    const ui::FlexGrid& g = vsFG();
    Cls_Total& t = *total_;
    const std::string code = platform::vb::Trim(g.textMatrix(head, kCode));
    const std::string group = g.textMatrix(head, kGroup);
    // The changed or marked lots of the item; the stock class writes them
    // all or none.
    std::vector<Cls_Total::LotCorrection> lots;
    std::vector<const LotRecord*> records;
    for (std::size_t i = 1; i < LotRecords.size(); ++i) {
        const LotRecord& r = LotRecords[i];
        if (r.GroupIndex != group || (!r.DeleteMark && sameQuantity(r.Qty, r.QtyRead))) continue;
        lots.push_back({.stockNo = r.WarehouseNo,
                        .cellNo = r.Cell,
                        .lotNo = r.Lot,
                        .period = r.Expiry,
                        .realNum = instock::PlainNumberText(values::RoundQty(r.Qty, values::kPartsQty)),
                        .quantityRead = r.QtyRead,
                        .deleted = r.DeleteMark});
        records.push_back(&r);
    }
    t.MatCode = code;
    t.MatType = platform::vb::Trim(g.textMatrix(head, kType));
    const Cls_Total::LotsSaved saved = t.UpdItemLots(lots);
    if (saved.result.empty()) return;
    if (saved.stoppedAt >= records.size()) {
        message += "「" + code + "」の訂正を保存できませんでした。\n";
    } else if (saved.result == "-2") {
        message += lotName(code, *records[saved.stoppedAt]) +
                   "は読み込んだ後に在庫が変わったため、この品目の訂正を保存しませんでした。"
                   "検索し直して確認してください。\n";
    } else {
        message +=
            lotName(code, *records[saved.stoppedAt]) + "を保存できなかったため、この品目の訂正を保存しませんでした。\n";
    }
}

void Frm_InStock::saveZeroRow(int row, std::string& message)
{
    ui::FlexGrid& g = vsFG();
    Cls_Total& t = *total_;
    t.ResetBookingFields();
    t.RealNum = plainQuantity(g.textMatrix(row, kQty));
    t.CellNo = g.textMatrix(row, kCell);
    t.LotNo = platform::vb::Trim(g.textMatrix(row, kLot));
    t.Stock_No = g.textMatrix(row, kStockNo);
    // The expiry as the stock rows keep it ("yyyymmdd"), from the shown "yyyy/mm/dd".
    t.Period = kit::columns::KeptText(kit::CellForm::Date, platform::vb::Trim(g.textMatrix(row, kExpiry)));
    t.MatCode = platform::vb::Trim(g.textMatrix(row, kCode));
    t.MatType = platform::vb::Trim(g.textMatrix(row, kType));
    // A booked row's first-in date is the lower end of the first-in filter,
    // or the moment of saving when that is not ticked.
    t.FirstInDate = c_.firstInDate.text();
    if (!g.textMatrix(row, kExpand).empty() && g.textMatrix(row, kDelFlag) == "1") {
        if (t.DeleteItem() != 0) message += "「" + t.MatCode + "」の在庫を削除できませんでした。\n";
        return;
    }
    const std::int32_t result = t.InsertItem();
    if (result == 1) return;
    if (result == -1)
        message +=
            "倉庫(" + g.textMatrix(row, kStockNo) + "." + g.textMatrix(row, kStockName) + ")には棚番を追加できません！";
    if (result == -2) message += "棚番が有効範囲を超えています！";
    if (result == -3) message += "倉庫へ棚番又は部品の追加が失敗しました！";
    // The reload after the save shows the part without the booking: the
    // message keeps what was typed, so that it can be entered again.
    if (!message.empty() && message.back() != '\n') message += "\n";
    message += zeroRowName(t) + "は登録されませんでした。\n";
    g.setTextMatrix(row, kQty, g.cellData(row, kQty));
    g.setTextMatrix(row, kLot, "");
    g.setTextMatrix(row, kCell, "");
    kit::ColorGridRowByStatus(g, row, kBlackRow);
}

void Frm_InStock::SCmd_Del_Click()
{
    ui::FlexGrid& g = vsFG();
    const int row = g.row();
    if (row < 1) return;
    int target = row;
    if (!zeroStockMode()) {
        LotRecord* lot = LotRecords.shownAt(g, row, kExpand);
        if (!lot) return;
        lot->DeleteMark = true;
        target = GroupHeadRow(row);
    }
    g.setTextMatrix(target, kDelFlag, "1");
    kit::ColorGridRowByStatus(g, row, kOrangeRow);
    g.setFocus();
    g.setRow(row);
    saveButton().setEnabled(true);
}

void Frm_InStock::Scmd_del0_Click()
{
    if (zeroStockMode()) return;
    if (!frame::ConfirmBox("理論在庫数がゼロの棚の記録を全て削除してもよろしいですか？")) return;
    const kit::OffWhileRunning running(c_.delZero);
    total_->DeleteZeroRow(false);
    SearchBTN_Click();
}

// The list ends with the page total.
void Frm_InStock::SCmd_Print_Click()
{
    const std::string total = kit::TotalRecord(kTotalBlankFields, "合計金額", c_.sumPrice.text().toStdString());
    const auto record = [this](int r) {
        return kit::GridRowRecord(vsFG(), r, kPrintColumns, [](int col, const std::string& shown) {
            return col == kQty ? values::FormatQtyText(shown, 1, values::kPartsQty) : shown;
        });
    };
    kit::PrintGridList(vsFG(), c_.print, "ItemStockReport", record, total);
}

}  // namespace stock
