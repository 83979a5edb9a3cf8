// The goods-out result screen's writing: the changed lines saved as
// results and the ticked lines confirmed out of stock, each command over
// the lines read whole first and written as one transaction, so that a
// failure leaves the tables as they were and the grid with its edits.
#include "ofact_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodslines/entered_results.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <algorithm>

namespace goodsout {

namespace ui = platform::ui;
using namespace ofact;

namespace {

constexpr const char* kSaveFailed = "出庫実績の保存に失敗しました。何も保存されていません。";
constexpr const char* kConfirmFailed = "出庫実績の確定に失敗しました。何も確定されていません。";

const std::string kSavedStatus = "2";

}  // namespace

// A line row's line and its live lots, copied, so that nothing an event
// does to the grid or the lot table while the command runs changes what
// it writes. tickedOnly: the lines ticked in column 0 (confirmation), else
// the lines marked changed (save).
bool Frm_OFact::readResultLine(int row, bool tickedOnly)
{
    if (!takesPart(row, tickedOnly)) return false;
    resultLines_.push_back(readLine<LotEntry>(row, IsLotListed(row), LotEntries_));
    return true;
}

goodslines::EnteredResults Frm_OFact::enteredResults() const
{
    goodslines::EnteredResults results{.orderNo = LoadedOrderNo(), .realDate = actualDate(), .lines = {}};
    for (const ResultLine& line : resultLines_)
        results.lines.push_back(goodslines::enteredLine<ofact::Col, &LotEntry::Selected>(
            line, kDestCode, values::ToDoubleOrZero(values::FormatQtyText(line.cells[kReal], 1, values::kPartsQty))));
    return results;
}

kit::ResultCommand::Run Frm_OFact::writeResults(bool tickedOnly, bool confirm)
{
    resultLines_.clear();
    return goodslines::runResults(
        *results_, *output_, confirm, [this, tickedOnly](int row) { return readResultLine(row, tickedOnly); },
        [this] { return enteredResults(); });
}

void Frm_OFact::showSavedLine(const ResultLine& line)
{
    const int r = line.head;
    if (line.lotRows) {
        bool open = false;
        for (std::size_t k = 0; k < line.lots.size(); ++k) {
            const LotEntry& lot = line.lotValues[k];
            const bool numbered = !platform::vb::Trim(lot.LotNo).empty();
            if (!numbered || lot.Status == "0") open = true;
            if (numbered) LotEntries_[line.lots[k]].Status = kSavedStatus;
        }
        showLineSaved(r, line.lots.empty() ? std::nullopt : std::optional<bool>(open));
        return;
    }
    showLineSaved(r, false);
}

bool Frm_OFact::SCmd_Confirm_Click()
{
    editors_->closeAll();
    const kit::ResultCommand::Run run = writeResults(false, false);
    if (run.ended == kit::ResultCommand::Ended::Busy) return false;
    if (!settleSave(run, run.failedLine, kSaveFailed)) return false;
    for (const ResultLine& line : resultLines_) showSavedLine(line);
    showLinesSaved();
    return true;
}

void Frm_OFact::SCmd_Save_Click()
{
    editors_->closeAll();
    if (!frame::ConfirmBox(kit::kConfirmResultsQuestion)) return;
    const std::string orderNo = LoadedOrderNo();
    const kit::ResultCommand::Run run = writeResults(true, true);
    if (run.ended != kit::ResultCommand::Ended::Written) return;
    if (!settleConfirm(run, run.failedLine, kConfirmFailed, orderNo)) return;
    const std::optional<std::string> lines = labelLines(resultLines_);
    if (!orderNo.empty()) reloadOrder(orderNo);
    const bool labels = frame::program().settings.text("OUTSHOWSET", "OUTLABEL") == "2";
    if (labels && lines) {
        output_->IIndexArray = *lines;
        PrintResultLabels();
    }
    ui_->confirm.setEnabled(false);
}

}  // namespace goodsout
