// The result entry screen's writing: the changed lines saved as results
// and the chosen lines confirmed into stock, each command over the lines
// read whole first and written as one transaction, so that a failure
// leaves the tables as they were and the grid with its edits.
#include "ifact_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodslines/entered_results.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <algorithm>

namespace goodsin {

namespace ui = platform::ui;
using namespace ifact;

namespace {

constexpr const char* kSaveFailed = "入庫実績の保存に失敗しました。何も保存されていません。";
constexpr const char* kConfirmFailed = "入庫実績の確定に失敗しました。何も確定されていません。";

double number(const std::string& text)
{
    return values::ToDoubleOrZero(text);
}

}  // namespace

// A main row's line and its live lots, copied, so that nothing an event
// does to the grid or the lot table while the command runs changes what
// it writes. chosenOnly: only a line checked in column 0.
bool Frm_IFact::readResultLine(int row, bool chosenOnly)
{
    if (!takesPart(row, chosenOnly)) return false;
    resultLines_.push_back(readLine<LotEntry>(row, IsLotManaged(row), LotTable_));
    return true;
}

goodslines::EnteredResults Frm_IFact::enteredResults() const
{
    goodslines::EnteredResults results{.orderNo = LoadedOrderNo(), .realDate = actualDate(), .lines = {}};
    for (const ResultLine& line : resultLines_)
        results.lines.push_back(
            goodslines::enteredLine<ifact::Col, &LotEntry::Counted>(line, kSupCode, number(line.cells[kReal])));
    return results;
}

kit::ResultCommand::Run Frm_IFact::writeResults(bool chosenOnly, bool confirm)
{
    resultLines_.clear();
    return goodslines::runResults(
        *results_, *input_, confirm, [this, chosenOnly](int row) { return readResultLine(row, chosenOnly); },
        [this] { return enteredResults(); });
}

// What the grid shows of a line once its save stands.
void Frm_IFact::showSavedLine(const ResultLine& line)
{
    const int r = line.head;
    if (line.lotRows) {
        bool unprocessed = false;
        for (std::size_t k = 0; k < line.lots.size(); ++k) {
            const LotEntry& lot = line.lotValues[k];
            if (platform::vb::Trim(lot.LotNo).empty() || lot.Status == 0) unprocessed = true;
            if (!platform::vb::Trim(lot.LotNo).empty()) LotTable_[line.lots[k]].Status = 2;
        }
        showLineSaved(r, line.lots.empty() ? std::nullopt : std::optional<bool>(unprocessed));
        return;
    }
    showLineSaved(r, false);
}

bool Frm_IFact::SCmd_Confirm_Click()
{
    editors_->closeAll();
    const kit::ResultCommand::Run run = writeResults(false, false);
    if (run.ended == kit::ResultCommand::Ended::Busy) return false;
    if (!settleSave(run, run.failedLine, kSaveFailed)) return false;
    for (const ResultLine& line : resultLines_) showSavedLine(line);
    showLinesSaved();
    return true;
}

void Frm_IFact::SCmd_Save_Click()
{
    editors_->closeAll();
    if (!frame::ConfirmBox(kit::kConfirmResultsQuestion)) return;
    const std::string orderNo = LoadedOrderNo();
    const kit::ResultCommand::Run run = writeResults(true, true);
    if (run.ended != kit::ResultCommand::Ended::Written) return;
    if (!settleConfirm(run, run.failedLine, kConfirmFailed, orderNo)) return;
    const std::optional<std::string> lines = labelLines(resultLines_);
    if (!orderNo.empty()) reloadOrder(orderNo);
    ui_->confirm.setEnabled(false);
    const bool labels = frame::program().settings.text("INSHOWSET", "INLABEL") == "2";
    if (labels && lines) {
        input_->IIndexArray = *lines;
        PrintResultLabels(-1);
    }
}

}  // namespace goodsin
