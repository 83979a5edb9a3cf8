// The goods-out instruction screen's prints: the instruction list of the
// order in the order box (its lines not yet sent to a terminal, one job),
// the summary of every goods-out order by warehouse and the slip labels.
#include "slip_labels.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodslines/order_summary.h"
#include "warehouse/goodsout/frm_oplan.h"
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

// The slip label of a group row: order, destination code and name, order
// date, line count; the YQ edition adds the order's eight memos.
std::string slipLabelRecord(const kit::ResultRow& row, const SlipLabelRows& slips, bool memos)
{
    std::string record = kit::PrintRecord({row.field(2), row.field(3), row.field(4), row.field(5), row.field(1)});
    if (!memos) return record;
    std::vector<std::string> m(9);  // the fields count from 1
    frame::SplitFields(slips.Memos(row.field(2), row.field(5)), m, true);
    return record + "," + kit::PrintRecord({m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]});
}

}  // namespace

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

// Every record is built before the first label, so that nothing written
// meanwhile changes the run.
void Frm_OPlan::SCmd_DpLblPrt_Click()
{
    if (!frame::ConfirmBox("伝票ラベルを発行します、よろしいですか？")) return;
    const SlipLabelRows slips;
    const std::int32_t n = slips.List();
    if (n <= 0) {
        frame::WarningBox("発行対象のデータがありません。");
        return;
    }
    const kit::ResultRows rows(n);
    const bool memos = context().editionKey == "YQ";
    std::vector<std::string> records;
    for (const kit::ResultRow row : rows) records.push_back(slipLabelRecord(row, slips, memos));
    if (!kit::LoadFormatOfKey("DenpyoLabelRZ")) return;
    kit::RunLabels(this, records.size(), [&](std::size_t i) { return records[i]; });
}

}  // namespace goodsout
