// The engine's stages linked on their own: no exports, no windows and
// nothing that joins them at load. A format with a repeat range whose
// print condition names the test plug-in is selected through the job
// stage and printed, so every step of loading and printing is reached by
// a direct call, none through a place something else must fill first.
#include "label_objects.h"
#include "plugin_fixture.h"
#include "repeat_fixture.h"

#include "format_select.h"
#include "job_run.h"
#include "print_data.h"
#include "repeat.h"

#include "labelformat/tests/fmt_builder.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace printengine::testing {
namespace {

namespace lt = labelformat::testing;

constexpr std::uint16_t kTestPlugInType = 259;

class StagesAlone : public PlugInHost {
protected:
    void SetUp() override
    {
        PlugInHost::SetUp();
        install("libYVPRTEST259A.so", "libYVPRTEST259A.so");
        // Three slots of one keyed-in text, one above the other.
        lt::Spec spec;
        spec.objects = {repeatObject(2, 2, 3), textObject(kKeyedIn, 10, 5, 4, "LOT")};
        spec.sheetWidth = 400;
        spec.sheetHeight = 200;
        spec.printerType = kTestPlugInType;
        platform::testing::writeFile(dir / "label.fmt", lt::build(spec));
    }
    void TearDown() override
    {
        ResetJobFnV();
        PlugInHost::TearDown();
    }
    // Each label the plug-in was sent: its copies and the sum of its dots.
    struct Sent {
        int copies = 0;
        std::string sum;
    };
    std::vector<Sent> sent() const
    {
        std::vector<Sent> out;
        std::istringstream lines(labels());
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string port, copies, size, speed, option, sum;
            words >> port >> copies >> size >> speed >> option >> sum;
            out.push_back({std::atoi(copies.c_str()), sum});
        }
        return out;
    }
};

TEST_F(StagesAlone, AFormatWithARepeatRangePrintsItsRecordsToThePlugIn)
{
    // The selection's own printer preparation: the format's type binds
    // the plug-in, and the plug-in's road prepares the printer.
    ASSERT_EQ(SelectFmtDbsFnSW((dir / "label.fmt").string().c_str(), 0), 0) << calls();
    EXPECT_TRUE(state().plugIn.bound());
    EXPECT_TRUE(state().plugIn.servesType(kTestPlugInType));
    const RepeatLayout& repeat = state().format.repeat;
    EXPECT_EQ(repeat.Num_Rep, 3);
    EXPECT_EQ(repeat.RepInputNumUW, 3) << "one input in each of the three slots";

    // Seven records: two full labels while they are read back, and the
    // last one with its first slot filled.
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(SetPrintDataFnSW(("R" + std::to_string(i)).c_str(), i == 0 ? -1 : 0), 0);
    EXPECT_EQ(PrintLabelFnSL(), 0);
    const std::vector<Sent> labels = sent();
    ASSERT_EQ(labels.size(), 3u) << this->labels();
    std::set<std::string> sums;
    for (const Sent& label : labels) {
        EXPECT_EQ(label.copies, 1);
        sums.insert(label.sum);
    }
    EXPECT_EQ(sums.size(), 3u) << "each label shows its own records: " << this->labels();
    EXPECT_EQ(state().SpoolNamePUB[0], '\0') << "every spooled record was printed";
}

}  // namespace
}  // namespace printengine::testing
