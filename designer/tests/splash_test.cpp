// The splash window on the offscreen platform: suppressed by the system
// flags, else the picture with the version text whose right edge stays at
// x 422 inside its frame to x 430, ended by its timer's step.
#include "designer_env.h"
#include "splash_window.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

TEST(SplashVersionBox, RightEdgeStaysAt422)
{
    for (const int width : {10, 40, 120}) {
        const app::SplashVersionBox box = app::splashVersionBox(width, 17);
        EXPECT_EQ(box.text.left() + box.text.width(), 422) << width;
        EXPECT_EQ(box.text.top(), 171);
        EXPECT_EQ(box.frame.left(), 414 - width);
        EXPECT_EQ(box.frame.right(), 430);
        EXPECT_EQ(box.frame.top(), 170);
        EXPECT_EQ(box.frame.bottom(), 172 + 17);
    }
}

TEST(Splash, SuppressedByTheSystemFlag)
{
    platform::testing::TempDir dir;
    useIniIn(dir.path());
    platform::testing::writeFile(dir / "MARQUILL.INI", "[System Data]\nNoSplash=1\n");
    EXPECT_EQ(app::ShowSplashFnV(), nullptr);
}

bool dark(QRgb c)
{
    return qGray(c) < 100;
}

TEST(Splash, ShowsThePictureAndTheVersionUntilItsTimeIsUp)
{
    platform::testing::TempDir dir;
    useIniIn(dir.path());
    platform::testing::writeFile(dir / "MARQUILL.INI", "[System Data]\nNoSplash=0\n");
    QPointer<app::SplashWindow> splash = app::ShowSplashFnV();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->objectName(), "MarquillInfoClass");
    const QImage image = splash->grab().toImage();
    ASSERT_EQ(image.size(), QSize(440, 200));
    // The frame's right edge at 430; within it, right of the text, white.
    EXPECT_TRUE(dark(image.pixel(430, 176)));
    int rightmostInk = -1;
    for (int y = 172; y < 186; ++y)
        for (int x = 300; x < 430; ++x)
            if (dark(image.pixel(x, y))) rightmostInk = std::max(rightmostInk, x);
    EXPECT_GT(rightmostInk, 300) << "the version is drawn";
    EXPECT_LE(rightmostInk, 422);
    splash->finish();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

}  // namespace
}  // namespace designer::testing
