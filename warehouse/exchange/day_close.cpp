#include "warehouse/exchange/day_close.h"

#include "warehouse/exchange/export.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodslines/goods_line.h"
#include "warehouse/goodsout/output.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace exchange {
namespace {

std::int16_t closeMethod()
{
    return frame::program().settings.int16("FACTGETSET", "METHODOUT");
}

bool goodsLinesTakePart(std::int16_t kind)
{
    return kind == 0 || kind == 1;
}
bool mixingTakesPart(std::int16_t kind)
{
    return kind == 0 || kind == 2;
}

// The work word of each class, as the close's messages name it.
struct ClassWord {
    CloseClass c;
    const char* word;
};
constexpr ClassWord kClassWords[] = {{CloseClass::GoodsIn, "入庫"},
                                     {CloseClass::GoodsOut, "出庫"},
                                     {CloseClass::Mixing, "調合"},
                                     {CloseClass::Stocktaking, "棚卸"}};

std::string wordOf(CloseClass c)
{
    for (const ClassWord& w : kClassWords)
        if (w.c == c) return w.word;
    return {};
}

StocktakingClose*& usedStocktaking()
{
    static StocktakingClose* used = nullptr;
    return used;
}

MixingClose*& usedMixing()
{
    static MixingClose* used = nullptr;
    return used;
}

// Runs the record calls of one class as one transaction on its connection:
// a call that fails or is refused leaves nothing of them standing. A call
// answering -1 counts as failed too. True when everything stands.
bool wholeOrNothing(std::int32_t connection, const std::vector<std::function<std::int32_t()>>& calls)
{
    frame::TransactionScope scope(connection);
    for (const auto& call : calls)
        if (!scope.ok() || call() < 0) return false;  // the scope rolls back
    return scope.Commit();
}

// Whether the open snapshot's close has done the step already, so that a
// close stopped after it goes on with the next; an unknown stage is left
// to the step, which reports it.
bool stageReached(const goodslines::GoodsLine& line, goodslines::GoodsLine::SnapshotStage done)
{
    const auto stage = line.closeStage();
    return stage && *stage >= done;
}
bool copiedAlready(const goodslines::GoodsLine& line)
{
    return stageReached(line, goodslines::GoodsLine::SnapshotStage::Archived);
}
bool linesDeletedAlready(const goodslines::GoodsLine& line)
{
    return stageReached(line, goodslines::GoodsLine::SnapshotStage::LinesDeleted);
}

// The allocation and shortage rows belong to their goods-out line: the
// rows of the lines the clean-up deleted go in the same transaction, so
// that the allocation list never shows an order with nothing under it.
std::int32_t deleteAllocationsOfGoneLines(std::int32_t connection)
{
    return frame::RunSql(connection,
                         "DELETE FROM t_lack WHERE NOT EXISTS (SELECT 1 FROM t_output o WHERE o.orderno = "
                         "t_lack.orderno AND o.indexno = t_lack.indexno)",
                         {}, frame::kExecuteOnly, frame::kFixedResult);
}

void reportUndone(CloseClass c, const std::string& what)
{
    const std::string text = wordOf(c) + what;
    frame::LogLine("ER", text);
    frame::ErrorBox(text);
}

}  // namespace

bool DayCloseRecord::failedFor(CloseClass c) const
{
    return std::find(failed.begin(), failed.end(), c) != failed.end();
}

DayCloseSources& SharedDayCloseSources()
{
    static NoMixingCloseYet noMixing;
    static NoStocktakingLinesYet noStocktaking;
    static std::optional<DayCloseSources> sources;
    ResultSources& results = SharedResultSources();
    StocktakingClose& stocktaking = usedStocktaking() ? *usedStocktaking() : noStocktaking;
    MixingClose& mixing = usedMixing() ? *usedMixing() : noMixing;
    // Objects given later replace those without lines.
    if (!sources || &sources->stocktaking != &stocktaking || &sources->mixing != &mixing)
        sources.emplace(DayCloseSources{results.input, results.output, mixing, stocktaking});
    return *sources;
}

void UseMixingForDayClose(MixingCycle& mixing)
{
    usedMixing() = &mixing;
    UseMixingForResults(mixing);
}

