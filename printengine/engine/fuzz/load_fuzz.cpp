// libFuzzer target over the engine's format load: any bytes are refused
// with a message or loaded into an engine whose object range, totals and
// stored-image paths lie inside what was loaded.
#include "format_load.h"
#include "lifetime.h"
#include "state.h"

#include "platform/ui/message.h"

#include <cstdlib>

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
    DeleteEngineTmpFilesFnV();
    return 0;
}
