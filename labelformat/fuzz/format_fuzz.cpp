// libFuzzer target over the format reader: any bytes are either refused
// with a fault or read into a format whose every record lies inside its
// data area, keeps its kind's size rule, and writes back to a file that
// reads the same. The fuzz build's record views stop at any field read
// beyond its record, so the walks below prove the rules hold for them.
#include "labelformat/fmt.h"
#include "labelformat/kinds.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace labelformat;
    ReadResult r = readFormat(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.fault != Fault::None) return 0;
    // Walk every reference place as the editing code does.
    for (const FmtObjectEntry& e : r.file.entries) {
        if (!e.empty() && (!recordSizeFits(e, r.file.data) || smallestRecord(e, r.file.data) > e.recordSize))
            std::abort();
        RefPlace p = objectRefs(e, r.file.data);
        if (p.count && p.at + 2u * p.count > r.file.data.size()) std::abort();
        for (const std::uint32_t at : referenceOffsets(e, r.file.data))
            if (at + 2u > r.file.data.size()) std::abort();
    }
    std::string written = writeFormat(r.file);
    ReadResult again = readFormat(written);
    if (again.fault != Fault::None || writeFormat(again.file) != written) std::abort();
    return 0;
}
