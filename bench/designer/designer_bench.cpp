// The designer's undo ring on the largest format (999 objects and a nearly
// full data area; goal under 5 ms a push and an undo) and a zoom step that
// rebuilds both rulers (goal under 20 ms); the face, vertical-face and
// character-set lists built at start-up from the installed fonts (goal
// under 100 ms); a redraw of the font dialog's sample and of the date-time
// format editor's preview (goals under 5 ms).
// One core: the user-interface thread, offscreen.
#include "designer/date_object.h"
#include "designer/font_preview.h"
#include "designer/fonts.h"
#include "designer_env.h"
#include "draw/datetime.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

namespace {

using namespace designer;
using namespace designer::testing;

// 999 boxes and texts that fill the data area close to 131072 bytes.
labelformat::testing::Spec largest()
{
    labelformat::testing::Spec spec;
    for (int i = 0; i < 997; ++i)
        spec.objects.push_back(box(static_cast<std::int16_t>(i % 100), static_cast<std::int16_t>(i / 100), 5, 5));
    for (int i = 0; i < 2; ++i) {
        auto text = labelformat::testing::smallest(labelformat::kKindText);
        text.record.resize(32000, 'A');
        text.record.back() = '\0';
        text.dataLength = static_cast<std::uint16_t>(text.record.size() - 129);
        spec.objects.push_back(text);
    }
    return spec;
}

void BM_UndoPush(benchmark::State& state)
{
    DesignerEnv env;
    env.open(largest());
    if (env.doc().count() != 999) state.SkipWithError("the format did not open");
    for (auto _ : state) env.frame.undo().PushUndoFnV();
}
BENCHMARK(BM_UndoPush)->Unit(benchmark::kMillisecond);

void BM_UndoAndRedo(benchmark::State& state)
{
    DesignerEnv env;
    env.open(largest());
    env.frame.undo().PushUndoFnV();
    for (auto _ : state) {
        env.frame.undo().UndoRedoFnV(true);
        env.frame.undo().UndoRedoFnV(false);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoAndRedo)->Unit(benchmark::kMillisecond);

void BM_ZoomStepWithRulers(benchmark::State& state)
{
    DesignerEnv env;
    env.w().zoom = 1.0;
    env.doc().header().zoom = 100;
    int step = 1;
    for (auto _ : state) {
        if (!SetZoomFnV(env.w(), step, 0, {800, 600})) step = -step;
        env.frame.rulers().build(env.w());
    }
}
BENCHMARK(BM_ZoomStepWithRulers)->Unit(benchmark::kMillisecond);

void BM_FontListsAtStart(benchmark::State& state)
{
    platform::testing::TempDir dir;
    useIniIn(dir.path());
    for (auto _ : state) {
        FontLists lists;
        lists.LoadFontListsFnV();
        benchmark::DoNotOptimize(lists.faces().data());
    }
}
BENCHMARK(BM_FontListsAtStart)->Unit(benchmark::kMillisecond);

// One redraw of the font dialog's sample window, by each text renderer.
void BM_FontPreviewRedraw(benchmark::State& state)
{
    platform::testing::TempDir dir;
    useIniIn(dir.path());
    const std::string working = labelformat::testing::textRecord({.face = "IPAGothic", .size = 120, .charset = 128});
    const std::uint32_t formatFlags = state.range(0) ? kFormatThirdRenderer : 0;
    for (auto _ : state) {
        const QImage image = PaintFontPreviewFnV(working, 516, 116, formatFlags, 80);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FontPreviewRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The format editor's preview after a change: the sample date and time
// in a format of 200 bytes, every tag and separators.
void BM_DateFormatPreview(benchmark::State& state)
{
    const std::string tags = "0123456789ABCDEFGHJKLMNOPQRSTUWXYZV[";
    std::string format = emptyFormat();
    for (std::size_t i = 0;
         appendElement(format, i % 2 ? std::string("/") : std::string{'\x1B', tags[i / 2 % tags.size()]}); ++i) {
    }
    const DateTimeRec sample{28, 12, 2026, 1, 13, 5, 9};
    std::uint8_t charset = 128;
    // As the editor sizes it: two bytes a character the format yields.
    std::string out(static_cast<std::size_t>((formatLength(format) & 0x7FFF) * 2 + 16), '\0');
    for (auto _ : state) {
        const std::uint16_t n =
            GetTimeStringExFnUW(out.data(), sample, reinterpret_cast<const DateFormatText*>(format.data()), &charset);
        benchmark::DoNotOptimize(n);
    }
    state.counters["format_bytes"] = static_cast<double>(format.size());
}
BENCHMARK(BM_DateFormatPreview)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
