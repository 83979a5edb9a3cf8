// The exports that work without a format: status, windows, error texts,
// the version and the refusals while a job runs.
#include "engine_fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/test_cases.h"
#include "printengine/yvbprdll.h"

namespace printengine::testing {
namespace {

struct StatusCase {
    const char* name;
    std::uint16_t printStatus;
    std::int32_t result;
    std::uint32_t remaining;  // what the pointer holds afterwards (it starts at 99)
};
WMS_CASE_PRINTS_NAME(StatusCase)

class PrintStatus : public EngineTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(PrintStatus, FollowsTheJob)
{
    // The job state is set by hand. RemainNumUW is 7 in each case, so a 7 afterwards means the
    // export wrote the count and a 99 that it left the caller's variable alone.
    state().PrintStatusUW = GetParam().printStatus;
    state().RemainNumUW = 7;
    std::uint32_t remaining = 99;
    EXPECT_EQ(YvGetPrintStatus(0, &remaining), GetParam().result);
    EXPECT_EQ(remaining, GetParam().remaining);
    EXPECT_TRUE(traced("[IF] YvGetPrintStatus"));
}

// States 1 and 2 both answer 1, printing, and are the two that hand out the remaining count. A
// stop by error answers 2; idle and finished both answer 0.
INSTANTIATE_TEST_SUITE_P(Engine, PrintStatus,
                         ::testing::Values(StatusCase{"idle", 0, 0, 99}, StatusCase{"sending", 1, 1, 7},
                                           StatusCase{"dispatch_returned", 2, 1, 7},
                                           StatusCase{"stopped_by_error", 3, 2, 99}, StatusCase{"finished", 4, 0, 99}),
                         platform::testing::CaseName{});

TEST_F(EngineTest, ErrorMessageComesFromTheSettings)
{
    // The buffer starts as "x" so that the empty text after the first call shows it was cleared
    // even though the answer is 0.
    char buffer[32] = "x";
    EXPECT_EQ(YvGetErrorMessage(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    ini("[BackPrinting]\r\nMessage=用紙がありません\r\n");
    EXPECT_EQ(YvGetErrorMessage(buffer, sizeof buffer), 1);
    EXPECT_EQ(platform::text::utf8(buffer), "用紙がありません");
    // Cut to size - 1 bytes without splitting a character: 5 bytes hold two.
    EXPECT_EQ(YvGetErrorMessage(buffer, 6), 1);
    EXPECT_EQ(platform::text::utf8(buffer), "用紙");
    // The message is still set here, so these two zeros come from the arguments: no room even for
    // the terminator, and no buffer at all.
    EXPECT_EQ(YvGetErrorMessage(buffer, 0), 0);
    EXPECT_EQ(YvGetErrorMessage(nullptr, 10), 0);
}

TEST_F(EngineTest, VersionTexts)
{
    std::uint8_t code = 0;
    // The call takes no sizes, so the caller has to bring arrays large enough for the texts and
    // their terminators.
    char version[8], build[8];
    YvGetVersion(&code, version, build);
    EXPECT_STREQ(version, "1.1");
    EXPECT_STREQ(build, "-1");
    EXPECT_NE(code, 0);
    YvGetVersion(nullptr, nullptr, nullptr);
    EXPECT_TRUE(traced("[IF] YvGetVersion"));
}

TEST_F(EngineTest, PrintModeIsTheDatabaseBit)
{
    YvSetPrintMode(5);
    // The 5 is not stored as it is: it sets the one mode bit, and the getter gives 1. The trace
    // line keeps the caller's number.
    EXPECT_EQ(state().CondFlagDW, kDatabaseModeBit);
    EXPECT_EQ(YvGetPrintMode(), 1);
    YvSetPrintMode(0);
    EXPECT_EQ(YvGetPrintMode(), 0);
    EXPECT_TRUE(traced("[IF] YvSetPrintMode--5"));
}

TEST_F(EngineTest, ErrorModeGivesThePreviousMode)
{
    // The starting mode is set explicitly, so the first value returned below does not depend on
    // the engine's default.
    SetErrorModeFnV(1);
    EXPECT_EQ(YvSetErrorMode(0), 1);
    EXPECT_EQ(GetErrorModeFnBL(), 0);
    EXPECT_EQ(YvSetErrorMode(1), 0);
}

TEST_F(EngineTest, ItemCounterAndForceDisp)
{
    YvSetItemCounter(-4);
    EXPECT_EQ(state().ItemCounterSL, -4);
    EXPECT_TRUE(traced("[IF] YvSetItemCounter  -4"));
    // Only the address of marker is used; its value is never set or read.
    int marker;
    EXPECT_EQ(YvForceDisp(&marker), &marker);
    EXPECT_EQ(state().ForceDispPV, &marker);
}

TEST_F(EngineTest, PrintCallsAreRefusedWhileAJobRuns)
{
    state().PrintingBL = 1;
    std::int32_t size = 0;
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_EQ(YvPreviewLabel(10, 10, "/x.bmp"), -1);
    EXPECT_EQ(YvGetDELImage(2, nullptr, &size), -1);
    // A real bitmap is passed because a null one also gives -1, as the next test shows; the
    // refusal must come from the running job.
    auto bitmap = platform::gdi::createBitmap(8, 8, 1, 1, nullptr);
    EXPECT_EQ(YvPrintLabelByBmp(259, 1, 100, 50, bitmap, 1), -1);
    EXPECT_FALSE(traced("YvPrintLabelByBmp")) << "its trace line comes after the checks";
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(YvIsPrinting(), 1);
    platform::gdi::deleteObject(bitmap);
}

TEST_F(EngineTest, BitmapPrintTakesTheCallersPrinter)
{
    auto bitmap = platform::gdi::createBitmap(16, 8, 1, 1, nullptr);
    EXPECT_EQ(YvPrintLabelByBmp(4, 2, 120, 35, nullptr, 1), -1);
    EXPECT_EQ(YvPrintLabelByBmp(4, 2, 120, 35, bitmap, 1), -1) << "no card driver beside the test";
    // The caller's printer stays in the state although the print failed. Type and number go to
    // both the condition and the print data.
    EXPECT_EQ(state().condition.type, 4);
    EXPECT_EQ(state().condition.printerNo, 2);
    EXPECT_EQ(state().condition.speed, 120);
    EXPECT_EQ(state().condition.contrast, 35);
    EXPECT_EQ(state().printData.type, 4);
    EXPECT_EQ(state().printData.printerNo, 2);
    // A failed print has to clear the running mark again, or the following print calls would be
    // refused as in the test above.
    EXPECT_EQ(state().PrintingBL, 0u);
    EXPECT_TRUE(showed(0, 40097)) << "a card whose base the settings give";
    EXPECT_TRUE(showed(1, 40172)) << "the card driver's device is not there";
    platform::gdi::deleteObject(bitmap);
}

TEST_F(EngineTest, ShowDialogModes)
{
    // The two variables serve as window handles by address alone.
    int owner, other;
    EXPECT_EQ(YvShowDialog(1, &owner), 1);
    EXPECT_EQ(state().hParentWnd, &owner);
    EXPECT_EQ(state().hPrtWnd, nullptr);
    EXPECT_EQ(state().ShowModeUB, 1);
    // An unknown mode keeps the previous mode and windows.
    EXPECT_EQ(YvShowDialog(3, &other), 0);
    EXPECT_EQ(state().hParentWnd, &owner);
    EXPECT_EQ(state().ShowModeUB, 1);
    // The parent can be replaced without going through a show mode; the call returns the window it
    // was given.
    EXPECT_EQ(YvSetParent(&other), &other);
    EXPECT_EQ(state().hParentWnd, &other);
}

}  // namespace
}  // namespace printengine::testing
