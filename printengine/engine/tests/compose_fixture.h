// Formats packed by hand from the layout tables, loaded into an engine
// whose printer preparation succeeds, with small builders for the objects
// that composition reads.
#pragma once

#include "engine_fixture.h"

#include "composition.h"
#include "labelformat/tests/fmt_builder.h"
#include "objects.h"
#include "platform/testing.h"
#include "printengine/yvbprdll.h"
#include "value_pool.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace printengine::testing {

namespace lt = labelformat::testing;

class ReadyPrinter final : public DevicePreparation {
public:
    int InitPrintDeviceFnSW(YvPrPrintData&) override { return 0; }
};

// An object of a kind and source with its fixed part and extra bytes, at
// least as long as its kind's layout (a function's record has one size).
inline lt::Object object(int kind, int source, std::uint16_t width, std::size_t extra = 16)
{
    lt::Object o;
    o.kindSource = lt::ks(kind, source);
    o.flags = 0x80;
    o.dataLength = width;
    const std::size_t size = lt::layoutSize(static_cast<std::uint8_t>(kind), lt::kFixedPart[kind] + extra);
    o.record = lt::placed(size, 10, 10);
    return o;
}

inline lt::Object input(std::uint16_t width, int kind = 1)
{
    return object(kind, 0x20, width);
}

inline lt::Object fixedText(const std::string& text)
{
    lt::Object o = object(1, 0x00, static_cast<std::uint16_t>(text.size()), 16 + text.size());
    lt::putText(o.record, 128, text);
    return o;
}

// Refers to object number (from 1) by mode, from start in mode 3.
inline lt::Object refer(std::uint16_t number, int mode, std::uint16_t width, int kind = 1, std::uint16_t start = 0)
{
    lt::Object o = object(kind, 0x40, width);
    o.flags = static_cast<std::uint16_t>(0x80 | mode);
    lt::put16(o.record, lt::kFixedPart[kind], number);
    lt::put16(o.record, lt::kFixedPart[kind] + 2, start);
    return o;
}

// Five items; flags bit n: item n taken unpadded.
inline lt::Object combine(std::initializer_list<std::uint16_t> numbers, std::uint16_t unpadded, std::uint16_t width,
                          int kind = 1)
{
    lt::Object o = object(kind, 0x60, width, 16);
    o.flags = static_cast<std::uint16_t>(0x80 | unpadded);
    std::size_t k = 0;
    for (std::uint16_t n : numbers) lt::put16(o.record, lt::kFixedPart[kind] + 2 * k++, n);
    return o;
}

// A GS1-128 barcode combining items behind the identifiers (text "01^10^").
inline lt::Object gs1Combine(std::initializer_list<std::uint16_t> numbers, std::uint16_t unpadded, std::uint16_t width,
                             const std::string& ids)
{
    lt::Object o = combine(numbers, unpadded, width, 2);
    o.record.resize(64 + 16 + ids.size() + 1, '\0');
    o.record[16] = 12;
    lt::put16(o.record, 24, width);
    lt::put16(o.record, 32, 64 + 16);
    lt::putText(o.record, 64 + 16, ids);
    return o;
}

struct SymbolItem {
    std::uint16_t number;
    std::uint8_t mode;  // 0x20 unpadded, bits 0-3 the separator
};

inline lt::Object symbolCombine(const std::vector<SymbolItem>& items, std::uint16_t width, int kind = 20)
{
    lt::Object o = object(kind, 0x60, width, 72);
    for (std::size_t k = 0; k < items.size(); ++k) {
        lt::put16(o.record, 64 + 2 * k, items[k].number);
        o.record[64 + 48 + k] = static_cast<char>(items[k].mode);
    }
    return o;
}

class ComposeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setPreparedDevice(&ready);
    }
    void TearDown() override
    {
        DeleteEngineTmpFilesFnV();
        EngineTest::TearDown();
    }
    std::filesystem::path formatPath() const { return dir / "label.fmt"; }
    void load(const std::vector<lt::Object>& objects, lt::Spec spec = {})
    {
        spec.objects = objects;
        platform::testing::writeFile(formatPath(), lt::build(spec));
        ASSERT_EQ(YvSetFmtDbs(formatPath().string().c_str(), 0), 0);
    }
    static std::string value(std::size_t row) { return objectValue(row); }
    // The whole buffer of data length bytes, NUL bytes included.
    static std::string bytes(std::size_t row)
    {
        return std::string(GetObjDataFnPCH(row), state().format.file.entries[row].dataLength);
    }
    static void set(std::size_t row, const std::string& text) { SetObjDataFnV(row, text.c_str()); }
    // The suite's catalogue has no texts for the composers' numbers yet, so
    // the boxes are counted.
    std::size_t boxesShown() const { return boxes.shown().size(); }

    ReadyPrinter ready;
};

}  // namespace printengine::testing
