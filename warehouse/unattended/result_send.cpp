#include "warehouse/unattended/result_send.h"

#include "warehouse/exchange/day_close.h"
#include "warehouse/exchange/export.h"
#include "warehouse/frame/messages.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"

#include <vector>

namespace unattended {

namespace {

// One kind of a send: the caption it runs under and its column list.
struct SendKind {
    std::size_t caption;
    std::int16_t kind;
    const char* key;
};
const std::vector<SendKind> kGoodsLineKinds = {
    {0, 1, "INFACT_COL"}, {0, 4, "INGFACT_COL"}, {1, 2, "OUTFACT_COL"}, {1, 5, "OUTGFACT_COL"}};
const std::vector<SendKind> kMixingKinds = {{0, 6, "INT_COMBINATION_OUT_COL"}};

// The history and clean-up kind, and whether the clean-up takes the mixing.
struct CloseOf {
    std::int16_t kind;
    bool mixing;
};

SendReport send(const std::vector<SendKind>& kinds, CloseOf closeOf, const std::string& dpItem1,
                const ShowCaption& caption, exchange::ResultSources& results, exchange::DayCloseSources& close)
{
    SendReport report;
    bool sent = false;
    for (const SendKind& k : kinds) {
        caption(k.caption);
        const exchange::ExportOutcome outcome = exchange::ExportResults(k.kind, "CSV_COL", k.key, results);
        if (!exchange::ExportDelivered(outcome)) report.delivered = false;
        sent = sent || outcome == exchange::ExportOutcome::Written || outcome == exchange::ExportOutcome::Sent;
    }
    if (!report.delivered) {
        frame::LogLine(frame::kLogError, kResultsKept);
        return report;
    }
    // The records delete a sent snapshot's lines only after its history
    // copy: a clean-up without it would be refused and keep the snapshot
    // open, and no result finished later would go out until a close. So
    // the copy runs whatever DPITEM1 says, and the task log says so.
    if (sent && dpItem1 != "0") frame::LogLine(frame::kLogInfo, kHistoryKeptAnyway);
    const exchange::DayCloseRecord history = exchange::DayCloseHistory(false, closeOf.kind, close);
    report.historyCopied = history.ok();
    report.cleanedUp = exchange::DayCloseCleanup(closeOf.mixing, closeOf.kind, close, history).ok() && history.ok();
    return report;
}

}  // namespace

SendReport SendResults(const std::string& dpItem1, const ShowCaption& caption)
{
    return SendResults(dpItem1, caption, exchange::SharedResultSources(), exchange::SharedDayCloseSources());
}

SendReport SendResults(const std::string& dpItem1, const ShowCaption& caption, exchange::ResultSources& results,
                       exchange::DayCloseSources& close)
{
    // The send reads a snapshot taken on this tick.
    results.input.BackupTable(1);
    results.output.BackupTable(1);
    return send(kGoodsLineKinds, {.kind = 1, .mixing = false}, dpItem1, caption, results, close);
}

SendReport SendMixingResults(const std::string& dpItem1, const ShowCaption& caption)
{
    return SendMixingResults(dpItem1, caption, exchange::SharedResultSources(), exchange::SharedDayCloseSources());
}

SendReport SendMixingResults(const std::string& dpItem1, const ShowCaption& caption,
                             exchange::ResultSources& results, exchange::DayCloseSources& close)
{
    return send(kMixingKinds, {.kind = 2, .mixing = true}, dpItem1, caption, results, close);
}

}  // namespace unattended
