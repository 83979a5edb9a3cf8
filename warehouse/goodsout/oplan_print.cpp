// The goods-out instruction screen's prints: the instruction list of the
// order in the order box (its lines not yet sent to a terminal, one job),
// the summary of every goods-out order by warehouse and the slip labels.
#include "case_labels.h"
#include "slip_labels.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodslines/order_summary.h"
#include "oplan_tables.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/goodslines/label_handoff.h"
#include "warehouse/goodsout/frm_oplan.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/label_run.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/master_spec.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_list.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>

namespace goodsout {

namespace {

// The print query's status column, counted from 0.
constexpr std::size_t kStatusColumn = 17;

// A line not yet sent to a terminal, saved or under inspection.
bool notYetStarted(const std::string& row)
{
    std::vector<std::string> columns(kStatusColumn + 2);  // the fields count from 1
    frame::SplitFields(row, columns, true);
    return values::ToLongOrZero(columns[kStatusColumn + 1]) == 0;
}

// The order as typed and the goods-out memo captions, unquoted.
std::string instructionListHead(const std::string& orderText)
{
    std::string head = orderText;
    for (int n = 1; n <= 4; ++n) head += "," + values::NumberedMemoWord("OUTPUTMEMO", n);
    return head;
}

// Each field between double quotes as it stands, joined by commas: the
// labels add no blank to an odd-length text.
std::string plainRecord(std::initializer_list<std::string> fields)
{
    std::string record;
    for (const std::string& f : fields) record += (record.empty() ? "\"" : ",\"") + f + "\"";
    return record;
}

// The slip label of a group row: order, destination code and name, order
// date, line count; the YQ edition adds the order's eight memos.
std::string slipLabelRecord(const kit::ResultRow& row, const SlipLabelRows& slips, bool memos)
{
    std::string record = plainRecord({row.field(2), row.field(3), row.field(4), row.field(5), row.field(1)});
    if (!memos) return record;
    std::vector<std::string> m(9);  // the fields count from 1
    frame::SplitFields(slips.Memos(row.field(2), row.field(5)), m, true);
    return record + "," + plainRecord({m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]});
}

// The case label of a line: order, destination with its address, item,
// order date, content, item name and the number of cases, plainly quoted.
std::string caseLabelRecord(const CaseLabelLine& l)
{
    const std::string cases = std::to_string(CaseCount(l.denoteNum, l.content).value_or(0));
    return plainRecord({l.orderNo, l.destCode, l.destName, l.person, l.postNo, l.address, l.tel, l.fax,
                             l.itemCode, l.orderDate, l.content, l.itemName, cases});
}

// What the clerk is told of a line left out, and what to do.
std::string refusalText(const CaseLabelLine& l, CaseRefusal why)
{
    const std::string line = "伝票【" + l.orderNo + "】行【" + l.indexNo + "】品目【" + l.itemCode + "】：";
    if (why == CaseRefusal::LotTracked)
        return line + "ロット管理品です。出庫実績入力でロットを指定して登録してください。";
    return line + "ケース入数が 1 ケースに満たない値です。部品マスタのケース入数を直してください。";
}

// The GUPX label data folder: the Data folder of the label suite's.
std::optional<std::string> labelDataFolder()
{
    const std::string suite = goodslines::LabelSuiteFolder();
    std::error_code ec;
    if (suite.empty() || !std::filesystem::is_directory(suite + "Data", ec)) {
        frame::ErrorBox("フォルダ【" + suite + "Data】は利用できません。");
        return std::nullopt;
    }
    return suite + "Data";
}

}  // namespace

// A label data line of grid row r: order, planned date, item code, lot and
// the quantity as a plain number, which no thousands separator splits.
std::string Frm_OPlan::labelDataLine(int r) const
{
    const platform::ui::FlexGrid& g = *grid();
    std::string qty = g.textMatrix(r, kQty);
    qty.erase(std::remove(qty.begin(), qty.end(), ','), qty.end());
    return goodslines::HandoffValue(order().box().currentText().toStdString()) + "," +
           orderDate().date().toString("yyyyMMdd").toStdString() + "," +
           goodslines::HandoffValue(g.textMatrix(r, kCode)) + "," + goodslines::HandoffValue(g.textMatrix(r, kLot)) +
           "," + goodslines::HandoffValue(qty);
}

