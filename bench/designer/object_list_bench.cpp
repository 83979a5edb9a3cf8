// The object list of the largest format, 999 objects of the kinds a label
// holds most (fixed and keyed-in texts, referring texts, boxes, lines,
// combined QR Codes): describing every row, and refilling the list window
// with its selection from the canvas (goal under 50 ms), once with every
// row's texts changed and once with them as they were.
// One core: the user-interface thread, offscreen.
#include "designer/object_list.h"
#include "designer_env.h"
#include "object_list_view.h"

#include <benchmark/benchmark.h>
#include <QApplication>

namespace {

using namespace designer;
using namespace designer::testing;
using labelformat::testing::ks;
using labelformat::testing::putText;

Object object(std::size_t i)
{
    Object o;
    o.flags = 0x80;
    switch (i % 5) {
        case 0:
            o.kindSource = ks(1, 0x00);
            o.record.assign(128, '\0');
            o.record += "LOT " + std::to_string(i) + '\0';
            break;
        case 1:
            o.kindSource = ks(1, 0x20);
            o.flags = 0x81;
            o.record.assign(128, '\0');
            o.record += std::string("PROMPT") + '\0';
            break;
        case 2:
            o.kindSource = ks(1, 0x40);
            o.record.assign(132, '\0');
            put16(o.record, 128, static_cast<std::uint16_t>(i));
            break;
        case 3:
            o = box(static_cast<std::int16_t>(i % 500), 10, 40, 20);
            break;
        default:
            o.kindSource = ks(20, 0x60);
            o.record.assign(136, '\0');
            for (int n = 0; n < 24; ++n) put16(o.record, 64 + 2 * n, static_cast<std::uint16_t>(n + 1));
            break;
    }
    return o;
}

struct Fixture {
    DesignerEnv env;
    Fixture()
    {
        std::vector<Object> objects;
        for (std::size_t i = 0; i < labelformat::kMaxObjects; ++i) objects.push_back(object(i));
        env.openObjects(std::move(objects));
        if (env.doc().count() != labelformat::kMaxObjects) throw std::runtime_error("the format did not load");
        for (std::size_t r = 0; r < env.doc().count(); r += 3) env.w().select(r, true);
    }
};

void BM_DescribeRows(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(objectListRows(f.env.doc(), 1));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.env.doc().count() + 1));
}
BENCHMARK(BM_DescribeRows)->Unit(benchmark::kMillisecond);

// Arg 1: every row's texts differ from the last fill (the language of the
// icons switched), arg 0: the same texts again.
void BM_RefillList(benchmark::State& state)
{
    Fixture f;
    ObjectListView list(f.env.frame);
    list.resize(500, 700);
    list.show();
    QApplication::processEvents();
    bool english = false;
    for (auto _ : state) {
        if (state.range(0)) list.settings.uiLanguage = (english = !english) ? 1033 : 1041;
        list.RefreshObjectListFnV();
        list.repaint();
    }
    if (list.model().rowCount() != 1000) state.SkipWithError("the list lost rows");
}
BENCHMARK(BM_RefillList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
