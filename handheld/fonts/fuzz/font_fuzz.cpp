// libFuzzer target over the font file reader: any bytes are refused with
// the load text or give at most 24 fonts with names of at most 20 bytes,
// and every look-up of those names answers inside the tables.
#include "handheld/fonts.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace handheld::fonts;
    LoadResult r = readFontFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r.ok) {
        if (r.error != kLoadFailedText || r.reason.empty()) std::abort();
        return 0;
    }
    if (r.tables.fileCount > kMaxFileFonts || r.tables.kanjiCount != kKanjiFonts) std::abort();
    for (std::size_t i = 0; i < r.tables.fileCount; ++i) {
        if (r.tables.files[i].name.size() > kNameBytes) std::abort();
        LookUp l = lookUp(r.tables, r.tables.files[i].name);
        if (!l.found || (l.kind == FontKind::File && l.index > i)) std::abort();
        (void)fileFontSize(r.tables, l.index, true);
    }
    for (std::size_t i = 0; i < kKanjiFonts; ++i)
        if (kanjiHeight(r.tables, i) <= 0) std::abort();
    return 0;
}