// The GUPX labels: the lines handed to the label suite, named by the day
// and time.
void Frm_OPlan::writeLabelData(const std::vector<std::string>& lines)
{
    if (const std::optional<std::string> folder = labelDataFolder())
        goodslines::WriteHandoffFile(*folder, lines, goodslines::HandoffName::DayAndTime);
}

// The list takes the order as typed; the button is on only while an order
// with lines is loaded, and on again however the print ends.
void Frm_OPlan::SCmd_Print_Click()
{
    const std::string orderText = order().box().currentText().toStdString();
    output_->OrderNo = orderText;
    if (output_->GetPrintList(false, false, false) < 1) {
        frame::WarningBox(kit::kNothingToPrint);
        return;
    }
    if (!frame::ConfirmBox(kit::kPrintList)) return;
    // The rows are read whole before the engine is called.
    const std::vector<std::string> rows = frame::QueryResultLines(frame::program().paths.queryResultFile);
    const kit::OffWhileRunning running(*printButton_);
    if (!kit::LoadFormatOfKey("OutputRequestList")) return;
    const frame::PrintEngine& engine = frame::printEngine();
    engine.YvSetPrintHeadData(instructionListHead(orderText));
    // Every passed line is one not started, so the record's work word
    // reads "未作業".
    bool passed = false;
    for (const std::string& row : rows) {
        if (!notYetStarted(row)) continue;
        engine.YvSetPrintData(kit::ResultListRecord(row), passed ? 0 : 1);
        passed = true;
    }
    if (passed) engine.YvPrintLabel();
}

void Frm_OPlan::Scmd_OPlanPrt_Click()
{
    if (!frame::ConfirmBox(kit::kPrintList) || !kit::LoadFormatOfKey("OutputPlanStock")) return;
    goodslines::PrintOrderSummary([this] { output_->GetPrintStockNo(); }, [this] { output_->GetPrintListForOplan(); });
}

// Which orders get a slip label, said when none does: the open lines of a
// saved order in a warehouse of loose picking.
constexpr const char* kNoSlipToLabel =
    "発行対象のデータがありません。\r伝票ラベルは、出庫作業方式が「バラ」の倉庫の未完了の出庫指示"
    "（保存済みの伝票）に発行します。";

// Every record is built before the first label, so that nothing written
// meanwhile changes the run.
void Frm_OPlan::SCmd_DpLblPrt_Click()
{
    if (context().editionKey == "GUPX") {
        if (grid()->rows() < 2) {
            frame::WarningBox("発行対象のデータがありません。");
            return;
        }
        if (!frame::ConfirmBox("指定伝票単位でラベルを発行します、よろしいですか？")) return;
        std::vector<std::string> lines;
        for (int r = 1; r < grid()->rows() && !grid()->textMatrix(r, kCode).empty(); ++r)
            lines.push_back(labelDataLine(r));
        writeLabelData(lines);
        return;
    }
    if (!frame::ConfirmBox("伝票ラベルを発行します、よろしいですか？")) return;
    const SlipLabelRows slips;
    const std::int32_t n = slips.List();
    // A failed query has said so.
    if (n < 0) return;
    if (n == 0) {
        frame::WarningBox(kNoSlipToLabel);
        return;
    }
    const kit::ResultRows rows(n);
    const bool memos = context().editionKey == "YQ";
    std::vector<std::string> records;
    for (const kit::ResultRow row : rows) records.push_back(slipLabelRecord(row, slips, memos));
    if (!kit::LoadFormatOfKey("DenpyoLabelRZ")) return;
    kit::RunLabels(this, records.size(), [&](std::size_t i) { return records[i]; });
}

void Frm_OPlan::SCmd_LblPrt_Click()
{
    if (context().editionKey == "GUPX") {
        const int r = grid()->row();
        if (r < 1 || r >= grid()->rows() || grid()->textMatrix(r, kCode).empty()) {
            frame::WarningBox("発行対象を指定していません。");
            return;
        }
        if (frame::ConfirmBox("指定行単位でラベルを発行します、よろしいですか？")) writeLabelData({labelDataLine(r)});
        return;
    }
    if (frame::ConfirmBox("ケース仕分けのケースラベルを発行します、よろしいですか？")) PrintCaseLabel(false);
}

