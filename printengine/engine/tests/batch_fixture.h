// A format printed through its batch file to the test plug-in, and what a
// test reads back: the file's rows, the labels sent, the global counter.
#pragma once

#include "job_fixture.h"
#include "label_objects.h"

#include "batch.h"

#include "dbbridge/dbs.h"
#include "platform/ini.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace printengine::testing {

// An input object of width characters named name.
inline lt::Object named(const std::string& name, std::uint16_t width)
{
    lt::Object o = input(width);
    lt::putText(o.record, 128, name);
    return o;
}

// A print-number object that counts, its count the value of object number
// linked.
inline lt::Object printNumber(std::uint16_t linked)
{
    lt::Object o = object(11, 0x80, 4);
    o.record.resize(std::max<std::size_t>(o.record.size(), 72));
    o.record[68] = 1;
    lt::put16(o.record, 69, linked);
    return o;
}

// An input object filled from database link 0's column number column
// (from 0): the low byte of its record size says which.
inline lt::Object fromLink(std::uint8_t column)
{
    lt::Object o = named("LINKED", 8);
    o.flags = 0x80 | 1;
    o.record.resize(256 + column);
    return o;
}

inline lt::Object counter(int slot, std::uint16_t width)
{
    lt::Object o = object(7, 0x80, width);
    o.flags = static_cast<std::uint16_t>(0x80 | slot);
    return o;
}

class BatchTest : public JobTest {
protected:
    void TearDown() override
    {
        setBatchLockWait({});
        JobTest::TearDown();
    }
    // The format printed to the test plug-in, as its file says.
    void loadBatch(const std::vector<lt::Object>& objects)
    {
        lt::Spec spec;
        spec.objects = objects;
        spec.sheetWidth = 160;
        spec.sheetHeight = 40;
        spec.printerType = 259;
        platform::testing::writeFile(formatPath(), lt::build(spec));
        ASSERT_EQ(YvSetFmtDbs(formatPath().string().c_str(), 0), 0);
        printTo(259);
    }
    std::filesystem::path formatPath() const { return dir / "label.fmt"; }
    std::filesystem::path batchPath() const { return dir / "label.bt#"; }
    // Every row of the batch file (the format's unless named), each
    // column's value up to its NUL.
    std::vector<std::vector<std::string>> rows(const std::filesystem::path& file = {}) const
    {
        std::vector<std::vector<std::string>> out;
        const auto reader = dbbridge::dbs::DbsReader::open(file.empty() ? batchPath() : file, nullptr);
        if (!reader) return out;
        for (std::uint32_t r = 0; r < reader->header().rowCount; ++r) {
            std::vector<std::string> row;
            for (std::size_t c = 0; c < reader->columns().size(); ++c) row.push_back(*reader->value(r, c));
            out.push_back(row);
        }
        return out;
    }
    int labelsSent() const
    {
        const std::vector<int> copies = sentCopies();
        return std::accumulate(copies.begin(), copies.end(), 0);
    }
    std::string globalCounter() const
    {
        return platform::ini::readString((dir / "MARQUILL.INI").string(), "Global Counter", "Counter1");
    }
};

}  // namespace printengine::testing
