// Composing one 100 x 150 mm label: 20 texts, a date, a counter, a
// computed value, a Code 128 barcode and a QR Code. Goal: 10 000 labels a
// second on one core; 1 000 when the counter is a global counter, whose
// every step is written to MARQUILL.INI. That write goes to the disk before
// the label is taken (the settings layer syncs each write, so that no number
// is printed twice after a crash), which bounds the real time per label by
// the disk; the rates count processor time.
// One core: the benchmark's one thread.
#include "composition.h"
#include "labelformat/tests/fmt_builder.h"
#include "loaded_engine.h"
#include "objects.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace printengine;
namespace lt = labelformat::testing;

lt::Object object(int kind, int source, std::uint16_t width, std::size_t extra)
{
    lt::Object o;
    o.kindSource = lt::ks(kind, source);
    o.flags = 0x80;
    o.dataLength = width;
    o.record = lt::placed(lt::layoutSize(static_cast<std::uint8_t>(kind), lt::kFixedPart[kind] + extra), 50, 50);
    return o;
}

// Ten fixed texts, ten input texts, then the variable objects.
std::string label(int counterSlot)
{
    lt::Spec s;
    s.sheetWidth = 1000;
    s.sheetHeight = 1500;
    for (int i = 0; i < 10; ++i) {
        lt::Object o = object(1, 0x00, 16, 32);
        lt::putText(o.record, 128, "Fixed caption " + std::to_string(i));
        s.objects.push_back(o);
    }
    for (int i = 0; i < 10; ++i) s.objects.push_back(object(1, 0x20, 20, 16));
    lt::Object date = object(4, 0x80, 10, 32);
    s.objects.push_back(date);
    lt::Object counter = object(7, 0x80, 6, 16);
    counter.flags = static_cast<std::uint16_t>(0x80 | counterSlot);
    s.objects.push_back(counter);
    lt::Object computed = object(8, 0x80, 10, 272);
    computed.record[74] = 1;
    lt::putText(computed.record, 148, "#11*1.08+#12");
    s.objects.push_back(computed);
    lt::Object code128 = object(2, 0x40, 20, 16);
    code128.record[16] = 8;
    lt::put16(code128.record, 8, 400);
    lt::put16(code128.record, 10, 100);
    lt::put16(code128.record, 24, 20);
    lt::put16(code128.record, 64, 13);
    s.objects.push_back(code128);
    lt::Object qr = object(20, 0x60, 120, 72);
    for (int k = 0; k < 5; ++k) {
        lt::put16(qr.record, 64 + 2 * k, static_cast<std::uint16_t>(11 + k));
        qr.record[64 + 48 + k] = 0x24;  // unpadded, a comma behind
    }
    s.objects.push_back(qr);
    return lt::build(s);
}

class Engine {
public:
    explicit Engine(int counterSlot) : loaded_(label(counterSlot), "[Global Counter]\r\nCounter1=1 1 1 999999\r\n")
    {
        const char* values[] = {"4901234567894", "ITEM-0001", "Pallet rack 1200", "LOT2026-12", "12"};
        for (std::size_t i = 0; i < 10; ++i) SetObjDataFnV(10 + i, values[i % 5]);
        state().FmtKindFlagDW |= kPrintPassBit;
    }
    bool ok() const { return loaded_.ok(); }

private:
    printengine::bench::LoadedEngine loaded_;
};

void composeLabels(benchmark::State& st, int counterSlot)
{
    Engine engine(counterSlot);
    if (!engine.ok()) {
        st.SkipWithError("the label format did not load");
        return;
    }
    for (auto _ : st) benchmark::DoNotOptimize(ComposeLabelDataFnSW(1));
    st.SetItemsProcessed(st.iterations());
}

void BM_ComposeLabel(benchmark::State& st)
{
    composeLabels(st, 2);  // the format's own counter
}
BENCHMARK(BM_ComposeLabel);

void BM_ComposeLabelWithGlobalCounter(benchmark::State& st)
{
    composeLabels(st, 0);
}
BENCHMARK(BM_ComposeLabelWithGlobalCounter);

}  // namespace
