// The data side of the daily close: the copy of the finished work into the
// work history and the clean-up of the instruction tables, over the
// program-wide record objects that the result export reads too, so that
// export, history copy and clean-up of one close see the same lines.
#pragma once

#include "warehouse/exchange/export.h"

#include <cstdint>
#include <vector>

namespace goodsin {
class Cls_Input;
}
namespace goodsout {
class Cls_Output;
}

namespace exchange {

// What the mixing records give the close. Until they exist the close
// stands on NoMixingCloseYet, which has no batch to copy or delete.
class MixingClose {
public:
    virtual ~MixingClose() = default;
    // The finished batches chosen by Method into t_history: the rows, -1
    // when the database refused.
    virtual std::int32_t BackToHistory(std::int16_t Method) = 0;
    // The chosen batches out of the mixing tables: the rows, -1 as above.
    virtual std::int32_t DeleteDataForReport(std::int16_t Method) = 0;
};
class NoMixingCloseYet final : public MixingClose {
public:
    std::int32_t BackToHistory(std::int16_t) override { return 0; }
    std::int32_t DeleteDataForReport(std::int16_t) override { return 0; }
};

// The mixing records as the export and the close both reach them: one
// object, so that the export, history copy and clean-up of one close act
// on the same finished batches.
class MixingCycle : public MixingClose, public MixingResults {};
template <class Combination>
class MixingOf final : public MixingCycle {
public:
    explicit MixingOf(Combination& mixing) : mixing_(mixing) {}
    std::int32_t BackToHistory(std::int16_t Method) override { return mixing_.BackToHistory(Method); }
    std::int32_t DeleteDataForReport(std::int16_t Method) override { return mixing_.DeleteDataForReport(Method); }
    void SetSqlFileName(const std::string& path) override { mixing_.SetSqlFileName(path); }
    void RestoreSqlFileName() override { mixing_.RestoreSqlFileName(); }
    std::int32_t GetDataForExport(std::int16_t FromDetail) override { return mixing_.GetDataForExport(FromDetail); }

private:
    Combination& mixing_;
};

// What the stocktaking records give the close: every stocktaking line
// copied into t_history and the table emptied in one transaction (the
// rows copied, -1 with nothing changed).
class StocktakingClose {
public:
    virtual ~StocktakingClose() = default;
    virtual std::int32_t BackToHistoryAndEmpty() = 0;
};
// The stocktaking record class as the close sees it.
template <class Check>
class StocktakingOf final : public StocktakingClose {
public:
    explicit StocktakingOf(Check& check) : check_(check) {}
    std::int32_t BackToHistoryAndEmpty() override { return check_.BackToHistoryAndEmpty(); }

private:
    Check& check_;
};
// Until the program hands the close its stocktaking object there are no
// stocktaking lines to copy.
class NoStocktakingLinesYet final : public StocktakingClose {
public:
    std::int32_t BackToHistoryAndEmpty() override { return 0; }
};

// The record objects the close works on.
struct DayCloseSources {
    goodsin::Cls_Input& input;
    goodsout::Cls_Output& output;
    MixingClose& mixing;
    StocktakingClose& stocktaking;
};
// The program-wide objects: goods-in and goods-out those of the result
// export; stocktaking and mixing those given to UseStocktakingForDayClose
// and UseMixingForDayClose.
DayCloseSources& SharedDayCloseSources();
// The program's stocktaking object, kept for the program's life.
void UseStocktakingForDayClose(StocktakingClose& stocktaking);
// The program's mixing object for the close and the kind 6 export, kept
// for the program's life.
void UseMixingForDayClose(MixingCycle& mixing);

// The record classes that take part in a close.
enum class CloseClass { GoodsIn, GoodsOut, Mixing, Stocktaking };

// Which classes a close step left undone: their tables are as they were
// before the step, and a clean-up given this skips them.
struct DayCloseRecord {
    std::vector<CloseClass> failed;
    bool ok() const { return failed.empty(); }
    bool failedFor(CloseClass c) const;
};

// Kind: 0 every class, 1 goods-in and goods-out, 2 mixing; any other value
// calls no goods-in, goods-out or mixing method. Method: [FACTGETSET]
// METHODOUT as loaded at start-up. Each class's history copy runs in one
// transaction: whole or not at all.
DayCloseRecord DayCloseHistory(bool withStocktaking, std::int16_t kind);
DayCloseRecord DayCloseHistory(bool withStocktaking, std::int16_t kind, DayCloseSources& sources);

// The clean-up: mixing (with mixing True), then goods-in and goods-out
// lines, then their lots, the goods lines' deletions in one transaction.
// A class whose history copy of this close failed (history) is skipped,
// with a message, so that nothing is deleted that the history lacks.
DayCloseRecord DayCloseCleanup(bool withMixing, std::int16_t kind, const DayCloseRecord& history = {});
DayCloseRecord DayCloseCleanup(bool withMixing, std::int16_t kind, DayCloseSources& sources,
                               const DayCloseRecord& history = {});

}  // namespace exchange
