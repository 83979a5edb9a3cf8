// Pictures through Qt's image readers and writers, with the screens' error
// texts for failures.
#include "warehouse/kit/pictures.h"
#include "platform/testing.h"

#include <gtest/gtest.h>
#include <QImage>

namespace kit {
namespace {

TEST(Pictures, TransparentPartsShowTheBackground)
{
    // TempDir gives each test that writes a file a folder of its own.
    platform::testing::TempDir dir;
    QImage src(4, 2, QImage::Format_ARGB32);
    src.fill(Qt::transparent);
    src.setPixelColor(0, 0, QColor(255, 0, 0));
    const std::string path = (dir / "logo.png").string();
    ASSERT_TRUE(src.save(QString::fromStdString(path), GetEncoderClsid("image/png").format.constData()));
    // The background number carries blue in its high byte: 0xFF0000 comes out as QColor(0, 0, 255)
    // at the transparent pixel (3, 1). The opaque red pixel at (0, 0) must come through unmixed.
    const QImage img = LoadPictureEx(path, 0xFF0000);  // blue
    ASSERT_EQ(img.size(), QSize(4, 2));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(3, 1), QColor(0, 0, 255));
}

TEST(Pictures, MissingFileRaisesFileNotFoundWithTheRoutineInItsSource)
{
    try {
        LoadPictureEx("/nonexistent/logo.jpg", 0);
        // Without this line a load that raised nothing would pass the test, since the checks stand
        // only in the handler.
        FAIL() << "no error";
    } catch (const PictureError& e) {
        EXPECT_EQ(e.number(), kPictureErrorNumber);
        EXPECT_STREQ(e.what(), "10: Status = File Not Found");
        // The routine's name is put before the inner source with a CR LF between; CheckGdipStatus
        // called directly reports "GDI+" alone.
        EXPECT_EQ(e.source(), "mdHelpers.LoadPictureEx\r\nGDI+");
    }
}

TEST(Pictures, NotAnImageIsAnUnknownFormat)
{
    platform::testing::TempDir dir;
    // The file exists, so the failure comes from its content: status 13, not the 10 of a missing
    // file.
    platform::testing::writeFile(dir / "x.png", "not an image");
    try {
        LoadPictureEx((dir / "x.png").string(), 0);
        FAIL() << "no error";
    } catch (const PictureError& e) {
        EXPECT_STREQ(e.what(), "13: Status = Unknown Image Format");
    }
}

TEST(Encoders, FoundByMimeTypeWithoutCase)
{
    EXPECT_EQ(GetEncoderClsid("IMAGE/PNG").format, QByteArray("png"));
    EXPECT_TRUE(GetEncoderClsid("image/bmp").valid());
    EXPECT_FALSE(GetEncoderClsid("image/x-nothing").valid());
}

TEST(Status, NamesAndUnknown)
{
    EXPECT_NO_THROW(CheckGdipStatus(0));
    try {
        CheckGdipStatus(25);
        FAIL();
    } catch (const PictureError& e) {
        EXPECT_STREQ(e.what(), "25: Status = Unknown");
        EXPECT_EQ(e.source(), "GDI+");
    }
    EXPECT_EQ(StatusName(20), "Property Not Supported");
    // The first answer is not checked; whatever it was, a further start must answer false.
    StartGdiPlus();
    EXPECT_FALSE(StartGdiPlus());
}

}  // namespace
}  // namespace kit
