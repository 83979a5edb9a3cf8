// libFuzzer target over the engine's format load: any bytes are refused
// with a message or loaded into an engine whose object range and totals
// lie inside what was loaded, whose value buffers take head, foot and
// slot records, and which composes every object, dates and periods from
// whatever their records and base-date objects hold. Records the splitter
// refuses (a quote inside a field, a lead byte before the closing quote,
// the input's own first bytes) change nothing it holds, and the label is
// drawn in a print pass: every shape record, whatever its sizes and line
// widths, is drawn or refused.
#include "composition.h"
#include "format_load.h"
#include "format_select.h"
#include "lifetime.h"
#include "objects.h"
#include "print_data.h"
#include "render.h"
#include "state.h"
#include "value_pool.h"

#include "platform/ui/message.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

struct Silent final : platform::ui::MessageResponder {
    platform::ui::Button answer(const platform::ui::MessageRequest& r) override { return r.defaultButton; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace printengine;
    static Silent silent;
    static const bool installed = (platform::ui::setResponder(&silent), true);
    (void)installed;
    ResetJobFnV();
    if (loadFormatBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.fmt", 0) != 0) return 0;
    const LoadedFormat& f = state().format;
    if (f.end > f.file.entries.size() || f.totals.size() > kMostTotals) std::abort();
    for (std::uint16_t row : f.totals)
        if (row >= f.file.entries.size()) std::abort();
    // The loaded table's buffers and records: nothing outside the pool.
    if (PrepareValueBuffersFnSW() == 0) {
        SetPrintHeadDataFnSW("\"a\",b,\"c\"\"\",12345678901234567890");
        SetPrintFootDataFnSW("x,y");
        ApplyRepeatRecordFnSW("1,2,3", 1);
        ApplyRepeatRecordFnSW("4,5,6", 0);
        ClearRepeatSlotsFnSW();
        // Composition over whatever the records say, as a preview: counters
        // show their numbers without writing the settings file.
        ComposeLabelDataFnSW(1);
        ComposeLabelDataFnSW(0);
        const std::string own(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64));
        for (const char* refused : {"\"b\"x,c", "\"ab\x82\",c", "\"b", own.c_str()}) {
            SetPrintHeadDataFnSW(refused);
            ApplyRepeatRecordFnSW(refused, 1);
        }
        ClearRepeatSlotsFnSW();
        EngineState& e = state();
        e.FmtKindFlagDW |= kPrintPassBit;
        DrawLabelFnSW(0, 1);
        e.FmtKindFlagDW &= ~kPrintPassBit;
    }
    DeleteEngineTmpFilesFnV();
    return 0;
}
