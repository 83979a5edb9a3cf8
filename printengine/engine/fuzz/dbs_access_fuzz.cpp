// libFuzzer target over DBS tables as the engine reads and writes them: any
// bytes are refused or taken; a taken file gives every field within the
// caller's buffer, finds rows by key and by row number, and after an append
// and a cut still opens with a size field that agrees with its length.
#include "dbs_access.h"

#include "platform/fuzzing.h"

#include <cstring>
#include <filesystem>

namespace dbs = dbbridge::dbs;
using namespace printengine;

namespace {

void readEverything(DbsHandle& file)
{
    const dbs::DbsHeader h = file->header();
    char buffer[dbs::kMaxImportWidth + 2];
    for (std::uint32_t row = 0; row < h.rowCount && row < 64; ++row)
        for (std::size_t c = 0; c < file->columns().size(); ++c) {
            // A buffer one byte short of the field, and one with room.
            const std::size_t width = file->columns()[c].width;
            const long n = file->readField(row, c, buffer, width ? width - 1 : 0);
            if (n < 0 || static_cast<std::size_t>(n) > width) platform::fuzzing::fail("a field read past its buffer");
            if (file->readField(row, c, buffer, sizeof buffer) != static_cast<long>(width))
                platform::fuzzing::fail("a field of a taken file did not read");
        }
    // The first row's key is found again, as the row number's key is.
    if (h.rowCount > 0 && h.keyColumn > 0 && h.keyColumn <= file->columns().size()) {
        std::memset(buffer, 0, sizeof buffer);
        file->readField(0, h.keyColumn - 1u, buffer, sizeof buffer);
        const std::int32_t found = FindDbsRecordFnSL(file, buffer, -1);
        if (found < 0 || static_cast<std::uint32_t>(found) >= h.rowCount) platform::fuzzing::fail("a key not found");
    }
    (void)FindDbsRecordFnSL(file, "1", -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::fuzzing::DefaultAnswers answers;
    static const platform::fuzzing::ScratchFile scratch(".dbs");
    const std::filesystem::path path = scratch.write(data, size);
    dbs::Fault fault = dbs::Fault::None;
    DbsHandle file = DbsFile::open(path, dbs::OpenOptions{.write = true}, &fault);
    if (!file) {
        if (fault == dbs::Fault::None) platform::fuzzing::fail("a refused file gave no fault");
        return 0;
    }
    if (IsLinkedDbsFnB(file.get())) return 0;  // a look-up would ask a database
    readEverything(file);
    const std::uint32_t rows = file->header().rowCount;
    if (file->header().rowLength > 0 && file->header().rowLength < 4096) {
        if (!file->appendRow(std::string(file->header().rowLength, 'x'))) platform::fuzzing::fail("append refused");
        if (!file->cutRows(rows)) platform::fuzzing::fail("cut refused");
    }
    file.reset();
    DbsHandle again = DbsFile::open(path, dbs::OpenOptions{});
    if (!again || again->header().rowCount != rows || std::filesystem::file_size(path) != again->header().fileSize)
        platform::fuzzing::fail("a written file no longer agrees with its size field");
    return 0;
}