void UseStocktakingForDayClose(StocktakingClose& stocktaking)
{
    usedStocktaking() = &stocktaking;
}

DayCloseRecord DayCloseHistory(bool withStocktaking, std::int16_t kind)
{
    return DayCloseHistory(withStocktaking, kind, SharedDayCloseSources());
}

DayCloseRecord DayCloseHistory(bool withStocktaking, std::int16_t kind, DayCloseSources& s)
{
    const std::int16_t Method = closeMethod();
    DayCloseRecord record;
    auto copy = [&](CloseClass c, goodslines::GoodsLine& line, std::function<std::int32_t()> call) {
        // A close stopped after this side's copy goes on with its deletions.
        if (copiedAlready(line)) return;
        if (wholeOrNothing(line.connection(), {std::move(call)})) return;
        record.failed.push_back(c);
        reportUndone(c, "の作業履歴登録ができませんでした。作業データは消去せずに残します。ログを確認してください。");
    };
    if (goodsLinesTakePart(kind)) {
        copy(CloseClass::GoodsIn, s.input, [&] { return s.input.BackToHistory(Method); });
        copy(CloseClass::GoodsOut, s.output, [&] { return s.output.BackToHistory(Method); });
    }
    if (mixingTakesPart(kind) && s.mixing.BackToHistory(Method) < 0) record.failed.push_back(CloseClass::Mixing);
    // The stocktaking lines are copied and emptied in the same transaction.
    if (withStocktaking && s.stocktaking.BackToHistoryAndEmpty() < 0) {
        record.failed.push_back(CloseClass::Stocktaking);
        reportUndone(CloseClass::Stocktaking,
                     "の作業履歴登録ができませんでした。棚卸データは消去せずに残します。ログを確認してください。");
    }
    return record;
}

DayCloseRecord DayCloseCleanup(bool withMixing, std::int16_t kind, const DayCloseRecord& history)
{
    return DayCloseCleanup(withMixing, kind, SharedDayCloseSources(), history);
}

DayCloseRecord DayCloseCleanup(bool withMixing, std::int16_t kind, DayCloseSources& s, const DayCloseRecord& history)
{
    const std::int16_t Method = closeMethod();
    DayCloseRecord record;
    constexpr const char* kKept =
        "の作業履歴登録ができなかったため、作業指示実績を消去しませんでした。次回の日次処理で消去します。";
    if (mixingTakesPart(kind) && withMixing) {
        if (history.failedFor(CloseClass::Mixing))
            reportUndone(CloseClass::Mixing, kKept);
        else if (s.mixing.DeleteDataForReport(Method) < 0)
            record.failed.push_back(CloseClass::Mixing);
    }
    if (!goodsLinesTakePart(kind)) return record;

    const bool in = !history.failedFor(CloseClass::GoodsIn), out = !history.failedFor(CloseClass::GoodsOut);
    if (!in) reportUndone(CloseClass::GoodsIn, kKept);
    if (!out) reportUndone(CloseClass::GoodsOut, kKept);
    // Lines before lots, goods-in before goods-out; the lot deletions end
    // the snapshots. Every deletion stands, or none.
    std::vector<std::function<std::int32_t()>> calls;
    if (in && !linesDeletedAlready(s.input)) calls.push_back([&] { return s.input.DeleteDataForReport(Method); });
    if (out && !linesDeletedAlready(s.output)) calls.push_back([&] { return s.output.DeleteDataForReport(Method); });
    if (out) calls.push_back([&] { return deleteAllocationsOfGoneLines(s.input.connection()); });
    if (in) calls.push_back([&] { return s.input.DeleteDetailDataForReport(Method); });
    if (out) calls.push_back([&] { return s.output.DeleteDetailDataForReport(Method); });
    if (calls.empty() || wholeOrNothing(s.input.connection(), calls)) return record;
    for (CloseClass c : {CloseClass::GoodsIn, CloseClass::GoodsOut})
        if (!history.failedFor(c)) record.failed.push_back(c);
    frame::LogLine("ER", "作業指示実績を消去できませんでした。入出庫データは日次処理の前のままです。");
    frame::ErrorBox(
        "作業指示実績を消去できませんでした。入出庫データは日次処理の前のままです。ログを確認して、もう一度実行してくだ"
        "さい。");
    return record;
}

}  // namespace exchange
