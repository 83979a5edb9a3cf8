// The engine without a display: a format that the project's own builder did
// not make (written from the file layout by a script of its own) is
// selected, composed and printed to the raster output of type 170, with no
// QT_QPA_PLATFORM and no DISPLAY, and no application object made, so that
// no widget can have been made either (Qt refuses a widget without one).
#include "engine_fixture.h"

#include "printengine/yvbprdll.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(LABELFORMAT_TEST_DATA) / "box_label.fmt";

// 40 x 30 mm at the raster output's 12 dots per mm.
constexpr int kDots = 480, kRows = 360, kRowBytes = kDots / 8, kHeader = 50;

class Headless : public EngineTest {
protected:
    static bool ink(const std::string& raster, int x, int y)
    {
        const auto byte = static_cast<unsigned char>(raster[kHeader + y * kRowBytes + x / 8]);
        return !(byte & (0x80 >> (x % 8)));
    }
    // Dots of the label, from 0.1 mm.
    static int dots(int tenthsOfMm) { return tenthsOfMm * 12 / 10; }
};

TEST_F(Headless, NoDisplayIsThere)
{
    EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
    EXPECT_EQ(std::getenv("DISPLAY"), nullptr);
    EXPECT_EQ(std::getenv("WAYLAND_DISPLAY"), nullptr);
}

TEST_F(Headless, IndependentFormatPrintsToTheRasterOutput)
{
    const fs::path folder = dir / "print";
    ini("[PRINTER DATA]\r\nRasterFolder=" + folder.string() + "\r\n");
    platform::testing::writeFile(dir / "box_label.fmt", platform::testing::readFile(kFixture));

    ASSERT_EQ(YvSetFmtDbs((dir / "box_label.fmt").string().c_str(), 0), 0);
    ASSERT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    // Qt keeps every widget ever made until it is destroyed: the job made
    // none, not even one it took down again before returning.
    EXPECT_TRUE(QApplication::allWidgets().isEmpty());
    EXPECT_TRUE(boxes.shown().empty());

    std::vector<fs::path> labels;
    for (const auto& e : fs::directory_iterator(folder)) labels.push_back(e.path());
    ASSERT_EQ(labels.size(), 1u);
    const std::string raster = platform::testing::readFile(labels.front());
    ASSERT_EQ(raster.size(), std::size_t(kHeader + kRows * kRowBytes));

    // The outline's pen of 1 mm runs along the box's edges, half of it on
    // each side.
    struct Spot {
        const char* where;
        int x, y;  // 0.1 mm
        bool ink;
    };
    const Spot spots[] = {
        {"filled box, middle", 200, 150, true},   {"filled box, near a corner", 110, 110, true},
        {"between the boxes", 60, 60, false},     {"outline, left side", 20, 150, true},
        {"outline, top side", 200, 20, true},     {"outline, right side", 380, 150, true},
        {"outline, bottom side", 200, 280, true}, {"inside the outline, right", 340, 250, false},
        {"outside the outline", 395, 295, false},
    };
    for (const Spot& s : spots) EXPECT_EQ(ink(raster, dots(s.x), dots(s.y)), s.ink) << s.where;
}

}  // namespace
}  // namespace printengine::testing
