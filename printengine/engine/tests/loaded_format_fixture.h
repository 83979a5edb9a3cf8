// An engine test on a format packed by hand and selected as a caller
// selects it, with a printer that is always ready.
#pragma once

#include "engine_fixture.h"

#include "labelformat/tests/fmt_builder.h"
#include "platform/testing.h"
#include "printengine/yvbprdll.h"

#include <unistd.h>

#include <vector>

namespace printengine::testing {

// A text object keyed in at print time, width bytes wide.
inline labelformat::testing::Object input(std::uint16_t width)
{
    namespace lt = labelformat::testing;
    lt::Object o;
    o.kindSource = lt::ks(1, 0x20);
    o.flags = 0x80;
    o.dataLength = width;
    o.record = lt::placed(128 + 8, 10, 10);
    lt::putText(o.record, 128, "IN");
    return o;
}

class ReadyPrinter final : public DevicePreparation {
public:
    int InitPrintDeviceFnSW(YvPrPrintData&) override { return 0; }
};

class LoadedFormatTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setPreparedDevice(&ready);
    }
    void TearDown() override
    {
        if (state().SpoolNamePUB[0]) ::unlink(state().SpoolNamePUB);
        DeleteEngineTmpFilesFnV();
        EngineTest::TearDown();
    }
    void load(const std::vector<labelformat::testing::Object>& objects)
    {
        labelformat::testing::Spec s;
        s.objects = objects;
        const auto path = dir / "label.fmt";
        platform::testing::writeFile(path, labelformat::testing::build(s));
        ASSERT_EQ(YvSetFmtDbs(path.string().c_str(), 0), 0);
    }

    ReadyPrinter ready;
};

}  // namespace printengine::testing