void Frm_OPlan::SCmd_CaseReprint_Click()
{
    if (order().box().currentText().isEmpty()) {
        frame::WarningBox("再発行したい出庫伝票番号を指定してください。");
        return;
    }
    if (frame::ConfirmBox("指定出庫伝票のケースラベルを再発行します、よろしいですか？")) PrintCaseLabel(true);
}

// Every line is read before the first label, so that nothing written
// meanwhile changes the run. Each order's slip label goes ahead of its case
// labels; without reprint each line is shipped right after its label
// printed, never before, and a refused print ships nothing.
void Frm_OPlan::PrintCaseLabel(bool reprint)
{
    const CaseLabelRows rows;
    const std::int32_t warehouses = rows.Warehouses();
    if (warehouses < 0) return;
    if (warehouses == 0) {
        frame::WarningBox("ケース仕分けの倉庫はありません。");
        return;
    }
    const std::optional<std::vector<CaseLabelLine>> lines =
        rows.Lines(reprint ? order().box().currentText().toStdString() : std::string());
    if (!lines) return;
    if (lines->empty()) {
        frame::WarningBox("発行対象のデータはありません。");
        return;
    }
    // An order's slip label counts every selected line, labelled or not.
    std::map<std::string, std::size_t> orderLines;
    std::vector<const CaseLabelLine*> labels;
    std::string refused;
    for (const CaseLabelLine& l : *lines) {
        ++orderLines[l.orderNo];
        const CaseRefusal why = CaseLabelRefusal(l, !reprint);
        if (why == CaseRefusal::None) labels.push_back(&l);
        if (why == CaseRefusal::BelowOne || why == CaseRefusal::LotTracked) refused += "\r" + refusalText(l, why);
    }
    if (!refused.empty()) frame::WarningBox("次の行はケースラベルを発行しません。" + refused);
    const frame::PrintEngine& engine = frame::printEngine();
    std::string slipOf;
    kit::LabelRunSteps steps;
    steps.before = [&](std::size_t i) {
        const CaseLabelLine& l = *labels[i];
        if (l.orderNo == slipOf) return true;
        if (!kit::LoadFormatOfKey("DenpyoLabelRZ")) return false;
        engine.YvSetPrintData(
            plainRecord({l.orderNo, l.destCode, l.destName, l.orderDate, std::to_string(orderLines[l.orderNo])}),
            1);
        engine.YvPrintLabel();
        slipOf = l.orderNo;
        return kit::LoadFormatOfKey("ItemCaseRZ");
    };
    if (!reprint) {
        steps.after = [&](std::size_t i) {
            const CaseLabelLine& l = *labels[i];
            Cls_Output& o = *output_;
            o.RealNum = CaseShipped(l);
            o.RealDate = frame::NowText();
            o.Status = "3";
            o.IIndex = static_cast<std::int16_t>(values::ToLongOrZero(l.indexNo));
            o.OrderNo = l.orderNo;
            o.LotNo = kNoLot;
            o.Item_Code = l.itemCode;
            o.Item_Type = l.itemType;
            o.StockNo = l.stockNo;
            o.CellNo = l.cellNo;
            if (o.ShipCases() == 1) return true;
            frame::ErrorBox("伝票【" + l.orderNo + "】行【" + l.indexNo +
                                "】の出庫実績を登録できませんでした。ラベルは発行済みです。"
                                "データベースの状態を確かめてから、もう一度発行してください。",
                            "");
            return false;
        };
    }
    const kit::LabelRunTexts texts{.title = "ケースラベル発行中．．．",
                                   .done = reprint ? "ラベル発行は完了しました。" : "ラベル発行と実績登録は完了しました。"};
    kit::RunLabels(this, labels.size(), [&](std::size_t i) { return caseLabelRecord(*labels[i]); }, texts, steps);
}

}  // namespace goodsout
