// libFuzzer target: any bytes as a DBS file are opened or refused, never
// read out of bounds; in a file that was taken, every row and value reads.
#include "dbbridge/dbs.h"
#include "platform/fuzzing.h"

#include <string_view>

namespace dbs = dbbridge::dbs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const platform::fuzzing::ScratchFile file(".dbs");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size >= 2) (void)dbs::decodeHeader(bytes);
    if (size >= dbs::kColumnBytes) (void)dbs::decodeColumn(bytes);

    dbs::Fault fault = dbs::Fault::None;
    const auto reader = dbs::DbsReader::open(file.write(data, size), &fault);
    if (!reader) {
        if (fault == dbs::Fault::None) platform::fuzzing::fail("a refused file gave no fault");
        return 0;
    }
    // The header's size field equals the file's length, so the rows are
    // bounded by the input.
    const std::uint32_t rows = reader->header().rowCount;
    for (std::uint32_t row = 0; row < rows; ++row) {
        if (!reader->row(row)) platform::fuzzing::fail("a row of a taken file did not read");
        for (std::size_t column = 0; column < reader->columns().size(); ++column)
            if (!reader->value(row, column)) platform::fuzzing::fail("a value of a taken file did not read");
    }
    if (reader->row(rows)) platform::fuzzing::fail("a row beyond the count read");
    (void)reader->findRow("1");
    return 0;
}
