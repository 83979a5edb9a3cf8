// The host's interface files that the receive screen imports: the twelve
// kinds as one table (settings keys, layout number, error log, result frame,
// backup rule), the line tag of a rejected record and the name under which
// a processed file is kept.
#pragma once

#include "platform/clock.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hostimport {

enum class ImportKind {
    InPlanParts,
    InPlanProducts,
    OutPlanParts,
    OutPlanProducts,
    Stock,
    Item,
    Dest,
    Supply,
    ProductPlan,
    Goods,
    Relation,
    Combination,
};

// The result frames of the receive screen that show a kind's counters.
enum class ResultFrame { In, Out, Total, Item, Product };

// When a processed file is kept under its backup name.
enum class BackupRule {
    ConfiguredLocalFile,  // the configured local path was read, whatever the counts
    FileStillThere,       // the file read (local or the FTP work file) still exists
    LocalWhenAdded,       // the local file, and at least one record was added
    LocalAlways,          // the local file, whatever the counts
};

struct HostImportFile {
    ImportKind kind;
    const char* function;  // the import's name, as calls and logs name the kind
    const char* pathKey;   // [PATH]
    int layout;            // n of [SET] SENDSET<n> and [CSV_COL] SBYTE<n>
    const char* columnKey; // [CSV_COL]
    const char* errorLog;  // in the Tmp folder; kinds naming one file share it
    ResultFrame counters;
    bool severalFiles;     // the path may name a folder or a name prefix
    BackupRule backup;
    // Every entry of the column list counts, an empty one too (it fills no
    // field); otherwise the list ends at its first empty entry.
    bool everyColumn = false;
    // The received count holds the updated records too (else only the
    // errors and the added ones).
    bool countsUpdates = false;
    // Of the several-files kinds: each file's end shows that file's own
    // counts (else the run's sums go on).
    bool fileCountsAtEnd = false;
};

inline constexpr std::array<HostImportFile, 12> kHostImportFiles{{
    {.kind = ImportKind::InPlanParts, .function = "InGuideGet", .pathKey = "IDESIGNATION", .layout = 4,
     .columnKey = "INPLAN_COL", .errorLog = "ErrMsgIn.Log", .counters = ResultFrame::In, .severalFiles = false,
     .backup = BackupRule::ConfiguredLocalFile},
    {.kind = ImportKind::InPlanProducts, .function = "InGuideGet", .pathKey = "IIGPATH", .layout = 23,
     .columnKey = "INGPLAN_COL", .errorLog = "ErrMsgIn.Log", .counters = ResultFrame::In, .severalFiles = false,
     .backup = BackupRule::ConfiguredLocalFile},
    {.kind = ImportKind::OutPlanParts, .function = "OutGuideGet", .pathKey = "ODESIGNATION", .layout = 5,
     .columnKey = "OUTPLAN_COL", .errorLog = "ErrMsgOut.Log", .counters = ResultFrame::Out, .severalFiles = false,
     .backup = BackupRule::ConfiguredLocalFile},
    {.kind = ImportKind::OutPlanProducts, .function = "OutGuideGet", .pathKey = "IOGPATH", .layout = 24,
     .columnKey = "OUTGPLAN_COL", .errorLog = "ErrMsgOut.Log", .counters = ResultFrame::Out, .severalFiles = false,
     .backup = BackupRule::ConfiguredLocalFile},
    {.kind = ImportKind::Stock, .function = "TotalGuideGet", .pathKey = "IINQUIRY", .layout = 6,
     .columnKey = "INQUIRY_GET_COL", .errorLog = "ErrMsgTotal.Log", .counters = ResultFrame::Total,
     .severalFiles = false, .backup = BackupRule::FileStillThere, .everyColumn = true},
    {.kind = ImportKind::Item, .function = "ItemGet", .pathKey = "ITEMPATH", .layout = 7, .columnKey = "ITEM_COL",
     .errorLog = "ErrMsgItem.Log", .counters = ResultFrame::Item, .severalFiles = false,
     .backup = BackupRule::FileStillThere, .countsUpdates = true},
    {.kind = ImportKind::Dest, .function = "DestGet", .pathKey = "DEST1", .layout = 14, .columnKey = "OUT_DEST_COL",
     .errorLog = "ErrMsgItem.Log", .counters = ResultFrame::Item, .severalFiles = false,
     .backup = BackupRule::FileStillThere},
    {.kind = ImportKind::Supply, .function = "SupplyGet", .pathKey = "SUPPLY1", .layout = 15,
     .columnKey = "INT_SUPPLY_COL", .errorLog = "ErrMsgItem.Log", .counters = ResultFrame::Item,
     .severalFiles = false, .backup = BackupRule::FileStillThere},
    {.kind = ImportKind::ProductPlan, .function = "ProductGuideGet", .pathKey = "PRODUCT", .layout = 16,
     .columnKey = "INT_PRODUCT_COL", .errorLog = "ErrMsgProduct.Log", .counters = ResultFrame::Product,
     .severalFiles = false, .backup = BackupRule::LocalWhenAdded},
    {.kind = ImportKind::Goods, .function = "GoodsGet", .pathKey = "GOODS", .layout = 17,
     .columnKey = "INT_GOODS_COL", .errorLog = "ErrMsgGoods.Log", .counters = ResultFrame::Item,
     .severalFiles = true, .backup = BackupRule::LocalWhenAdded},
    {.kind = ImportKind::Relation, .function = "RelationGet", .pathKey = "RELATION", .layout = 18,
     .columnKey = "INT_RELATION_COL", .errorLog = "ErrMsgRelation.Log", .counters = ResultFrame::Item,
     .severalFiles = true, .backup = BackupRule::LocalWhenAdded},
    {.kind = ImportKind::Combination, .function = "CombiGuideGet", .pathKey = "COMBINATION", .layout = 19,
     .columnKey = "INT_COMBINATION_COL", .errorLog = "ErrMsgProduct.Log", .counters = ResultFrame::Product,
     .severalFiles = true, .backup = BackupRule::LocalAlways,
     .fileCountsAtEnd = true},
}};

const HostImportFile& HostImportFileOf(ImportKind kind);

// "[#" + the line number with at least four digits + "]" + reason.
std::string RecordMessage(std::int32_t lineNumber, std::string_view reason);

// The file's folder (up to its last separator, '\' or '/'), the day of the
// month as two digits, then the file's name; empty when the path ends in
// its separator and so names no file.
std::string ImportBackupName(std::string_view path, const platform::LocalTime& today);

}  // namespace hostimport
