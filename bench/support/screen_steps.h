// What the screen benchmarks share: a screen opened on settings of its own,
// a record dialog stepped down a list and back up, and the picture file a
// user chooses.
#pragma once

#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/grid_screen.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QLineEdit>

#include <memory>
#include <string>

namespace bench_screens {

// The screen shown as a user opens it, the settings file holding settings
// (UTF-8, written in CP932) and the program reading it first.
template <class Screen>
std::unique_ptr<Screen> shownScreen(const std::string& settings)
{
    platform::testing::writeFile(frame::program().paths.settingsFile, platform::text::cp932(settings));
    frame::program().settings.load(frame::program().paths.settingsFile);
    auto screen = std::make_unique<Screen>(kit::ScreenContext{});
    screen->resize(1280, 800);
    screen->show();
    QApplication::processEvents();
    return screen;
}

// One step an iteration: Next down the list from row 1 to row last, then
// Before back up, each step checked to land on the next row with the
// dialog's code field showing that row's code (column 1).
template <class Dialog>
void stepThroughList(benchmark::State& state, platform::ui::FlexGrid& list, Dialog& dialog, const QLineEdit& code,
                     int last, const char* missed)
{
    bool down = true;
    for (auto _ : state) {
        if (down && list.row() == last) down = false;
        if (!down && list.row() == 1) down = true;
        const int from = list.row();
        if (down)
            dialog.SCmd_Next_Click();
        else
            dialog.SCmd_Before_Click();
        if (list.row() != from + (down ? 1 : -1) || code.text().toStdString() != list.textMatrix(list.row(), 1)) {
            state.SkipWithError(missed);
            break;
        }
    }
    state.counters["goal_ms"] = 20;
    state.SetItemsProcessed(state.iterations());
}

// A 400 x 300 picture as a PNG file's bytes, coloured so that it does not
// compress to nothing.
inline QByteArray pictureFile()
{
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    QImageWriter(&out, "png").write(image);
    return png;
}

}  // namespace bench_screens
