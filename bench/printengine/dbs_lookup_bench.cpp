// Look-ups in a DBS table of 100 000 rows of 64 bytes: by key through the
// path (opened, found, read and closed each time, as composition and the
// batch records look up), on a table kept open, and a field of a row already found. The
// key sought lies at the start, the middle and the end, so the rate shows
// what a scan of the rows costs.
// No goal of its own: it shows what a look-up weighs in composing a label (goal
// of bench_printengine_compose: 10 000 labels a second). One core: the
// benchmark's one thread.
#include "common/internal.h"
#include "dbs_access.h"
#include "state.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using namespace printengine;
namespace dbs = dbbridge::dbs;
namespace fs = std::filesystem;

constexpr std::uint32_t kRows = 100000;

std::string keyOf(std::uint32_t row)
{
    char key[16];
    std::snprintf(key, sizeof key, "K%07u", row);
    return key;
}

// The table, in a folder of its own that a format beside it names.
class Table {
public:
    Table()
    {
        char name[] = "/tmp/dbs_benchXXXXXX";
        dir_ = ::mkdtemp(name);
        yvlib::setSettingsPath((dir_ / "MARQUILL.INI").string());
        state() = EngineState{};
        std::strcpy(state().FmtNamePUB, (dir_ / "label.fmt").c_str());
        dbs::DbsHeader h;
        std::vector<dbs::DbsColumn> columns(3);
        const char* names[] = {"code", "name", "qty"};
        const std::uint32_t widths[] = {12, 40, 12};
        for (std::size_t i = 0; i < 3; ++i) {
            columns[i].width = widths[i];
            dbs::setField(columns[i].fieldName, dbs::kNameField, names[i]);
        }
        dbs::layOut(h, columns);
        h.keyColumn = 1;
        auto file = dbs::DbsFile::create(path(), h, columns);
        dbs::DbsLock held(*file, std::chrono::milliseconds(0));
        for (std::uint32_t r = 0; r < kRows; ++r) {
            std::string row = dbs::fitValue(keyOf(r), 12, false) +
                              dbs::fitValue("Item " + std::to_string(r), 40, false) +
                              dbs::fitValue(std::to_string(r % 97), 12, false);
            file->appendRow(row);
        }
    }
    ~Table() { fs::remove_all(dir_); }
    fs::path path() const { return dir_ / "items.dbs"; }

private:
    fs::path dir_;
};

Table& table()
{
    static Table t;
    return t;
}

std::uint32_t rowOfArg(std::int64_t where)
{
    return where == 0 ? 0 : where == 1 ? kRows / 2 : kRows - 1;
}

void ByPath(benchmark::State& st)
{
    const std::string path = table().path().string();
    const std::string key = keyOf(rowOfArg(st.range(0)));
    char value[41];
    for (auto _ : st) {
        if (LookupDbsValueFnB(path.c_str(), "name", key.c_str(), value, sizeof value) != 1) st.SkipWithError("missed");
        benchmark::DoNotOptimize(value);
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(ByPath)->ArgName("start_middle_end")->Arg(0)->Arg(1)->Arg(2)->UseRealTime();

void OnAnOpenTable(benchmark::State& st)
{
    DbsHandle file = DbsFile::open(table().path(), dbs::OpenOptions{});
    const std::string key = keyOf(rowOfArg(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(FindDbsRecordFnSL(file, key.c_str(), -1));
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(OnAnOpenTable)->ArgName("start_middle_end")->Arg(0)->Arg(1)->Arg(2)->UseRealTime();

// A field of a row already found: what reading a batch record costs.
void FieldOfAFoundRow(benchmark::State& st)
{
    DbsHandle file = DbsFile::open(table().path(), dbs::OpenOptions{});
    char value[41];
    for (auto _ : st) {
        const long n = file->readField(kRows / 2, 1, value, sizeof value);
        benchmark::DoNotOptimize(n);
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(FieldOfAFoundRow);

}  // namespace

BENCHMARK_MAIN();
