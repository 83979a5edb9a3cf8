// The designer's calibration of a parallel printer on the offscreen
// platform, on a scripted clock: the modeless notice is up while the loops
// run and gone after, the count and the rate land in the record, and a
// negative count is refused with 40031.
#include "port_calibration.h"
#include "engine_fixture.h"

#include <QDialog>

namespace printengine::testing {
namespace {

namespace pp = protocols::portprn;

// 50 loop steps a microsecond; each loop looks at the notice.
class ScriptedClock final : public pp::LoopClock {
public:
    std::uint64_t frequency() const override { return 1'000'000; }
    std::uint64_t counter() const override { return steps_ / 50; }
    std::uint64_t tickMs() const override { return steps_ / 50 / 1000; }
    void spin(std::uint64_t steps) override
    {
        steps_ += steps;
        const auto* notice = qobject_cast<QDialog*>(detectNotice());
        noticeUp.push_back(notice && notice->isVisible() && !notice->isModal());
    }
    std::vector<bool> noticeUp;

private:
    std::uint64_t steps_ = 0;
};

class PortCalibration : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setCalibrationClock(&clock);
    }
    void TearDown() override
    {
        setCalibrationClock(nullptr);
        EngineTest::TearDown();
    }
    ScriptedClock clock;
};

TEST_F(PortCalibration, TheModelessNoticeIsUpWhileTheLoopsRunAndTheRecordTakesCountAndRate)
{
    YvPrPrintData record{};
    record.type = 3;
    CalibratePortDelay(record);
    EXPECT_EQ(clock.noticeUp, (std::vector<bool>{true, true})) << "the loop speed, then the burst";
    EXPECT_EQ(detectNotice(), nullptr) << "destroyed at the end";
    // 50 steps a microsecond: d = 51; the burst 960000 x 6 x 51 steps is
    // 5875 ms, 1500000 / 5875 = 255.
    EXPECT_EQ(record.address | record.printerNo << 8, 51);
    EXPECT_EQ(record.highestSpeed, 255);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PortCalibration, OtherTypesShowNothingAndMeasureNothing)
{
    YvPrPrintData record{};
    record.type = 4;
    CalibratePortDelay(record);
    EXPECT_TRUE(clock.noticeUp.empty());
    EXPECT_EQ(record.highestSpeed, 0);
}

TEST_F(PortCalibration, ANegativeCountIsRefusedWith40031)
{
    boxes.then(platform::ui::Button::Ok);
    EXPECT_EQ(MeasurePortSpeedFnUW(3, -5), 0);
    EXPECT_TRUE(showed(0, 40031));
    EXPECT_TRUE(clock.noticeUp.empty()) << "nothing measured";
    EXPECT_EQ(MeasurePortSpeedFnUW(3, 51), 255) << "a count measures its burst";
}

}  // namespace
}  // namespace printengine::testing
