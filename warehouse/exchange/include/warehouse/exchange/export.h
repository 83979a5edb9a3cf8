// The result send files for the host: goods-in and goods-out results of
// parts and of finished goods, the stock and the mixing results, each
// written in the layout chosen for its kind to its [PATH] file, or through
// a work file of its own to an FTP location.
#pragma once

#include <cstdint>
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
namespace stock {
class Cls_Total;
}

namespace exchange {

struct ExchangeLayout;

// What the mixing records give the export. Until they exist the export
// stands on NoMixingResultsYet, which has nothing to send.
class MixingResults {
public:
    virtual ~MixingResults() = default;
    virtual void SetSqlFileName(const std::string& path) = 0;
    virtual void RestoreSqlFileName() = 0;
    // The finished mixing results into the result file; the row count.
    virtual std::int32_t GetDataForExport(std::int16_t FromDetail) = 0;
};

// Answers as a query that found nothing: a result file of its column
// names alone.
class NoMixingResultsYet final : public MixingResults {
public:
    void SetSqlFileName(const std::string& path) override { file_ = path; }
    void RestoreSqlFileName() override { file_.clear(); }
    std::int32_t GetDataForExport(std::int16_t FromDetail) override;

private:
    std::string file_;
};

// The record objects whose export queries the send files are made of.
struct ResultSources {
    goodsin::Cls_Input& input;
    goodsout::Cls_Output& output;
    stock::Cls_Total& total;
    MixingResults& mixing;
};
// The program-wide objects, made on first use, that the daily close's
// history copy and clean-up share with the export.
ResultSources& SharedResultSources();
// The program's mixing object for the kind 6 export, kept for the
// program's life (before it is given, nothing is sent).
void UseMixingForResults(MixingResults& mixing);

enum class ExportOutcome {
    NoPath,        // the kind has no send file configured and nothing to send (results to send are Failed)
    NoRows,        // nothing to send; an existing send file is left as it was
    Written,       // the local send file holds the rows
    Sent,          // the rows reached the FTP server
    KeptForLater,  // the rows wait in the kind's work file (edition ZORE, kind 1 over FTP)
    Failed,        // nothing reached the host; the reason was shown and logged
    AlreadySent,   // the open snapshot's rows of the kind reached the host before; nothing is sent again
};
// True when no row of the kind is left undelivered, so that a clean-up of
// the sent lines loses nothing.
bool ExportDelivered(ExportOutcome outcome);

// Writes the send file of kind 1 to 6 in its layout, the chosen columns
// named by section and key. Every record is made before the file is opened:
// a layout that cannot be applied, or a quantity wider than its field,
// writes and sends nothing. The goods-line kinds send the rows of their
// side's open snapshot once: a send or close stopped at any point and run
// again leaves each row at the host once.
ExportOutcome ExportResults(std::int16_t kind, const std::string& section, const std::string& key);
ExportOutcome ExportResults(std::int16_t kind, const std::string& section, const std::string& key,
                            ResultSources& sources);

// The steps of a send that change what the host or the database holds,
// in order: the new file staged whole beside the host's, the snapshot
// marked as having staged it, the file in the host's place, the snapshot
// marked as having sent it (the goods-line kinds alone mark).
enum class SendStep { Staged, Marked, HandedOver, Done };
// Called at each step with the kind, so that a test can stop the program
// dead between any two; none by default.
using SendStepWatch = void (*)(std::int16_t kind, SendStep step);
void WatchSendSteps(SendStepWatch watch);

// One row of a kind's export query (UTF-8 values, value c is column c) as
// its send record, without the line end; empty with the reason when the
// layout cannot be applied or a value does not fit.
std::optional<std::string> MakeResultRecord(std::int16_t kind, const ExchangeLayout& layout,
                                            const std::vector<std::string>& row, std::string& refusal);

// The work file of a kind's FTP send.
std::string SendWorkFile(std::int16_t kind);

// A number rounded to a whole number and zero-padded to width bytes, a
// negative one with "-" in front; empty for a text that is no number or a
// width of 0 or less. Empty optional when the number does not fit the
// width (it is never cut).
std::optional<std::string> FormatFixedNumber(std::string_view text, int width);
// The text's whole-number value, 0 when it is not numeric.
std::int32_t NumberOrZero(std::string_view text);

}  // namespace exchange
