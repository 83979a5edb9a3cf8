// Print history rows per second: a format with five history objects,
// selected through the engine (which builds the history file), then one row
// per printed set as the job writes it: into the history file alone, also
// into its text mirror, and four sheet rows joined into the history.
// No goal of its own: it shows what the history weighs in a print job (goal of
// bench_printengine_render: 200 labels a second). One core: the benchmark's one
// thread.
#include "dbbridge/dbs_file.h"
#include "history.h"
#include "labelformat/tests/fmt_builder.h"
#include "loaded_engine.h"
#include "value_pool.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

using namespace printengine;
namespace lt = labelformat::testing;
namespace dbs = dbbridge::dbs;

constexpr std::uint32_t kRowsBeforeCut = 200000;  // far below the 1 000 000 rows a history takes

std::string format(std::uint16_t rows)
{
    lt::Spec s;
    s.rows = rows;
    for (std::uint16_t i = 1; i <= 5; ++i) {
        lt::Object input;
        input.kindSource = lt::ks(1, 0x20);
        input.flags = 0x81;
        input.dataLength = 20;
        input.record = lt::placed(lt::kFixedPart[1] + 32, 10, 10);
        s.objects.push_back(input);
    }
    for (std::uint16_t i = 1; i <= 5; ++i) {
        lt::Object h;
        h.kindSource = lt::ks(14, 0x40);
        h.dataLength = 20;
        h.record = std::string(40, '\0');
        lt::put16(h.record, 0, i);
        lt::putText(h.record, 2, "FIELD" + std::to_string(i));
        s.objects.push_back(h);
    }
    return lt::build(s);
}

void fillValues()
{
    for (std::size_t i = 5; i < 10; ++i) std::strcpy(objectValue(i), "ITEM-0001 LOT 42");
    state().CondFlagDW |= kHistoryOnBit;
}

// Keeps the file far from the row limit without timing the cut.
void cutWhenLong(benchmark::State& st, const char* path)
{
    auto f = dbs::DbsFile::open(path, {.write = true});
    if (f && f->header().rowCount >= kRowsBeforeCut) {
        st.PauseTiming();
        f->cutRows(0);
        st.ResumeTiming();
    }
}

void BM_HistoryRows(benchmark::State& st)
{
    bench::LoadedEngine engine(format(1));
    if (!engine.ok()) return st.SkipWithError("format not selected");
    fillValues();
    std::int64_t rows = 0;
    for (auto _ : st) {
        WritePrintHistoryFnV(state().HstNamePUB, 1);
        if (++rows % 10000 == 0) cutWhenLong(st, state().HstNamePUB);
    }
    st.SetItemsProcessed(rows);
}
BENCHMARK(BM_HistoryRows)->UseRealTime();

void BM_HistoryRowsMirrored(benchmark::State& st)
{
    bench::LoadedEngine engine(format(1));
    if (!engine.ok()) return st.SkipWithError("format not selected");
    fillValues();
    const std::string mirror = std::string(state().HstNamePUB) + ".csv";
    std::ofstream(mirror).flush();
    {
        auto f = dbs::DbsFile::open(state().HstNamePUB, {.write = true});
        dbs::DbsHeader h = f->header();
        dbs::setField(reinterpret_cast<char*>(h.tableArea) + (dbs::kMirrorPathAt - dbs::kTableAreaAt), dbs::kPathField,
                      mirror);
        f->writeHeader(h);
    }
    std::int64_t rows = 0;
    for (auto _ : st) {
        WritePrintHistoryFnV(state().HstNamePUB, 1);
        if (++rows % 10000 == 0) cutWhenLong(st, state().HstNamePUB);
    }
    st.SetItemsProcessed(rows);
}
BENCHMARK(BM_HistoryRowsMirrored)->UseRealTime();

// A sheet of four labels: four rows into the temporary history, then the
// join after the sheet is printed.
void BM_SheetRowsJoined(benchmark::State& st)
{
    bench::LoadedEngine engine(format(4));
    if (!engine.ok()) return st.SkipWithError("format not selected");
    fillValues();
    std::int64_t rows = 0;
    for (auto _ : st) {
        for (int i = 0; i < 4; ++i) WritePrintHistoryFnV(state().HstTmpNamePUB, 1);
        if (AppendDbsRowsFnSL(state().HstNamePUB, state().HstTmpNamePUB) != 1) return st.SkipWithError("join failed");
        rows += 4;
        if (rows % 10000 == 0) cutWhenLong(st, state().HstNamePUB);
    }
    st.SetItemsProcessed(rows);
}
BENCHMARK(BM_SheetRowsJoined)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
