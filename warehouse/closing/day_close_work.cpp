/*
 * Carries out the steps of the daily close, either one at a time or all the chosen ones in table
 * order. The print steps run a query, read its rows back from the program's query result file and
 * hand formatted records to the print service. The sending, history and clean-up steps are tied
 * together by shared state: an undelivered result blocks both later steps, and the clean-up
 * receives the outcome the history step stored. begin() resets that state and belongs before each
 * new close.
 */
#include "warehouse/closing/day_close_work.h"

#include "warehouse/exchange/export.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/fact_lack.h"
#include "warehouse/goodsout/output.h"

namespace closing {

namespace {

std::vector<std::string> resultRows()
{
    return frame::QueryResultLines(frame::program().paths.queryResultFile);
}

}  // namespace

DayCloseWork::DayCloseWork(DayCloseServices services) : services_(std::move(services)) {}

// Defined here, where the includes make Cls_Input and Cls_Output complete types, which deleting
// the objects held by input_ and output_ needs.
DayCloseWork::~DayCloseWork() = default;

// Created on first use and then kept, so the day report and the progress list of one close share
// the object, and a close without goods-in lists never makes one.
goodsin::Cls_Input& DayCloseWork::input()
{
    if (!input_) input_ = std::make_unique<goodsin::Cls_Input>();
    return *input_;
}

goodsout::Cls_Output& DayCloseWork::output()
{
    if (!output_) output_ = std::make_unique<goodsout::Cls_Output>();
    return *output_;
}

// resultSend() only ever sets resultsUndelivered_, so without this reset one failed send would go
// on blocking the history and clean-up of later closes.
void DayCloseWork::begin()
{
    history_ = {};
    resultsUndelivered_ = false;
    nothingToSend_ = false;
    unsentSaid_ = false;
}

// Looks the work up in a table and returns whether the step counts as done. The list steps return
// nothing themselves; the comma operator makes them true, even when there were no rows to print.
// Work that is not in the table gives false.
bool DayCloseWork::run(StepWork work)
{
    struct StepRun {
        StepWork work;
        bool (*run)(DayCloseWork&);
    };
    static const StepRun kRuns[] = {
        {StepWork::InputDayReport, [](DayCloseWork& w) { return w.dayReports(Side::GoodsIn), true; }},
        {StepWork::InputProgressList, [](DayCloseWork& w) { return w.progressList(Side::GoodsIn), true; }},
        {StepWork::OutputDayReport, [](DayCloseWork& w) { return w.dayReports(Side::GoodsOut), true; }},
        {StepWork::OutputProgressList, [](DayCloseWork& w) { return w.progressList(Side::GoodsOut), true; }},
        {StepWork::LackList, [](DayCloseWork& w) { return w.lackList(), true; }},
        {StepWork::ResultSend, [](DayCloseWork& w) { return w.resultSend(); }},
        {StepWork::StockSend,
         [](DayCloseWork&) {
             // This kind is not in kResultSends, and its outcome does not touch
             // resultsUndelivered_, so it cannot hold back the history or the clean-up.
             exchange::ExportResults(kStockSend.kind, "CSV_COL", kStockSend.key);
             return true;
         }},
        {StepWork::WorkHistory, [](DayCloseWork& w) { return w.workHistory(); }},
        {StepWork::Cleanup, [](DayCloseWork& w) { return w.cleanup(); }},
        {StepWork::Backup, [](DayCloseWork& w) { return w.backup(); }},
    };
    for (const StepRun& r : kRuns)
        if (r.work == work) return r.run(*this);
    return false;
}

// The order is the table's, not that of the switch numbers: the send (5) comes before the history
// (1) and the clean-up (6). A step that fails is left out of the returned numbers, but the
// following steps still run; they check the shared state for themselves.
std::vector<int> DayCloseWork::runChosen()
{
    std::vector<int> done;
    for (const DayCloseStep& s : DayCloseStepTable)
        if (StepChosen(StepSwitch(s.switchNo)) && run(s.work)) done.push_back(s.switchNo);
    return done;
}

// The rows come from the query result file, not from the caller, so the call belongs straight
// after the query that filled it. Without rows nothing is printed.
void DayCloseWork::printRows(const char* formatKey, const std::optional<std::string>& head,
                             std::string (*record)(const std::string&))
{
    std::vector<std::string> records;
    for (const std::string& row : resultRows()) records.push_back(record(row));
    if (!records.empty() && services_.print) services_.print(formatKey, head, records);
}

void DayCloseWork::dayReports(Side side)
{
    const bool in = side == Side::GoodsIn;
    // The reserved report is queried and printed before the urgent one is queried, as both are
    // read from the same result file.
    for (const bool urgent : {false, true}) {
        const std::int32_t rows = in ? input().GetInputRepo(urgent ? 1 : 0) : output().GetOutputRepo(urgent);
        if (rows > 0)
            printRows(in ? "InputDayReport" : "OutputDayReport", DayReportHeadRecord(side, urgent),
                      &DayReportDataRecord);
    }
}

void DayCloseWork::progressList(Side side)
{
    const bool in = side == Side::GoodsIn;
    const std::int32_t rows = in ? input().GetIDayNumRepo(0, false, true) : output().GetODayNumRepo(false, false, true);
    if (rows > 0) printRows(in ? "InputNumDayReport" : "OutputNumDayReport", ProgressListHead(side), &ProgressListRecord);
}

void DayCloseWork::lackList()
{
    goodsout::Cls_FactLack lack;
    std::int16_t shippedShort = -1;
    if (lack.GetDatList(shippedShort) <= 0) return;
    printRows("OutputLackList", std::nullopt, &LackListRecord);
}

bool DayCloseWork::resultSend()
{
    // Every kind the clean-up deletes goes out first. A kind with no send
    // file and nothing to send sends nothing; one with results to send
    // is refused and keeps them.
    nothingToSend_ = true;
    // A failed kind does not end the loop, so the others still get their send. One undelivered
    // kind out of five is enough to make the step fail, and one outcome other than NoPath is
    // enough to clear nothingToSend_.
    for (const ResultSendKind& k : kResultSends) {
        const exchange::ExportOutcome outcome = exchange::ExportResults(k.kind, "CSV_COL", k.key);
        if (!exchange::ExportDelivered(outcome)) resultsUndelivered_ = true;
        if (outcome != exchange::ExportOutcome::NoPath) nothingToSend_ = false;
    }
    return !resultsUndelivered_;
}

bool DayCloseWork::workHistory()
{
    // Unsent results stay where the next send finds them: a history copy
    // would hold the send's snapshot for a clean-up that must not run.
    if (resultsUndelivered_) return keepUnsent();
    // Kept for cleanup(), which passes it on, so this step has to run first.
    history_ = exchange::DayCloseHistory(true, 0);
    return history_.ok();
}

bool DayCloseWork::cleanup()
{
    // Results that did not reach the host stay in the working tables for
    // the next close.
    if (resultsUndelivered_) return keepUnsent();
    if (!exchange::DayCloseCleanup(true, 0, history_).ok()) return false;
    // Reached only after a successful clean-up; a failed one leaves the setting untouched.
    frame::WriteSetting("FACTGETSET", "OALLOWANCECASE", std::string_view("0"), frame::program().paths.settingsFile);
    return true;
}

// Always returns false, so the blocked step can return it directly. The history and the clean-up
// both end up here in one close; unsentSaid_ makes the log line and the message appear once.
bool DayCloseWork::keepUnsent()
{
    if (unsentSaid_) return false;
    unsentSaid_ = true;
    frame::LogLine(frame::kLogError, kResultsKeptBack);
    if (services_.refuse) services_.refuse(std::string(kResultsKeptBack) + "送信先を確認して、もう一度日次処理を実行してください。");
    return false;
}

bool DayCloseWork::backup()
{
    if (!services_.runBackup) {
        if (services_.refuse) services_.refuse("データベースのバックアップを実行できません。");
        return false;
    }
    // Only 0 counts as done. An exit code such as 2 is shown in the message, while a negative code
    // fails without a further message.
    const int code = services_.runBackup();
    if (code == 0) return true;
    // -1: the script was not started, and said why.
    if (code > 0 && services_.refuse)
        services_.refuse("データベースのバックアップが失敗しました（終了コード " + std::to_string(code) +
                         "）。Tmp/Backup.log を確認してください。");
    return false;
}

}  // namespace closing
