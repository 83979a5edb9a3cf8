#include "format_roads.h"

#include "common/yvlib.h"
#include "format_load.h"
#include "format_select.h"
#include "job_run.h"
#include "job_state.h"
#include "labelformat/kinds.h"
#include "sheets.h"

#include <cstring>

namespace printengine {
namespace {

class LoadedFormatRoads final : public FormatRoads {
public:
    int select(const char* path, int mode) override { return SelectFmtDbsFnSW(path, mode); }
    bool loaded() const override
    {
        const labelformat::FmtHeader& h = jobState().format.file.header;
        return h.sheetWidth != 0 && h.sheetHeight != 0;
    }
    bool insertedLabelObject() const override
    {
        const LoadedFormat& f = jobState().format;
        const std::int16_t row = f.file.header.insertedLabelRow;
        return row >= 0 && static_cast<std::size_t>(row) < f.file.entries.size() &&
               f.file.entries[static_cast<std::size_t>(row)].kind() == labelformat::kKindInsertedLabel;
    }
    int run(const char* exportName) override
    {
        // A job needs a format: without one the caller is told to select one.
        if (!loaded()) {
            ErrorMessageBFnV(jobState().hParentWnd, kMsgNoFormat, YvText(exportName));
            return -1;
        }
        // Only the flush of a waiting sheet is asked for by its own name;
        // every other request is the print job.
        return std::strcmp(exportName, "FlushSheetFnSW") == 0 ? FlushSheetFnSW() : RunPrintJobFnSW();
    }
};

}  // namespace

FormatRoads& loadedFormatRoads()
{
    static LoadedFormatRoads& roads = *new LoadedFormatRoads;
    return roads;
}

}  // namespace printengine
