// The message seam in a program linked without the widget layer: boxes are
// answered as unattended, and the layer is loaded only once a QApplication
// exists, never for a program without widgets.
#include "platform/ui/message.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {

bool widgetLayerLoaded()
{
    void* handle = dlopen(kWidgetLayer, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);  // the look gave it one more reference
    return handle != nullptr;
}

TEST(MessageSeamWithoutWidgets, LoadsTheWidgetLayerOnlyForAWidgetApplication)
{
    ASSERT_FALSE(widgetLayerLoaded()) << "this program must not link the widget layer";
    std::vector<Button> logged;
    setUnattendedLog([&](const MessageRequest&, Button answered) { logged.push_back(answered); });
    const MessageRequest box{"title", "text", Icon::Question, Buttons::YesNo, Button::No, std::nullopt};

    EXPECT_EQ(showMessage(box), Button::No);
    EXPECT_FALSE(widgetLayerLoaded());

    int argc = 1;
    char name[] = "platform_ui_core_test";
    char* argv[] = {name, nullptr};
    {
        QCoreApplication app(argc, argv);
        EXPECT_TRUE(nobodyCanAnswer());
        EXPECT_FALSE(widgetLayerLoaded()) << "a program without widgets loaded them";
    }
    {
        QApplication app(argc, argv);  // on the offscreen platform
        EXPECT_TRUE(nobodyCanAnswer());
        EXPECT_TRUE(widgetLayerLoaded());
        EXPECT_EQ(showMessage(box), Button::No);
    }
    EXPECT_EQ(logged, (std::vector<Button>{Button::No, Button::No}));
}

}  // namespace
}  // namespace platform::ui
