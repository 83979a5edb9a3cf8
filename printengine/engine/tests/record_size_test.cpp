// Every kind's smallest record through the engine's own load: it is
// selected and its label printed to the raster output; one byte less and
// the format is refused with 40017, naming the object.
#include "job_fixture.h"

#include "dispatch.h"
#include "format_load.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace printengine::testing {
namespace {

class RecordSizeJob : public JobTest, public ::testing::WithParamInterface<lt::SizeCase> {
protected:
    // The case's object behind a fixed text, on a 16 x 4 mm label.
    std::string written(const lt::Object& o)
    {
        lt::Spec spec = lt::behindAText(o);
        spec.sheetWidth = 160;
        spec.sheetHeight = 40;
        const std::string path = (dir / "label.fmt").string();
        platform::testing::writeFile(path, lt::build(spec));
        return path;
    }
};

TEST_P(RecordSizeJob, TheSmallestRecordPrintsToTheRasterOutput)
{
    // The engine takes no callout of the older layout: the designer
    // rebuilds those when it opens the format.
    if (std::string(GetParam().name) == "callout_older_layout") {
        EXPECT_EQ(YvSetFmtDbs(written(GetParam().object).c_str(), 0), -1);
        EXPECT_TRUE(showed(0, kMsgCalloutByte));
        return;
    }
    ASSERT_EQ(YvSetFmtDbs(written(GetParam().object).c_str(), 0), 0);
    printTo(kRasterType);
    EXPECT_FALSE(labelImage().empty());
}

TEST_P(RecordSizeJob, OneByteLessIsRefusedWith40017)
{
    lt::Object cut = GetParam().object;
    cut.record.pop_back();
    EXPECT_EQ(YvSetFmtDbs(written(cut).c_str(), 0), -1);
    ASSERT_TRUE(showed(0, 40017));
    EXPECT_NE(boxes.shown()[0].text.find("label.fmt (object 2)"), std::string::npos) << boxes.shown()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordSizeJob, ::testing::ValuesIn(lt::recordSizeCases()),
                         platform::testing::CaseName{});

}  // namespace
}  // namespace printengine::testing
