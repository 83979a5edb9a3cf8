// An image object's own size from its picture file: pictures made by
// ImageMagick, their pixel sizes told by ImageMagick's identify, the
// refusals of what is no picture this reads.
#include "designer/image_size.h"
#include "designer_env.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

namespace designer::testing {
namespace {

bool run(const QString& program, const QStringList& args, std::string* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return false;
    if (out) *out = p.readAllStandardOutput().toStdString();
    return true;
}

struct PictureCase {
    const char* name;
    const char* target;  // ImageMagick's output: format prefix and file name
    const char* geometry;
    int result;
    std::vector<std::uint16_t> errors;
};
WMS_CASE_PRINTS_NAME(PictureCase)

class ImageSizeOfAFile : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ImageSizeOfAFile, InTenthsOfAMillimetreOfTheHead)
{
    const PictureCase& c = GetParam();
    if (QStandardPaths::findExecutable("convert").isEmpty()) GTEST_SKIP() << "ImageMagick is not installed";
    platform::testing::TempDir dir;
    RecordingMessages messages;
    const std::string target = c.target, file = target.substr(target.find(':') + 1);
    const fs::path path = dir / file;
    ASSERT_TRUE(run("convert", {"-size", c.geometry, "xc:gray",
                                QString::fromStdString(target.substr(0, target.find(':') + 1) + path.string())}));
    ImageSize size{-1, -1};
    EXPECT_EQ(GetImageSizeFnSW(path.string(), 80, size, messages), c.result);
    EXPECT_EQ(messages.errors, c.errors);
    if (c.result != 0) return;
    std::string told;
    ASSERT_TRUE(run("identify", {"-format", "%w %h", QString::fromStdString(path.string())}, &told));
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(told.c_str(), "%d %d", &w, &h), 2) << told;
    // Pixels as dots of a head of 8 dots per millimetre.
    EXPECT_EQ(size.width, std::lround(w * 100.0 / 80));
    EXPECT_EQ(size.height, std::lround(h * 100.0 / 80));
}

INSTANTIATE_TEST_SUITE_P(Pictures, ImageSizeOfAFile,
                         ::testing::Values(PictureCase{"BmpOfFortyByteHeader", "BMP3:p.bmp", "120x80", 0, {}},
                                           PictureCase{"BmpOfAnotherHeader", "BMP2:p.bmp", "120x80", -1, {40005}},
                                           PictureCase{"Jpeg", "JPEG:p.jpg", "203x101", 0, {}},
                                           PictureCase{"Gif", "GIF:p.gif", "64x49", 0, {}},
                                           PictureCase{"Png", "PNG:p.png", "64x48", -1, {40005}}),
                         platform::testing::CaseName());

TEST(ImageSizeRefused, MissingFileAndABrokenReader)
{
    platform::testing::TempDir dir;
    RecordingMessages messages;
    ImageSize size;
    EXPECT_EQ(GetImageSizeFnSW((dir / "none.bmp").string(), 80, size, messages), -1);
    EXPECT_EQ(messages.errors, std::vector<std::uint16_t>{40005});
    // A GIF signature with no screen behind it: the reader fails, silently.
    platform::testing::writeFile(dir / "cut.gif", "GIF89a");
    messages.errors.clear();
    EXPECT_EQ(GetImageSizeFnSW((dir / "cut.gif").string(), 80, size, messages), -1);
    EXPECT_TRUE(messages.errors.empty());
}

}  // namespace
}  // namespace designer::testing
