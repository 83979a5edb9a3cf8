// The designer's data items on large formats: the computed value's
// expression check with the data-length recomputation that follows an edit,
// on a format of 999 objects (goal under 5 ms); the member maintenance of a
// sub-label whose sub-format has 10 return-data objects (goal under 10 ms).
// One core: the user-interface thread, offscreen.
#include "designer/numeric_objects.h"
#include "designer/structure_objects.h"
#include "designer_env.h"
#include "fixed_objects.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

namespace {

using namespace designer;
using namespace designer::testing;

void BM_ExpressionCheckAndLengths(benchmark::State& state)
{
    DesignerEnv env;
    std::vector<Object> objects;
    for (int i = 0; i < 998; ++i)
        objects.push_back(box(static_cast<std::int16_t>(i % 100), static_cast<std::int16_t>(i / 100), 5, 5));
    Object compute = smallest(labelformat::kKindCompute);
    objects.push_back(compute);
    env.openObjects(objects);
    if (env.doc().count() != 999) state.SkipWithError("the format did not open");
    const std::string expression = "(#1+#250*#500)/(#998-1.5)+#17*#123-#999";
    for (auto _ : state) {
        const ExpressionCheck check = CheckExpressionFnST(expression, env.doc().count());
        benchmark::DoNotOptimize(check.message);
        env.doc().UpdateDataLengthsFnV();
    }
}
BENCHMARK(BM_ExpressionCheckAndLengths)->Unit(benchmark::kMillisecond);

void BM_SubLabelMembers(benchmark::State& state)
{
    DesignerEnv env;
    Spec sub;
    for (int i = 0; i < 10; ++i) {
        Object r = smallest(labelformat::kKindReturnData);
        r.record[2] = static_cast<char>('A' + i);
        sub.objects.push_back(r);
    }
    const fs::path path = env.dir.path() / "sub.fmt";
    platform::testing::writeFile(path, labelformat::testing::build(sub));
    env.openObjects({smallest(labelformat::kKindSubLabel), text(0, 0)});
    if (env.doc().LoadSubFormatFnSW(path) != 0 || RefreshMembersFnSW(env.doc(), 0) != 0)
        state.SkipWithError("the sub-format did not load");
    for (auto _ : state) benchmark::DoNotOptimize(RefreshMembersFnSW(env.doc(), 0));
    state.counters["members"] = static_cast<double>(env.doc().count() - 2);
}
BENCHMARK(BM_SubLabelMembers)->Unit(benchmark::kMillisecond);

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
