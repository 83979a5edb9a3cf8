// The import of the result files that another system places at two
// configured paths: each line a result record by the configured column
// list, completed from the masters, checked, and applied to the goods-in
// or goods-out lines through the result applier; every refused line goes to
// the task log with its number, never to a box; the file then goes to a
// backup named by the day of the month. No widgets: the hidden window
// drives tick() from its one-minute timer, a test calls it directly.
#pragma once

#include "warehouse/exchange/fact_get.h"
#include "warehouse/import/import_frame.h"
#include "warehouse/import/splitters.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace goodsin {
class Cls_Input;
}
namespace goodsout {
class Cls_Output;
}

namespace unattended {

// The fields of a result line, 1-based as the import passes it (element 0
// unused) or 0-based; an empty line has none. Only commas separate; quotes
// and blanks as in the host files' splitter. Fields whose bytes are no
// CP932 text are noted in badFields.
hostimport::FieldArray SplitResultLine(std::string_view cp932Line, bool zeroBased,
                                       std::vector<std::size_t>* badFields = nullptr);

// Where the goods-in and the goods-out import differ.
struct ResultSide {
    bool goodsOut;
    const char* pathKey;     // [PATH]
    const char* columnsKey;  // [CSV_COL]
    const char* prefixKey;   // [FACTGETSET], its first two characters prefix a made order number
    bool supplierFromMaster;
    std::int16_t checkKind;  // CheckResultField's kind
    const char* word;        // the kind word of the quantity's caption
    const char* memoKey;     // [MEMOSET] key of the memo captions 1 to 4
    std::string exchange::ReceivedLineFields::* partner;
    const char* refused;  // the message after the line tag when AddNew refuses
    bool emptiesErrorFile;
};
extern const ResultSide kInResults;
extern const ResultSide kOutResults;

// The backup of a result file: its folder, the day of the month as two
// digits, its name.
std::string ResultBackupPath(const std::string& file, int dayOfMonth);

// How long an old backup that cannot be deleted is tried again, every
// 50 ms, before the file is kept under a work name instead.
inline constexpr int kBackupDeleteTries = 20;

class ResultImport {
public:
    // The captions of the order number, item code and item type are taken
    // from the program's settings now.
    ResultImport();
    ~ResultImport();

    // One tick of the minute timer: the tick count raised, and at TIMER
    // (minutes, a number) both imports run, goods-in first. A file that
    // changed since the previous tick is left for the next run, as its
    // writer may still be writing it. A TIMER that is no number runs
    // nothing and says so once. True when the imports' turn came.
    bool tick(std::string_view timerSetting);
    int tickCount() const { return ticks_; }

    // True when the side's result file existed and was read.
    bool ImportInResults() { return importResults(kInResults); }
    bool ImportOutResults() { return importResults(kOutResults); }
    bool importResults(const ResultSide& side);

    void ClearResultRecord();
    // Stores a field of the line under its code (1 to 18; others do
    // nothing), the value trimmed in place; an empty value takes the code's
    // default.
    void SetResultField(const ResultSide& side, int code, std::string& value);
    // The record's problems joined by "；", empty when there are none.
    std::string CheckResultField(std::int16_t kind);
    // The next free line number of order orderNo (0 after a reported fault);
    // inside the caller's transaction the order stays held until it ends.
    std::int16_t GetInMaxIndex(const std::string& orderNo);
    std::int16_t GetOutMaxIndex(const std::string& orderNo);

    exchange::Cls_FactGet& record() { return *record_; }

private:
    void processLine(const ResultSide& side, std::string_view line, std::int32_t number,
                     const std::vector<int>& columns);
    void backUp(const std::string& file);
    // The master look-up's answer for key, asked once a run.
    template <class LookUp>
    std::string remembered(const char* what, const std::string& key, LookUp lookUp);
    const ResultSide& sideOfKind(std::int16_t kind) const;
    // Whether the record's warehouse has its cell: 1, 0 when not (or either
    // is empty), -1 when that could not be told.
    std::int32_t cellOfWarehouse();

    std::unique_ptr<exchange::Cls_FactGet> record_;
    std::unique_ptr<goodsin::Cls_Input> input_;
    std::unique_ptr<goodsout::Cls_Output> output_;
    std::string orderNoCaption_, itemCodeCaption_, itemTypeCaption_;
    int ticks_ = 0;
    hostimport::StillWatch seen_[2];
    std::string badTimer_;
    std::map<std::string, std::string> memo_;
};

}  // namespace unattended
